// Scene objects: a name, tag, layer, active flag, a transform (local position, rotation, scale,
// parent and children, world getters and setters) and components. Objects are owned by the
// Engine; everybody else holds a raw pointer for the current call only, or an ObjectRef / Ref<T>
// that reads as null once the object is destroyed or returned to the pool.
//
// Index: ObjectTable (slots + generations) - GameObject - ObjectRef / Ref<T>.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/math/Vec.h"

namespace eng {

class Engine;
class Component;
class GameObject;

/// Slot table of live objects. A slot's generation changes whenever its object is destroyed or
/// recycled by the pool, which is what makes stale references read as null.
class ObjectTable {
 public:
  uint32_t Insert(GameObject* obj);  // returns the slot index
  void Release(uint32_t index);      // frees the slot (the object is gone)
  void Bump(uint32_t index) { ++slots_[index].generation; }
  uint32_t Generation(uint32_t index) const { return slots_[index].generation; }
  GameObject* Get(uint32_t index, uint32_t generation) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return live_; }

 private:
  struct Slot {
    GameObject* object = nullptr;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t live_ = 0;
};

/// A generation-checked reference to an object: Get() is null once the object is destroyed or
/// went back to the pool. Cheap to copy. The table outlives every object (it belongs to the Engine).
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(GameObject* obj);  // NOLINT: implicit from a live object is the point
  GameObject* Get() const { return table_ ? table_->Get(index_, generation_) : nullptr; }
  GameObject* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const ObjectRef& o) const {
    return table_ == o.table_ && index_ == o.index_ && generation_ == o.generation_;
  }

 private:
  const ObjectTable* table_ = nullptr;
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

/// A generation-checked reference to a component (components live as long as their object).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c);  // NOLINT
  T* Get() const { return object_.Get() ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  ObjectRef object_;
  T* ptr_ = nullptr;
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& GetEngine() const { return engine_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) {
    tag_ = std::move(tag);
    ++labelChanges_;
  }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer 0..31.
  int Layer() const { return layer_; }
  void SetLayer(int layer) {
    layer_ = layer;
    ++labelChanges_;
  }
  /// Counts the calls of SetTag and SetLayer (for those that keep a copy of either).
  uint32_t LabelChanges() const { return labelChanges_; }

  // --- Active state -------------------------------------------------------------------------
  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and every parent up to the root, and not destroyed (kept current as it changes).
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object; components get OnEnable/OnDisable as the hierarchy state changes.
  void SetActive(bool active);
  bool IsDestroyed() const { return destroyed_; }

  // --- Transform (positions in world units, angles in degrees) -------------------------------
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Touch();
  }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    TouchShape();
  }
  Vec3 LocalEulerAngles() const { return localRotation_.ToEuler(); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(Quat::Euler(e)); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    TouchShape();
  }

  Vec3 Position() const {
    if (!parent_) return localPosition_;
    if (!MovedSince(positionAt_)) return position_;
    return WorkOutPosition();
  }
  void SetPosition(Vec3 world) {
    if (parent_ && parent_->IsPlainOrigin() && KeptThroughOrigin(world)) {
      // InverseTransformPoint would give `world` itself (world - +0, not turned), and Position()
      // would give it back (world + +0): kept as both at once.
      localPosition_ = world;
      Touch();
      position_ = world;
      positionAt_ = moved_;
      return;
    }
    SetPositionThroughParent(world);
  }
  Quat Rotation() const;
  void SetRotation(Quat world);
  Vec3 EulerAngles() const { return Rotation().ToEuler(); }
  void SetEulerAngles(Vec3 world) { SetRotation(Quat::Euler(world)); }
  /// Product of the local scales up the chain (no shear).
  Vec3 LossyScale() const;
  /// The object's local +x / +y / +z axes in world space.
  Vec3 Right() const { return Rotation().Rotate({1, 0, 0}); }
  Vec3 Up() const { return Rotation().Rotate({0, 1, 0}); }
  Vec3 Forward() const { return Rotation().Rotate({0, 0, 1}); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Whether this object's world placement (position, rotation, scale) may have changed since the
  /// engine's transform clock read `stamp` (see Engine::TransformClock): some object on its chain
  /// up to the root changed its own placement or parent since.
  bool MovedSince(uint64_t stamp) const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (o->moved_ > stamp) return true;
    return false;
  }

  /// Whether a direct child of this object may have changed its own placement since the clock read
  /// `stamp`, or a child came or left (children's children are not counted: their own parents are).
  bool ChildrenMovedSince(uint64_t stamp) const { return childrenMoved_ > stamp; }

  GameObject* Parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world placement is kept (as engines do by default).
  /// An object being destroyed stays where it is, and nothing can be put under one.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  GameObject* Child(int i) const { return children_[static_cast<size_t>(i)]; }
  const std::vector<GameObject*>& Children() const { return children_; }
  GameObject* Root();
  /// First descendant (depth first) with this name, or null.
  GameObject* Find(std::string_view name);

  // --- Components ----------------------------------------------------------------------------
  /// On an object being destroyed the new component is its own (GetComponent finds it, its memory
  /// goes with the object) but it is destroyed already: on no engine list, it never runs.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren() const;  // includes this object
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // --- Engine bookkeeping --------------------------------------------------------------------
  uint32_t SlotIndex() const { return slot_; }
  bool Persistent() const { return persistent_; }
  void SetPersistent(bool p) { persistent_ = p; }  // survives scene changes (roots only)

 private:
  friend class Engine;
  friend class ObjectPool;
  friend class TweenManager;
  void AttachComponent(std::unique_ptr<Component> c, bool hasUpdate, bool hasFixedUpdate);
  void PropagateActive(bool wasActive);
  /// Recomputes the cached active-in-hierarchy flag of this object and everything under it (after
  /// its own flag, its parent or its destruction changed).
  void RefreshActiveInHierarchy();
  /// Its own placement or parent changed: stamped with the next tick of the engine's clock, and so
  /// is its parent's record of its children.
  void Touch() {
    moved_ = ++*transformClock_;
    if (parent_) parent_->childrenMoved_ = moved_;
  }
  /// About to leave its parent: the parent's record of its children is stamped.
  void Leaving() {
    if (parent_) parent_->childrenMoved_ = ++*transformClock_;
  }
  /// After a change of the local rotation or scale.
  void TouchShape() {
    Touch();
    plain_ = IsPlain(localRotation_, localScale_);
  }
  /// No turn and no scale, bit for bit (+0, +0, +0, 1) and (1, 1, 1): placing a point through such
  /// an object is adding its position, which TransformPoint and InverseTransformPoint do when that
  /// gives the very same bits as the full rotation would (see there).
  static bool IsPlain(const Quat& q, const Vec3& s);
  /// Position() when the one kept may be stale: worked out through the parent, and kept.
  Vec3 WorkOutPosition() const;
  /// A root with no turn, no scale and its position at +0 (the usual holder of loose objects): a
  /// world position placed under it is its own local position, and reads back the same.
  bool IsPlainOrigin() const {
    return !parent_ && plain_ &&
           (std::bit_cast<uint32_t>(localPosition_.x) | std::bit_cast<uint32_t>(localPosition_.y) |
            std::bit_cast<uint32_t>(localPosition_.z)) == 0;
  }
  /// A finite difference without -0 keeps its bits turned back by no angle (see
  /// InverseTransformPoint).
  static bool KeptThroughNoTurnBack(Vec3 d) {
    auto kept = [](float v) {
      const uint32_t b = std::bit_cast<uint32_t>(v);
      return (b & 0x7f800000u) != 0x7f800000u && b != 0x80000000u;
    };
    return kept(d.x) && kept(d.y) && kept(d.z);
  }
  /// A position that goes into a plain root at +0 and comes back out with all its bits: world - +0
  /// is world, which keeps its bits turned back, and comes back as world + +0 (not so for -0).
  static bool KeptThroughOrigin(Vec3 p) { return KeptThroughNoTurnBack(p); }
  /// SetPosition for any parent.
  void SetPositionThroughParent(Vec3 world);

  // What reading and changing a placement touches comes first, together (64 bytes): a frame places
  // hundreds of objects, and each extra cache line read is a miss. (Aligning objects to a line as
  // well measured slower: the heap's aligned blocks cost more to make and to free.)
  GameObject* parent_ = nullptr;
  uint64_t* transformClock_;  // the engine's (ticks at every placement change)
  uint64_t moved_ = 0;        // the clock's tick of this object's last change
  // Position() as last worked out, and the clock's tick then: while nothing on the chain moved
  // since, working it out again would give the same value.
  mutable uint64_t positionAt_ = 0;
  mutable Vec3 position_{};
  Vec3 localPosition_{};
  bool plain_ = true;  // IsPlain(localRotation_, localScale_)
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  // The destruction walk has reached it (destroyed_ follows once its hooks ran): from then on it
  // stays where the walk put it, nothing is put under it, and components added to it never run.
  bool dying_ = false;
  bool persistent_ = false;
  bool tweened_ = false;  // some tween has targeted it (only then has a destroy tweens to kill)

  // Rotation() likewise.
  mutable uint64_t rotationAt_ = 0;
  mutable Quat rotation_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t childrenMoved_ = 0;  // the tick of a child's last change, arrival or departure

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  uint32_t labelChanges_ = 0;
  uint32_t slot_ = 0;
  size_t orderIndex_ = 0;  // place in the engine's creation order
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto owned = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = owned.get();
  // Only components whose class overrides a frame hook go on the engine's update lists: a class
  // that does not names Component's own hook here.
  constexpr bool hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  constexpr bool hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
  AttachComponent(std::move(owned), hasUpdate, hasFixedUpdate);
  return raw;
}

/// Whether `c`'s own type is T (asked where the component's class is complete).
template <class T, class C>
bool HasExactType(const C& c) {
  return typeid(c) == typeid(T);
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if constexpr (std::is_final_v<T>) {
      // Nothing derives from T: a component is a T exactly when its own type is T, which is much
      // cheaper to ask than a cast that fails (the UI's hit test asks it of every object).
      if (HasExactType<T>(*c)) return static_cast<T*>(c.get());
    } else if (auto* t = dynamic_cast<T*>(c.get())) {
      return t;
    }
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren() const {
  if (auto* t = GetComponent<T>()) return t;
  for (GameObject* child : children_)
    if (auto* t = child->GetComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
Ref<T>::Ref(T* c) : object_(c ? c->gameObject() : nullptr), ptr_(c) {}

}  // namespace eng
