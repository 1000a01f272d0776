// The heads-up display in the whole game: what level start shows, the coin count-up, the booster
// badges, the title messages, the screen anchors the board stands on, and the coins that fly to
// the counter.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/core/Pool.h"
#include "engine/render/CameraComponent.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/WallController.h"
#include "game/ui/Effect_UI_Manager.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeySave;

// The same three-snake board serves whatever level number is asked for, so differences between
// levels come from the number alone. The tutorial flag is appended after the caller's stored
// values, so each test starts with it set.
app::HarnessOptions Level(int level, std::vector<std::pair<std::string, int>> stored = {}) {
  app::HarnessOptions o;
  o.level = level;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.stored = std::move(stored);
  o.stored.push_back({KeySave::done_Tut, 1});
  return o;
}

TEST(HudLevelStart, LevelOneKeepsTheBarAndAutoPlayAsTheSceneHasThemLaterLevelsShowThem) {
  struct Case {
    int level;
    bool shown;
  };
  for (Case c : {Case{1, false}, Case{2, true}, Case{7, true}}) {
    // A new harness for each case makes the check about level start itself, with no state carried
    // over from the previous level number.
    app::Harness h(Level(c.level));
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.WaitUntilPlayable());
    game::UIManager* ui = h.Ui();
    EXPECT_EQ(ui->txtLevel->text, "LEVEL " + std::to_string(c.level));
    EXPECT_EQ(ui->parentBooster->ActiveSelf(), c.shown) << c.level;
    EXPECT_EQ(ui->btn_AutoPlay->ActiveSelf(), c.shown) << c.level;
    EXPECT_FALSE(ui->titleAutoPlay->ActiveSelf());
    // The offer face, whatever the level.
    EXPECT_TRUE(ui->btn_AutoPlay->Child(0)->ActiveSelf());
    EXPECT_FALSE(ui->btn_AutoPlay->Child(1)->ActiveSelf());
    EXPECT_FALSE(ui->btn_AutoPlay->Child(2)->ActiveSelf());
    EXPECT_FALSE(ui->on_Hidden_AutoPlay);
    EXPECT_FALSE(ui->btnCheat->ActiveSelf());
    for (eng::GameObject* t : ui->objTitle) EXPECT_FALSE(t->ActiveSelf());
  }
}

TEST(HudLevelStart, ACountOfZeroShowsTheBuyMoreBadgeAndACountShowsTheNumber) {
  app::Harness h(Level(2, {{KeySave::number_BoosterSort, 0},
                           {KeySave::number_BoosterShuffle, 3},
                           {KeySave::number_BoosterVipSlot, -2},
                           {KeySave::number_BoosterAutoPlay, 5}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  const struct {
    int index;
    bool number;
    const char* text;
  } cases[] = {{0, false, "0"}, {1, true, "3"}, {2, false, "0"}};  // a stored -2 reads as 0
  // The number and the buy-more badge are exact opposites for each booster, while the button
  // itself stays active even at a count of zero.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(ui->objNumber[c.index]->ActiveSelf(), c.number);
    EXPECT_EQ(ui->objAdd[c.index]->ActiveSelf(), !c.number);
    EXPECT_EQ(ui->txt_ValueBooster[c.index]->text, c.text);
    EXPECT_TRUE(ui->btnBooster[c.index]->ActiveSelf());
  }
  EXPECT_EQ(ui->numberBooster[3], 5);  // read, though Auto-play has no button in the bar

  // A bought booster shows at once.
  ui->numberBooster[0] = 1;
  // StateBooster redraws the badge from numberBooster, so the count has to be written before the
  // call. Going from 0 to 1 swaps the buy-more badge for the number.
  ui->StateBooster(0);
  EXPECT_TRUE(ui->objNumber[0]->ActiveSelf());
  EXPECT_FALSE(ui->objAdd[0]->ActiveSelf());
  EXPECT_EQ(ui->txt_ValueBooster[0]->text, "1");
}

TEST(HudLevelStart, TheVipBoosterGreysSortAndShuffleUntilTheNextArrival) {
  app::Harness h(Level(2));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  // The face is read afresh on each call, so the same lambda serves before and after the switch.
  // Sprite 1 is the grey face and sprite 0 the usual one; booster 2 keeps the usual one
  // throughout.
  auto face = [&](int i) { return ui->btnBooster[i]->GetComponent<eng::UiImage>()->sprite; };
  ui->OnOffBtnBooster(false);
  EXPECT_EQ(face(0), ui->sprBtnBooster[1]);
  EXPECT_EQ(face(1), ui->sprBtnBooster[1]);
  EXPECT_EQ(face(2), ui->sprBtnBooster[0]);
  ui->OnOffBtnBooster(true);
  EXPECT_EQ(face(0), ui->sprBtnBooster[0]);
  EXPECT_EQ(face(1), ui->sprBtnBooster[0]);
}

TEST(HudCoins, ThreeGainsMakeOneCountUpOfAtMostOneCoinAFrame) {
  app::Harness h(Level(2, {{KeySave::valueCoin, 50}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  ASSERT_EQ(ui->txt_Value_Coin->text, "50");
  h.Tuning().timeBaseChangeTextCoin = 0.001f;  // far below a frame: still one coin a frame
  const eng::Vec3 at{0, -2, -2};
  ui->Change_Value_Coin(4, true, at);
  h.Step();
  ui->Change_Value_Coin(6, true, at);
  ui->Change_Value_Coin(10, true, at);
  // The wallet takes each gain at once, 50 + 4 + 6 + 10 = 70, while the label lags behind. One
  // frame after the first gain the count-up has reached 51, and the two later gains only move its
  // target.
  EXPECT_EQ(h.Game().valueCoin, 70);
  EXPECT_EQ(ui->coinOld, 51) << "the running count-up keeps its start";

  // The figure is sampled through the predicate as frames pass, starting from the value already on
  // the label. The pairwise check below then proves that it never drops and never jumps by more
  // than one coin, even with a step time far shorter than a frame.
  std::vector<int> shown{std::stoi(ui->txt_Value_Coin->text)};
  ASSERT_TRUE(h.StepUntil(
      [&] {
        shown.push_back(std::stoi(ui->txt_Value_Coin->text));
        return !ui->changeTextCoin;
      },
      200));
  for (size_t i = 1; i < shown.size(); ++i) {
    EXPECT_GE(shown[i], shown[i - 1]);
    EXPECT_LE(shown[i] - shown[i - 1], 1) << "frame " << i;
  }
  EXPECT_EQ(shown.back(), 70);
  EXPECT_EQ(ui->txt_Value_Coin->text, "70");
  // The saved value must agree with the label once the count-up has ended.
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::valueCoin, 0), 70);
}

TEST(HudCoins, TheCountUpStepsEveryBaseTimeAndSpendingSetsTheLabelAtOnce) {
  app::Harness h(Level(2, {{KeySave::valueCoin, 10}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  // At 60 frames a second 0.09 s is 5.4 frames, so a step falls on the sixth. The label goes 11
  // after the first frame, 12 after six more and 13 after another six, where the count-up ends.
  h.Tuning().timeBaseChangeTextCoin = 0.09f;  // a coin every sixth frame
  ui->Change_Value_Coin(3, true, {0, 0, -2});
  h.Step();
  EXPECT_EQ(ui->txt_Value_Coin->text, "11") << "the first step falls on the first frame";
  h.Step(6);
  EXPECT_EQ(ui->txt_Value_Coin->text, "12");
  h.Step(6);
  EXPECT_EQ(ui->txt_Value_Coin->text, "13");
  EXPECT_FALSE(ui->changeTextCoin);

  // A loss skips the count-up: 13 - 5 gives 8 with no frame stepped. Taking 100 from 8 stops at 0
  // instead of going negative.
  ui->Change_Value_Coin(-5, false, {});
  EXPECT_EQ(ui->txt_Value_Coin->text, "8");
  ui->Change_Value_Coin(-100, false, {});
  EXPECT_EQ(ui->txt_Value_Coin->text, "0") << "the wallet never goes below 0";
}

TEST(HudCoins, CoinsFlyFromTheBoardToTheCounterWithoutTouchingItsFigure) {
  app::Harness h(Level(2));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  h.Tuning().timeBaseChangeTextCoin = 10;  // hold the count-up on its first step
  // The baseline is taken before the gain spawns its effect, so a return to this count later means
  // that the effect has been released.
  const size_t before = h.Engine().Pool().ActiveCount();
  ui->Change_Value_Coin(10, true, {2, -3, -2});
  ASSERT_EQ(ui->parentEffect->ChildCount(), 1);
  eng::GameObject* fx = ui->parentEffect->Child(0);
  auto* effect = fx->GetComponent<game::Effect_UI_Manager>();
  ASSERT_NE(effect, nullptr);
  // It starts where the board point is on the canvas.
  eng::UiSystem* sys = eng::UiSystem::Of(h.Engine());
  // The board point goes from world to window pixels through the main camera, then from pixels to
  // canvas units, the space that CanvasPivot reports in. The half-unit tolerance absorbs rounding.
  eng::Vec2 expect = sys->WindowToCanvas(eng::Camera::Main(h.Engine())->WorldToScreen({2, -3, -2}));
  eng::Vec2 start = fx->GetComponent<eng::RectTransform>()->CanvasPivot();
  EXPECT_NEAR(start.x, expect.x, 0.5);
  EXPECT_NEAR(start.y, expect.y, 0.5);
  h.Step();
  EXPECT_EQ(ui->txt_Value_Coin->text, "1");
  // The limit of 240 frames is 4 s, well inside the 10 s step time, so the count-up cannot take a
  // second step while the coins fly. Any change from 1 would have to come from the effect.
  ASSERT_TRUE(h.StepUntil([&] { return h.Engine().Pool().ActiveCount() == before; }, 240))
      << "the effect went back to the pool";
  EXPECT_EQ(ui->txt_Value_Coin->text, "1") << "only the count-up moves the figure";
  // The counter's Scale animation must have played at least once by the time the effect is gone.
  EXPECT_GE(ui->anim_CoinTarget->PlayCount("Scale"), 1);
}

TEST(HudTitles, ATitleShowsForItsTimeAndANewerOneReplacesIt) {
  app::Harness h(Level(2));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  eng::GameObject* t0 = ui->objTitle[0];
  eng::GameObject* t1 = ui->objTitle[1];

  ui->Show_ObjTitle(1);
  EXPECT_TRUE(t1->ActiveSelf());
  h.Step(30);
  ui->Show_ObjTitle(1);  // already showing: nothing restarts
  // Had the second call restarted the title, it would be only 60 frames, or 1 s, into its time
  // here and still showing.
  h.Step(60);            // 1.5 s after the first call
  EXPECT_FALSE(t1->ActiveSelf()) << "hidden at its own 1.49 s";

  ui->Show_ObjTitle(0);
  h.Step(30);
  ui->Show_ObjTitle(1);
  EXPECT_FALSE(t0->ActiveSelf());
  EXPECT_TRUE(t1->ActiveSelf());
  // Title 0's sequence still runs out and hides its own title (already hidden); title 1 stays its
  // full time.
  h.Step(70);
  // Title 0 is now 100 frames old, past its 1.49 s, while title 1 has had 70 frames, about 1.17 s.
  // Another 20 frames bring title 1 to 1.5 s, so it hides by its own sequence.
  EXPECT_TRUE(t1->ActiveSelf());
  h.Step(20);
  EXPECT_FALSE(t1->ActiveSelf());
  EXPECT_FALSE(t0->ActiveSelf());
}

TEST(HudAnchors, TheBoardStandsOnTheScreenEdgesAndAboveTheBoosterBar) {
  for (bool tall : {false, true}) {
    SCOPED_TRACE(tall ? "9:21" : "9:16");
    app::Harness h(Level(1));
    ASSERT_TRUE(h.WaitUntilPlayable());
    const int w = 540, height = tall ? 1260 : 960;
    // The camera and the UI system each hold a screen size, and both must have the new one before
    // RefreshScreenAnchors, because the checks below convert points through both.
    eng::Camera::SetScreenSize(h.Engine(), w, height);
    eng::UiSystem* sys = eng::UiSystem::Of(h.Engine());
    sys->SetWindowSize(w, height);
    game::UIManager* ui = h.Ui();
    ui->RefreshScreenAnchors();
    eng::Camera* cam = eng::Camera::Main(h.Engine());
    EXPECT_NEAR(cam->WorldToScreen(ui->posLeft->Position()).x, 0, 0.5);
    EXPECT_NEAR(cam->WorldToScreen(ui->posRight->Position()).x, w, 0.5);
    // The bar is hidden on level 1, and the board is laid out as if it were there.
    EXPECT_FALSE(ui->parentBooster->ActiveInHierarchy());
    // The rectangle is read from the hidden bar. Window y grows downwards, so bar.y is the top
    // edge and a smaller pixel value lies higher on the screen.
    eng::Rect bar = ui->parentBooster->GetComponent<eng::RectTransform>()->CanvasRect();
    float barTopPx = sys->CanvasToWindow({0, bar.y}).y;
    float bottomPx = cam->WorldToScreen(ui->posBottom->Position()).y;
    EXPECT_LT(bottomPx, barTopPx);
    // Together with the check above, this holds the board's bottom to a band of 40 pixels just
    // above the bar: it may neither overlap the bar nor leave a wide gap.
    EXPECT_GT(bottomPx, barTopPx - 40) << "the board keeps the height it can have";
    // The bar has to stay in the lowest fifth of the screen, below pixel 768 of 960 or 1008 of
    // 1260.
    EXPECT_GT(barTopPx, height * 0.8f);
    EXPECT_LE(sys->CanvasToWindow({0, bar.y + bar.h}).y, static_cast<float>(height))
        << "the bar is on screen";
  }
}

}  // namespace
