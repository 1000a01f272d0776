// The collision world: ray casts, the tap cast, point queries, closest points, shape sizes and the
// trigger contact bookkeeping (begin/end events, disabling and removing while touching).
#include "engine/physics/CollisionWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace {

// Checks CollisionWorld by placing small scenes whose answers can be worked out by hand and
// comparing what its queries and contact updates return. The builders make a collider definition,
// At makes its pose, and the id that Add returns is then used in queries, changes and expected
// results. Queries reflect a pose, shape or enabled change at once, while begin and end events
// come out only when UpdateContacts runs, so the contact tests go change, Step, Take. No test
// shares a world with another, but the last one flips a switch that belongs to the class itself
// and has to put it back.
constexpr uint32_t kAll = ~0u;
// Absolute tolerance for distances and coordinates. It is a hundredth of the 0.01 polygon skin, so
// a ray meeting a box that had grown by its skin would fail: 3.99 instead of 4.0 is off by 0.01.
constexpr float kEps = 1e-4f;

// The other two builders start from this one, so layer, tag and trigger flag are filled in here
// only. Whatever is not set keeps the default of ColliderDef, and tests change those fields on the
// returned copy.
ColliderDef CircleDef(float r, uint32_t layer = 0, std::string tag = {}, bool trigger = false) {
  ColliderDef d;
  d.shape.kind = ShapeKind::Circle;
  d.shape.radius = r;
  d.layer = layer;
  d.tag = std::move(tag);
  d.isTrigger = trigger;
  return d;
}

// The radius passed on is 0 and the kind is replaced afterwards. The extents are halves: {1, 0.5}
// gives a box 2 wide and 1 high before scaling.
ColliderDef BoxDef(Vec2 half, uint32_t layer = 0, std::string tag = {}, bool trigger = false) {
  ColliderDef d = CircleDef(0, layer, std::move(tag), trigger);
  d.shape.kind = ShapeKind::Box;
  d.shape.halfExtents = half;
  return d;
}

// halfLength runs from the centre to the centre of a round cap, along the shape's own x axis. The
// tip is therefore at halfLength + r: CapsuleDef(1, 0.5) reaches x = 1.5.
ColliderDef CapsuleDef(float halfLength, float r, uint32_t layer = 0, std::string tag = {},
                       bool trigger = false) {
  ColliderDef d = CircleDef(r, layer, std::move(tag), trigger);
  d.shape.kind = ShapeKind::Capsule;
  d.shape.halfLength = halfLength;
  return d;
}

// The angle is in radians. The braces fill WorldPose by position, so this order (position, angle,
// scale, z) must match the order of its fields.
WorldPose At(float x, float y, float angle = 0, Vec2 scale = {1, 1}, float z = 0) {
  return {{x, y}, angle, scale, z};
}

void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kEps) << what;
  EXPECT_NEAR(actual.y, expected.y, kEps) << what;
}

// Records contact events as "+a,b" / "-a,b".
struct Events {
  std::vector<std::string> log;
  // Begins and ends go into the same log, so a comparison checks their order relative to each
  // other and not only which ones came.
  void Step(CollisionWorld& w) {
    w.UpdateContacts([this](ColliderId a, ColliderId b) { Add('+', a, b); },
                     [this](ColliderId a, ColliderId b) { Add('-', a, b); });
  }
  // Hands over the log and leaves an empty one, so the next Take sees only later steps. Several
  // steps may run before one Take, which is how the tests show that a whole run of steps was
  // quiet.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
  void Add(char kind, ColliderId a, ColliderId b) {
    log.push_back(kind + std::to_string(a) + "," + std::to_string(b));
  }
};

// Must produce exactly the text that Events::Add does, as the tests compare the strings. The char
// is joined to a std::string, so it is put in front as a character: '+', 2, 5 gives "+2,5".
std::string Ev(char kind, ColliderId a, ColliderId b) {
  return kind + std::to_string(a) + "," + std::to_string(b);
}
using Log = std::vector<std::string>;

// ---- Ray casts ------------------------------------------------------------------------------------

TEST(CollisionRayCast, NearestHitOnTheLayerMask) {
  CollisionWorld w;
  const ColliderId nearOnLayer1 = w.Add(CircleDef(0.5f, 1), At(3, 0));
  const ColliderId farOnLayer2 = w.Add(CircleDef(0.5f, 2), At(6, 0));
  // Layer n is selected by bit n of the mask. The circles have radius 0.5, so a ray from the
  // origin meets them at 3 - 0.5 = 2.5 and 6 - 0.5 = 5.5, and the limits 2.4 and 5.4 stop 0.1
  // short of them.
  struct Case {
    uint32_t mask;
    float maxDistance;
    ColliderId expected;  // 0: no hit
    float distance;
  } cases[] = {
      {kAll, 100, nearOnLayer1, 2.5f},
      {(1u << 1) | (1u << 2), 100, nearOnLayer1, 2.5f},
      {1u << 2, 100, farOnLayer2, 5.5f},  // the nearer one is masked out
      {1u << 3, 100, 0, 0},
      {kAll, 2.4f, 0, 0},  // too short
      {1u << 2, 5.4f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mask " + std::to_string(c.mask) + " max " + std::to_string(c.maxDistance));
    auto hit = w.RayCast({0, 0}, {1, 0}, c.maxDistance, c.mask);
    if (c.expected == 0) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    // A failed ASSERT leaves the whole test, not just this case, so the hit is never read when
    // there is none. The remaining cases are then not run.
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, kEps);
    ExpectNear(hit->point, {c.distance, 0}, "point");
    ExpectNear(hit->normal, {-1, 0}, "normal");
  }
}

// Tags take no part in the cast: the nearest collider wins and the caller reads its tag
// afterwards. The box front is at 2 - 0.5 = 1.5, ahead of the capsule tip at 6 - 1.5 = 4.5, which
// shows up only once the box is removed.
TEST(CollisionRayCast, NearerUntaggedColliderHidesFartherSnake) {
  CollisionWorld w;
  ColliderDef plain = BoxDef({0.5f, 2});
  plain.userData = 77;
  const ColliderId blocker = w.Add(plain, At(2, 0));
  const ColliderId snake = w.Add(CapsuleDef(1, 0.5f, 0, "BotHead"), At(6, 0));

  auto hit = w.RayCast({0, 0}, {1, 0}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, blocker);
  EXPECT_EQ(hit->userData, 77u);
  EXPECT_EQ(w.Find(hit->id)->tag, "");

  w.Remove(blocker);
  hit = w.RayCast({0, 0}, {1, 0}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, snake);
  EXPECT_NEAR(hit->distance, 4.5f, kEps);
}

TEST(CollisionRayCast, DisabledCollidersAreNotHit) {
  CollisionWorld w;
  const ColliderId nearId = w.Add(CircleDef(0.5f), At(3, 0));
  const ColliderId farId = w.Add(CircleDef(0.5f), At(6, 0));
  w.SetEnabled(nearId, false);
  EXPECT_EQ(w.RayCast({0, 0}, {1, 0}, 100, kAll)->id, farId);
  w.SetEnabled(farId, false);
  EXPECT_FALSE(w.RayCast({0, 0}, {1, 0}, 100, kAll));
  w.SetEnabled(nearId, true);
  EXPECT_EQ(w.RayCast({0, 0}, {1, 0}, 100, kAll)->id, nearId);

  // A collider added as disabled must be as invisible as one switched off later. This one would be
  // met at 0.5, well before nearId at 2.5, so it would win if the flag in the definition were
  // overlooked.
  ColliderDef off = CircleDef(0.5f);
  off.enabled = false;
  w.Add(off, At(1, 0));
  EXPECT_EQ(w.RayCast({0, 0}, {1, 0}, 100, kAll)->id, nearId);
}

TEST(CollisionRayCast, TriggersAreHitUnlessIgnored) {
  CollisionWorld w;
  const ColliderId trigger = w.Add(CircleDef(0.5f, 0, "Wall", true), At(2, 0));
  const ColliderId solid = w.Add(CircleDef(0.5f), At(5, 0));
  EXPECT_EQ(w.RayCast({0, 0}, {1, 0}, 100, kAll)->id, trigger);
  // Ignoring has to happen while searching. Finding the nearest hit and then rejecting it for
  // being a trigger would report nothing here, although a solid collider lies behind it.
  EXPECT_EQ(w.RayCast({0, 0}, {1, 0}, 100, kAll, TriggerQuery::Ignore)->id, solid);
}

// Each shape kind, rotated and scaled: where a ray meets it, including a capsule's round caps.
TEST(CollisionRayCast, ShapesTurnedAndScaled) {
  const float kHalfPi = kPi / 2;
  // For the off-axis cap, the ray at y = 0.3 meets the circle of radius 0.5 around (-1, 0) at x =
  // -1 - sqrt(0.25 - 0.09) = -1.4. That is 3.6 from x = -5, and the normal is (-0.4, 0.3) / 0.5 =
  // (-0.8, 0.6). With scale (2, 1) the capsule's tip is at 1 * 2 + 0.5 * 2 = 3, which leaves 2
  // from x = -5. A negative scale sizes a box by its magnitude: 0.5 * |-2| = 1, so the ray from y
  // = -5 travels 4.
  struct Case {
    const char* name;
    ColliderDef def;
    WorldPose pose;
    Vec2 origin, dir;
    std::optional<float> distance;
    Vec2 normal;
  } cases[] = {
      {"capsule cap, off axis", CapsuleDef(1, 0.5f), At(0, 0), {-5, 0.3f}, {1, 0}, 3.6f, {-0.8f, 0.6f}},
      {"capsule cap tip", CapsuleDef(1, 0.5f), At(0, 0), {5, 0}, {-1, 0}, 3.5f, {1, 0}},
      {"capsule flat side", CapsuleDef(1, 0.5f), At(0, 0), {0.5f, 5}, {0, -1}, 4.5f, {0, 1}},
      {"capsule cap seen from above",
       CapsuleDef(1, 0.5f),
       At(0, 0),
       {1.3f, 5},
       {0, -1},
       5 - 0.4f,
       {0.6f, 0.8f}},
      {"capsule missed beyond its cap", CapsuleDef(1, 0.5f), At(0, 0), {1.55f, 5}, {0, -1}, std::nullopt, {}},
      {"capsule turned upright", CapsuleDef(1, 0.5f), At(0, 0, kHalfPi), {0, 5}, {0, -1}, 3.5f, {0, 1}},
      {"capsule scaled (2, 1): length x2, radius x2",
       CapsuleDef(1, 0.5f),
       At(0, 0, 0, {2, 1}),
       {-5, 0},
       {1, 0},
       2.0f,
       {-1, 0}},
      {"box exact size", BoxDef({1, 0.5f}), At(0, 0), {-5, 0}, {1, 0}, 4.0f, {-1, 0}},
      {"box turned", BoxDef({1, 0.5f}), At(0, 0, kHalfPi), {-5, 0}, {1, 0}, 4.5f, {-1, 0}},
      {"box scaled", BoxDef({1, 0.5f}), At(0, 0, 0, {3, -2}), {0, -5}, {0, 1}, 4.0f, {0, -1}},
      {"box with offset centre, mirrored",
       [] {
         ColliderDef d = BoxDef({0.5f, 0.5f});
         // The offset is scaled together with the shape, sign included. With x scale -1 the centre
         // lands at -2 and the left face at -2.5, which is 2.5 from the ray's start at -5; without
         // mirroring the distance would be 6.5.
         d.shape.center = {2, 0};
         return d;
       }(),
       At(0, 0, 0, {-1, 1}),
       {-5, 0},
       {1, 0},
       2.5f,
       {-1, 0}},
      {"circle scaled by the larger axis",
       CircleDef(0.5f),
       At(0, 0, 0, {1, 3}),
       {-5, 0},
       {1, 0},
       3.5f,
       {-1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case, since the shapes sit around the same spot and would hide one
    // another.
    CollisionWorld w;
    const ColliderId id = w.Add(c.def, c.pose);
    auto hit = w.RayCast(c.origin, c.dir, 100, kAll);
    if (!c.distance) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->id, id);
    EXPECT_NEAR(hit->distance, *c.distance, kEps);
    ExpectNear(hit->normal, c.normal, "normal");
  }
}

// Check_Obstacle casts from inside the snake itself: the snake must not see its own collider, even from
// a point inside the middle of a capsule where a cap circle lies ahead of the ray.
TEST(CollisionRayCast, RayStartingInsideAColliderIgnoresIt) {
  CollisionWorld w;
  const ColliderId self = w.Add(CapsuleDef(1, 0.5f, 0, "BotHead"), At(0, 0));
  const ColliderId other = w.Add(CapsuleDef(1, 0.5f, 0, "BotHead"), At(5, 0));
  // The three starts are the middle, a point just under the flat side and a point inside the front
  // cap. From (0, 0) the cap circle around (1, 0) begins 0.5 ahead, so testing the capsule's parts
  // separately would report the collider the ray started in.
  for (Vec2 origin : {Vec2{0, 0}, Vec2{0, 0.4f}, Vec2{1.2f, 0}}) {
    SCOPED_TRACE(std::to_string(origin.x) + "," + std::to_string(origin.y));
    auto hit = w.RayCast(origin, {1, 0}, 100, kAll);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, other);
    // The other capsule's tip is at 5 - 1.5 = 3.5, so even the start at x = 1.2 is 2.3 away. Any
    // boundary of the snake's own capsule lies at most 1.5 ahead, so 2 separates the two cases.
    EXPECT_GT(hit->distance, 2.0f);
  }
  // From outside, the same collider is hit.
  EXPECT_EQ(w.RayCast({-3, 0}, {1, 0}, 100, kAll)->id, self);
}

TEST(CollisionRayCast, DirectionIsNormalisedAndDegenerateRaysMiss) {
  CollisionWorld w;
  w.Add(CircleDef(0.5f), At(3, 0));
  // The distance is in world units whatever the length of the direction: 2.5 here, not 0.25 as a
  // multiple of {10, 0}.
  auto hit = w.RayCast({0, 0}, {10, 0}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, kEps);
  EXPECT_FALSE(w.RayCast({0, 0}, {0, 0}, 100, kAll));
  EXPECT_FALSE(w.RayCast({0, 0}, {1, 0}, 0, kAll));
  // An unlimited ray is allowed. Working out its end point plainly as direction times length would
  // give 0 * infinity, which is not a number, for y.
  EXPECT_TRUE(w.RayCast({0, 0}, {1, 0}, std::numeric_limits<float>::infinity(), kAll));
}

// The broad phase must follow moves: small steady steps, then a long jump (a conveyor wrap).
TEST(CollisionRayCast, FollowsPosesAndShapeChanges) {
  CollisionWorld w;
  const ColliderId id = w.Add(CircleDef(0.5f), At(3, 0));
  for (int i = 1; i <= 50; ++i) w.SetPose(id, At(3, 0.2f * i));  // ends at y = 10
  EXPECT_FALSE(w.RayCast({0, 0}, {1, 0}, 100, kAll));
  auto hit = w.RayCast({3, -5}, {0, 1}, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 14.5f, kEps);

  // Both sides of the jump are checked: the old place must be empty and the new one found. The
  // circle's edge is 40 - 0.5 = 39.5 from the origin.
  w.SetPose(id, At(-40, 0));
  EXPECT_FALSE(w.RayCast({3, -5}, {0, 1}, 100, kAll));
  EXPECT_NEAR(w.RayCast({0, 0}, {-1, 0}, 100, kAll)->distance, 39.5f, kEps);

  // Changing the shape keeps the pose, so the box stays at x = -40 and its near face is at 40 - 2
  // = 38.
  w.SetShape(id, BoxDef({2, 2}).shape);
  EXPECT_NEAR(w.RayCast({0, 0}, {-1, 0}, 100, kAll)->distance, 38.0f, kEps);
  EXPECT_EQ(w.Find(id)->shape.kind, ShapeKind::Box);
}

// ---- Sizes ------------------------------------------------------------------------------------------

// Box2D rounds polygons by a 0.01 skin; boxes (and a capsule's middle) must still be the size asked for.
TEST(CollisionShapes, BoxesAreTheSizeAskedForDespiteTheSkin) {
  // The probe touches when its centre is 0.1 from the surface: at 1.1 for a side at 1. A centre at
  // 1.105 leaves a gap of 0.005, smaller than the 0.01 skin, so a box still grown by its skin
  // would wrongly overlap. The thin box has a half height of 0.002, less than the skin itself, so
  // shrinking by the skin would turn it inside out; it touches at 0.102 and is probed 0.0005 to
  // either side.
  struct Case {
    const char* name;
    ColliderDef def;
    Vec2 probe;  // centre of a circle of radius 0.1, in the shape's frame
    bool overlaps;
  } cases[] = {
      {"box side, gap 0.005", BoxDef({1, 0.5f}), {1.105f, 0}, false},
      {"box side, overlap 0.005", BoxDef({1, 0.5f}), {1.095f, 0}, true},
      {"box top, gap 0.005", BoxDef({1, 0.5f}), {0, 0.605f}, false},
      {"box top, overlap 0.005", BoxDef({1, 0.5f}), {0, 0.595f}, true},
      {"thin box, gap 0.0005", BoxDef({1, 0.002f}), {0, 0.1025f}, false},
      {"thin box, overlap 0.0005", BoxDef({1, 0.002f}), {0, 0.1015f}, true},
      {"capsule middle, gap 0.005", CapsuleDef(1, 0.5f), {0, 0.605f}, false},
      {"capsule middle, overlap 0.005", CapsuleDef(1, 0.5f), {0, 0.595f}, true},
      {"capsule cap, gap 0.005", CapsuleDef(1, 0.5f), {1.605f, 0}, false},
      {"capsule cap, overlap 0.005", CapsuleDef(1, 0.5f), {1.595f, 0}, true},
  };
  // Turned, the bounding boxes overlap and only the exact test decides.
  for (float angle : {0.0f, 0.6f}) {
    // Away from (0, 0), so that a mistake in combining position and rotation cannot cancel out.
    const Vec2 origin{2, -1};
    const float cs = std::cos(angle), sn = std::sin(angle);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", angle " + std::to_string(angle));
      CollisionWorld w;
      const ColliderId shape = w.Add(c.def, At(origin.x, origin.y, angle));
      // Turns the probe from the shape's frame into the world by the same angle as the shape, then
      // moves it along. The gap therefore stays the same at both angles, and so must the answer.
      const Vec2 probe = origin + Vec2{cs * c.probe.x - sn * c.probe.y, sn * c.probe.x + cs * c.probe.y};
      const ColliderId circle = w.Add(CircleDef(0.1f), At(probe.x, probe.y));
      EXPECT_EQ(w.TestOverlap(shape, circle), c.overlaps);
      EXPECT_EQ(w.TestOverlap(circle, shape), c.overlaps);
    }
  }
}

// A scale of zero shrinks a collider to kMinColliderSize instead of to nothing: its centre is
// still found, but points half a unit away are not. The size from the definition is kept, so a
// later pose with scale 1 brings the full box back.
TEST(CollisionShapes, ZeroScaleStaysWellFormed) {
  CollisionWorld w;
  const ColliderId box = w.Add(BoxDef({1, 1}), At(0, 0, 0, {0, 0}));
  const ColliderId capsule = w.Add(CapsuleDef(1, 0.5f), At(5, 0, 0, {0, 0}));
  EXPECT_TRUE(w.OverlapPoint({0.5f, 0}, kAll).empty());
  EXPECT_TRUE(w.OverlapPoint({5.5f, 0}, kAll).empty());
  EXPECT_EQ(w.OverlapPoint({0, 0}, kAll), std::vector<ColliderId>{box});
  ExpectNear(w.ClosestPoint(capsule, {7, 0}), {5 + kMinColliderSize, 0}, "capsule");
  w.SetPose(box, At(0, 0));  // scaled back up
  EXPECT_EQ(w.OverlapPoint({0.9f, 0.9f}, kAll), std::vector<ColliderId>{box});
}

// ---- Tap cast --------------------------------------------------------------------------------------

TEST(CollisionSphereCastZ, PicksTheColliderNearestTheCamera) {
  CollisionWorld w;
  const float cameraZ = -10;
  const ColliderId board = w.Add(BoxDef({5, 5}, 0), At(0, 0, 0, {1, 1}, 0));
  const ColliderId snake = w.Add(CapsuleDef(1, 0.5f, 1, "BotHead"), At(0, 0, 0, {1, 1}, -1));
  // On the snake's layer on purpose: once the snake is disabled, this is the only enabled collider
  // that the mask 1 << 1 selects, so a miss can only come from its z of -20 lying behind the
  // camera at -10.
  const ColliderId behindCamera = w.Add(CircleDef(1, 1), At(0, 0, 0, {1, 1}, -20));

  auto hit = w.SphereCastZ({0.2f, 0.1f}, 0.1f, cameraZ, 100, kAll);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, snake);
  // The distance is measured along z from the camera: -1 - (-10) = 9 for the snake and 10 for the
  // board, which is why a limit of 9.5 fails to reach the board.
  EXPECT_NEAR(hit->distance, 9.0f, kEps);
  ExpectNear(hit->point, {0.2f, 0.1f}, "inside: the tap point itself");
  ExpectNear(hit->normal, {0, 0}, "inside: no normal");

  EXPECT_EQ(w.SphereCastZ({0.2f, 0.1f}, 0.1f, cameraZ, 100, 1u << 0)->id, board);  // mask
  EXPECT_FALSE(w.SphereCastZ({0.2f, 0.1f}, 0.1f, cameraZ, 9.5f, 1u << 0));         // too short
  w.SetEnabled(snake, false);
  EXPECT_EQ(w.SphereCastZ({0.2f, 0.1f}, 0.1f, cameraZ, 100, kAll)->id, board);
  EXPECT_FALSE(w.SphereCastZ({0.2f, 0.1f}, 0.1f, cameraZ, 100, 1u << 1));  // behind the camera
  (void)behindCamera;
}

TEST(CollisionSphereCastZ, RadiusCountsAndTiesGoToTheShapeNearestThePoint) {
  CollisionWorld w;
  const ColliderId left = w.Add(CircleDef(0.5f), At(0, 0));
  const ColliderId right = w.Add(CircleDef(0.5f), At(2, 0));
  // Both circles have z = 0, so depth cannot decide. At x = 1.2 the gap to the right circle is 1.5
  // - 1.2 = 0.3 and to the left one 1.2 - 0.5 = 0.7. A radius of 0.9 reaches both and the smaller
  // gap wins. The hit point is the nearest point of the shape, and the normal runs from there
  // towards the tap.
  struct Case {
    Vec2 point;
    float radius;
    ColliderId expected;
    Vec2 hitPoint, normal;
  } cases[] = {
      {{0.7f, 0}, 0.1f, 0, {}, {}},                   // misses both
      {{0.7f, 0}, 0.3f, left, {0.5f, 0}, {1, 0}},     // reaches only the left one
      {{0.9f, 0}, 0.6f, left, {0.5f, 0}, {1, 0}},     // reaches both, left is nearer the point
      {{1.2f, 0}, 0.9f, right, {1.5f, 0}, {-1, 0}},   // reaches both, right is nearer the point
      {{2.1f, 0.1f}, 1.5f, right, {2.1f, 0.1f}, {}},  // inside the right one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + " r " + std::to_string(c.radius));
    auto hit = w.SphereCastZ(c.point, c.radius, -10, 100, kAll);
    if (c.expected == 0) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, c.expected);
    ExpectNear(hit->point, c.hitPoint, "point");
    ExpectNear(hit->normal, c.normal, "normal");
  }

  // Both contain the point: the nearer centre wins.
  CollisionWorld overlapping;
  const ColliderId big = overlapping.Add(BoxDef({3, 3}), At(0, 0));
  const ColliderId small = overlapping.Add(BoxDef({1, 1}), At(1, 0));
  // The gap is 0 for both boxes, so it cannot decide either. The point is 0.1 from the small box's
  // centre at x = 1 and 0.9 from the big one's.
  EXPECT_EQ(overlapping.SphereCastZ({0.9f, 0}, 0.1f, -10, 100, kAll)->id, small);
  // The small box spans x from 0 to 2, so it is 0.5 away and a radius of 0.1 does not reach it.
  EXPECT_EQ(overlapping.SphereCastZ({-0.5f, 0}, 0.1f, -10, 100, kAll)->id, big);
}

// ---- Point queries ----------------------------------------------------------------------------------

TEST(CollisionOverlapPoint, EveryColliderUnderThePointNearestFirst) {
  // Nearest means smallest z, and the colliders are added in a different order than they must come
  // back in. The masked and the disabled one have the smallest z values, so either would head the
  // list if its filter failed.
  CollisionWorld w;
  const ColliderId back = w.Add(BoxDef({2, 2}, 0), At(0, 0, 0, {1, 1}, 5));
  const ColliderId front = w.Add(CircleDef(1, 0, "", true), At(0.5f, 0, 0, {1, 1}, -2));
  const ColliderId middle = w.Add(CapsuleDef(1, 0.5f, 0), At(0, 0, 0, {1, 1}, 0));
  const ColliderId masked = w.Add(BoxDef({2, 2}, 3), At(0, 0, 0, {1, 1}, -5));
  const ColliderId disabled = w.Add(BoxDef({2, 2}, 0), At(0, 0, 0, {1, 1}, -6));
  w.SetEnabled(disabled, false);

  EXPECT_EQ(w.OverlapPoint({0.2f, 0}, 1u << 0), (std::vector<ColliderId>{front, middle, back}));
  EXPECT_EQ(w.OverlapPoint({0.2f, 0}, 1u << 0, TriggerQuery::Ignore),
            (std::vector<ColliderId>{middle, back}));
  EXPECT_EQ(w.OverlapPoint({0.2f, 0}, kAll), (std::vector<ColliderId>{masked, front, middle, back}));
  EXPECT_EQ(w.OverlapPoint({2, 2}, 1u << 0), std::vector<ColliderId>{back});  // the corner counts
  EXPECT_TRUE(w.OverlapPoint({2.01f, 0}, 1u << 0).empty());
}

TEST(CollisionClosestPoint, NearestPointOfEachShapeOrThePointInside) {
  const float kHalfPi = kPi / 2;
  // For the diagonal capsule case the nearest cap centre is (1, 0). The offset to (4, 4) is (3, 4)
  // with length 5, so the surface point is (1, 0) + 0.5 * (0.6, 0.8) = (1.3, 0.4).
  struct Case {
    const char* name;
    ColliderDef def;
    WorldPose pose;
    Vec2 p, expected;
  } cases[] = {
      {"circle", CircleDef(1), At(2, 0), {5, 0}, {3, 0}},
      {"circle, inside", CircleDef(1), At(2, 0), {2.5f, 0.5f}, {2.5f, 0.5f}},
      {"box side", BoxDef({1, 0.5f}), At(0, 0), {0.3f, 4}, {0.3f, 0.5f}},
      {"box corner", BoxDef({1, 0.5f}), At(0, 0), {3, 3}, {1, 0.5f}},
      {"box turned", BoxDef({1, 0.5f}), At(0, 0, kHalfPi), {0, 5}, {0, 1}},
      {"box scaled", BoxDef({1, 1}), At(0, 0, 0, {2, 3}), {5, 0}, {2, 0}},
      {"box, inside", BoxDef({1, 0.5f}), At(0, 0), {0.9f, -0.4f}, {0.9f, -0.4f}},
      {"capsule cap", CapsuleDef(1, 0.5f), At(0, 0), {3, 0}, {1.5f, 0}},
      {"capsule cap, diagonal", CapsuleDef(1, 0.5f), At(0, 0), {4, 4}, {1.3f, 0.4f}},
      {"capsule side", CapsuleDef(1, 0.5f), At(0, 0), {0.2f, -3}, {0.2f, -0.5f}},
      {"capsule, inside", CapsuleDef(1, 0.5f), At(0, 0), {1.2f, 0.1f}, {1.2f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld w;
    const ColliderId id = w.Add(c.def, c.pose);
    ExpectNear(w.ClosestPoint(id, c.p), c.expected, c.name);
  }
  CollisionWorld w;
  // With an unknown id the query point itself comes back, the same answer as for a point inside a
  // collider, so the result alone does not tell the two apart.
  ExpectNear(w.ClosestPoint(42, {1, 2}), {1, 2}, "unknown id");
}

// ---- Colliders ----------------------------------------------------------------------------------------

TEST(CollisionColliders, IdsAreNeverReusedAndStaleIdsAreHarmless) {
  CollisionWorld w;
  const ColliderId a = w.Add(CircleDef(1, 4, "Gara"), At(0, 0));
  EXPECT_NE(a, 0u);
  EXPECT_EQ(w.Find(a)->tag, "Gara");
  EXPECT_EQ(w.Find(a)->layer, 4u);
  w.Remove(a);
  EXPECT_EQ(w.Find(a), nullptr);
  EXPECT_EQ(w.FindPose(a), nullptr);
  const ColliderId b = w.Add(CircleDef(1), At(0, 0));
  // A fresh id even though the first collider is gone. If a were handed out again, the calls below
  // on the removed id would change b.
  EXPECT_NE(a, b);
  EXPECT_EQ(w.Size(), 1u);

  // Everything on a gone id is a no-op.
  w.Remove(a);
  w.Remove(0);
  w.SetPose(a, At(1, 1));
  w.SetEnabled(a, false);
  w.SetTrigger(a, true);
  w.SetLayer(a, 3);
  w.SetTag(a, "Wall");
  w.SetShape(a, BoxDef({1, 1}).shape);
  EXPECT_FALSE(w.TestOverlap(a, b));
  EXPECT_EQ(w.Size(), 1u);

  // The new layer has to reach the query filter as well as the stored definition: the two rays
  // below find b with bit 9 alone and miss it with every bit except 9.
  w.SetLayer(b, 9);
  w.SetTag(b, "Wall");
  w.SetPose(b, At(4, 5, 1, {2, 2}, 3));
  EXPECT_EQ(w.Find(b)->layer, 9u);
  EXPECT_EQ(w.Find(b)->tag, "Wall");
  EXPECT_EQ(w.FindPose(b)->z, 3);
  EXPECT_EQ(w.RayCast({4, 0}, {0, 1}, 100, 1u << 9)->id, b);
  EXPECT_FALSE(w.RayCast({4, 0}, {0, 1}, 100, ~(1u << 9)));
}

// ---- Contacts -----------------------------------------------------------------------------------------

TEST(CollisionContacts, BeginOnceStayQuietEndWhenApart) {
  CollisionWorld w;
  Events ev;
  const ColliderId wall = w.Add(BoxDef({0.5f, 5}, 0, "Wall"), At(5, 0));
  const ColliderId snake = w.Add(CapsuleDef(1, 0.5f, 11, "BotHead", true), At(0, 0));
  ev.Step(w);
  EXPECT_TRUE(ev.Take().empty());

  w.SetPose(snake, At(3.1f, 0));  // cap reaches x = 4.6 > 4.5
  ev.Step(w);
  // A pair is reported with the lower id first, so the wall leads because it was added first,
  // whichever of the two is the trigger. IsTouching takes the ids in either order.
  EXPECT_EQ(ev.Take(), (Log{Ev('+', wall, snake)}));
  EXPECT_TRUE(w.IsTouching(snake, wall));
  // The snake moves on to 3.3 while still overlapping the wall. A changed pose makes the pair
  // worth testing again, but a lasting contact must not begin again.
  for (int i = 0; i < 3; ++i) {
    w.SetPose(snake, At(3.1f + 0.1f * i, 0));
    ev.Step(w);
  }
  EXPECT_TRUE(ev.Take().empty());

  w.SetPose(snake, At(0, 0));
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('-', wall, snake)}));
  EXPECT_FALSE(w.IsTouching(wall, snake));
  ev.Step(w);
  EXPECT_TRUE(ev.Take().empty());
}

TEST(CollisionContacts, OnlyPairsWithATriggerBetweenEnabledCollidersReport) {
  struct Case {
    const char* name;
    bool triggerA, triggerB, enabledA, enabledB, reports;
  } cases[] = {
      {"trigger and solid", true, false, true, true, true},
      {"solid and trigger", false, true, true, true, true},
      {"two triggers", true, true, true, true, true},
      {"two solids", false, false, true, true, false},
      {"trigger and disabled solid", true, false, true, false, false},
      {"disabled trigger and solid", true, false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld w;
    Events ev;
    ColliderDef a = CircleDef(1, 0, "", c.triggerA);
    a.enabled = c.enabledA;
    ColliderDef b = BoxDef({1, 1}, 0, "", c.triggerB);
    b.enabled = c.enabledB;
    const ColliderId ia = w.Add(a, At(0, 0));
    // The circle reaches x = 1 and the box begins at 1.5 - 1 = 0.5, so the shapes overlap in every
    // case and only the flags decide whether anything is reported.
    const ColliderId ib = w.Add(b, At(1.5f, 0));
    ev.Step(w);
    EXPECT_EQ(ev.Take(), c.reports ? Log{Ev('+', ia, ib)} : Log{});
    w.SetPose(ia, At(-5, 0));
    ev.Step(w);
    EXPECT_EQ(ev.Take(), c.reports ? Log{Ev('-', ia, ib)} : Log{});
  }
}

TEST(CollisionContacts, DisablingWhileTouchingEndsSilentlyAndReenablingBeginsAgain) {
  CollisionWorld w;
  Events ev;
  const ColliderId snake = w.Add(CapsuleDef(1, 0.5f, 11, "BotHead", true), At(0, 0));
  const ColliderId wall = w.Add(BoxDef({0.5f, 5}, 0, "Wall"), At(1.8f, 0));
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('+', snake, wall)}));

  w.SetEnabled(snake, false);
  // The contact is dropped by SetEnabled itself, before any step runs. Code that pairs begin with
  // end events must therefore do its own clean-up when it disables a collider.
  EXPECT_FALSE(w.IsTouching(snake, wall));
  ev.Step(w);
  ev.Step(w);
  EXPECT_TRUE(ev.Take().empty()) << "no end event for a disabled collider";

  w.SetEnabled(snake, true);
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('+', snake, wall)}));

  // Off and on again between two steps still counts as a new contact.
  w.SetEnabled(wall, false);
  w.SetEnabled(wall, true);
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('+', snake, wall)}));

  // Moving apart while disabled, then enabling: nothing at all.
  w.SetEnabled(snake, false);
  w.SetPose(snake, At(-10, 0));
  w.SetEnabled(snake, true);
  ev.Step(w);
  EXPECT_TRUE(ev.Take().empty());
}

TEST(CollisionContacts, RemovingWhileTouchingEndsSilently) {
  CollisionWorld w;
  Events ev;
  const ColliderId snake = w.Add(CircleDef(1, 0, "BotHead", true), At(0, 0));
  const ColliderId wallA = w.Add(BoxDef({1, 1}, 0, "Wall"), At(1.5f, 0));
  const ColliderId wallB = w.Add(BoxDef({1, 1}, 0, "Wall"), At(-1.5f, 0));
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('+', snake, wallA), Ev('+', snake, wallB)}));

  // Removal drops only the contacts of the removed collider, again without an event. The pair with
  // wallB carries on and does not begin anew.
  w.Remove(wallA);
  EXPECT_FALSE(w.IsTouching(snake, wallA));
  EXPECT_TRUE(w.IsTouching(snake, wallB));
  ev.Step(w);
  EXPECT_TRUE(ev.Take().empty());

  w.Remove(snake);
  ev.Step(w);
  EXPECT_TRUE(ev.Take().empty());
  EXPECT_EQ(w.Size(), 1u);
}

TEST(CollisionContacts, NoLongerATriggerEndsWithAnEvent) {
  CollisionWorld w;
  Events ev;
  const ColliderId snake = w.Add(CapsuleDef(1, 0.5f, 11, "BotHead", true), At(0, 0));
  const ColliderId other = w.Add(CapsuleDef(1, 0.5f, 0, "BotHead"), At(0, 0.9f));
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('+', snake, other)}));
  // Unlike disabling, this ends the contact with an event although nothing moved: the capsules are
  // 0.9 apart with radii adding up to 1.0, so they still overlap. Once the other one becomes a
  // trigger, the same pair begins again.
  w.SetTrigger(snake, false);  // the bounce-back makes the snake solid
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('-', snake, other)}));
  w.SetTrigger(other, true);
  ev.Step(w);
  EXPECT_EQ(ev.Take(), (Log{Ev('+', snake, other)}));
}

TEST(CollisionContacts, EventsComeInIdOrderEndsFirst) {
  CollisionWorld w;
  Events ev;
  // Added in an order unlike their positions, so any container order would show.
  const ColliderId w3 = w.Add(BoxDef({0.5f, 0.5f}, 0, "Wall"), At(0, 1.2f));
  const ColliderId snake = w.Add(CircleDef(1, 0, "BotHead", true), At(0, 0));
  const ColliderId w1 = w.Add(BoxDef({0.5f, 0.5f}, 0, "Wall"), At(1.2f, 0));
  const ColliderId zone = w.Add(CircleDef(0.5f, 0, "DontClick", true), At(-1.2f, 0));
  const ColliderId w2 = w.Add(BoxDef({0.5f, 0.5f}, 0, "Wall"), At(0, -1.2f));
  ev.Step(w);
  EXPECT_EQ(ev.Take(),
            (Log{Ev('+', w3, snake), Ev('+', snake, w1), Ev('+', snake, zone), Ev('+', snake, w2)}));

  // w1 and w3 leave while the zone moves off the snake onto w2.
  w.SetPose(w1, At(10, 0));
  w.SetPose(w3, At(10, 10));
  // The zone is now 2.1 from the snake, beyond the radii's sum of 1.5, while its top edge at -1.6
  // reaches past the bottom of w2 at -1.7. The snake and w2 stay in touch, so that pair is silent.
  w.SetPose(zone, At(0, -2.1f));
  ev.Step(w);
  EXPECT_EQ(ev.Take(),
            (Log{Ev('-', w3, snake), Ev('-', snake, w1), Ev('-', snake, zone), Ev('+', zone, w2)}));
}

// StartMove disables the snake's collider inside its first wall contact: the second wall touched in the
// same step must not reach it, and removing colliders from a callback must be safe.
TEST(CollisionContacts, CallbacksMayDisableAndRemoveColliders) {
  CollisionWorld w;
  const ColliderId snake = w.Add(CircleDef(1, 11, "BotHead", true), At(0, 0));
  const ColliderId left = w.Add(BoxDef({0.5f, 5}, 0, "Wall"), At(-1.2f, 0));
  const ColliderId top = w.Add(BoxDef({5, 0.5f}, 0, "Wall"), At(0, 1.2f));
  const ColliderId food = w.Add(CircleDef(0.3f, 0, "", true), At(-1.2f, 3));  // touches the left wall only
  Log log;
  w.UpdateContacts(
      [&](ColliderId a, ColliderId b) {
        log.push_back(Ev('+', a, b));
        // Pairs come in id order: snake and left, snake and top, left and food. Disabling the
        // snake during the first must cancel the second, which was already overlapping when the
        // update began, yet still let the third through.
        if (a == snake) w.SetEnabled(snake, false);
        if (b == food) w.Remove(food);
      },
      [&](ColliderId a, ColliderId b) { log.push_back(Ev('-', a, b)); });
  EXPECT_EQ(log, (Log{Ev('+', snake, left), Ev('+', left, food)}));
  EXPECT_FALSE(w.IsTouching(snake, top));
  EXPECT_EQ(w.Find(food), nullptr);

  log.clear();
  // Neither the disabled snake nor the removed food may leave anything behind: no late end event,
  // and no begin for the pair that was skipped.
  w.UpdateContacts([&](ColliderId a, ColliderId b) { log.push_back(Ev('+', a, b)); },
                   [&](ColliderId a, ColliderId b) { log.push_back(Ev('-', a, b)); });
  EXPECT_TRUE(log.empty());
}

// Two worlds given the same changes, step after step, one testing again only the pairs with a
// changed collider and one testing every pair anew: they report the same events and pairs.
TEST(CollisionContacts, TestingOnlyChangedPairsFindsWhatTestingEveryPairDoes) {
  struct Case {
    const char* name;
    int colliders;
    int changesPerStep;
  };
  const Case cases[] = {{"a few changing among many still", 40, 2}, {"most of them changing", 12, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CollisionWorld worlds[2];  // [1] tests every pair anew
    Events events[2];
    std::vector<ColliderId> ids;
    // A fixed seed makes a failing step repeatable.
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of such a generator repeat after short periods, so they are shifted out
      // before the remainder is taken.
      return (seed >> 8) % n;
    };
    auto unit = [&] { return static_cast<float>(next(1000)) / 1000.0f; };
    // Positions stay within a square of side 6 while scales run from 0.5 to just under 1.5, which
    // keeps the colliders crowded enough for contacts to come and go.
    auto pose = [&] { return At(6 * unit(), 6 * unit(), 6.3f * unit(), {0.5f + unit(), 0.5f + unit()}); };
    auto shape = [&] {
      const uint32_t kind = next(3);
      return kind == 0   ? CircleDef(0.2f + unit()).shape
             : kind == 1 ? BoxDef({0.1f + unit(), 0.1f + unit()}).shape
                         : CapsuleDef(unit(), 0.1f + 0.5f * unit()).shape;
    };
    auto add = [&] {
      ColliderDef d;
      d.shape = shape();
      d.isTrigger = next(3) == 0;
      const WorldPose p = pose();
      ids.push_back(worlds[0].Add(d, p));
      // Both worlds must give out the same id for the same addition, because events and touching
      // pairs are compared by id further down.
      EXPECT_EQ(worlds[1].Add(d, p), ids.back());
    };
    for (int i = 0; i < c.colliders; ++i) add();
    for (int step = 0; step < 300; ++step) {
      for (int k = 0; k < c.changesPerStep; ++k) {
        const ColliderId id = ids[next(static_cast<uint32_t>(ids.size()))];
        const uint32_t what = next(10);
        // All random values are drawn before the loop over the worlds, even those this change will
        // not use. Drawing inside it would give the two worlds different changes.
        const WorldPose p = pose();
        const ShapeDef s = shape();
        const bool on = next(2) == 0;
        for (CollisionWorld& w : worlds) {
          if (what < 5) w.SetPose(id, p);
          if (what == 5) w.SetEnabled(id, on);
          if (what == 6) w.SetTrigger(id, on);
          if (what == 7) w.SetShape(id, s);
          if (what == 8) w.Remove(id);
        }
        // Removal is followed by one new collider, so the count stays constant. This stands
        // outside the loop because add already adds to both worlds.
        if (what == 8) std::erase(ids, id), add();
      }
      for (int k = 0; k < 2; ++k) {
        // The switch is shared by all worlds, so it is set anew before each of the two steps.
        CollisionWorld::retestsEveryPair = k == 1;
        events[k].Step(worlds[k]);
      }
      // Reset before the assertions, since a failing ASSERT leaves the test at once and later
      // tests would otherwise run with every pair retested.
      CollisionWorld::retestsEveryPair = false;
      ASSERT_EQ(events[0].Take(), events[1].Take()) << "step " << step;
      for (ColliderId a : ids)
        for (ColliderId b : ids) ASSERT_EQ(worlds[0].IsTouching(a, b), worlds[1].IsTouching(a, b));
    }
  }
}

}  // namespace
}  // namespace eng
