// Keyboard and pad play: the cursor's choice of the nearest snake in a direction, Enter tapping a
// snake exactly as a click does, the cursor showing on the first key and hiding on a touch, the
// focus moving between a panel's buttons and pressing them, and 1-4 pressing the boosters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Ui.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/KeyboardCursor.h"
#include "game/ui/PannelSetting.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeyboardCursor;

TEST(KeyboardCursor, NearestSnakeInEachDirection) {
  // A board seen from above (y up): the cursor stands at the origin.
  const std::vector<eng::Vec2> board = {
      {0, 3},    // 0: straight up, far
      {1, 1.5},  // 1: up and a little right, near
      {3, 0},    // 2: right
      {6, 0.5},  // 3: right, further
      {-2, -2},  // 4: down-left diagonal
      {0, -5},   // 5: straight down, far
      {-4, 3},   // 6: up-left, more sideways than up
  };
  struct Case {
    const char* name;
    eng::Vec2 dir;
    int want;
  } cases[] = {
      {"up: the nearest, a little off the line, beats the straight but far one", {0, 1}, 1},
      {"right: on the line beats the nearer one up and right", {1, 0}, 2},
      {"down: the near diagonal beats the far straight one", {0, -1}, 4},
      {"left: only the diagonals lie that way; the nearer wins", {-1, 0}, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyboardCursor::NearestInDirection({0, 0}, board, c.dir), c.want) << c.name;

  // The sideways offset weighs: a point well off the line loses to one on it, even when nearer.
  EXPECT_EQ(KeyboardCursor::NearestInDirection({0, 0}, {{2, 1.8f}, {3, 0}}, {1, 0}), 1);
  EXPECT_EQ(KeyboardCursor::NearestInDirection({0, 0}, {{0.5f, 3}, {2, 2.5f}}, {1, 0}), 1);
  // Nothing ahead: stay.
  EXPECT_EQ(KeyboardCursor::NearestInDirection({0, 0}, {{-1, 0}, {0, 0}}, {1, 0}), -1);
  EXPECT_EQ(KeyboardCursor::NearestInDirection({0, 0}, {}, {0, 1}), -1);
  EXPECT_EQ(KeyboardCursor::NearestInDirection({0, 0}, board, {0, 0}), -1);
  // From another snake's place the same rule: from (3, 0) left goes back to the nearest on the way.
  EXPECT_EQ(KeyboardCursor::NearestInDirection({3, 0}, board, {-1, 0}), 1);
}

app::HarnessOptions ThreeSnakes() {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("three_snakes.json");
  return o;
}

KeyboardCursor* Cursor(app::Harness& h) {
  auto all = h.Engine().FindAll<KeyboardCursor>();
  return all.empty() ? nullptr : all.front();
}

void Press(app::Harness& h, eng::Key key) {
  h.Engine().Script().KeyAt(key, h.Engine().RunTime());
  h.Step();
}

struct SnakeState {
  bool onMove, goPark, canClick;
  eng::Vec3 at;
};

// Each snake's state 40 frames after snake `id` was tapped by a click (`byKey` false) or by the
// cursor and Enter.
std::vector<SnakeState> AfterTap(int id, bool byKey) {
  app::Harness h(ThreeSnakes());
  EXPECT_TRUE(h.WaitUntilPlayable());
  if (byKey) {
    KeyboardCursor* c = Cursor(h);
    EXPECT_NE(c, nullptr);
    if (!c) return {};
    Press(h, eng::Key::Enter);  // the first key shows the cursor
    EXPECT_TRUE(c->shown);
    c->target = eng::ObjectRef(h.Snake(id)->gameObject());
    Press(h, eng::Key::Enter);
  } else {
    h.Step();
    h.TapSnake(id);
    h.Step();
  }
  h.Step(40);
  std::vector<SnakeState> out;
  for (int s = 1; s <= 3; ++s) {
    const game::SnakeManager* m = h.Snake(s);
    out.push_back({m->onMove, m->goPark(), m->canClick, m->gameObject()->Position()});
  }
  return out;
}

TEST(KeyboardCursor, EnterTapsTheChosenSnakeAsAClickDoes) {
  // Snake 1 is free, snake 2 is blocked by it (it bounces), snake 3 is blocked too.
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE("snake " + std::to_string(id));
    const std::vector<SnakeState> click = AfterTap(id, false), key = AfterTap(id, true);
    ASSERT_EQ(click.size(), key.size());
    if (id == 1) EXPECT_TRUE(key[0].goPark) << "the free snake left for a slot";
    for (size_t i = 0; i < click.size(); ++i) {
      EXPECT_EQ(key[i].onMove, click[i].onMove) << "snake " << i + 1;
      EXPECT_EQ(key[i].goPark, click[i].goPark) << "snake " << i + 1;
      EXPECT_EQ(key[i].canClick, click[i].canClick) << "snake " << i + 1;
      EXPECT_NEAR(key[i].at.x, click[i].at.x, 1e-4f) << "snake " << i + 1;
      EXPECT_NEAR(key[i].at.y, click[i].at.y, 1e-4f) << "snake " << i + 1;
    }
  }
}

TEST(KeyboardCursor, ArrowsWalkTheSnakesAndTheCursorHidesOnATouch) {
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.WaitUntilPlayable());
  KeyboardCursor* c = Cursor(h);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->shown);
  EXPECT_FALSE(c->objCursor->ActiveSelf());
  Press(h, eng::Key::Up);
  ASSERT_TRUE(c->shown) << "the first key shows the cursor without moving it";
  EXPECT_TRUE(c->objCursor->ActiveSelf());
  c->target = eng::ObjectRef(h.Snake(2)->gameObject());  // bottom middle
  Press(h, eng::Key::Up);
  EXPECT_EQ(c->target.Get(), h.Snake(1)->gameObject());
  Press(h, eng::Key::Right);
  EXPECT_EQ(c->target.Get(), h.Snake(3)->gameObject());
  const eng::Vec3 marker = c->objCursor->Position(), head = h.Snake(3)->gameObject()->Position();
  EXPECT_NEAR(marker.x, head.x, 1e-4f);
  EXPECT_NEAR(marker.y, head.y, 1e-4f);
  Press(h, eng::Key::Right);  // nothing further right: it stays
  EXPECT_EQ(c->target.Get(), h.Snake(3)->gameObject());

  h.TapScreen({10, 700});  // a touch on empty board
  h.Step(2);
  EXPECT_FALSE(c->shown);
  EXPECT_FALSE(c->objCursor->ActiveSelf());
}

TEST(KeyboardCursor, APanelTakesTheKeysWithAVisibleFocusAndEnterPressesIt) {
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.WaitUntilPlayable());
  KeyboardCursor* c = Cursor(h);
  ASSERT_NE(c, nullptr);
  Press(h, eng::Key::Escape);  // opens the settings
  ASSERT_NE(h.Ui()->TopPanel(), nullptr);
  Press(h, eng::Key::Down);
  ASSERT_TRUE(c->shown);
  EXPECT_FALSE(c->objCursor->ActiveSelf()) << "the board's cursor gives way to the panel's focus";
  EXPECT_TRUE(c->objFocus->ActiveSelf());
  eng::GameObject* first = c->focus.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "BtnHome") << "the focus starts on the panel's biggest button";
  // The ring sits round the focused button.
  const eng::Rect ring = c->objFocus->GetComponent<eng::RectTransform>()->CanvasRect();
  const eng::Rect button = first->GetComponent<eng::RectTransform>()->CanvasRect();
  EXPECT_NEAR(ring.x + ring.w / 2, button.x + button.w / 2, 1);
  EXPECT_NEAR(ring.y + ring.h / 2, button.y + button.h / 2, 1);
  EXPECT_GT(ring.w, button.w);

  // Up: the switch of the row just above the buttons.
  Press(h, eng::Key::Up);
  eng::GameObject* sw = c->focus.Get();
  ASSERT_NE(sw, nullptr);
  ASSERT_NE(sw->Parent(), nullptr);
  EXPECT_EQ(sw->Parent()->Name(), "ColorBlind");
  auto* panel = h.Ui()->pannelSetting->GetComponent<game::PannelSetting>();
  Press(h, eng::Key::Enter);
  EXPECT_EQ(panel->useColorBlind, 1) << "Enter pressed the focused switch";
  for (int i = 0; i < 3; ++i) Press(h, eng::Key::Up);
  EXPECT_EQ(c->focus.Get()->Parent()->Name(), "Music");
  Press(h, eng::Key::Enter);
  EXPECT_EQ(panel->useMusic, 1);

  Press(h, eng::Key::Escape);  // closes the panel: the cursor is back on the board
  EXPECT_EQ(h.Ui()->TopPanel(), nullptr);
  h.Step();
  EXPECT_FALSE(c->objFocus->ActiveSelf());
  EXPECT_TRUE(c->objCursor->ActiveSelf());
}

TEST(KeyboardCursor, OnTheTitleScreenOnlyPlayTakesTheFocus) {
  // The title screen lies over the settings card; the keys must not reach the hidden switches
  // and buttons beneath it (Up from PLAY once landed on a hidden Privacy, Enter opened its note).
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.WaitUntilPlayable());
  KeyboardCursor* c = Cursor(h);
  ASSERT_NE(c, nullptr);
  Press(h, eng::Key::Escape);  // the settings panel is made when first shown
  ASSERT_NE(h.Ui()->pannelSetting, nullptr);
  auto* panel = h.Ui()->pannelSetting->GetComponent<game::PannelSetting>();
  ASSERT_NE(panel, nullptr);
  panel->Home();
  h.Step();
  ASSERT_TRUE(panel->obj_Home->ActiveInHierarchy());
  const int music = panel->useMusic, sound = panel->useSound, rung = panel->useRung;
  Press(h, eng::Key::Down);  // shows the focus
  ASSERT_NE(c->focus.Get(), nullptr);
  EXPECT_EQ(c->focus.Get()->Name(), "BtnPlay");
  for (eng::Key key : {eng::Key::Up, eng::Key::Left, eng::Key::Right, eng::Key::Down, eng::Key::Up}) {
    Press(h, key);
    ASSERT_NE(c->focus.Get(), nullptr);
    EXPECT_EQ(c->focus.Get()->Name(), "BtnPlay") << "after key " << static_cast<int>(key);
  }
  EXPECT_FALSE(panel->obj_Info->ActiveSelf());
  EXPECT_EQ(panel->useMusic, music);
  EXPECT_EQ(panel->useSound, sound);
  EXPECT_EQ(panel->useRung, rung);
  Press(h, eng::Key::Enter);  // PLAY: back to the level
  h.Step();
  EXPECT_FALSE(panel->obj_Home->ActiveInHierarchy());
  EXPECT_EQ(h.Ui()->TopPanel(), nullptr);
}

TEST(KeyboardCursor, DigitsPressTheBoosters) {
  // No boosters owned: pressing 1 (Sort) opens its shop, as a tap on the button does.
  app::Harness h(ThreeSnakes());
  ASSERT_TRUE(h.WaitUntilPlayable());
  Press(h, eng::Key::Digit1);
  h.Step();
  const std::vector<std::string> shown = h.Ui()->ShownPanels();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "buyBooster"), shown.end());
}

TEST(KeyboardCursor, PadControlsComeInAsTheKeysTheCursorReads) {
  using P = eng::PadControl;
  using K = eng::Key;
  const std::pair<P, K> cases[] = {
      {P::DpadLeft, K::Left},
      {P::DpadRight, K::Right},
      {P::DpadUp, K::Up},
      {P::DpadDown, K::Down},
      {P::A, K::Enter},
      {P::B, K::Escape},
      {P::Back, K::Escape},
      {P::LeftShoulder, K::Digit1},
      {P::RightShoulder, K::Digit2},
      {P::LeftTrigger, K::Digit3},
      {P::RightTrigger, K::Digit4},
      {P::Other, K::Unknown},
  };
  for (auto [control, key] : cases) EXPECT_EQ(eng::PadKey(control), key) << static_cast<int>(control);
}

}  // namespace
