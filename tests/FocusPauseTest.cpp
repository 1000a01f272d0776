// The pause the game takes when its window loses focus: while away nothing moves (snakes, bodies,
// foods on the belt, timers), the overlay waits for a tap once the window is back, and play then
// resumes exactly where it was: the same frames later the board is where an unpaused game has it.
#include <gtest/gtest.h>

#include <vector>

#include "app/Harness.h"
#include "engine/core/Engine.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/PannelPause.h"
#include "game/ui/UIManager.h"

namespace {

app::HarnessOptions ThreeSnakes() {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("three_snakes.json");
  return o;
}

// Where everything that moves on the board is: snakes, their bodies, the foods.
std::vector<eng::Vec3> Board(app::Harness& h) {
  std::vector<eng::Vec3> at;
  for (game::SnakeManager* s : h.Engine().FindAll<game::SnakeManager>()) {
    at.push_back(s->gameObject()->Position());
    for (game::BodySnakeManager* b : s->listBody) at.push_back(b->gameObject()->Position());
  }
  for (game::FoodManager* f : h.Engine().FindAll<game::FoodManager>())
    at.push_back(f->gameObject()->Position());
  return at;
}

game::PannelPause* Pause(app::Harness& h) {
  auto all = h.Engine().FindAll<game::PannelPause>();
  return all.empty() ? nullptr : all.front();
}

void ExpectSame(const std::vector<eng::Vec3>& a, const std::vector<eng::Vec3>& b, float tolerance) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, tolerance) << "item " << i;
    EXPECT_NEAR(a[i].y, b[i].y, tolerance) << "item " << i;
  }
}

// Plays snake 1 out; with `pauseFor` > 0 the window loses focus 6 frames after the tap for that
// many frames and the player taps to continue. Returns the board 90 played frames after that.
std::vector<eng::Vec3> PlayOut(int pauseFor) {
  app::Harness h(ThreeSnakes());
  EXPECT_TRUE(h.WaitUntilPlayable());
  h.TapSnake(1);
  h.Step(6);  // snake 1 is on its way out, foods ride the belt
  EXPECT_TRUE(h.Snake(1)->goPark());
  if (pauseFor > 0) {
    game::PannelPause* pause = Pause(h);
    EXPECT_NE(pause, nullptr);
    if (!pause) return {};
    h.Run().WindowFocus(false);
    EXPECT_TRUE(pause->paused);
    EXPECT_TRUE(pause->objOverlay->ActiveSelf());
    EXPECT_EQ(h.Game().speedPauseGame, 0);
    const std::vector<eng::Vec3> before = Board(h);
    const double time = h.Time();
    h.Step(pauseFor);
    ExpectSame(Board(h), before, 0);
    EXPECT_EQ(h.Time(), time) << "timers hold";

    // Back, but not yet tapped: still nothing moves.
    h.Run().WindowFocus(true);
    h.Step(30);
    EXPECT_TRUE(pause->paused);
    ExpectSame(Board(h), before, 0);

    h.TapScreen({270, 480});
    h.Step(2);  // press and release land in held frames; time runs again from the next one
    EXPECT_FALSE(pause->paused);
    EXPECT_FALSE(pause->objOverlay->ActiveSelf());
    EXPECT_EQ(h.Game().speedPauseGame, 1);
    EXPECT_EQ(h.Time(), time);
    EXPECT_FALSE(h.Snake(2)->onMove) << "the tap that resumes reaches no snake";
  }
  h.Step(90);
  return Board(h);
}

TEST(FocusPause, WhileAwayNothingMovesAndTheTapAfterReturnResumesWherePlayWas) {
  // The same seed played on, and paused mid-move for two seconds: afterwards the boards agree.
  const std::vector<eng::Vec3> plain = PlayOut(0);
  const std::vector<eng::Vec3> paused = PlayOut(120);
  ExpectSame(paused, plain, 1e-4f);
}

TEST(FocusPause, AwayTapsDoNotResumeAndAPanelsOwnPauseOutlastsIt) {
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::PannelPause* pause = Pause(h);
  ASSERT_NE(pause, nullptr);
  h.Run().WindowFocus(false);
  h.Run().WindowFocus(false);  // minimised after losing focus: still one pause
  EXPECT_FALSE(pause->Continue()) << "the window is still away";
  h.Run().WindowFocus(true);
  EXPECT_TRUE(pause->Continue());
  EXPECT_FALSE(h.Engine().TimeHeld());
  EXPECT_EQ(h.Game().speedPauseGame, 1);

  // A level already paused by a panel (the settings over Auto-play) stays paused after the return.
  h.Game().PauseLevel();
  h.Run().WindowFocus(false);
  h.Run().WindowFocus(true);
  EXPECT_TRUE(pause->Continue());
  EXPECT_EQ(h.Game().speedPauseGame, 0);
  h.Game().ContinueLevel();
}

TEST(FocusPause, EnterAndEscAlsoContinueAndEscOpensNothingBehindTheOverlay) {
  for (eng::Key key : {eng::Key::Enter, eng::Key::Escape}) {
    app::Harness h(ThreeSnakes());
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Run().WindowFocus(false);
    h.Run().WindowFocus(true);
    h.Engine().Script().KeyAt(key, h.Engine().RunTime());
    h.Step(2);
    EXPECT_FALSE(Pause(h)->paused);
    EXPECT_TRUE(h.Ui()->ShownPanels().empty());
  }
}

}  // namespace
