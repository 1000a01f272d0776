// Transforms: world placement through a parent chain with rotation and non-uniform scale, world
// setters, SetParent keeping world placement, Euler angle round trips and LookRotation.
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace {

using eng::Engine;
using eng::GameObject;
using eng::Quat;
using eng::Vec3;

::testing::AssertionResult Near(Vec3 a, Vec3 b, float tol = 1e-4f) {
  if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

float AngleGap(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Same rotation: both map the three axes to the same directions.
::testing::AssertionResult SameRotation(Quat a, Quat b) {
  for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) {
    auto r = Near(a.Rotate(axis), b.Rotate(axis), 1e-4f);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

// Root at (1,2,0) turned 90 degrees about z, scaled (2,1,1); a child at local (1,0,0) turned another
// 90 and scaled (1,3,1); a grandchild at local (1,1,0).
struct Chain {
  Engine engine;
  GameObject* root;
  GameObject* child;
  GameObject* grandchild;
  Chain() {
    root = engine.CreateObject("Root");
    root->SetLocalPosition({1, 2, 0});
    root->SetLocalEulerAngles({0, 0, 90});
    root->SetLocalScale({2, 1, 1});
    child = engine.CreateObject("Child", root);
    child->SetLocalPosition({1, 0, 0});
    child->SetLocalEulerAngles({0, 0, 90});
    child->SetLocalScale({1, 3, 1});
    grandchild = engine.CreateObject("Grandchild", child);
    grandchild->SetLocalPosition({1, 1, 0});
  }
};

TEST(TransformChain, WorldPlacementThroughRotationAndNonUniformScale) {
  Chain c;
  // Worked by hand: root maps local p to Rz90(2 p.x, p.y) + (1,2): (1,0) -> (0,2) + (1,2) = (1,4).
  EXPECT_TRUE(Near(c.child->Position(), {1, 4, 0}));
  // Child maps (1,1) -> Rz90(1, 3) = (-3, 1), plus its local (1,0) -> (-2, 1) in root space;
  // root maps (-2, 1) -> Rz90(-4, 1) = (-1, -4), plus (1,2) -> (0, -2).
  EXPECT_TRUE(Near(c.grandchild->Position(), {0, -2, 0}));
  EXPECT_LT(AngleGap(c.grandchild->EulerAngles().z, 180), 1e-3f);
  EXPECT_TRUE(Near(c.grandchild->LossyScale(), {2, 3, 1}));
  EXPECT_TRUE(Near(c.grandchild->Right(), {-1, 0, 0}));
  EXPECT_TRUE(Near(c.grandchild->Up(), {0, -1, 0}));
  // (0,1) -> Rz90(0, 3) = (-3, 0), plus (1,0) -> (-2, 0); root: Rz90(-4, 0) = (0, -4), plus (1,2).
  EXPECT_TRUE(Near(c.child->TransformPoint({0, 1, 0}), {1, -2, 0}));

  for (Vec3 world : {Vec3{0, 0, 0}, Vec3{3.5f, -1.25f, 2}, Vec3{-7, 11, -0.5f}}) {
    EXPECT_TRUE(Near(c.child->TransformPoint(c.child->InverseTransformPoint(world)), world));
    c.grandchild->SetPosition(world);
    EXPECT_TRUE(Near(c.grandchild->Position(), world));
  }
  Quat want = Quat::Euler({0, 0, 30});
  c.grandchild->SetRotation(want);
  EXPECT_TRUE(SameRotation(c.grandchild->Rotation(), want));
  EXPECT_LT(AngleGap(c.grandchild->LocalEulerAngles().z, 30 - 180), 1e-3f);
  c.grandchild->SetEulerAngles({0, 0, 270});
  EXPECT_LT(AngleGap(c.grandchild->EulerAngles().z, 270), 1e-3f);
}

TEST(TransformChain, SetParentKeepsWorldPlacementByDefault) {
  Chain c;
  GameObject* loose = c.engine.CreateObject("Loose");
  loose->SetPosition({4, -3, 1});
  loose->SetEulerAngles({0, 0, 45});
  loose->SetLocalScale({2, 3, 1});

  struct Case {
    const char* name;
    GameObject* newParent;
  };
  const Case cases[] = {
      {"under child", c.child}, {"under grandchild", c.grandchild}, {"to the top", nullptr}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Vec3 pos = loose->Position();
    Quat rot = loose->Rotation();
    loose->SetParent(k.newParent);
    EXPECT_EQ(loose->Parent(), k.newParent);
    EXPECT_TRUE(Near(loose->Position(), pos));
    EXPECT_TRUE(SameRotation(loose->Rotation(), rot));
  }
  // Axis-aligned parents: the world scale is kept too.
  GameObject* scaled = c.engine.CreateObject("Scaled");
  scaled->SetLocalScale({2, 4, 1});
  loose->SetParent(scaled);
  EXPECT_TRUE(Near(loose->LossyScale(), {2, 3, 1}));
  EXPECT_TRUE(Near(loose->LocalScale(), {1, 0.75f, 1}));

  // worldPositionStays = false keeps the local values instead.
  Vec3 local = loose->LocalPosition();
  loose->SetParent(c.root, false);
  EXPECT_TRUE(Near(loose->LocalPosition(), local));
  EXPECT_TRUE(Near(loose->Position(), c.root->TransformPoint(local)));

  ASSERT_EQ(c.root->ChildCount(), 2);
  EXPECT_EQ(scaled->ChildCount(), 0);
  EXPECT_EQ(c.root->Find("Loose"), loose);
  EXPECT_EQ(c.grandchild->Root(), c.root);
}

TEST(TransformChain, SetParentRefusesCyclesAndDeadParents) {
  Chain c;
  c.engine.GetLog().SetEcho(false);
  c.root->SetParent(c.grandchild);
  EXPECT_EQ(c.root->Parent(), nullptr);
  EXPECT_EQ(c.grandchild->Root(), c.root);
  EXPECT_NE(c.engine.GetLog().Lines().back().find("inside"), std::string::npos);

  GameObject* dead = c.engine.CreateObject("Dead");
  c.engine.Destroy(dead);
  GameObject* orphan = c.engine.CreateObject("Orphan", dead);
  EXPECT_EQ(orphan->Parent(), nullptr);
  c.child->SetParent(dead);
  EXPECT_EQ(c.child->Parent(), c.root);
  EXPECT_NE(c.engine.GetLog().Lines().back().find("destroyed"), std::string::npos);
  c.engine.Frame(1.0f / 60);  // the dead object is freed; nothing points at it
  EXPECT_TRUE(Near(c.grandchild->Position(), {0, -2, 0}));
}

// --- Rotations ------------------------------------------------------------------------------------

TEST(TransformRotation, EulerRoundTrip) {
  const Vec3 angles[] = {
      {0, 0, 0},    {0, 0, 90},     {0, 0, 270},    {0, -90, 90},  {90, 0, 0},   {-90, 0, 0}, {0, 180, 0},
      {30, 45, 60}, {-45, 10, 350}, {10, 200, 135}, {89.9f, 0, 0}, {60, 0, 180}, {0, 0, 359},
  };
  for (Vec3 e : angles) {
    SCOPED_TRACE(::testing::Message() << "(" << e.x << ", " << e.y << ", " << e.z << ")");
    Vec3 back = Quat::Euler(e).ToEuler();
    EXPECT_LT(AngleGap(back.x, e.x), 1e-3f) << back.x;
    EXPECT_LT(AngleGap(back.y, e.y), 1e-3f) << back.y;
    EXPECT_LT(AngleGap(back.z, e.z), 1e-3f) << back.z;
    for (float c : {back.x, back.y, back.z}) {
      EXPECT_GE(c, 0.0f);
      EXPECT_LT(c, 360.0f);
    }
  }
}

TEST(TransformRotation, EulerNearTheStraightUpPoleStillDescribesTheSameRotation) {
  // At x = +-90 only y - z (or y + z) is defined, so compare rotations rather than numbers.
  const Vec3 angles[] = {{90, 30, 0},      {90, 20, 50},     {-90, 40, 10},   {89.5f, 30, 0},
                         {89, 30, 20},     {-89.5f, 15, 70}, {89.99f, 30, 0}, {89.98f, 60, 10},
                         {-89.97f, 45, 0}, {89.999f, 80, 0}};
  for (Vec3 e : angles) {
    SCOPED_TRACE(::testing::Message() << "(" << e.x << ", " << e.y << ", " << e.z << ")");
    Quat q = Quat::Euler(e);
    EXPECT_TRUE(SameRotation(Quat::Euler(q.ToEuler()), q));
  }
}

TEST(TransformRotation, EulerAppliesZThenXThenY) {
  // +x turned 90 about z points up; then 90 about x it points out of the screen (+z); then 90 about
  // y it points along +x again.
  EXPECT_TRUE(Near(Quat::Euler({0, 0, 90}).Rotate({1, 0, 0}), {0, 1, 0}));
  EXPECT_TRUE(Near(Quat::Euler({90, 0, 90}).Rotate({1, 0, 0}), {0, 0, 1}));
  EXPECT_TRUE(Near(Quat::Euler({90, 90, 90}).Rotate({1, 0, 0}), {1, 0, 0}));
}

TEST(TransformRotation, LookRotationPointsForwardAndKeepsUpwards) {
  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
      {{1, 2, 3}, {0, 1, 0}}, {{0, -1, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 0}},  // parallel up: any sane up
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "forward (" << c.forward.x << ", " << c.forward.y << ", " << c.forward.z << ")");
    Quat q = Quat::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q.Rotate({0, 0, 1}), c.forward.Normalized()));
    Vec3 up = q.Rotate({0, 1, 0});
    EXPECT_NEAR(up.Length(), 1, 1e-4);
    EXPECT_NEAR(eng::Dot(up, c.forward.Normalized()), 0, 1e-4);
    if (eng::Cross(c.forward, c.up).Length() > 1e-3f) {
      EXPECT_GT(eng::Dot(up, c.up), 0) << "up stays up";
    }
  }
  Vec3 e = Quat::LookRotation({1, 0, 0}, {0, 1, 0}).ToEuler();
  EXPECT_TRUE(Near(e, {0, 90, 0}, 1e-3f));
  EXPECT_TRUE(SameRotation(Quat::LookRotation({0, 0, 0}, {0, 1, 0}), Quat::Identity()));
}

}  // namespace

// A placement worked out at some tick still holds while MovedSince(tick) is false: every change of
// an object's own placement or parent, and of any object above it, must show; changes beside it or
// below it must not.
TEST(TransformChain, MovedSinceSeesEveryChangeAboveAndNoneBesideOrBelow) {
  using Change = void (*)(Chain & c, GameObject * sibling);
  struct Case {
    const char* what;
    Change change;
    bool root, child, grandchild, sibling;  // moved since, for each
    // ChildrenMovedSince: some direct child changed, came or left (root's, child's, sibling's)
    bool rootKids, childKids, siblingKids;
  };
  const Case cases[] = {
      {"root position",
       [](Chain& c, GameObject*) {
         c.root->SetLocalPosition({0, 0, 1});
       },
       true, true, true, true, false, false, false},
      {"root scale",
       [](Chain& c, GameObject*) {
         c.root->SetLocalScale({1, 1, 1});
       },
       true, true, true, true, false, false, false},
      {"child rotation", [](Chain& c, GameObject*) { c.child->SetLocalRotation({}); }, false, true, true,
       false, true, false, false},
      {"child euler",
       [](Chain& c, GameObject*) {
         c.child->SetLocalEulerAngles({0, 0, 10});
       },
       false, true, true, false, true, false, false},
      {"child world position",
       [](Chain& c, GameObject*) {
         c.child->SetPosition({5, 5, 0});
       },
       false, true, true, false, true, false, false},
      {"child world rotation", [](Chain& c, GameObject*) { c.child->SetRotation({}); }, false, true, true,
       false, true, false, false},
      {"grandchild position", [](Chain& c, GameObject*) { c.grandchild->SetLocalPosition({}); }, false, false,
       true, false, false, true, false},
      {"grandchild to sibling", [](Chain& c, GameObject* s) { c.grandchild->SetParent(s); }, false, false,
       true, false, false, true, true},
      {"grandchild to the root of the world, where it stood",
       [](Chain& c, GameObject*) { c.grandchild->SetParent(nullptr, true); }, false, false, true, false,
       false, true, false},
      {"sibling moves",
       [](Chain&, GameObject* s) {
         s->SetLocalPosition({2, 0, 0});
       },
       false, false, false, true, true, false, false},
      {"a new object under the sibling", [](Chain& c, GameObject* s) { c.engine.CreateObject("New", s); },
       false, false, false, false, false, false, true},
      {"grandchild destroyed", [](Chain& c, GameObject*) { c.engine.Destroy(c.grandchild); }, false, false,
       true, false, false, true, false},
      {"child destroyed with its child", [](Chain& c, GameObject*) { c.engine.Destroy(c.child); }, false,
       true, true, false, true, true, false},
      {"nothing but reads",
       [](Chain& c, GameObject*) {
         (void)c.grandchild->Position();
         (void)c.child->LossyScale();
       },
       false, false, false, false, false, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Chain c;
    GameObject* sibling = c.engine.CreateObject("Sibling", c.root);
    const uint64_t tick = c.engine.TransformClock();
    EXPECT_FALSE(c.grandchild->MovedSince(tick));
    k.change(c, sibling);
    EXPECT_EQ(c.root->MovedSince(tick), k.root);
    EXPECT_EQ(c.child->MovedSince(tick), k.child);
    EXPECT_EQ(c.grandchild->MovedSince(tick), k.grandchild);
    EXPECT_EQ(sibling->MovedSince(tick), k.sibling);
    EXPECT_EQ(c.root->ChildrenMovedSince(tick), k.rootKids);
    EXPECT_EQ(c.child->ChildrenMovedSince(tick), k.childKids);
    EXPECT_EQ(sibling->ChildrenMovedSince(tick), k.siblingKids);
  }
}

// Under an object with no turn and no scale, world placements come from a plain sum when that gives
// the same bits as the full rotation: checked bit for bit against the full sums, on the values
// where the two could part (zeros of both signs, infinities, NaN, the smallest and largest floats).
TEST(TransformChain, PlacementsThroughAPlainParentAreTheFullSumsBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  const float big = std::numeric_limits<float>::max();
  const std::vector<float> values = {0.0f,  -0.0f, 1.0f, -2.5f, 1e-30f, -1e-30f, tiny,
                                     -tiny, big,   -big, inf,   -inf,   nan,     3.0e7f};
  auto bits = [](Vec3 v) {
    return std::array<uint32_t, 3>{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                                   std::bit_cast<uint32_t>(v.z)};
  };
  // The full sums, as written for any turn and scale.
  auto fullTo = [](Vec3 local, Vec3 at) {
    return Quat{}.Rotate({local.x * 1.0f, local.y * 1.0f, local.z * 1.0f}) + at;
  };
  auto fullFrom = [](Vec3 world, Vec3 at) {
    Vec3 q = Quat{}.Inverse().Rotate(world - at);
    return Vec3{q.x / 1.0f, q.y / 1.0f, q.z / 1.0f};
  };
  Engine engine;
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* child = engine.CreateObject("Child", parent);
  std::mt19937 rng(3);
  for (int round = 0; round < 4000; ++round) {
    auto pick = [&] { return values[rng() % values.size()]; };
    // Every other round the parent stands at +0, where SetPosition keeps the world position itself.
    const Vec3 at = round % 2 ? Vec3{} : Vec3{pick(), pick(), pick()};
    const Vec3 v{pick(), pick(), pick()};
    parent->SetLocalPosition(at);
    child->SetLocalPosition(v);
    ASSERT_EQ(bits(child->Position()), bits(fullTo(v, at))) << "round " << round;
    child->SetPosition(v);
    ASSERT_EQ(bits(child->LocalPosition()), bits(fullFrom(v, at))) << "round " << round;
    // Read back at once: the position kept by SetPosition is the one the full sums give.
    ASSERT_EQ(bits(child->Position()), bits(fullTo(fullFrom(v, at), at))) << "round " << round;
  }
  // A parent that turns or scales, even by a zero of the other sign, takes the full sums too.
  parent->SetLocalPosition({1, -0.0f, 0});
  for (Quat q : {Quat{-0.0f, 0, 0, 1}, Quat{0, 0, 0.7071068f, 0.7071068f}}) {
    parent->SetLocalRotation(q);
    child->SetLocalPosition({-0.0f, 2, 0});
    const Vec3 s{1, 1, 1};
    const Vec3 l{-0.0f, 2, 0};
    const Vec3 want = q.Rotate({l.x * s.x, l.y * s.y, l.z * s.z}) + Vec3{1, -0.0f, 0};
    EXPECT_EQ(bits(child->Position()), bits(want));
  }
}

// SetPosition under a plain root at +0 keeps the world position it was given; whatever changes
// above afterwards (the holder moved, turned, scaled, put under another object, or the object
// moved to another parent) shows in the next Position(), as it does for any other object.
TEST(TransformChain, APositionKeptUnderARootAtTheOriginFollowsLaterChangesAbove) {
  struct Case {
    const char* what;
    std::function<void(GameObject& holder, GameObject& child, GameObject& other)> change;
    Vec3 want;
  };
  const std::vector<Case> cases = {
      {"nothing", [](GameObject&, GameObject&, GameObject&) {}, {2, 3, 0}},
      {"holder moved",
       [](GameObject& h, GameObject&, GameObject&) {
         h.SetLocalPosition({1, 0, 0});
       },
       {3, 3, 0}},
      {"holder turned",
       [](GameObject& h, GameObject&, GameObject&) {
         h.SetLocalRotation(Quat::Euler({0, 0, 90}));
       },
       {-3, 2, 0}},
      {"holder scaled",
       [](GameObject& h, GameObject&, GameObject&) {
         h.SetLocalScale({2, 2, 2});
       },
       {4, 6, 0}},
      {"holder put under another",
       [](GameObject& h, GameObject&, GameObject& o) { h.SetParent(&o, false); },
       {7, 3, 0}},
      {"child moved to another, world kept",
       [](GameObject&, GameObject& c, GameObject& o) { c.SetParent(&o, true); },
       {2, 3, 0}},
      {"child moved to another, local kept",
       [](GameObject&, GameObject& c, GameObject& o) { c.SetParent(&o, false); },
       {7, 3, 0}},
  };
  for (const Case& c : cases) {
    Engine engine;
    GameObject* holder = engine.CreateObject("Holder");
    GameObject* other = engine.CreateObject("Other");
    other->SetLocalPosition({5, 0, 0});
    GameObject* child = engine.CreateObject("Child", holder);
    child->SetPosition({2, 3, 0});
    c.change(*holder, *child, *other);
    const Vec3 p = child->Position();
    EXPECT_NEAR(p.x, c.want.x, 1e-5f) << c.what;
    EXPECT_NEAR(p.y, c.want.y, 1e-5f) << c.what;
    EXPECT_NEAR(p.z, c.want.z, 1e-5f) << c.what;
  }
}
