// A standalone 2D collision world for the board: circle, box and capsule colliders placed by world
// poses, with ray casts, a tap cast through the camera, point queries and trigger contacts. It knows
// nothing of scene objects: the Collider component pushes poses in and maps ids back to owners.
//
// Units and conventions (the whole file):
// - Positions, sizes and distances are world units; angles are radians, counter-clockwise about +z.
// - The board is the x-y plane; the camera looks along +z, so a smaller z is nearer the camera.
// - A collider is a flat shape lying in the plane z = pose.z.
// - Scale is applied in the collider's own frame before its rotation: a box's half extents and the
//   shape's centre offset multiply by (|sx|, |sy|) (the offset keeps the sign of the scale); a circle's
//   radius multiplies by max(|sx|, |sy|); a capsule's half length by |sx| and its radius by
//   max(|sx|, |sy|). Sizes are clamped to at least kMinColliderSize so a collider tweened to zero
//   scale stays well formed.
// - Layers 0..31 filter queries only. Contacts are reported between colliders of any layers.
// - Main thread only. Callbacks of UpdateContacts may call any other member (see its rules).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"

namespace eng {

/// Smallest size (radius, half extent) a collider is given after scaling, in world units.
inline constexpr float kMinColliderSize = 0.0001f;

enum class ShapeKind { Circle, Box, Capsule };

/// The geometry of a collider in its owner's frame (before the pose's scale).
struct ShapeDef {
  ShapeKind kind = ShapeKind::Circle;
  Vec2 center{};                 ///< local offset of the shape in its owner's frame
  float radius = 0.5f;           ///< circle radius; capsule radius (>= 0)
  Vec2 halfExtents{0.5f, 0.5f};  ///< box half size (>= 0), exact: Box2D's 0.01 skin is taken off inside
  float halfLength = 0.5f;       ///< capsule: distance from centre to each cap centre, along local x
};

struct ColliderDef {
  ShapeDef shape;
  uint32_t layer = 0;  ///< 0..31
  std::string tag;     ///< e.g. "Wall", "BotHead", "Gara", "DontClick", "WallBangChuyen"
  bool isTrigger = false;
  bool enabled = true;
  uint64_t userData = 0;  ///< the owner's handle; returned in hits
};

/// Handle to a collider. 0 is never valid; ids are never reused, so a stale id reads as gone.
using ColliderId = uint32_t;

/// Where a collider is: world position, rotation about z (radians), scale, depth.
struct WorldPose {
  Vec2 position;
  float angleRadians = 0;
  Vec2 scale{1, 1};
  float z = 0;
};

struct RayHit {
  ColliderId id = 0;
  uint64_t userData = 0;
  Vec2 point;          ///< world point of the hit
  Vec2 normal;         ///< unit surface normal at the hit (see each query for its meaning)
  float distance = 0;  ///< along the ray; for SphereCastZ, z of the collider - cameraZ
};

/// Whether a query sees trigger colliders. Common engines hit them by default.
enum class TriggerQuery { Hit, Ignore };

class CollisionWorld {
 public:
  CollisionWorld();
  ~CollisionWorld();
  /// Movable; a moved-from world may only be destroyed or assigned to.
  CollisionWorld(CollisionWorld&&) noexcept;
  CollisionWorld& operator=(CollisionWorld&&) noexcept;
  CollisionWorld(const CollisionWorld&) = delete;
  CollisionWorld& operator=(const CollisionWorld&) = delete;

  // ---- Colliders --------------------------------------------------------------------------------
  // Every setter is ignored for an unknown or removed id. Changes take effect for queries at once and
  // for contacts at the next UpdateContacts.

  /// Adds a collider at `pose`. Layer must be 0..31 (asserted; clamped to 31).
  ColliderId Add(const ColliderDef& def, const WorldPose& pose);
  /// Removes a collider; its contacts end without an end event. Safe on unknown ids.
  void Remove(ColliderId id);
  /// Moves, turns, scales a collider (the Collider component calls it every fixed step).
  void SetPose(ColliderId id, const WorldPose& pose);
  /// A disabled collider is seen by no query and touches nothing. Disabling ends its contacts without
  /// an end event; once enabled again a touching pair begins anew (with a begin event).
  void SetEnabled(ColliderId id, bool enabled);
  /// A pair that stops qualifying because neither collider is a trigger any more ends WITH an end
  /// event at the next UpdateContacts (both colliders are still there to hear it).
  void SetTrigger(ColliderId id, bool isTrigger);
  void SetLayer(ColliderId id, uint32_t layer);
  void SetTag(ColliderId id, std::string tag);
  void SetShape(ColliderId id, const ShapeDef& shape);
  /// The collider's definition as it is now; nullptr when gone. Valid until the collider is removed.
  const ColliderDef* Find(ColliderId id) const;
  /// The pose last given; nullptr when gone. Valid until the collider is removed.
  const WorldPose* FindPose(ColliderId id) const;
  /// Number of colliders (enabled or not).
  size_t Size() const;

  // ---- Queries ----------------------------------------------------------------------------------
  // Queries see only ENABLED colliders whose layer bit is set in `layerMask`; triggers too unless
  // `triggers` is TriggerQuery::Ignore.

  /// The nearest collider hit by the ray from `origin` along `direction` (normalised here; a zero
  /// direction hits nothing) within `maxDistance`. Only the nearest counts, whatever its tag: a nearer
  /// untagged collider hides a farther one. A collider that contains the origin is not hit (as in
  /// common engines), so a ray cast from a snake's own centre does not report that snake. Ties go to
  /// the lower id. normal is the outward surface normal.
  std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, float maxDistance, uint32_t layerMask,
                                TriggerQuery triggers = TriggerQuery::Hit) const;

  /// The tap cast through an orthographic camera looking along +z from z = cameraZ: a circle of
  /// `radius` at `point` swept from cameraZ to cameraZ + maxDistance. A collider is hit when its shape
  /// overlaps the circle and 0 <= z - cameraZ <= maxDistance (colliders behind the camera are not).
  /// Picks the smallest z - cameraZ (equal within 1e-4 counts as a tie), then the smallest distance
  /// from `point` to the shape (0 when inside), then the nearest shape centre, then the lower id.
  /// point is the shape's point nearest to `point` (`point` itself when inside); normal points from
  /// there toward `point` in the plane (zero when inside); distance is z - cameraZ.
  std::optional<RayHit> SphereCastZ(Vec2 point, float radius, float cameraZ, float maxDistance,
                                    uint32_t layerMask, TriggerQuery triggers = TriggerQuery::Hit) const;

  /// Every collider containing `point` (edges included), nearest the camera (smallest z) first, ties
  /// by id. For 2D click areas.
  std::vector<ColliderId> OverlapPoint(Vec2 point, uint32_t layerMask,
                                       TriggerQuery triggers = TriggerQuery::Hit) const;

  /// The point of the collider nearest to `p`: `p` itself when inside (or on the edge) or when the id
  /// is unknown. Works on disabled colliders too.
  Vec2 ClosestPoint(ColliderId id, Vec2 p) const;

  /// Whether the shapes of two colliders overlap or touch now, ignoring enabled, trigger and layer.
  /// False when either id is unknown.
  bool TestOverlap(ColliderId a, ColliderId b) const;

  // ---- Trigger contacts -------------------------------------------------------------------------

  /// Call once per fixed step, after the poses have been pushed. A pair is in contact when both
  /// colliders are enabled, at least one is a trigger and their shapes overlap (touching counts).
  /// Compared with the previous call: onEnd(a, b) for each pair that stopped, then onBegin(a, b) for
  /// each pair that started, each pair once per event with a < b, each list in (a, b) order.
  /// Callbacks may add, remove, disable or change colliders: an event still waiting to be delivered is
  /// dropped when either of its colliders has been removed or disabled meanwhile (so disabling a
  /// collider in its first begin event stops its other begins of the same step). Calling
  /// UpdateContacts from one of its own callbacks is a mistake (asserted; ignored).
  void UpdateContacts(const std::function<void(ColliderId, ColliderId)>& onBegin,
                      const std::function<void(ColliderId, ColliderId)>& onEnd);

  /// Whether the pair (in either order) was in contact as of the last UpdateContacts, less the contacts
  /// ended since by Remove or SetEnabled(false).
  bool IsTouching(ColliderId a, ColliderId b) const;

  /// UpdateContacts tests again only the pairs with a collider that was added, placed, shaped,
  /// enabled or disabled, or made or unmade a trigger since the last update: the others touch as
  /// they did. For tests: true makes it test every pair anew.
  static inline bool retestsEveryPair = false;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
