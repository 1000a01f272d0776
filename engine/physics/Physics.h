// Colliders on objects, and the physics module that keeps them in a CollisionWorld: it pushes
// every collider's world pose before each query and each fixed step, delivers trigger contacts
// to the components of both objects, and turns pointer presses on colliders into press, release
// and click hooks. Layers and tags are the objects' own.
#pragma once

#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CollisionWorld.h"

namespace eng {

class Physics;
class Camera;

class Collider final : public Component {
 public:
  explicit Collider(ShapeDef shape = {}, bool isTrigger = false) : shape_(shape), isTrigger_(isTrigger) {}
  ~Collider() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  const ShapeDef& Shape() const { return shape_; }
  void SetShape(const ShapeDef& shape);
  /// The point of this collider nearest to `p` (in the board plane; z is p's).
  Vec3 ClosestPoint(Vec3 p) const;
  ColliderId Id() const { return id_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  WorldPose Pose() const;
  /// Gives the world this collider's pose as it is now.
  void PushPose() const;
  ShapeDef shape_;
  bool isTrigger_ = false;
  ColliderId id_ = 0;
  Physics* physics_ = nullptr;
  size_t slot_ = 0;  // its place in the module's list
  int syncedLayer_ = -1;
  uint32_t syncedLabels_ = 0;         // the object's LabelChanges() when its layer and tag were synced
  const ColliderDef* def_ = nullptr;  // the world's record of it (kept until it is removed)
  mutable uint64_t posedAt_ = 0;      // the engine's transform clock when the world was last given Pose()
};

struct PhysicsHit {
  Collider* collider = nullptr;
  Vec3 point{};
  float distance = 0;
};

class Physics : public EngineModule {
 public:
  explicit Physics(Engine& engine);
  ~Physics() override;
  // Its contact callbacks hold `this`, and the engine holds it as a module: it stays where it is.
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// Nearest collider along the ray within `maxDistance` on `layerMask` (triggers included).
  std::optional<PhysicsHit> RayCast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask);
  /// The tap's sphere cast: a sphere of `radius` along the camera's ray through `screenPixel`.
  std::optional<PhysicsHit> SphereCast(const Camera& camera, Vec2 screenPixel, float radius,
                                       float maxDistance, uint32_t layerMask);
  /// Pushes every collider's pose to the world now (queries do it themselves).
  void Sync();
  CollisionWorld& World() { return world_; }
  static Physics* Of(Engine& engine) { return engine.FindModule<Physics>(); }

  void AfterFixedStep() override;
  void HandleInput(Input& input) override;

 private:
  friend class Collider;
  void Attach(Collider* c);
  void Detach(Collider* c);
  Collider* FromUser(uint64_t user) const;
  /// Closes the gaps that detached colliders left in the list (keeping the order).
  void CloseGaps();
  /// UpdateContacts' callback: the pair's event, for delivery once the bookkeeping is done.
  void Collect(ColliderId a, ColliderId b, bool begin);
  struct ContactEvent {
    ObjectRef a, b;
    Collider *ca, *cb;
    bool begin;
  };
  Engine& engine_;
  CollisionWorld world_;
  // Made once (a callback made per step would be allocated each time).
  std::function<void(ColliderId, ColliderId)> onBegin_, onEnd_;
  std::vector<ContactEvent> contactEvents_;
  // In attach order; a detached collider leaves a null until the gaps are closed (when they are
  // half the list), so taking many colliders out costs each of them O(1).
  std::vector<Collider*> colliders_;
  size_t gaps_ = 0;
  Ref<Collider> pressed_;
};

}  // namespace eng
