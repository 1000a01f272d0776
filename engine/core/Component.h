// A component: behaviour attached to a GameObject. The engine calls its hooks at fixed moments
// of the frame (see Engine.h for the order). All objects made in one batch (a scene build or
// one template instantiation) get Awake before any of them gets Start.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace eng {

class Collider;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return object_; }
  Engine& GetEngine() const { return object_->GetEngine(); }

  bool Enabled() const { return enabled_; }
  /// Enables or disables the component; OnEnable/OnDisable follow when its object is active.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool IsActiveAndEnabled() const { return enabled_ && object_ && object_->ActiveInHierarchy(); }
  /// Destroyed with its object (it has left every engine list; its memory goes at the frame's end).
  bool Destroyed() const { return dead_; }

  // --- Hooks (all optional) ------------------------------------------------------------------
  /// Once, when created (deferred to the end of the creation batch; later if the object is hidden).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Once, at the start of the first frame in which the component is active and enabled.
  virtual void Start() {}
  /// Every frame.
  virtual void Update() {}
  /// Every fixed step (0.02 s).
  virtual void FixedUpdate() {}
  /// This object's collider started / stopped touching `other` (at least one is a trigger).
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  /// The pointer went down on / up from this object's collider; click = up over the same collider.
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}

  // --- Timed sequences ------------------------------------------------------------------------
  /// Starts a sequence owned by this component. Its first step runs inside this call, up to its
  /// first wait. It dies with the component.
  void StartSequence(Sequence sequence);
  /// Ends every sequence this component owns (a running one stops at its next wait).
  void StopAllSequences();

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scheduler;
  GameObject* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable has run and OnDisable has not
  uint64_t serial_ = 0;           // order of creation (Starts run in this order)
  bool dead_ = false;             // destroyed: left every engine list (memory goes at frame end)
  bool hasUpdate_ = false;        // its class overrides Update (set by AddComponent)
  bool hasFixedUpdate_ = false;   // its class overrides FixedUpdate
  uint32_t updateAt_ = 0;         // its place on the engine's updaters_ (when hasUpdate_)
  uint32_t fixedUpdateAt_ = 0;    // ... on fixedUpdaters_ (when hasFixedUpdate_)
  bool ownsSequences_ = false;    // it has owned a timed sequence (only then is there any to stop)
};

}  // namespace eng
