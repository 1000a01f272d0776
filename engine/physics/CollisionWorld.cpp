// Collision world on Box2D's collision functions (no b2World: it makes no contacts between kinematic
// and static bodies, and the board needs exactly those).
//
// Index
//   Geometry   shapes baked for one scale: exact parts for rays and points, rounded ones for overlaps
//   Collider   one collider's state, and the tests on it (overlap, point inside, closest point)
//   Impl       the collider table, the b2DynamicTree broad phase, the current contact pairs
//   Colliders  Add / Remove / setters
//   Queries    RayCast, SphereCastZ, OverlapPoint, ClosestPoint, TestOverlap
//   Contacts   UpdateContacts, IsTouching
#include "engine/physics/CollisionWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace eng {
namespace {

// Box2D rounds polygons by this skin for its overlap tests. Boxes are built that much smaller so
// that, skin included, they are the size asked for (corners end up rounded by the skin).
constexpr float kSkin = b2_polygonRadius;
// Longest ray cast: an "infinite" ray would put NaNs into Box2D's segment maths.
constexpr float kMaxRayDistance = 1.0e6f;
// Depths closer than this are a tie for the tap cast.
constexpr float kDepthTie = 1.0e-4f;
// A move longer than this is a teleport (a conveyor wrap): it must not stretch the broad-phase box
// along its path, which Box2D does to predict steady motion.
constexpr float kMaxPredictedMove = 0.5f;

b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}

// ============================================================================================
// Geometry
// ============================================================================================

// The shapes of one collider in its own frame, scale applied. For ray casts, point tests and closest
// points a capsule is two circles and the box between their centres (the parts' union is the
// collider): b2PolygonShape::RayCast ignores the polygon radius, so a rounded shape cannot be cast
// against directly. For overlaps a capsule is one edge whose radius is the capsule radius, which is
// the exact capsule for GJK and costs one test per pair instead of nine.
struct Geometry {
  b2CircleShape circles[2];
  int circleCount = 0;
  bool hasBox = false;
  b2PolygonShape box;       // skinned, for b2TestOverlap
  b2PolygonShape exactBox;  // radius 0, for RayCast (which ignores the skin anyway), TestPoint, b2Distance
  bool isCapsule = false;
  b2EdgeShape capsule;  // the segment between the cap centres, m_radius = capsule radius
  b2Vec2 center{0, 0};  // the shape's centre in the collider frame

  void AddCircle(b2Vec2 p, float r) {
    circles[circleCount].m_p = p;
    circles[circleCount].m_radius = r;
    ++circleCount;
  }
  void SetBox(b2Vec2 c, float hx, float hy) {
    hasBox = true;
    exactBox.SetAsBox(hx, hy, c, 0);
    exactBox.m_radius = 0;
    // Thin boxes get a thinner skin so the core polygon never turns inside out.
    float skin = std::min(kSkin, 0.5f * std::min(hx, hy));
    box.SetAsBox(hx - skin, hy - skin, c, 0);
    box.m_radius = skin;
  }
  // Calls f(const b2Shape&) for the parts used in overlap tests.
  template <typename F>
  void ForEachOverlapShape(F&& f) const {
    if (isCapsule) return f(static_cast<const b2Shape&>(capsule));
    for (int i = 0; i < circleCount; ++i) f(static_cast<const b2Shape&>(circles[i]));
    if (hasBox) f(static_cast<const b2Shape&>(box));
  }
  // The one exact shape for b2Distance: the circle, the exact box or the capsule's rounded edge.
  const b2Shape& DistanceShape() const {
    if (isCapsule) return capsule;
    if (hasBox) return exactBox;
    return circles[0];
  }
  // Calls f(const b2Shape&) for the exact parts (ray casts, point tests).
  template <typename F>
  void ForEachExactShape(F&& f) const {
    for (int i = 0; i < circleCount; ++i) f(static_cast<const b2Shape&>(circles[i]));
    if (hasBox) f(static_cast<const b2Shape&>(exactBox));
  }
};

float Size(float v) {
  return std::max(v, kMinColliderSize);
}

Geometry BuildGeometry(const ShapeDef& s, Vec2 scale) {
  assert(s.radius >= 0 && s.halfExtents.x >= 0 && s.halfExtents.y >= 0 && s.halfLength >= 0);
  const float ax = std::fabs(scale.x), ay = std::fabs(scale.y), amax = std::max(ax, ay);
  Geometry g;
  g.center = {s.center.x * scale.x, s.center.y * scale.y};
  switch (s.kind) {
    case ShapeKind::Circle:
      g.AddCircle(g.center, Size(std::fabs(s.radius) * amax));
      break;
    case ShapeKind::Box:
      g.SetBox(g.center, Size(std::fabs(s.halfExtents.x) * ax), Size(std::fabs(s.halfExtents.y) * ay));
      break;
    case ShapeKind::Capsule: {
      const float r = Size(std::fabs(s.radius) * amax);
      const float half = std::fabs(s.halfLength) * ax;
      if (half < kMinColliderSize) {  // no length left: a circle
        g.AddCircle(g.center, r);
        break;
      }
      g.AddCircle(g.center + b2Vec2(half, 0), r);
      g.AddCircle(g.center - b2Vec2(half, 0), r);
      g.SetBox(g.center, half, r);
      g.isCapsule = true;
      g.capsule.SetTwoSided(g.center - b2Vec2(half, 0), g.center + b2Vec2(half, 0));
      g.capsule.m_radius = r;
      break;
    }
  }
  return g;
}

b2Transform MakeTransform(const WorldPose& pose) {
  assert(std::isfinite(pose.position.x) && std::isfinite(pose.position.y) &&
         std::isfinite(pose.angleRadians));
  b2Transform xf;
  xf.Set(ToB2(pose.position), pose.angleRadians);
  return xf;
}

uint32_t CheckedLayer(uint32_t layer) {
  assert(layer < 32 && "collider layers are 0..31");
  return std::min<uint32_t>(layer, 31);
}

// ============================================================================================
// Collider
// ============================================================================================

struct Collider {
  ColliderId id = 0;
  ColliderDef def;
  WorldPose pose;
  Geometry geom;
  b2Transform xf;
  b2AABB aabb;  // tight, from the exact parts
  int32 proxy = b2_nullNode;
  bool changed = false;  // placed, shaped, enabled or made a trigger since the last contact update

  void Rebuild() { geom = BuildGeometry(def.shape, pose.scale); }
  void UpdateBounds() {
    bool first = true;
    geom.ForEachExactShape([&](const b2Shape& s) {
      b2AABB box;
      s.ComputeAABB(&box, xf, 0);
      if (first)
        aabb = box;
      else
        aabb.Combine(box);
      first = false;
    });
  }
  bool Passes(uint32_t layerMask, TriggerQuery triggers) const {
    return def.enabled && (layerMask & (1u << def.layer)) != 0 &&
           (triggers == TriggerQuery::Hit || !def.isTrigger);
  }
  bool Contains(b2Vec2 p) const {
    bool inside = false;
    geom.ForEachExactShape([&](const b2Shape& s) { inside = inside || s.TestPoint(xf, p); });
    return inside;
  }
  b2Vec2 WorldCenter() const { return b2Mul(xf, geom.center); }
};

bool Overlap(const Collider& a, const Collider& b) {
  if (!b2TestOverlap(a.aabb, b.aabb)) return false;
  bool hit = false;
  a.geom.ForEachOverlapShape([&](const b2Shape& sa) {
    b.geom.ForEachOverlapShape(
        [&](const b2Shape& sb) { hit = hit || b2TestOverlap(&sa, 0, &sb, 0, a.xf, b.xf); });
  });
  return hit;
}

struct Closest {
  b2Vec2 point;
  float distance;  // 0 when p is inside
};

// The collider's point nearest p, by GJK against its exact shape.
Closest ClosestOn(const Collider& c, b2Vec2 p) {
  b2DistanceInput in;
  in.proxyA.Set(&p, 1, 0);
  in.proxyB.Set(&c.geom.DistanceShape(), 0);
  in.transformA.SetIdentity();
  in.transformB = c.xf;
  in.useRadii = true;
  b2SimplexCache cache;
  cache.count = 0;
  b2DistanceOutput out;
  b2Distance(&out, &cache, &in);
  if (out.distance <= 0) return {p, 0};
  return {out.pointB, out.distance};
}

struct Pair {
  ColliderId a = 0, b = 0;  // a < b
  auto operator<=>(const Pair&) const = default;
};

Pair MakePair(ColliderId x, ColliderId y) {
  return x < y ? Pair{x, y} : Pair{y, x};
}

// Adapts a lambda to b2DynamicTree::Query.
template <typename F>
struct QueryAdapter {
  const b2DynamicTree* tree;
  F f;
  bool QueryCallback(int32 proxyId) {
    f(*static_cast<const Collider*>(tree->GetUserData(proxyId)));
    return true;
  }
};

}  // namespace

// ============================================================================================
// Impl
// ============================================================================================

struct CollisionWorld::Impl {
  std::unordered_map<ColliderId, Collider> colliders;  // node-based: Collider addresses are stable
  b2DynamicTree tree;                                  // proxy user data: Collider*
  ColliderId nextId = 1;
  std::vector<Pair> contacts;                // sorted
  std::vector<ColliderId> changed;           // the colliders marked changed (some may have gone since)
  std::vector<Pair> touching, ended, begun;  // UpdateContacts' own lists, kept for their memory
  bool delivering = false;

  Collider* Get(ColliderId id) {
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : &it->second;
  }
  const Collider* Get(ColliderId id) const {
    auto it = colliders.find(id);
    return it == colliders.end() ? nullptr : &it->second;
  }
  template <typename F>
  void Query(const b2AABB& box, F&& f) const {
    QueryAdapter<F&> adapter{&tree, f};
    tree.Query(&adapter, box);
  }
  void Refit(Collider& c, b2Vec2 displacement) {
    c.UpdateBounds();
    if (displacement.Length() > kMaxPredictedMove) displacement.SetZero();
    tree.MoveProxy(c.proxy, c.aabb, displacement);
    Changed(c);
  }
  /// Whether the collider touches anything may have changed: its pairs are tested again.
  void Changed(Collider& c) {
    if (c.changed) return;
    c.changed = true;
    changed.push_back(c.id);
  }
  /// Fills `touching` with the pairs touching now, each once with a < b (in no particular order).
  void FindTouching();
  /// Tests the pair in the order the contact rules give: the trigger first, or the lower id first
  /// when both are triggers.
  static bool Touch(const Collider& x, const Collider& o) {
    const bool xFirst = x.def.isTrigger && (!o.def.isTrigger || x.id < o.id);
    return xFirst ? Overlap(x, o) : Overlap(o, x);
  }
  void DropContacts(ColliderId id) {
    std::erase_if(contacts, [id](const Pair& p) { return p.a == id || p.b == id; });
  }
};

CollisionWorld::CollisionWorld() : impl_(std::make_unique<Impl>()) {}
CollisionWorld::~CollisionWorld() = default;
CollisionWorld::CollisionWorld(CollisionWorld&&) noexcept = default;
CollisionWorld& CollisionWorld::operator=(CollisionWorld&&) noexcept = default;

// ============================================================================================
// Colliders
// ============================================================================================

ColliderId CollisionWorld::Add(const ColliderDef& def, const WorldPose& pose) {
  const ColliderId id = impl_->nextId++;
  Collider& c = impl_->colliders[id];
  c.id = id;
  c.def = def;
  c.def.layer = CheckedLayer(def.layer);
  c.pose = pose;
  c.xf = MakeTransform(pose);
  c.Rebuild();
  c.UpdateBounds();
  c.proxy = impl_->tree.CreateProxy(c.aabb, &c);
  impl_->Changed(c);
  return id;
}

void CollisionWorld::Remove(ColliderId id) {
  auto it = impl_->colliders.find(id);
  if (it == impl_->colliders.end()) return;
  impl_->tree.DestroyProxy(it->second.proxy);
  impl_->colliders.erase(it);
  impl_->DropContacts(id);
}

void CollisionWorld::SetPose(ColliderId id, const WorldPose& pose) {
  Collider* c = impl_->Get(id);
  if (!c) return;
  const b2Vec2 displacement = ToB2(pose.position - c->pose.position);
  const bool rescale = !(pose.scale == c->pose.scale);
  c->pose = pose;
  c->xf = MakeTransform(pose);
  if (rescale) c->Rebuild();
  impl_->Refit(*c, displacement);
}

void CollisionWorld::SetEnabled(ColliderId id, bool enabled) {
  Collider* c = impl_->Get(id);
  if (!c) return;
  c->def.enabled = enabled;
  impl_->Changed(*c);
  if (!enabled) impl_->DropContacts(id);
}

void CollisionWorld::SetTrigger(ColliderId id, bool isTrigger) {
  Collider* c = impl_->Get(id);
  if (!c) return;
  c->def.isTrigger = isTrigger;
  impl_->Changed(*c);
}

void CollisionWorld::SetLayer(ColliderId id, uint32_t layer) {
  if (Collider* c = impl_->Get(id)) c->def.layer = CheckedLayer(layer);
}

void CollisionWorld::SetTag(ColliderId id, std::string tag) {
  if (Collider* c = impl_->Get(id)) c->def.tag = std::move(tag);
}

void CollisionWorld::SetShape(ColliderId id, const ShapeDef& shape) {
  Collider* c = impl_->Get(id);
  if (!c) return;
  c->def.shape = shape;
  c->Rebuild();
  impl_->Refit(*c, b2Vec2_zero);
}

const ColliderDef* CollisionWorld::Find(ColliderId id) const {
  const Collider* c = impl_->Get(id);
  return c ? &c->def : nullptr;
}

const WorldPose* CollisionWorld::FindPose(ColliderId id) const {
  const Collider* c = impl_->Get(id);
  return c ? &c->pose : nullptr;
}

size_t CollisionWorld::Size() const {
  return impl_->colliders.size();
}

// ============================================================================================
// Queries
// ============================================================================================

namespace {

struct RayCastCallbackImpl {
  const b2DynamicTree* tree;
  b2Vec2 origin;
  uint32_t layerMask;
  TriggerQuery triggers;
  const Collider* best = nullptr;
  float bestFraction = 0;
  b2Vec2 bestNormal{0, 0};

  // Box2D's contract: return -1 to skip the proxy, a fraction to clip the ray there.
  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    const auto& c = *static_cast<const Collider*>(tree->GetUserData(proxyId));
    if (!c.Passes(layerMask, triggers) || c.Contains(origin)) return -1;
    bool hit = false;
    float fraction = input.maxFraction;
    b2Vec2 normal{0, 0};
    c.geom.ForEachExactShape([&](const b2Shape& s) {
      b2RayCastInput in = input;
      in.maxFraction = fraction;
      b2RayCastOutput out;
      if (s.RayCast(&out, in, c.xf, 0) && (!hit || out.fraction < fraction)) {
        hit = true;
        fraction = out.fraction;
        normal = out.normal;
      }
    });
    if (!hit) return -1;
    if (best && (fraction > bestFraction || (fraction == bestFraction && c.id > best->id))) return -1;
    best = &c;
    bestFraction = fraction;
    bestNormal = normal;
    return fraction;
  }
};

}  // namespace

std::optional<RayHit> CollisionWorld::RayCast(Vec2 origin, Vec2 direction, float maxDistance,
                                              uint32_t layerMask, TriggerQuery triggers) const {
  const float len = direction.Length();
  if (!(len > 0) || !(maxDistance > 0)) return std::nullopt;
  const Vec2 dir = direction / len;
  const float range = std::min(maxDistance, kMaxRayDistance);
  b2RayCastInput input;
  input.p1 = ToB2(origin);
  input.p2 = ToB2(origin + dir * range);
  input.maxFraction = 1;
  RayCastCallbackImpl cb{&impl_->tree, input.p1, layerMask, triggers};
  impl_->tree.RayCast(&cb, input);
  if (!cb.best) return std::nullopt;
  RayHit hit;
  hit.id = cb.best->id;
  hit.userData = cb.best->def.userData;
  hit.distance = cb.bestFraction * range;
  hit.point = origin + dir * hit.distance;
  hit.normal = FromB2(cb.bestNormal);
  return hit;
}

std::optional<RayHit> CollisionWorld::SphereCastZ(Vec2 point, float radius, float cameraZ, float maxDistance,
                                                  uint32_t layerMask, TriggerQuery triggers) const {
  assert(radius >= 0);
  radius = std::max(radius, 0.0f);
  struct Candidate {
    const Collider* c;
    float depth;
    Closest closest;
    float centerDistance;
  };
  std::vector<Candidate> found;
  const b2Vec2 p = ToB2(point);
  b2AABB box;
  box.lowerBound = p - b2Vec2(radius, radius);
  box.upperBound = p + b2Vec2(radius, radius);
  impl_->Query(box, [&](const Collider& c) {
    if (!c.Passes(layerMask, triggers)) return;
    const float depth = c.pose.z - cameraZ;
    if (depth < 0 || depth > maxDistance) return;
    const Closest closest = ClosestOn(c, p);
    if (closest.distance > radius) return;
    found.push_back({&c, depth, closest, b2Distance(p, c.WorldCenter())});
  });
  if (found.empty()) return std::nullopt;
  float nearest = found.front().depth;
  for (const Candidate& k : found) nearest = std::min(nearest, k.depth);
  const Candidate* best = nullptr;
  for (const Candidate& k : found) {
    if (k.depth > nearest + kDepthTie) continue;
    if (!best || std::tie(k.closest.distance, k.centerDistance, k.c->id) <
                     std::tie(best->closest.distance, best->centerDistance, best->c->id)) {
      best = &k;
    }
  }
  RayHit hit;
  hit.id = best->c->id;
  hit.userData = best->c->def.userData;
  hit.point = FromB2(best->closest.point);
  hit.distance = best->depth;
  if (best->closest.distance > 0) hit.normal = (point - hit.point) / best->closest.distance;
  return hit;
}

std::vector<ColliderId> CollisionWorld::OverlapPoint(Vec2 point, uint32_t layerMask,
                                                     TriggerQuery triggers) const {
  std::vector<const Collider*> found;
  const b2Vec2 p = ToB2(point);
  b2AABB box;
  box.lowerBound = p;
  box.upperBound = p;
  impl_->Query(box, [&](const Collider& c) {
    if (c.Passes(layerMask, triggers) && c.Contains(p)) found.push_back(&c);
  });
  std::sort(found.begin(), found.end(), [](const Collider* a, const Collider* b) {
    return std::tie(a->pose.z, a->id) < std::tie(b->pose.z, b->id);
  });
  std::vector<ColliderId> ids;
  ids.reserve(found.size());
  for (const Collider* c : found) ids.push_back(c->id);
  return ids;
}

Vec2 CollisionWorld::ClosestPoint(ColliderId id, Vec2 p) const {
  const Collider* c = impl_->Get(id);
  if (!c) return p;
  return FromB2(ClosestOn(*c, ToB2(p)).point);
}

bool CollisionWorld::TestOverlap(ColliderId a, ColliderId b) const {
  const Collider* ca = impl_->Get(a);
  const Collider* cb = impl_->Get(b);
  return ca && cb && Overlap(*ca, *cb);
}

// ============================================================================================
// Contacts
// ============================================================================================

void CollisionWorld::UpdateContacts(const std::function<void(ColliderId, ColliderId)>& onBegin,
                                    const std::function<void(ColliderId, ColliderId)>& onEnd) {
  Impl& w = *impl_;
  assert(!w.delivering && "UpdateContacts called from one of its own callbacks");
  if (w.delivering) return;

  w.FindTouching();
  std::vector<Pair>& now = w.touching;
  std::sort(now.begin(), now.end());

  w.ended.clear();
  w.begun.clear();
  std::set_difference(w.contacts.begin(), w.contacts.end(), now.begin(), now.end(),
                      std::back_inserter(w.ended));
  std::set_difference(now.begin(), now.end(), w.contacts.begin(), w.contacts.end(),
                      std::back_inserter(w.begun));
  w.contacts.swap(now);

  // Callbacks may change the world; each event is checked just before it goes out.
  struct Guard {
    bool& flag;
    ~Guard() { flag = false; }
  } guard{w.delivering};
  w.delivering = true;
  auto live = [&w](ColliderId id) {
    const Collider* c = w.Get(id);
    return c && c->def.enabled;
  };
  for (const Pair& p : w.ended) {
    if (onEnd && live(p.a) && live(p.b)) onEnd(p.a, p.b);
  }
  for (const Pair& p : w.begun) {
    if (onBegin && std::binary_search(w.contacts.begin(), w.contacts.end(), p)) onBegin(p.a, p.b);
  }
}

void CollisionWorld::Impl::FindTouching() {
  touching.clear();
  if (retestsEveryPair) {
    // Only triggers look for partners; a trigger-trigger pair is found from its lower id.
    for (const auto& entry : colliders) {
      const Collider& c = entry.second;  // a named reference: lambdas cannot capture bindings
      if (!c.def.enabled || !c.def.isTrigger) continue;
      Query(c.aabb, [&](const Collider& o) {
        if (&o == &c || !o.def.enabled || (o.def.isTrigger && o.id < c.id)) return;
        if (Touch(c, o)) touching.push_back(MakePair(c.id, o.id));
      });
    }
  } else {
    // A pair of colliders neither of which changed since the last update touches as it did then
    // (the pairs Remove and SetEnabled(false) dropped since have a changed collider).
    for (const Pair& p : contacts) {
      const Collider* a = Get(p.a);
      const Collider* b = Get(p.b);
      if (a && b && !a->changed && !b->changed) touching.push_back(p);
    }
    // Every pair with a changed collider in it is tested again, once: a pair of two changed ones
    // from its lower id.
    for (ColliderId id : changed) {
      const Collider* x = Get(id);
      if (!x || !x->def.enabled) continue;
      Query(x->aabb, [&](const Collider& o) {
        if (&o == x || !o.def.enabled || (!x->def.isTrigger && !o.def.isTrigger)) return;
        if (o.changed && o.id < x->id) return;
        if (Touch(*x, o)) touching.push_back(MakePair(x->id, o.id));
      });
    }
  }
  for (ColliderId id : changed)
    if (Collider* c = Get(id)) c->changed = false;
  changed.clear();
}

bool CollisionWorld::IsTouching(ColliderId a, ColliderId b) const {
  return std::binary_search(impl_->contacts.begin(), impl_->contacts.end(), MakePair(a, b));
}

}  // namespace eng
