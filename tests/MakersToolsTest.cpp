// The makers' tools in the whole game, driven through the real input path: the scripted keys and
// text of the command line, the three-tap reveal of the cheat panel, the pass code, the coin grant,
// the level jump, the HUD switch, the level export panel, the frame counter and the debug read-out;
// the back key; and the result flow: one win display per won level, none after a loss, and the
// progress events naming the level just played.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/Fps.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/DebugLevel.h"
#include "game/ui/PannelLose.h"
#include "game/ui/PannelSetting.h"
#include "game/ui/PannelWin.h"
#include "game/ui/UIExportLevel.h"
#include "game/ui/UIManager.h"
#include "tests/TempFiles.h"

namespace {

using game::KeySave;

// --- Command line ----------------------------------------------------------------------------------

std::optional<app::Options> Parse(std::vector<std::string> args, std::string* error) {
  // ParseOptions reads its arguments as main would, so the first entry stands for the program's
  // name. The pointers refer to the strings in `args`, which is this function's own copy and
  // outlives the call.
  std::vector<const char*> argv = {"snakebelt"};
  for (const auto& a : args) argv.push_back(a.c_str());
  return app::ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(MakersCommandLine, KeysAndTextAreReadWithTheirTimes) {
  std::string error;
  auto o = Parse({"--key", "Return@4", "--key", "escape@1.5", "--key", "7@2", "--key", "Left@0", "--type",
                  "magic--580@3.5", "--type", "a@b@2"},
                 &error);
  ASSERT_TRUE(o) << error;
  ASSERT_EQ(o->keys.size(), 4u);
  EXPECT_EQ(o->keys[0].key, eng::Key::Enter);
  EXPECT_DOUBLE_EQ(o->keys[0].seconds, 4);
  EXPECT_EQ(o->keys[1].key, eng::Key::Escape);
  EXPECT_EQ(o->keys[2].key, eng::Key::Digit7);
  EXPECT_EQ(o->keys[3].key, eng::Key::Left);
  ASSERT_EQ(o->texts.size(), 2u);
  EXPECT_EQ(o->texts[0].text, "magic--580");
  EXPECT_DOUBLE_EQ(o->texts[0].seconds, 3.5);
  EXPECT_EQ(o->texts[1].text, "a@b") << "the last @ splits";
}

TEST(MakersCommandLine, BadKeysAndTextsAreRefusedWithOneLine) {
  // Each entry breaks one rule: a flag without a value, a value without a time, an unknown key
  // name, a negative time, a two-digit key, a time that is not a number, or an empty text before
  // the @.
  const std::vector<std::vector<std::string>> bad = {
      {"--key"},         {"--key", "Return"},    {"--key", "Hyper@1"}, {"--key", "Return@-1"},
      {"--key", "12@1"}, {"--key", "Return@x"},  {"--type"},           {"--type", "abc"},
      {"--type", "@2"},  {"--type", "abc@soon"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(Parse(args, &error)) << args.back();
    // The message has to name the flag at fault, which is args[0] in each case, and hold no line
    // break so that it prints as one line.
    EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

TEST(MakersCommandLine, AnOutputFileWhoseFolderIsMissingIsRefusedBeforeTheRun) {
  // The path names a file called "out" inside a folder that nothing here creates. It is the
  // missing folder that must be refused, since an output file that does not exist yet is normal.
  const std::string missing =
      (std::filesystem::temp_directory_path() / "sb_no_such_folder_qa" / "out").string();
  for (const std::string flag : {"--screenshot", "--report", "--first-frame-file"}) {
    std::string error;
    EXPECT_FALSE(Parse({flag, missing}, &error)) << flag;
    EXPECT_NE(error.find(flag), std::string::npos) << error;
    EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // A bare file name (the working folder) and an existing folder are fine.
  const std::string here = (std::filesystem::temp_directory_path() / "shot.png").string();
  for (const std::string& file : {std::string("shot.png"), here}) {
    std::string error;
    // Only parsing happens, so neither file is written. Appending ".json" gives the report its own
    // name in the same folder, so both flags go through the folder check.
    EXPECT_TRUE(Parse({"--screenshot", file, "--report", file + ".json"}, &error)) << file << ": " << error;
  }
}

// --- The whole game ----------------------------------------------------------------------------------

app::HarnessOptions Level(int level, bool bot = false) {
  // The level is passed as a run option and no levelNow is put in the store. That is why later
  // tests can read levelNow with a fallback of 1 and take 1 to mean that nothing was stored.
  app::HarnessOptions o;
  o.level = level;
  o.bot = bot;
  o.stored = {{KeySave::done_Tut, 1}, {KeySave::valueCoin, 30}};
  return o;
}

bool Shown(app::Harness& h, const std::string& panel) {
  std::vector<std::string> p = h.Ui()->ShownPanels();
  return std::find(p.begin(), p.end(), panel) != p.end();
}

// The window pixel at the centre of an interface element.
eng::Vec2 CentreOf(app::Harness& h, eng::GameObject* element) {
  // TapScreen wants window pixels while the element's rectangle is in canvas units, so the centre
  // is found first and then converted. A rectangle with x = 100 and w = 60 has its centre at x =
  // 130 on the canvas.
  auto* rt = element->GetComponent<eng::RectTransform>();
  eng::Rect r = rt->CanvasRect();
  return eng::UiSystem::Of(h.Engine())->CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2});
}

// The taps are aimed at the parent of the level text, so moving txtLevel to another parent would
// change what these tests tap.
eng::GameObject* LevelLabel(app::Harness& h) {
  return h.Ui()->txtLevel->gameObject()->Parent();
}

// Taps the element and lets the tap (down, then up) land.
void Tap(app::Harness& h, eng::GameObject* element) {
  h.TapScreen(CentreOf(h, element));
  h.Step(3);
}

void Type(app::Harness& h, const std::string& text) {
  // The text is scheduled for the present game time, so it is due at once, and the two frames let
  // it arrive. It carries no target: a field must have been tapped into focus beforehand.
  h.Engine().Script().TextAt(text, h.Time());
  h.Step(2);
}

void Press(app::Harness& h, eng::Key key) {
  // Scheduled for the present time like the text in Type, so a key pressed after a Type call
  // arrives after that text.
  h.Engine().Script().KeyAt(key, h.Time());
  h.Step(2);
}

// Opens the panel with three taps, types the code into its field and presses Return.
void EnterCode(app::Harness& h, const std::string& code) {
  // A failed ASSERT leaves only this helper and the calling test carries on. Callers that depend
  // on the cheat mode therefore check onCheat themselves afterwards.
  for (int i = 0; i < 3; ++i) Tap(h, LevelLabel(h));
  ASSERT_TRUE(Shown(h, "cheat"));
  Tap(h, h.Ui()->txtPass->gameObject());
  ASSERT_TRUE(h.Ui()->txtPass->focused);
  Type(h, code);
  Press(h, eng::Key::Enter);
}

TEST(CheatPanel, ThreeTapsRevealItAWrongCodeCountsAgainAndTheRightOneOpensTheControls) {
  app::Harness h(Level(3));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  game::GameManager& gm = h.Game();
  // The counter, the read-out and the cheat button must start hidden, otherwise the checks after
  // the right code would pass without the code having done anything.
  EXPECT_FALSE(gm.objFps->ActiveSelf());
  EXPECT_FALSE(gm.objDebug->ActiveSelf());
  EXPECT_FALSE(ui->btnCheat->ActiveSelf());

  Tap(h, LevelLabel(h));
  Tap(h, LevelLabel(h));
  EXPECT_FALSE(Shown(h, "cheat")) << "two taps";
  Tap(h, LevelLabel(h));
  ASSERT_TRUE(Shown(h, "cheat")) << "the third tap";
  EXPECT_TRUE(ui->pannelCheat->Child(1)->ActiveSelf()) << "the pass-code view";
  EXPECT_FALSE(ui->pannelCheat->Child(2)->ActiveSelf());
  // This calls the counting method directly instead of tapping. Three taps and this call make the
  // count of 4 checked below, so the panel has to stay open for counts beyond 3 and not just at 3.
  ui->Check_Show_Cheat();
  EXPECT_TRUE(Shown(h, "cheat")) << "a fourth keeps it open";
  EXPECT_EQ(ui->coutShowCheat, 4);

  // A wrong code closes the panel and the count starts again.
  Tap(h, ui->txtPass->gameObject());
  // Only the last character differs from the right code, so a comparison that stopped early would
  // be caught here.
  Type(h, "magic--581");
  Press(h, eng::Key::Enter);
  EXPECT_FALSE(Shown(h, "cheat"));
  EXPECT_FALSE(gm.onCheat);
  EXPECT_EQ(ui->coutShowCheat, 0);
  Tap(h, LevelLabel(h));
  Tap(h, LevelLabel(h));
  EXPECT_FALSE(Shown(h, "cheat")) << "after a wrong code two taps are not enough";
  Tap(h, LevelLabel(h));
  ASSERT_TRUE(Shown(h, "cheat"));
  EXPECT_TRUE(ui->txtPass->text.empty()) << "a tested code does not stay in the field";

  // The right code, typed with a slip mended by Backspace.
  Tap(h, ui->txtPass->gameObject());
  // The text ends in the letter O, not a zero. It is ten characters long, hence the ten asterisks;
  // Backspace removes the O and the typed 0 then completes the code.
  Type(h, "magic--58O");
  EXPECT_EQ(ui->txtPass->label->text, "**********") << "the code is not shown";
  Press(h, eng::Key::Backspace);
  Type(h, "0");
  Press(h, eng::Key::Enter);
  EXPECT_TRUE(gm.onCheat);
  EXPECT_EQ(ui->coutShowCheat, 0);
  // The two views take turns: Child(1) asks for the code and Child(2) holds the controls. The
  // right code swaps them and leaves the panel itself open.
  EXPECT_FALSE(ui->pannelCheat->Child(1)->ActiveSelf());
  EXPECT_TRUE(ui->pannelCheat->Child(2)->ActiveSelf()) << "the cheat controls";
  EXPECT_TRUE(gm.objFps->ActiveInHierarchy());
  EXPECT_TRUE(gm.objDebug->ActiveInHierarchy());
  EXPECT_TRUE(ui->btnCheat->ActiveInHierarchy());

  // From now on taps on the label do nothing; the cheat button opens the controls directly.
  ui->pannelCheat->SetActive(false);
  // Four taps are one more than the reveal needs, so a count still running in cheat mode would
  // open the panel here.
  for (int i = 0; i < 4; ++i) Tap(h, LevelLabel(h));
  EXPECT_FALSE(Shown(h, "cheat"));
  EXPECT_EQ(ui->coutShowCheat, 0);
  Tap(h, ui->btnCheat);
  ASSERT_TRUE(Shown(h, "cheat"));
  EXPECT_FALSE(ui->pannelCheat->Child(1)->ActiveSelf());
  EXPECT_TRUE(ui->pannelCheat->Child(2)->ActiveSelf());
}

TEST(CheatPanel, ThePassCodeMatchesExactlyAndIsNeverInTheReport) {
  // The near misses are a space before or after, a change of case, a missing last character and an
  // empty field. Trimming or ignoring case in the comparison would let some of them through.
  const struct {
    const char* typed;
    bool opens;
  } cases[] = {{"magic--580", true},
               {" magic--580", false},
               {"magic--580 ", false},
               {"MAGIC--580", false},
               {"Magic--580", false},
               {"magic--58", false},
               {"", false}};
  for (const auto& c : cases) {
    // Each case needs its own game. The first one turns cheat mode on, and in a shared game
    // onCheat would still be true when the wrong codes are tried.
    app::Harness h(Level(3));
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.WaitUntilPlayable());
    EXPECT_EQ(game::TuningOf(h.Engine()).passCheat, "magic--580") << "data/boot.json";
    for (int i = 0; i < 3; ++i) h.Ui()->Check_Show_Cheat();
    // The field and the check are driven directly, so the text under test reaches the comparison
    // exactly as written in the table.
    h.Ui()->txtPass->text = c.typed;
    h.Ui()->CheckPassCheat();
    EXPECT_EQ(h.Game().onCheat, c.opens) << '"' << c.typed << '"';
    // One flag answers both questions: a right code keeps the panel open to show the controls, a
    // wrong one closes it.
    EXPECT_EQ(Shown(h, "cheat"), c.opens) << '"' << c.typed << '"';
    EXPECT_EQ(h.Run().ReportJson().find("magic"), std::string::npos);
  }
}

TEST(CheatPanel, CoinsAreGrantedOrTakenDownToZeroAndBadNumbersChangeNothing) {
  app::Harness h(Level(3));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  EnterCode(h, "magic--580");
  ASSERT_TRUE(h.Game().onCheat);
  ASSERT_EQ(h.Game().valueCoin, 30);

  // Bad numbers: nothing changes and the panel stays open to mend the text.
  for (const char* bad : {"", "abc", "12a", "2147483648", "-2147483649", "+5", " 5", "5 ", "1e3"}) {
    // 2147483648 and -2147483649 lie one step outside the 32-bit int range. The others show that
    // the whole text must be a plain number: a plus sign, spaces, trailing letters and exponents
    // are all refused.
    ui->txtCoin->text = bad;
    ui->HackCoin();
    EXPECT_EQ(h.Game().valueCoin, 30) << '"' << bad << '"';
    EXPECT_TRUE(Shown(h, "cheat")) << '"' << bad << '"';
  }
  // Typed through the field, Return grants.
  ui->txtCoin->text.clear();
  Tap(h, ui->txtCoin->gameObject());
  // 30 coins with -100 added would be -70, and the balance stops at 0 instead.
  Type(h, "-100");
  Press(h, eng::Key::Enter);
  EXPECT_EQ(h.Game().valueCoin, 0) << "never below 0";
  EXPECT_FALSE(Shown(h, "cheat"));
  // The fallback of -1 tells a stored 0 apart from a key that was never written.
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::valueCoin, -1), 0);
  EXPECT_EQ(ui->txt_Value_Coin->text, "0");

  // The grant closed the panel, so it is opened again. This time the button is used instead of
  // Return, and 0 + 50 gives 50.
  ui->ShowCheat();
  ui->txtCoin->text = "50";
  Tap(h, ui->pannelCheat->Child(2)->Find("BtnCoin"));
  EXPECT_EQ(h.Game().valueCoin, 50);
  EXPECT_EQ(ui->txt_Value_Coin->text, "50");
}

TEST(CheatPanel, ALevelJumpLoadsBehindTheTransitionAndIsStoredOnlyWhenWon) {
  app::Harness h(Level(3));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  game::GameManager& gm = h.Game();
  EnterCode(h, "magic--580");
  ASSERT_TRUE(gm.onCheat);

  // 99999999999 is made of digits only but does not fit an int, so it must be refused like the
  // word and the empty text, leaving the level and the panel alone.
  for (const char* bad : {"seven", "99999999999", ""}) {
    ui->txtLevelCheat->text = bad;
    ui->LoadLevelCheat();
    EXPECT_EQ(gm.levelNow, 3) << bad;
    EXPECT_TRUE(Shown(h, "cheat")) << bad;
  }
  // The old level's pointer is kept only to notice the swap. The wait below also asks for a
  // non-null level, so a moment with no level loaded does not count as the new one.
  game::DataLevel* before = h.Level();
  ui->txtLevelCheat->text = "7";
  ui->LoadLevelCheat();
  EXPECT_EQ(gm.levelNow, 7);
  EXPECT_FALSE(Shown(h, "cheat"));
  EXPECT_TRUE(gm.LoadingLevel());
  // A harness frame lasts 1/60 s, so 50 frames are about 0.83 s, still short of the one-second
  // load. The 120 frames allowed next give it two more seconds.
  h.Step(50);
  EXPECT_EQ(h.Level(), before) << "the old level stays until the 1 s load is up";
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() != before && h.Level(); }, 120));
  EXPECT_EQ(gm.levelLoad, 7);
  EXPECT_EQ(ui->txtLevel->text, "LEVEL 7");
  EXPECT_TRUE(ui->btnCheat->ActiveSelf()) << "shown at each level start in cheat mode";
  // The jump changes levelNow in the running game only. The store still answers with the fallback
  // of 1, so leaving now would not keep the jump.
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::levelNow, 1), 1) << "a jump is not stored";

  // Edges: the loop decides, never the boot scene.
  const game::Tuning& t = game::TuningOf(h.Engine());
  // Zero and negative numbers become level 1. A number past the last level is kept as the level,
  // and only the scene is mapped back into the range by LevelToScene, so levelNow and levelLoad
  // may differ.
  const struct {
    int typed, level, scene;
  } edges[] = {{0, 1, 1},
               {-5, 1, 1},
               {t.sumLevel + 1, t.sumLevel + 1,
                game::GameManager::LevelToScene(t.sumLevel + 1, t.sumLevel, t.levelStartLoop)}};
  for (const auto& e : edges) {
    // The previous round's load has to finish before the next jump, and `was` is read anew each
    // round because that load replaced the level.
    ASSERT_TRUE(h.WaitUntilPlayable());
    ui->ShowCheat();
    ui->txtLevelCheat->text = std::to_string(e.typed);
    game::DataLevel* was = h.Level();
    ui->LoadLevelCheat();
    ASSERT_TRUE(h.StepUntil([&] { return h.Level() != was && h.Level(); }, 200)) << e.typed;
    EXPECT_EQ(gm.levelNow, e.level) << e.typed;
    EXPECT_EQ(gm.levelLoad, e.scene) << e.typed;
    EXPECT_GE(h.Engine().ActiveScene(), 1) << e.typed;
  }
}

// The game starts at level 3 and jumps to 2. The store still reads the fallback of 1 after the
// jump, so the 3 found after the win can only come from winning level 2 and storing the level
// after it.
TEST(CheatPanel, AJumpedLevelIsStoredWhenWon) {
  app::Harness h(Level(3, /*bot=*/true));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  // Cheat mode is set directly, since the way in through the pass code has its own test.
  h.Game().onCheat = true;
  h.Ui()->ShowCheat();
  h.Ui()->txtLevelCheat->text = "2";
  game::DataLevel* was = h.Level();
  h.Ui()->LoadLevelCheat();
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() != was && h.Level(); }, 200));
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::levelNow, 1), 1);
  ASSERT_TRUE(h.StepUntil([&] { return h.Board().levelWon; }, 60 * 90));
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::levelNow, 1), 3);
}

// The rule is that an alpha of exactly 0 becomes 1 and anything else becomes 0. So 1 goes to 0, 0
// goes to 1, and 0.4 goes to 0 rather than up to 1.
TEST(CheatPanel, TheHudSwitchHidesFirstAndComesBackOnlyFromHidden) {
  app::Harness h(Level(3));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  eng::CanvasGroup* hud = h.Ui()->canvasGroup;
  ASSERT_EQ(hud->alpha, 1);
  h.Ui()->OnOffUI();
  EXPECT_EQ(hud->alpha, 0);
  h.Ui()->OnOffUI();
  EXPECT_EQ(hud->alpha, 1) << "twice is back to full";
  hud->alpha = 0.4f;
  h.Ui()->OnOffUI();
  EXPECT_EQ(hud->alpha, 0) << "a partial opacity hides first";
}

TEST(ExportPanel, OpensFromTheControlsJumpsIn1Point2SecondsAndOffersNoSaveButton) {
  app::Harness h(Level(3));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  EnterCode(h, "magic--580");
  Tap(h, ui->pannelCheat->Child(2)->Find("BtnExport"));
  ASSERT_TRUE(Shown(h, "exportLevel"));
  EXPECT_FALSE(Shown(h, "cheat"));
  auto* tool = ui->pannelExportLevel->GetComponent<game::UIExportLevel>();
  ASSERT_NE(tool, nullptr);

  tool->txtInput->text = "x";
  tool->LoadLevel();
  EXPECT_TRUE(Shown(h, "exportLevel")) << "a bad number leaves it open";
  EXPECT_FALSE(h.Game().LoadingLevel());
  // Calling the save by hand must leave the current level at 3.
  tool->SaveLevel();
  EXPECT_EQ(h.Game().levelNow, 3);
  EXPECT_EQ(ui->pannelExportLevel->Find("BtnSave"), nullptr) << "no button that can only do nothing";

  tool->txtInput->text.clear();
  Tap(h, tool->txtInput->gameObject());
  Type(h, "5");
  game::DataLevel* was = h.Level();
  // The clock is read before Press, which itself runs two frames, so those frames count towards
  // the 1.2 s. The tolerance of 0.1 s is six frames.
  const double t0 = h.Time();
  Press(h, eng::Key::Enter);
  EXPECT_EQ(h.Game().levelNow, 5);
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() != was && h.Level(); }, 200));
  EXPECT_NEAR(h.Time() - t0, 1.2, 0.1);
  EXPECT_EQ(h.Game().levelLoad, 5);
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::levelNow, 1), 1);
}

TEST(FrameCounter, ShowsInCheatModeAtTwoHundredthsOfTheScreenAndSettlesOnTheFrameRate) {
  app::Harness h(Level(3));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  // The camera and the interface each hold a size of their own, and both must be set for the
  // canvas scale and the font size to agree.
  eng::Camera::SetScreenSize(h.Engine(), 1080, 1920);
  eng::UiSystem::Of(h.Engine())->SetWindowSize(1080, 1920);
  h.Game().objFps->SetActive(true);
  auto* fps = h.Game().objFps->GetComponent<game::Fps>();
  auto* label = h.Game().objFps->GetComponent<eng::UiLabel>();
  EXPECT_EQ(label->text, "-- ms (-- fps)") << "before its first frame";
  h.Step(1);
  // One frame of 1/60 s is 16.7 ms. Because the first frame sets the average outright, the label
  // does not have to climb from zero.
  EXPECT_EQ(label->text, "16.7 ms (60 fps)") << "the first frame seeds the average";
  const float scale = eng::UiSystem::Of(h.Engine())->CanvasScale();
  // Two hundredths of a height of 1920 are 38.4, shown as 38 whole pixels. The label's font size
  // is in canvas units, so it is multiplied by the canvas scale before comparing.
  EXPECT_FLOAT_EQ(label->fontSize * scale, 38);
  EXPECT_EQ(label->color, (eng::Color{0, 0, 0.5f, 1}));
  // The engine is stepped directly because h.Step runs at 60 frames a second. The average is
  // smoothed, so it needs many frames of 1/30 s to reach 33.3 ms.
  for (int i = 0; i < 200; ++i) h.Engine().Frame(1.0f / 30);
  EXPECT_EQ(label->text, "33.3 ms (30 fps)");
  EXPECT_NEAR(fps->DeltaTime(), 1.0f / 30, 1e-4);
  eng::Camera::SetScreenSize(h.Engine(), 540, 960);
  eng::UiSystem::Of(h.Engine())->SetWindowSize(540, 960);
}

TEST(DebugReadOut, NamesTheFileSeedWhatIsLeftAndTheNextFreeSnake) {
  app::HarnessOptions o;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.stored = {{KeySave::done_Tut, 1}};
  o.seed = 42;
  app::Harness h(o);
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  // The text can be asked for while the read-out is hidden, so its contents are checked before the
  // panel is ever shown.
  const std::string text = game::DebugLevel::Text(h.Engine());
  EXPECT_NE(text.find("three_snakes.json"), std::string::npos) << text;
  EXPECT_NE(text.find("scene 1"), std::string::npos) << text;
  EXPECT_NE(text.find("seed 42"), std::string::npos) << text;
  EXPECT_NE(text.find("snakes 3"), std::string::npos) << text;
  // The food count is taken from the board rather than written out, while the 3 snakes and 4 free
  // slots are fixed by the fixture at its start.
  EXPECT_NE(text.find("foods " + std::to_string(h.Board().listFood.size())), std::string::npos) << text;
  EXPECT_NE(text.find("free slots 4"), std::string::npos) << text;
  game::SnakeManager* next = game::DebugLevel::NextFreeSnake(h.Engine());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, h.Level()->Lst_CoilRushs_Succes.front());
  EXPECT_NE(text.find("next: snake " + std::to_string(next->id)), std::string::npos) << text;
  // The read-out draws it while shown.
  h.Game().objDebug->SetActive(true);
  h.Step(1);
  EXPECT_NE(h.Game().objDebug->GetComponentInChildren<eng::UiLabel>()->text.find("three_snakes.json"),
            std::string::npos);
}

// --- Back key --------------------------------------------------------------------------------------

TEST(BackKey, EscOpensTheSettingsAndASecondEscClosesTheTopPanel) {
  // Esc acts on the innermost thing first: a focused field loses its focus, otherwise the top
  // panel closes, and only with nothing open do the settings appear. One press does one of these
  // and no more.
  app::Harness h(Level(3));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  Press(h, eng::Key::Escape);
  ASSERT_TRUE(Shown(h, "setting"));
  EXPECT_TRUE(h.Game().lockAllSnake) << "the real panel, with its freeze";
  Press(h, eng::Key::Escape);
  EXPECT_FALSE(Shown(h, "setting"));
  EXPECT_FALSE(h.Game().lockAllSnake);

  // The cheat panel over the board: Esc closes it and does not open the settings under it.
  for (int i = 0; i < 3; ++i) ui->Check_Show_Cheat();
  ASSERT_TRUE(Shown(h, "cheat"));
  Press(h, eng::Key::Escape);
  EXPECT_TRUE(ui->ShownPanels().empty());
  // Esc while typing only leaves the field.
  for (int i = 0; i < 3; ++i) ui->Check_Show_Cheat();
  Tap(h, ui->txtPass->gameObject());
  ASSERT_TRUE(ui->txtPass->focused);
  Press(h, eng::Key::Escape);
  EXPECT_FALSE(ui->txtPass->focused);
  EXPECT_TRUE(Shown(h, "cheat"));
  Press(h, eng::Key::Escape);
  EXPECT_FALSE(Shown(h, "cheat"));
}

// --- Result flow -----------------------------------------------------------------------------------

struct Recorded {
  // The game's services are left pointing at this object's own sink, so a Recorded has to stay in
  // place while the game plays, and must be made before the events it should catch.
  explicit Recorded(app::Harness& h) { game::GameServices::Of(h.Engine()).analytics = &sink; }
  eng::MemoryAnalyticsSink sink;
  // Gathers each parameter value of the matching events and drops the parameter names. Comparing
  // the result with a one-entry list therefore also proves that the event was sent once, with a
  // single value.
  std::vector<std::string> Missions(const std::string& kind) const {
    std::vector<std::string> out;
    for (const auto& e : sink.Events())
      if (e.kind == kind)
        for (const auto& [k, v] : e.params) out.push_back(v);
    return out;
  }
};

TEST(ResultFlow, AWonLevelShowsItsWinOnceOverEveryLaterDeparture) {
  // Shipped levels whose last snakes leave after the win has been declared.
  for (int level : {2, 5}) {
    app::Harness h(Level(level, /*bot=*/true));
    ASSERT_TRUE(h.Ok()) << h.Error();
    Recorded rec(h);
    // A headless game has no sound bank, so a short clip of 441 samples is made here. Its name is
    // what the play history is searched for.
    eng::AudioClip win;
    win.name = "sound_Win";
    win.channels = 1;
    win.pcm.assign(441, 100);
    ASSERT_TRUE(h.WaitUntilPlayable());
    game::AudioManager::Of(h.Engine())->sound_Win = &win;
    ASSERT_TRUE(h.StepUntil([&] { return Shown(h, "win"); }, 60 * 120)) << level;
    // The claim is not pressed: every snake finishes leaving.
    h.Step(60 * 6);
    for (game::SnakeManager* s : h.Level()->listSnake) EXPECT_TRUE(s->onDone()) << level;
    EXPECT_EQ(rec.Missions("level_complete"), (std::vector<std::string>{"Level_" + std::to_string(level)}));
    const auto& plays = h.Run().Audio().History();
    EXPECT_EQ(std::count_if(plays.begin(), plays.end(),
                            [](const eng::PlayRecord& r) { return r.clip == "sound_Win"; }),
              1)
        << level;
    // The audio manager holds a pointer to the local clip, which is destroyed before the harness
    // at the end of each round, so the pointer is cleared first.
    game::AudioManager::Of(h.Engine())->sound_Win = nullptr;
  }
}

TEST(ResultFlow, ALossNeverOpensTheWinPanelAndReportsTheLevelLost) {
  app::HarnessOptions o;
  // The board comes from the file while the level number stays 2, which is where the "Level_2" in
  // the failure event comes from.
  o.level = 2;
  o.levelFile = app::FixturePath("panel_lose_row.json");
  app::Harness h(o);
  ASSERT_TRUE(h.Ok()) << h.Error();
  Recorded rec(h);
  ASSERT_TRUE(h.WaitUntilPlayable());
  // Each snake must be parked before the next is tapped, so they arrive in a fixed order and the
  // loss follows the same way on each run.
  for (int id : {2, 3, 4, 5}) {
    h.TapSnake(id);
    ASSERT_TRUE(h.StepUntil([&] { return h.Snake(id)->doneMovePark(); }, 300)) << id;
  }
  ASSERT_TRUE(h.StepUntil([&] { return Shown(h, "lose"); }, 300));
  // A snake ending its departure after the loss asks for the win display, as every departure does.
  h.Board().StartSequence(h.Board().Delay_Show_Win());
  // Two seconds of frames give the requested win sequence time to run, so a missing panel means it
  // was held back and not merely late.
  h.Step(120);
  EXPECT_FALSE(Shown(h, "win"));
  EXPECT_FALSE(h.Board().levelWon);
  EXPECT_TRUE(rec.Missions("level_complete").empty());
  EXPECT_EQ(rec.Missions("level_fail"), (std::vector<std::string>{"Level_2"}));
}

}  // namespace

// --- The free continue and the lose panel's words ------------------------------------------------

namespace {

// Expects a game on the panel_lose_row fixture, whose snakes 2 to 5 lead to the loss once parked.
// A failed ASSERT ends only this helper, not the test that called it.
void LoseRow(app::Harness& h) {
  ASSERT_TRUE(h.WaitUntilPlayable());
  for (int id : {2, 3, 4, 5}) {
    h.TapSnake(id);
    ASSERT_TRUE(h.StepUntil([&] { return h.Snake(id)->doneMovePark(); }, 300)) << "snake " << id;
  }
  ASSERT_TRUE(h.StepUntil([&] { return Shown(h, "lose"); }, 300));
}

// Returns the first free-continue button that is really visible, parents included. Null therefore
// means either that no free offer is shown or that the panel itself is closed.
eng::GameObject* FreeButton(game::PannelLose* lose) {
  for (eng::GameObject* b : lose->btnContinueFree)
    if (b->ActiveInHierarchy()) return b;
  return nullptr;
}

}  // namespace

TEST(FreeContinue, OneFreeContinuePerLevelThenCoinsOnly) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("panel_lose_row.json");
  // 150 coins cover the price of 100, so when the free press is refused later it cannot be for
  // want of money.
  o.stored = {{KeySave::valueCoin, 150}};
  app::Harness h(o);
  ASSERT_TRUE(h.Ok()) << h.Error();
  LoseRow(h);
  auto* lose = h.Ui()->pannelLose->GetComponent<game::PannelLose>();
  ASSERT_NE(FreeButton(lose), nullptr) << "the first loss of the level offers it";
  Tap(h, FreeButton(lose));
  EXPECT_FALSE(Shown(h, "lose"));
  EXPECT_FALSE(h.Board().onDone);
  EXPECT_GE(h.Game().valueCoin, 150) << "nothing charged";
  EXPECT_FALSE(game::GameServices::Of(h.Engine()).freeOffers.Left(game::FreeOffer::Continue));

  // Lost again in the same level: only coins continue.
  h.Board().OnLose();
  ASSERT_TRUE(h.StepUntil([&] { return Shown(h, "lose"); }, 120));
  EXPECT_EQ(FreeButton(lose), nullptr) << "spent";
  // The argument chooses the kind of continue: true asks for the free one, false pays with coins.
  // The free press is made by hand here because its button is no longer shown.
  lose->Btn_Continue(true);
  EXPECT_TRUE(Shown(h, "lose")) << "a free press does nothing once spent";
  EXPECT_TRUE(h.Board().onDone);
  const int coins = h.Game().valueCoin;  // snakes fed after the first continue may have paid
  ASSERT_GE(coins, 100);
  lose->Btn_Continue(false);
  EXPECT_FALSE(Shown(h, "lose"));
  EXPECT_EQ(h.Game().valueCoin, coins - 100);

  // The next level start gives a new one.
  h.Ui()->LoadLevel();
  // No frame is stepped after LoadLevel, so the offer must be renewed as the load is asked for,
  // not when the new level appears.
  EXPECT_TRUE(game::GameServices::Of(h.Engine()).freeOffers.Left(game::FreeOffer::Continue));
}

TEST(LosePanel, SaysSoCloseOnlyWhenThePlayerWasClose) {
  // With 40 foods planned the limit lies between 10 and 11 left. Nothing left does not count as
  // close, and a plan of 0 must give an ordinary message too.
  const struct {
    size_t left, planned;
    bool close;
  } cases[] = {{1, 40, true},   {10, 40, true}, {11, 40, false},
               {40, 40, false}, {0, 40, false}, {0, 0, false}};
  for (const auto& c : cases) {
    const std::string text = game::PannelLose::LoseMessage(c.left, c.planned);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the words.
    EXPECT_EQ(text.rfind("So close!", 0) == 0, c.close) << c.left << " of " << c.planned << ": " << text;
  }
  // In the panel: the row fixture is lost with nearly every food still on the belt.
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("panel_lose_row.json");
  app::Harness h(o);
  ASSERT_TRUE(h.Ok()) << h.Error();
  LoseRow(h);
  auto* lose = h.Ui()->pannelLose->GetComponent<game::PannelLose>();
  lose->Btn_Close();
  EXPECT_EQ(lose->txtLoseMessage->text.rfind("So close!", 0), std::string::npos)
      << lose->txtLoseMessage->text;
}

// --- A calm terminal ---------------------------------------------------------------------------------

TEST(CalmTerminal, DebugLinesAreLoggedButEchoedOnlyWhenVerbose) {
  eng::Log log;
  // Capturing starts before the first line is logged. With the default echo level only the info
  // line reaches stderr, while Lines() holds both.
  testing::internal::CaptureStderr();
  log.Debug("Tong fruit: 12");
  log.Info("shown");
  std::string quiet = testing::internal::GetCapturedStderr();
  EXPECT_EQ(quiet, "[info] shown\n");
  ASSERT_EQ(log.Lines().size(), 2u) << "the log keeps both";
  log.SetEchoLevel(eng::LogLevel::Debug);
  testing::internal::CaptureStderr();
  log.Debug("Tong fruit: 12");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[debug] Tong fruit: 12\n");

  std::string error;
  auto o = Parse({"--verbose"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->verbose);
  EXPECT_FALSE(Parse({}, &error)->verbose);
}

// --- Long snakes fit their slots -------------------------------------------------------------------

TEST(ParkedSnakes, EveryPieceOfEachSizeStaysInItsSlotAndClearOfTheBelt) {
  for (auto [w, h] : {std::pair{540, 960}, std::pair{540, 1260}}) {  // 9:16 and 9:21
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    app::HarnessOptions o;
    o.levelFile = app::FixturePath("sizes_mixed.json");  // one snake each of 4, 6 and 10
    o.stored = {{KeySave::done_Tut, 1}};
    // The checks below measure drawn bounds, so the sprites have to be loaded; without pictures
    // there would be nothing to measure.
    o.pictures = true;
    o.width = w;
    o.height = h;
    app::Harness game(o);
    ASSERT_TRUE(game.Ok()) << game.Error();
    ASSERT_TRUE(game.WaitUntilPlayable());
    const game::Tuning& t = game::TuningOf(game.Engine());
    // On the tall screen the slots and the belt stand higher by the board top's shift.
    const float up = game.Board().topShift;
    const float beltTop = t.beltY + up + 0.4f;
    for (int id : {1, 2, 3}) {
      game::SnakeManager* s = game.Snake(id);
      game.TapSnake(id);
      ASSERT_TRUE(game.StepUntil([&] { return s->doneMovePark(); }, 400)) << "snake " << id;
      game.Step(1);
      // The slot is looked up only after parking, when indexParkUse names the slot the snake has
      // really taken.
      const float slotX = t.slots[static_cast<size_t>(s->indexParkUse)].x;
      // A snake has one body piece more than the food it holds, so sizes 4, 6 and 10 have 5, 7 and
      // 11 pieces.
      ASSERT_EQ(s->listBody.size(), static_cast<size_t>(s->sumFood + 1));
      for (size_t i = 0; i < s->listBody.size(); ++i) {
        eng::SpriteRenderer* piece = s->listBody[i]->body2D;
        ASSERT_TRUE(piece && piece->sprite);
        const eng::Vec3 c = piece->BoundsCenter();
        const eng::Vec2 e = piece->BoundsExtents();
        // The centre minus the half height is the piece's lower edge. It must clear the belt with
        // no tolerance, whereas the slot's sides and top allow 0.01 for rounding.
        EXPECT_GT(c.y - e.y, beltTop) << "size " << s->sumFood << " piece " << i << " hangs over the belt";
        EXPECT_GE(c.x - e.x, slotX - t.slotWidth / 2 - 0.01f) << "size " << s->sumFood << " piece " << i;
        EXPECT_LE(c.x + e.x, slotX + t.slotWidth / 2 + 0.01f) << "size " << s->sumFood << " piece " << i;
        EXPECT_LE(c.y + e.y, t.slotTop + up + 0.01f) << "size " << s->sumFood << " piece " << i;
      }
    }
  }
}

namespace {

// Width and height from a PNG's header, or {0, 0} when the file is not a PNG.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk name, then width
  // at 16 and height at 20. A shorter file fails the read and gives {0, 0}.
  std::ifstream in(file, std::ios::binary);
  unsigned char b[24] = {};
  if (!in.read(reinterpret_cast<char*>(b), sizeof b) || b[1] != 'P' || b[2] != 'N' || b[3] != 'G')
    return {0, 0};
  // PNG stores numbers with the highest byte first. The bytes 0, 0, 2, 28 give 2 * 256 + 28 = 540.
  // The buffer is unsigned so that bytes above 127 do not turn negative.
  auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
  return {be(16), be(20)};
}

}  // namespace

namespace {

// A headless run of one second, F12 pressed at each of `presses`, saving into `save`; with
// `pictures` the art is drawn (as --screenshot asks). Its log lines are kept.
std::vector<std::string> RunPressingF12(const std::filesystem::path& save, bool pictures,
                                        std::vector<double> presses) {
  app::Options o;
  o.headless = true;
  o.analytics = false;
  o.saveDir = save;
  // Asking for a screenshot is what turns drawing on; the null device takes the closing picture,
  // so only the F12 pictures are left in the save folder.
  if (pictures) o.screenshot = "/dev/null";
  // 60 frames make the one second of play, so press times must be below 1 to be reached.
  o.frames = 60;
  for (double t : presses) o.keys.push_back({eng::Key::F12, t});
  app::Runtime runtime;
  std::string error;
  EXPECT_TRUE(runtime.Init(o, &error)) << error;
  // This function returns a value, so it cannot use ASSERT. It hands back an empty list instead of
  // running a game that did not start.
  if (!error.empty()) return {};
  // Turning the echo off silences the terminal only; the lines are still kept, and are copied out
  // before the runtime is destroyed.
  runtime.Engine().GetLog().SetEcho(false);
  EXPECT_EQ(runtime.Run(), 0);
  return runtime.Engine().GetLog().Lines();
}

}  // namespace

TEST(ScreenshotKey, F12SavesTheScreenUnderTheSaveFolderOnePictureAPress) {
  testfiles::TempDir save("sb-f12");
  RunPressingF12(save.path(), true, {0.5, 0.6});
  std::vector<std::filesystem::path> shots;
  for (const auto& e : std::filesystem::directory_iterator(save.path() / "screenshots"))
    shots.push_back(e.path());
  // A directory is listed in no particular order, so the paths are sorted to make any failure read
  // the same on each run.
  std::sort(shots.begin(), shots.end());
  ASSERT_EQ(shots.size(), 2u) << "two presses, two pictures, even within one second";
  // The run set no width or height, so the pictures must have the size that a default Options
  // carries.
  const app::Options defaults;
  for (const auto& shot : shots) {
    EXPECT_TRUE(shot.filename().string().starts_with("snakebelt-")) << shot;
    EXPECT_EQ(PngSize(shot), (std::pair<int, int>{defaults.width, defaults.height})) << shot;
  }
}

TEST(ScreenshotKey, AHeadlessRunWithoutPicturesSaysSoAndWritesNothing) {
  testfiles::TempDir save("sb-f12");
  const std::vector<std::string> lines = RunPressingF12(save.path(), false, {0.5});
  // The folder itself must be absent, not just empty: a press without pictures may not even create
  // it.
  EXPECT_FALSE(std::filesystem::exists(save.path() / "screenshots"));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("F12: no pictures") != std::string::npos;
  }));
}
