// The size badge of a coiled snake: shown while food-carrying pieces lie out of sight under the
// stacked piece, upright, behind that piece (clear of its colour mark and of the head), with the
// snake's number of foods; gone once the snake sets off. Fixture: a 4-food snake seen whole, a
// 6-food snake with only its tail under the stack, and a 10-food snake coiled to 2 pieces.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/render/Sprite.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/ColorBlindMode.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/SnakeSizeBadge.h"

namespace {

app::HarnessOptions Coiled() {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("coiled_three.json");
  o.pictures = true;  // the badge's picture, for its name and size
  o.stored = {{game::KeySave::done_Tut, 1}};
  return o;
}

game::SnakeSizeBadge* BadgeOf(app::Harness& h, int id) {
  return h.Snake(id)->gameObject()->GetComponent<game::SnakeSizeBadge>();
}

float PlaneDistance(eng::Vec3 a, eng::Vec3 b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

// The badge's radius in world units, from its picture.
float BadgeRadius(const game::SnakeSizeBadge& badge) {
  const eng::Sprite* s = badge.objBadge->GetComponent<eng::SpriteRenderer>()->sprite;
  return s ? 0.5f * static_cast<float>(s->pixelWidth) / s->pixelsPerUnit / 1.3f : 0;
}

TEST(SnakeSizeBadge, OnlyASnakeWithHiddenFoodPiecesShowsItsNumberOfFoods) {
  app::Harness h(Coiled());
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Step(2);
  const struct {
    int id, hidden;
    bool shown;
  } cases[] = {{1, 0, false}, {2, 0, false}, {3, 8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    game::SnakeSizeBadge* badge = BadgeOf(h, c.id);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->HiddenPieces(), c.hidden);
    EXPECT_EQ(badge->objBadge->ActiveInHierarchy(), c.shown);
    const eng::Sprite* s = badge->objBadge->GetComponent<eng::SpriteRenderer>()->sprite;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, "snake/size_" + std::to_string(h.Snake(c.id)->sumFood));
  }
}

TEST(SnakeSizeBadge, SitsUprightBehindTheStackClearOfItsMarkAndTheHead) {
  app::Harness h(Coiled());
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Step(2);
  game::ColorBlindMode::Set(h.Engine(), true);  // the stacked piece carries its mark in the socket
  h.Step();
  game::SnakeManager* snake = h.Snake(3);
  game::SnakeSizeBadge* badge = BadgeOf(h, 3);
  ASSERT_TRUE(badge->objBadge->ActiveInHierarchy()) << "shown in colour-blind mode too";
  const eng::Vec3 at = badge->objBadge->Position();
  const eng::Vec3 stack =
      snake->listBody[static_cast<size_t>(snake->bodyStart - 1)]->gameObject()->Position();
  const eng::Vec3 head = snake->gameObject()->Position();
  // Upright although the snake faces up the screen.
  const eng::Vec3 right = badge->objBadge->Rotation().Rotate({1, 0, 0});
  EXPECT_NEAR(right.x, 1, 1e-4);
  EXPECT_NEAR(right.y, 0, 1e-4);
  // Behind the stack, on the tail's side: the snake faces +y, so its body runs down the screen.
  EXPECT_NEAR(at.x, stack.x, 1e-3);
  EXPECT_LT(at.y, stack.y);
  EXPECT_GT(PlaneDistance(at, head), PlaneDistance(stack, head));
  // The colour mark fills the socket in the middle of the piece, under 0.45 of the piece's radius
  // (about 0.13 world units for a 10-food body); the badge keeps off it.
  const float radius = BadgeRadius(*badge);
  ASSERT_GT(radius, 0.15f) << "big enough to read";
  EXPECT_GE(PlaneDistance(at, stack) - radius, 0.13f);
  // The arrow sits on the head: the badge stays a whole head radius and more away from it.
  EXPECT_GT(PlaneDistance(at, head) - radius, 0.6f);
}

TEST(SnakeSizeBadge, GoesWhenTheSnakeSetsOffAndStaysGone) {
  app::Harness h(Coiled());
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Step(2);
  game::SnakeSizeBadge* badge = BadgeOf(h, 3);
  ASSERT_TRUE(badge->objBadge->ActiveInHierarchy());
  h.TapSnake(3);
  h.Step(2);
  EXPECT_FALSE(badge->objBadge->ActiveInHierarchy()) << "the whole body comes out on the way to its slot";
  bool seen = false;
  h.StepUntil(
      [&] {
        seen = seen || badge->objBadge->ActiveInHierarchy();
        return h.Snake(3)->doneMovePark();
      },
      400);
  EXPECT_TRUE(h.Snake(3)->doneMovePark());
  EXPECT_FALSE(seen) << "not while travelling";
  h.Step(30);
  EXPECT_FALSE(badge->objBadge->ActiveInHierarchy()) << "not while parked";
}

// The badge keeps its last count while nothing it reads changes; after any change to the pieces, the
// body as a whole or the snake's numbers it shows what a fresh count says, within a recount.
TEST(SnakeSizeBadge, ShowsWhatAFreshCountSaysAfterEachChangeToWhatItCounts) {
  using Act = std::function<void(game::SnakeManager*)>;
  auto piece = [](game::SnakeManager* s, int i) { return s->listBody[static_cast<size_t>(i)]->gameObject(); };
  auto stack = [piece](game::SnakeManager* s) { return piece(s, s->bodyStart - 1)->Position(); };
  const struct {
    const char* what;
    int id;
    Act before, change;
    bool shown;
  } cases[] = {
      {"nothing", 3, nullptr, [](game::SnakeManager*) {}, true},
      {"the hidden pieces drawn out from under the stack", 3, nullptr,
       [&](game::SnakeManager* s) {
         const eng::Vec3 at = stack(s);
         for (int j = 0; j < s->sumFood; ++j)
           if (j != s->bodyStart - 1)
             piece(s, j)->SetPosition(at + eng::Vec3{0.5f * static_cast<float>(j + 1), 3, 0});
       },
       false},
      {"the whole body moved together", 3, nullptr,
       [](game::SnakeManager* s) {
         s->bodyPartsHolder->SetLocalPosition(s->bodyPartsHolder->LocalPosition() + eng::Vec3{0.7f, 0, 0});
       },
       true},
      {"a piece put onto the stack", 2, nullptr,
       [&](game::SnakeManager* s) { piece(s, 0)->SetPosition(stack(s)); }, true},
      {"a piece taken out of the body, counted, then put onto the stack", 2,
       [&](game::SnakeManager* s) { piece(s, 0)->SetParent(nullptr, true); },
       [&](game::SnakeManager* s) { piece(s, 0)->SetPosition(stack(s)); }, true},
      {"the body's spacing changed", 3, nullptr, [](game::SnakeManager* s) { s->delta_X_Body = 0; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app::Harness h(Coiled());
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Step(2);
    game::SnakeManager* s = h.Snake(c.id);
    game::SnakeSizeBadge* badge = BadgeOf(h, c.id);
    if (c.before) {
      c.before(s);
      h.Step(7);
    }
    const eng::Vec3 was = badge->objBadge->Position();
    c.change(s);
    h.Step(7);  // more than the frames between two counts
    EXPECT_EQ(badge->Wanted(), c.shown);
    EXPECT_EQ(badge->objBadge->ActiveSelf(), c.shown);
    if (std::string(c.what) == "the whole body moved together")
      EXPECT_NEAR(badge->objBadge->Position().x, was.x + 0.7f, 1e-4) << "placed again with the body";
  }
}

}  // namespace
