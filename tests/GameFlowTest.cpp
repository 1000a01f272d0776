// The game flow: the level loop (worked table, loop edge cases, level numbers below 1), the boot
// load under the loading screen, loads behind the transition (shown below 2 s and held 0.2 s longer
// than the load), the replay through the transition (scene rebuilt, no new start), the overlay fit,
// the loading bar, tap handling (interface first, ripple, sphere cast, cheat cursor), coins and their
// text, pause, the pooled effects, the level-1 tutorial and the skin look-ups.
//
// The worlds are built through the game's scene builders with the shipped tuning: the game flow, its
// transition overlay (whose "transitions1" state calls PauseAnim when it covers the screen), the
// progress bridge and the sound manager (with the game's sounds), under a scene factory of a boot
// scene and one level scene. Frames are 1/60 s.
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedSounds.h"
#include "ShippedTuning.h"
#include "app/Harness.h"
#include "content/scene/SceneBuilders.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Pool.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Sprite.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Ui.h"
#include "game/analytics/Tidewave_Api.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/Fps.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/TrasitionManager.h"
#include "game/ui/Loading.h"

namespace {

using game::GameManager;
using game::KeySave;

namespace scene = content::scene;

// Frame counts convert to seconds through this step: 30 frames are 0.5 s. Checks on timing allow a
// tolerance of one or two of these, because state is looked at between frames.
constexpr float kFrame = 1.0f / 60.0f;

// --- Level loop ---------------------------------------------------------------------------------

struct LoopCase {
  // The first three fields are passed to LevelToScene in this order; the last is the scene index
  // it must return.
  int levelNow, sumLevel, levelStartLoop, scene;
};

// Up to sumLevel a level is its own scene. Past it the tail of L = sumLevel - levelStartLoop + 1
// scenes repeats, which gives levelStartLoop + (levelNow - sumLevel - 1) % L. For level 13 with 10
// scenes looping from 6, L is 5 and the scene is 6 + 2 % 5 = 8.
TEST(LevelLoop, FollowsTheTailOfTheLevels) {
  const LoopCase cases[] = {
      // sumLevel 10, loop from 6 (a tail of 5 levels).
      {1, 10, 6, 1},
      {5, 10, 6, 5},
      {10, 10, 6, 10},
      {11, 10, 6, 6},
      {12, 10, 6, 7},
      {13, 10, 6, 8},
      {14, 10, 6, 9},
      {15, 10, 6, 10},
      {16, 10, 6, 6},
      {20, 10, 6, 10},
      {21, 10, 6, 6},
      // The whole set loops.
      {4, 3, 1, 1},
      {5, 3, 1, 2},
      {6, 3, 1, 3},
      {7, 3, 1, 1},
      // The last level repeats for ever.
      {4, 3, 3, 3},
      {5, 3, 3, 3},
      {1000, 3, 3, 3},
      // levelNow = sumLevel + L loads sumLevel; sumLevel + L + 1 loads levelStartLoop.
      {10 + 5, 10, 6, 10},
      {10 + 5 + 1, 10, 6, 6},
      // Below 1: level 1, never the boot scene or a scene that does not exist.
      {0, 10, 6, 1},
      {-5, 10, 6, 1},
      {INT_MIN, 10, 6, 1},
  };
  for (const LoopCase& c : cases)
    EXPECT_EQ(GameManager::LevelToScene(c.levelNow, c.sumLevel, c.levelStartLoop), c.scene)
        << "levelNow " << c.levelNow << ", sumLevel " << c.sumLevel << ", loop from " << c.levelStartLoop;
}

// With 10 levels, a start of 11 makes a tail of 10 - 11 + 1 = 0, and a start of 0 would name scene
// 0, the boot scene, for level 11. The checks ask for a scene in range, not for a particular one.
TEST(LevelLoop, BadLoopSettingsStillNameAnAuthoredLevel) {
  // A loop start out of 1..sumLevel would divide by zero or name scenes past the end.
  for (int start : {0, -3, 11, 50})
    for (int level : {1, 9, 10, 11, 37}) {
      const int scene = GameManager::LevelToScene(level, 10, start);
      EXPECT_GE(scene, 1) << level << " from " << start;
      EXPECT_LE(scene, 10) << level << " from " << start;
    }
}

// --- A boot world ---------------------------------------------------------------------------------

// Scene 0 is the boot scene (its objects are made by the test), scene 1 the only level.
class TwoScenes : public eng::SceneFactory {
 public:
  int SceneCount() const override { return 2; }
  // Succeeds for whatever index it is given, so in these worlds preparation does not fail a load.
  bool Prepare(int, std::string*) override { return true; }
  void Build(eng::Engine& engine, int index) override {
    // The array has two slots, so the index must stay below SceneCount. The counts are how the
    // tests tell a rebuilt scene from one that was left alone.
    ++builds[index];
    // The replay test looks up "Level1" by this name, to see whether the old scene's objects are
    // gone.
    engine.CreateObject("Level" + std::to_string(index));
  }
  int builds[2] = {0, 0};
};

struct BootWorld {
  struct Options {
    int storedLevel = 1;
    // When true, the game flow starts no boot load, so the test decides when a load begins and how
    // long it lasts.
    bool exportLevel = false;
    // One level matches TwoScenes, whose last scene is 1. With the loop start also 1, higher level
    // numbers come back to scene 1.
    int sumLevel = 1;
  };

  // The store and tuning are filled before the scene builders run, because the game flow reads its
  // saved progress when it is created.
  explicit BootWorld(Options o) {
    store.SetInt(KeySave::levelNow, o.storedLevel);
    services.tune.sumLevel = o.sumLevel;
    services.tune.levelStartLoop = 1;
    services.tune.exportLevel = o.exportLevel;
    services.store = &store;
    services.analytics = &analytics;
    services.haptics = haptics.get();
    services.audio = device.get();
    engine.AddModule(&services);
    engine.SetSceneFactory(&scenes);
    // The callback keeps this and reads anim, which is assigned further down. No scene may
    // activate before that, and the world must stay at its address.
    engine.onSceneActivated = [this](int index) {
      activations.push_back(index);
      // A speed of 0 means the overlay is paused over the screen. Entries line up with those of
      // activations, one pair for each activated scene.
      coveredAtActivation.push_back(anim->speed == 0);
    };

    engine.BeginBatch();
    gm = scene::BuildGameFlow(engine);
    scene::BuildTransition(engine, gm);
    // Read after both builders have run, since the transition is built onto an existing
    // GameManager.
    anim = gm->animTransition;
    scene::BuildAnalytics(engine);
    audio = scene::BuildAudio(engine, &testrig::ShippedSounds());
    engine.EndBatch();
  }

  // Looks at the overlay after each frame and notes the first time it stands still and the first
  // time it moves again. Both times fall on frame ends, so a measured hold can differ from the
  // requested one by about a frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine.Frame(kFrame);
      if (anim->speed == 0 && !frozeAt) frozeAt = engine.Time();
      // The thaw counts only after a freeze was seen; otherwise the overlay's normal running speed
      // would be taken for one.
      if (anim->speed != 0 && frozeAt && !thawedAt) thawedAt = engine.Time();
    }
  }
  // Rounds to the nearest whole frame: 2.9 s is 174 frames and 0.2 s is 12.
  void StepSeconds(double seconds) { Step(static_cast<int>(seconds * 60 + 0.5)); }
  // Must be called before a second hold is measured, because Step keeps the first freeze and thaw
  // it saw.
  void ResetHoldClock() { frozeAt.reset(), thawedAt.reset(); }
  // Empty when the overlay did not freeze or has not moved on yet, so callers check for a value
  // before reading it.
  std::optional<double> Held() const {
    if (!frozeAt || !thawedAt) return std::nullopt;
    return *thawedAt - *frozeAt;
  }

  // The device, store, sinks, services and scenes are declared before the engine. Members are
  // destroyed in reverse order, so the engine goes first, while the objects it was given pointers
  // to still exist.
  std::unique_ptr<eng::AudioDevice> device = eng::AudioDevice::CreateNull();
  eng::MemoryStore store;
  eng::MemoryAnalyticsSink analytics;
  std::unique_ptr<eng::Haptics> haptics = eng::Haptics::CreateNull();
  testrig::TunedServices services;
  TwoScenes scenes;
  eng::Engine engine;

  GameManager* gm = nullptr;
  eng::Animator* anim = nullptr;
  game::AudioManager* audio = nullptr;
  std::vector<int> activations;
  std::vector<bool> coveredAtActivation;
  std::optional<double> frozeAt, thawedAt;
};

TEST(GameFlow, BootLoadsTheStoredLevelUnderTheLoadingScreen) {
  BootWorld v({.storedLevel = 1});
  EXPECT_EQ(GameManager::Of(v.engine), v.gm);
  EXPECT_EQ(v.engine.TargetFrameRate(), 60);
  EXPECT_TRUE(v.gm->gameObject()->Persistent());

  v.Step();  // Start: the 3 s boot load
  EXPECT_EQ(v.gm->levelLoad, 1);
  EXPECT_EQ(v.anim->PlayCount("transitions1"), 0) << "a 3 s load runs under the loading screen";
  // The start is reported when the load begins, about 3 s before the level's scene is active. The
  // size is asserted so that the index below is valid.
  ASSERT_EQ(v.analytics.Events().size(), 1u);
  EXPECT_EQ(v.analytics.Events()[0].kind, game::Tidewave_Api::kLevelStart);
  EXPECT_EQ(v.analytics.Events()[0].params,
            (eng::AnalyticsParams{{game::Tidewave_Api::kMissionName, "Level_1"}}));

  // Together with the first step this makes 175 frames, about 2.92 s. The next 12 frames bring it
  // to about 3.12 s, so the two checks close in on the 3 s load from both sides.
  v.StepSeconds(2.9);
  EXPECT_TRUE(v.activations.empty()) << "activation is held back while the load counts its time";
  v.StepSeconds(0.2);
  EXPECT_EQ(v.activations, std::vector<int>{1});
  EXPECT_EQ(v.engine.ActiveScene(), 1);
  EXPECT_EQ(GameManager::Of(v.engine), v.gm) << "the GameManager survives the scene change";
  EXPECT_TRUE(v.audio->IsPlayingMusic(false)) << "the play music starts with the level";
  EXPECT_EQ(v.gm->speedPauseGame, 1);
  EXPECT_TRUE(v.gm->onMoveBangChuyen);
  // A normal load leaves the level waiting to be started; in export mode startGame is already true
  // after LoadLevel.
  EXPECT_FALSE(v.gm->startGame);
}

// No scene factory or transition is set up here: creation alone must bring in the stored values
// and the frame rate.
TEST(GameFlow, StoredProgressIsReadAtCreation) {
  eng::MemoryStore store;
  store.SetInt(KeySave::levelNow, 7);
  store.SetInt(KeySave::valueCoin, 250);
  store.SetInt(KeySave::index_Skin, 2);
  testrig::TunedServices services;
  services.store = &store;
  eng::Engine engine;
  engine.AddModule(&services);
  // Set to a different rate first, so that reading 60 below proves the game flow changed it.
  engine.SetTargetFrameRate(30);
  engine.BeginBatch();
  services.tune.exportLevel = true;
  auto* gm = scene::BuildGameFlow(engine);
  engine.EndBatch();
  EXPECT_EQ(gm->levelNow, 7);
  EXPECT_EQ(gm->valueCoin, 250);
  EXPECT_EQ(gm->indexSkin, 2);
  EXPECT_EQ(engine.TargetFrameRate(), 60);
  engine.Frame(kFrame);
  // The boot load would show up here as a sequence owned by the GameManager once the first frame
  // has run.
  EXPECT_EQ(engine.Sequences().CountOwnedBy(gm), 0u) << "export mode loads no level by itself";
}

TEST(GameFlow, LevelNumbersBelowOnePlayLevelOne) {
  for (int stored : {0, -5}) {
    BootWorld w({.storedLevel = stored, .sumLevel = 1});
    w.Step();
    // 186 frames after the first one, just past the 3 s boot load.
    w.StepSeconds(3.1);
    EXPECT_EQ(w.gm->levelLoad, 1) << stored;
    EXPECT_EQ(w.activations, std::vector<int>{1}) << stored;
    // The level number itself is corrected, not just the scene chosen from it, so the reported
    // mission name is right as well.
    EXPECT_EQ(w.gm->levelNow, 1) << stored;
    ASSERT_EQ(w.analytics.Events().size(), 1u);
    EXPECT_EQ(w.analytics.Events()[0].params[0].second, "Level_1") << stored;
  }
}

TEST(GameFlow, ShortLoadsRunBehindTheTransitionHeldLongerThanTheLoad) {
  BootWorld w({.storedLevel = 2, .exportLevel = true});
  w.Step();
  // Level 2 with one authored level loops back to scene 1. At 1.99 s the load is just under the 2
  // s limit for the overlay, and its hold is 1.99 + 0.2 = 2.19 s.
  w.gm->LoadLevel(1.99f);
  EXPECT_EQ(w.anim->PlayCount("transitions1"), 1);
  EXPECT_FLOAT_EQ(w.gm->timeDelayTransition, 2.19f);
  EXPECT_FALSE(w.gm->loadScene);
  EXPECT_TRUE(w.gm->startGame) << "export mode starts the level as begun";
  w.StepSeconds(3);
  ASSERT_TRUE(w.Held().has_value());
  EXPECT_GE(*w.Held(), 2.19 - 1e-4);
  // The extra frame covers the sampling in Step; the 1e-4 covers rounding in the summed frame
  // times.
  EXPECT_LE(*w.Held(), 2.19 + kFrame + 1e-4);
  ASSERT_EQ(w.activations, std::vector<int>{1});
  EXPECT_TRUE(w.coveredAtActivation[0]) << "the new level appears under the cover";
  EXPECT_EQ(w.scenes.builds[1], 1) << "a level load activates once, with no reload";

  // Exactly 2 s: no overlay.
  w.ResetHoldClock();
  // The limit itself belongs to the loads without an overlay, so the play count stays at 1 and the
  // cleared hold clock stays empty.
  w.gm->LoadLevel(2.0f);
  w.StepSeconds(2.5);
  EXPECT_EQ(w.anim->PlayCount("transitions1"), 1);
  EXPECT_FALSE(w.frozeAt.has_value());
  // Loading the scene that is already active still activates it again, which gives the second
  // entry.
  EXPECT_EQ(w.activations, (std::vector<int>{1, 1}));
  EXPECT_EQ(w.analytics.Count(game::Tidewave_Api::kLevelStart), 2) << "each level load reports a start";
}

TEST(GameFlow, ActivationWaitsForTheLoadTime) {
  BootWorld w({.storedLevel = 1, .exportLevel = true});
  w.Step();
  const double start = w.engine.Time();
  w.gm->LoadLevel(1.2f);
  while (w.activations.empty() && w.engine.Time() - start < 3) w.Step();
  // The loop above gives up after 3 s, so a load that does not finish fails here instead of
  // hanging the test.
  ASSERT_EQ(w.activations.size(), 1u);
  const double tookSeconds = w.engine.Time() - start;
  // Preparation succeeds at once, so it is the requested time that holds the scene back. The upper
  // bound leaves two frames for the activation to follow.
  EXPECT_GE(tookSeconds, 1.2 - 1e-4);
  EXPECT_LE(tookSeconds, 1.2 + 2 * kFrame + 1e-4);
}

TEST(GameFlow, ALevelLoadCountsAsRunningUntilItsSceneIsUp) {
  BootWorld w({.storedLevel = 1, .exportLevel = true});
  w.Step();
  EXPECT_FALSE(w.gm->LoadingLevel());
  w.gm->LoadLevel(1.2f);
  // True straight after the call, before a frame has run, so a caller can rely on it in the same
  // frame.
  EXPECT_TRUE(w.gm->LoadingLevel());
  while (w.activations.empty() && w.gm->LoadingLevel()) w.Step();
  // The loop above ends on either condition. Finding the activation here means the flag did not
  // drop before the scene came up.
  EXPECT_EQ(w.activations, std::vector<int>{1}) << "still loading until the scene activates";
  EXPECT_FALSE(w.gm->LoadingLevel());
  // A level with no scene fails at once and is not left waiting.
  w.gm->levelNow = 5;
  // Level 5 of 5 maps to scene 5, but the factory has scenes 0 and 1.
  w.services.tune.sumLevel = 5;
  w.services.tune.levelStartLoop = 5;
  w.gm->LoadLevel(1.2f);
  // No frame is stepped in between: the failure clears the loading state within LoadLevel itself.
  EXPECT_FALSE(w.gm->LoadingLevel());
}

TEST(GameFlow, ReplayThroughTheTransitionRebuildsTheLevelAndReportsNoStart) {
  BootWorld w({.storedLevel = 1, .exportLevel = true});
  w.Step();
  w.gm->LoadLevel(1.2f);
  // Long enough for the 1.2 s load and its 1.4 s overlay hold, so the replay below starts from a
  // level that is up.
  w.StepSeconds(2);
  ASSERT_EQ(w.engine.ActiveScene(), 1);
  ASSERT_EQ(w.analytics.Count(game::Tidewave_Api::kLevelStart), 1);
  // The reference tests false once its object is destroyed, which a plain pointer could not show.
  eng::ObjectRef oldLevel = w.engine.FindObject("Level1");
  // The load above already recorded its own hold, which would otherwise be measured in place of
  // the replay's.
  w.ResetHoldClock();

  w.gm->Show_Transition(true, 0.1f);
  w.StepSeconds(1.5);
  // One build came from the level load and the second from the replay.
  EXPECT_EQ(w.scenes.builds[1], 2) << "the level scene is rebuilt under the cover";
  EXPECT_FALSE(oldLevel) << "the old level's objects are gone";
  ASSERT_TRUE(w.Held().has_value());
  // A direct call holds for the time it is given; the extra 0.2 s is added by LoadLevel.
  EXPECT_NEAR(*w.Held(), 0.1, kFrame + 1e-4);
  EXPECT_EQ(w.analytics.Count(game::Tidewave_Api::kLevelStart), 1) << "a replay is not a new start";
}

TEST(GameFlow, TheTransitionNeverRebuildsTheBootScene) {
  BootWorld w({.storedLevel = 1, .exportLevel = true});
  ASSERT_TRUE(w.engine.LoadScene(0));
  w.Step();
  w.gm->Show_Transition(true, 0.1f);
  w.StepSeconds(1);
  // The single build is the one from LoadScene above. The transition asked for a rebuild, and
  // scene 0 was left as it was.
  EXPECT_EQ(w.scenes.builds[0], 1);
}

// The real boot scene and level 1: a replay through the transition rebuilds the level under the
// cover and reports no start; a level load reports one.
TEST(GameFlowScenario, ReplayAndReloadInTheShippedBootScene) {
  app::HarnessOptions options;
  options.level = 1;
  // Marks the tutorial as done, so playing level 1 here does not lead the player through the
  // snakes.
  options.stored = {{KeySave::done_Tut, 1}};
  app::Harness h(options);
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  EXPECT_EQ(h.Engine().ActiveScene(), 1);
  eng::MemoryAnalyticsSink events;
  // Swapped in after the first level is playable, so the boot load's start is not counted.
  game::GameServices::Of(h.Engine()).analytics = &events;

  // Kept for comparing addresses only, since the level it points to is replaced by the replay.
  game::DataLevel* before = h.Level();
  eng::Animator* overlay = h.Game().animTransition;
  ASSERT_NE(overlay, nullptr);
  h.Game().Show_Transition(true, 0.1f);
  // Level is checked for null first, as there may be none for a moment while the scene is
  // exchanged. The limit of 120 frames is 2 s.
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() && h.Level() != before; }, 120))
      << "the level is rebuilt once the overlay covers the screen";
  EXPECT_EQ(overlay->speed, 0) << "still covered while the new level starts";
  // 30 frames are 0.5 s, well over the 0.1 s hold.
  EXPECT_TRUE(h.StepUntil([&] { return overlay->speed == 1; }, 30));
  EXPECT_TRUE(h.WaitUntilPlayable());
  EXPECT_EQ(events.Count(game::Tidewave_Api::kLevelStart), 0);

  h.Game().LoadLevel(1.2f);
  // Checked without stepping a frame: the report is sent by the call itself.
  ASSERT_EQ(events.Events().size(), 1u);
  EXPECT_EQ(events.Events()[0].kind, game::Tidewave_Api::kLevelStart);
  EXPECT_EQ(events.Events()[0].params[0].second, "Level_1");
  game::DataLevel* replayed = h.Level();
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() && h.Level() != replayed; }, 120));
  EXPECT_TRUE(h.WaitUntilPlayable());
  // The sink is declared after the harness and so is destroyed before it. The services must let go
  // of it first.
  game::GameServices::Of(h.Engine()).analytics = nullptr;
}

// --- Overlay fit and loading bar ---------------------------------------------------------------------

TEST(TrasitionManager, FitsTheBackgroundToTheOverlayCamerasView) {
  eng::Engine engine;
  eng::Camera::SetScreenSize(engine, 540, 960);
  eng::Sprite sprite;
  sprite.pixelWidth = 200, sprite.pixelHeight = 100, sprite.pixelsPerUnit = 100;  // 2 x 1 units
  engine.BeginBatch();
  auto* camera = engine.CreateObject("BgCamera")->AddComponent<eng::Camera>();
  // This is half the height of the view, which makes the view 10 units high.
  camera->orthographicSize = 5;
  eng::GameObject* bg = engine.CreateObject("Bg");
  bg->AddComponent<eng::SpriteRenderer>()->sprite = &sprite;
  auto* overlay = engine.CreateObject("Overlay")->AddComponent<game::TrasitionManager>();
  overlay->Bg = bg;
  overlay->BgCamera = camera;
  // The references are assigned inside the batch and the scale is checked without a frame, so the
  // first fit happens as the batch closes.
  engine.EndBatch();

  // View 10 high, 10 x 540 / 960 = 5.625 wide.
  EXPECT_FLOAT_EQ(bg->LocalScale().x, 5.625f / 2);
  // Width and height are scaled separately, so the picture is stretched to cover the view and does
  // not keep its proportions.
  EXPECT_FLOAT_EQ(bg->LocalScale().y, 10.0f / 1);
  EXPECT_FLOAT_EQ(bg->LocalScale().z, 0);

  // A wider window: refitted on the next frame, from the sprite's own size.
  eng::Camera::SetScreenSize(engine, 960, 960);
  // The view is now 10 x 960 / 960 = 10 wide and still 10 high, so just the x scale changes.
  engine.Frame(kFrame);
  EXPECT_FLOAT_EQ(bg->LocalScale().x, 10.0f / 2);
  EXPECT_FLOAT_EQ(bg->LocalScale().y, 10.0f);
}

TEST(Loading, FillsOverItsTimeAndEndsExactlyFull) {
  testrig::TunedServices services;
  services.tune.timeLoading = 0.5f;
  eng::Engine engine;
  engine.AddModule(&services);
  engine.BeginBatch();
  eng::GameObject* obj = engine.CreateObject("Loading");
  auto* image = obj->AddComponent<eng::UiImage>();
  auto* loading = obj->AddComponent<game::Loading>();
  loading->imgFill = image;
  engine.EndBatch();
  // Below any fill value, so even a first frame with a fill of 0 would count as growth.
  float last = -1;
  // 0.5 s is 30 frames; stopping at 29 leaves the bar just short of full.
  for (int i = 0; i < 29; ++i) {
    engine.Frame(kFrame);
    EXPECT_GT(loading->fill, last) << "frame " << i;
    EXPECT_LE(loading->fill, 1.0f);
    EXPECT_EQ(image->fillAmount, loading->fill);
    last = loading->fill;
  }
  EXPECT_LT(loading->fill, 1.0f);
  // The second frame takes the time clearly past 0.5 s whatever the rounding. The exact comparison
  // then shows that the fill is capped at 1.
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  EXPECT_EQ(loading->fill, 1.0f);
  EXPECT_EQ(image->fillAmount, 1.0f);
}

// --- Taps ---------------------------------------------------------------------------------------------

struct TapWorld {
  TapWorld() {
    // The camera and the interface get the same window size, so one pixel means the same place to
    // both.
    eng::Camera::SetScreenSize(engine, 540, 960);
    services.store = &store;
    engine.AddModule(&services);
    ui.SetWindowSize(540, 960);

    // Registered before any tap, because the ripple is made from its template and an effect
    // without one does not appear.
    scene::RegisterEffectTemplates(engine);

    services.tune.exportLevel = true;
    // The mask has one bit for each layer; bit 6 matches the stone's layer below.
    services.tune.layer_SphereCast = 1u << 6;
    engine.BeginBatch();
    camera = scene::BuildCamera(engine, services.tune);
    gm = scene::BuildGameFlow(engine);
    hand = gm->objHandVideo;

    // A bar across the top of the interface: window pixels y 0 to 150.
    eng::GameObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* bar = engine.CreateObject("TopBar", canvas);
    auto* rect = bar->AddComponent<eng::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->pivot = {0, 0};
    // In canvas units, which are half a window pixel here: 1080 x 300 covers 540 x 150 pixels.
    rect->sizeDelta = {1080, 300};
    bar->AddComponent<eng::UiImage>();

    // Something on the board that is not a snake.
    eng::GameObject* stone = engine.CreateObject("Stone");
    stone->SetLayer(6);
    eng::ShapeDef box;
    box.kind = eng::ShapeKind::Box;
    box.halfExtents = {1, 1};
    stone->AddComponent<eng::Collider>(box);
    engine.EndBatch();
    // Runs the components' first frame, so the taps that follow meet a world that has started.
    engine.Frame(kFrame);
  }

  // One frame with the pointer going down at `pixel` (after the previous tap's release).
  void TapAt(eng::Vec2 pixel) {
    while (!engine.Script().Empty()) engine.Frame(kFrame);
    // Half a frame ahead puts the press inside the next Frame call, clear of rounding at its
    // edges.
    engine.Script().TapAt(pixel, engine.Time() + kFrame / 2);
    engine.Frame(kFrame);
  }

  eng::MemoryStore store;
  testrig::TunedServices services;
  eng::Engine engine;
  // Physics and the interface are built from the engine, so they must be declared after it.
  eng::Physics physics{engine};
  eng::UiSystem ui{engine};
  eng::Camera* camera = nullptr;
  GameManager* gm = nullptr;
  eng::Animator* hand = nullptr;
};

TEST(GameFlowTaps, ATapOverTheInterfaceDoesNothingAtAllThatFrame) {
  TapWorld w;
  w.gm->onCheat = true;
  // A place no tap leads to, so any movement of the hand would show.
  w.hand->gameObject()->SetPosition({50, 50, 50});

  // Pixel row 60 lies within the bar's 0 to 150.
  w.TapAt({270, 60});
  EXPECT_EQ(w.engine.Pool().ActiveCount(), 0u) << "no ripple";
  EXPECT_EQ(w.hand->PlayCount("handvideoclick"), 0);
  EXPECT_EQ(w.hand->gameObject()->Position(), (eng::Vec3{50, 50, 50})) << "the cheat hand stays put";

  // The same tap on the board: ripple at the pointer's world point 9 in front of the camera, the
  // hand clicks and follows the pointer.
  w.TapAt({270, 480});
  ASSERT_EQ(w.engine.Pool().ActiveCount(), 1u);
  eng::GameObject* ripple = w.engine.FindObject("EffDown");
  ASSERT_NE(ripple, nullptr);
  EXPECT_NEAR(ripple->Position().x, 0, 1e-4);
  EXPECT_NEAR(ripple->Position().y, 0, 1e-4);
  EXPECT_NEAR(ripple->Position().z, -1, 1e-4);
  EXPECT_EQ(w.hand->PlayCount("handvideoclick"), 1);
  EXPECT_NEAR(w.hand->gameObject()->Position().z, -1, 1e-4);
  w.engine.Frame(kFrame);
  EXPECT_EQ(w.engine.Pool().ActiveCount(), 1u);
  // With the frame before it, this makes 61 frames after the tap, just over the ripple's 1 s.
  for (int i = 0; i < 60; ++i) w.engine.Frame(kFrame);
  EXPECT_EQ(w.engine.Pool().ActiveCount(), 0u) << "the ripple goes back after 1 s";
}

TEST(GameFlowTaps, WithoutAnInterfaceNothingIsOverIt) {
  testrig::TunedServices services;
  services.tune.exportLevel = true;
  eng::Engine engine;
  engine.AddModule(&services);
  engine.BeginBatch();
  auto* gm = scene::BuildGameFlow(engine);
  engine.EndBatch();
  EXPECT_FALSE(gm->IsOverUI());
  engine.Script().TapAt({10, 10}, kFrame / 2);
  engine.Frame(kFrame);  // no camera, physics or interface: the tap is simply dropped
}

TEST(GameFlowTaps, ACastThatHitsSomethingElseThanASnakeDoesNothing) {
  TapWorld w;
  // The same cast, with the same tuning as the game, is made here first. Without it, the unchanged
  // state below could just mean that the tap hit nothing.
  auto hit = w.physics.SphereCast(*w.camera, {270, 480}, w.services.tune.r_SphereCast,
                                  w.services.tune.dis_SphereCast, w.services.tune.layer_SphereCast);
  ASSERT_TRUE(hit.has_value()) << "the tap does reach the stone";
  ASSERT_EQ(hit->collider->gameObject()->Name(), "Stone");
  const bool startGame = w.gm->startGame, lock = w.gm->lockAllSnake;
  w.TapAt({270, 480});
  EXPECT_EQ(w.gm->startGame, startGame);
  EXPECT_EQ(w.gm->lockAllSnake, lock);
  EXPECT_EQ(w.engine.FindObject("Stone")->Position(), (eng::Vec3{0, 0, 0}));
}

TEST(GameFlowTaps, SpaceTogglesTheCheatHandAndTheSystemPointer) {
  TapWorld w;
  w.gm->onCheat = true;
  ASSERT_FALSE(w.hand->gameObject()->ActiveSelf()) << "the hand waits hidden";
  w.engine.Script().KeyAt(eng::Key::Space, w.engine.Time() + kFrame / 2);
  w.engine.Frame(kFrame);
  EXPECT_TRUE(w.hand->gameObject()->ActiveSelf());
  // The hand stands in for the pointer, so exactly one of the two is visible after each press.
  EXPECT_FALSE(w.engine.GetInput().CursorVisible());
  w.engine.Script().KeyAt(eng::Key::Space, w.engine.Time() + kFrame / 2);
  w.engine.Frame(kFrame);
  EXPECT_FALSE(w.hand->gameObject()->ActiveSelf());
  EXPECT_TRUE(w.engine.GetInput().CursorVisible());

  // Out of cheat mode the Space key is nobody's business here.
  w.gm->onCheat = false;
  w.engine.Script().KeyAt(eng::Key::Space, w.engine.Time() + kFrame / 2);
  w.engine.Frame(kFrame);
  EXPECT_FALSE(w.hand->gameObject()->ActiveSelf());
}

// --- Coins, progress and pause ---------------------------------------------------------------------------

struct ManagerWorld {
  ManagerWorld() {
    services.store = &store;
    engine.AddModule(&services);
    engine.BeginBatch();
    // Export mode keeps the boot load away, which would need scenes and a transition this small
    // world does not have.
    services.tune.exportLevel = true;
    gm = scene::BuildGameFlow(engine);
    engine.EndBatch();
  }
  eng::MemoryStore store;
  testrig::TunedServices services;
  eng::Engine engine;
  GameManager* gm = nullptr;
};

TEST(Coins, TheWalletNeverGoesNegativeAndIsStoredAtOnce) {
  struct Case {
    int start, change, after;
  };
  // The last case would overflow an int: INT_MAX - 5 + 100 stops at INT_MAX. A change larger than
  // the balance stops at 0.
  const Case cases[] = {{30, -50, 0}, {30, -30, 0}, {30, 20, 50}, {0, 0, 0}, {INT_MAX - 5, 100, INT_MAX}};
  for (const Case& c : cases) {
    ManagerWorld w;
    w.gm->valueCoin = c.start;
    w.gm->Change_Value_Coin(c.change);
    EXPECT_EQ(w.gm->valueCoin, c.after) << c.start << " + " << c.change;
    // The default of -1 tells a missing key apart from a stored 0.
    EXPECT_EQ(w.store.GetInt(KeySave::valueCoin, -1), c.after) << c.start << " + " << c.change;
  }
}

TEST(Coins, TextPutsOnePointAfterTheLeadingDigits) {
  // From four digits on, the point stands after the first n - 3 digits of an n-digit number, but
  // no later than after the fourth. So 1234567 becomes 1234.567, and 12345678 becomes 1234.5678
  // with four digits behind it. Negative amounts get no point.
  const std::pair<int, const char*> cases[] = {
      {0, "0"},
      {7, "7"},
      {999, "999"},
      {1000, "1.000"},
      {1234, "1.234"},
      {9999, "9.999"},
      {10000, "10.000"},
      {12345, "12.345"},
      {99999, "99.999"},
      {100000, "100.000"},
      {123456, "123.456"},
      {999999, "999.999"},
      {1000000, "1000.000"},
      {1234567, "1234.567"},
      {12345678, "1234.5678"},
      {-1, "-1"},
      {-50, "-50"},
      {-1234, "-1234"},
      {-1000000, "-1000000"},
  };
  for (const auto& [coin, text] : cases) EXPECT_EQ(GameManager::Convert_Coin(coin), text) << coin;
}

TEST(Progress, SaveLevelAdvancesAndStores) {
  ManagerWorld w;
  w.gm->levelNow = 4;
  w.gm->SaveLevel();
  EXPECT_EQ(w.gm->levelNow, 5);
  EXPECT_EQ(w.store.GetInt(KeySave::levelNow, -1), 5);
}

TEST(Progress, PauseFreezesTweensAndContinueResumesThem) {
  ManagerWorld w;
  eng::GameObject* mover = w.engine.CreateObject("Mover");
  // Linear over 1 s, so x changes on every frame the tween runs and a stop or a restart shows at
  // once.
  w.engine.Tweens().Move(mover, {10, 0, 0}, 1)->SetEase(eng::Ease::Linear);
  w.engine.Frame(kFrame);
  w.gm->PauseLevel();
  EXPECT_EQ(w.gm->speedPauseGame, 0);
  const float x = mover->Position().x;
  for (int i = 0; i < 10; ++i) w.engine.Frame(kFrame);
  EXPECT_EQ(mover->Position().x, x);
  w.gm->ContinueLevel();
  EXPECT_EQ(w.gm->speedPauseGame, 1);
  w.engine.Frame(kFrame);
  EXPECT_GT(mover->Position().x, x);

  w.gm->startGame = false;
  w.gm->StartGame();
  EXPECT_TRUE(w.gm->startGame);
  w.gm->onMoveBangChuyen = false;
  // Brings back the flags a freshly loaded level has: onMoveBangChuyen set and the game not
  // started.
  w.gm->_Reset();
  EXPECT_TRUE(w.gm->onMoveBangChuyen);
  EXPECT_FALSE(w.gm->startGame);
}

// --- Effects ---------------------------------------------------------------------------------------------

TEST(Effects, EachComesFromThePoolAndGoesBackInTime) {
  struct Case {
    const char* name;
    void (GameManager::*play)(eng::Vec3);
    // Added to z of the requested position: a hit at z 3 appears at z 2, the other two effects
    // where they were asked for.
    float zShift;
    int framesOut;  // frames it is still out; back on the next
  };
  const Case cases[] = {
      {"EffCoin", &GameManager::ShowEffCoin, 0, 59},
      {"EffSnakeHit", &GameManager::Play_Eff_SnakeHit, -1, 60},
      {"EffStoneBreak", &GameManager::Play_Eff_StoneBreak, 0, 60},
  };
  for (const Case& c : cases) {
    ManagerWorld w;
    const std::string name = c.name;
    w.engine.RegisterTemplate(name, scene::EffectTemplate(name));
    w.engine.Frame(kFrame);
    (w.gm->*c.play)({1, 2, 3});
    eng::GameObject* effect = w.engine.FindObject(name);
    ASSERT_NE(effect, nullptr) << name;
    EXPECT_EQ(effect->Position(), (eng::Vec3{1, 2, 3 + c.zShift})) << name;
    // Stops one frame before the last frame out. The two frames after the check go one past it, so
    // the coin effect is seen out after 58 frames and gone after 60.
    for (int i = 0; i < c.framesOut - 1; ++i) w.engine.Frame(kFrame);
    EXPECT_EQ(w.engine.Pool().ActiveCount(), 1u) << name;
    w.engine.Frame(kFrame);
    w.engine.Frame(kFrame);
    EXPECT_EQ(w.engine.Pool().ActiveCount(), 0u) << name;
  }
  ManagerWorld w;
  w.engine.GetLog().SetEcho(false);
  w.gm->ShowEffCoin({0, 0, 0});  // no template: nothing, and no crash
  EXPECT_EQ(w.engine.Pool().ActiveCount(), 0u);
}

// --- Tutorial --------------------------------------------------------------------------------------------

struct TutWorld : ManagerWorld {
  // The base constructor has already built the game flow, so gm can be given its level here.
  TutWorld() {
    scene::RegisterEffectTemplates(engine);
    // The level's content, kept asleep: only its lists and flags are used here.
    engine.BeginBatch();
    eng::GameObject* level = engine.CreateObject("Level");
    level->SetActive(false);
    data = level->AddComponent<game::DataLevel>();
    for (int i = 0; i < 3; ++i) {
      eng::GameObject* s = engine.CreateObject("Snake" + std::to_string(i), level);
      // Each snake has its own x, so the hand's position tells which one it points at.
      s->SetPosition({static_cast<float>(i), 1, 0});
      snakes.push_back(s->AddComponent<game::SnakeManager>());
    }
    engine.EndBatch();
    data->listSnake = snakes;
    gm->dataLevel = data;
    gm->levelNow = 1;
  }
  game::DataLevel* data = nullptr;
  std::vector<game::SnakeManager*> snakes;
};

TEST(Tutorial, LeadsThroughTheSnakesOneByOneThenEnds) {
  TutWorld w;
  w.gm->Show_Tut();
  ASSERT_TRUE(w.gm->objTut);
  EXPECT_EQ(w.gm->objTut->Position(), w.snakes[0]->gameObject()->Position());
  // Only the snake under the hand may be tapped; the others are locked until their turn.
  EXPECT_TRUE(w.snakes[0]->canClick);
  EXPECT_FALSE(w.snakes[1]->canClick);
  EXPECT_FALSE(w.snakes[2]->canClick);

  // The first snake leaves (level 1 takes it off the list).
  eng::GameObject* handObj = w.gm->objTut.Get();
  w.data->listSnake.erase(w.data->listSnake.begin());
  w.gm->Show_Tut();
  EXPECT_EQ(w.gm->objTut.Get(), handObj) << "the same hand moves on";
  EXPECT_EQ(w.gm->objTut->Position(), w.snakes[1]->gameObject()->Position());
  EXPECT_TRUE(w.snakes[1]->canClick);
  EXPECT_FALSE(w.snakes[2]->canClick);

  // An empty list ends the tutorial: the hand is returned and the done mark is stored.
  w.data->listSnake.clear();
  w.gm->Show_Tut();
  EXPECT_FALSE(w.gm->objTut);
  EXPECT_EQ(w.engine.Pool().ActiveCount(), 0u) << "the hand goes back at once";
  EXPECT_EQ(w.store.GetInt(KeySave::done_Tut, 0), 1);

  // Later plays of level 1: every snake stays tappable.
  w.data->listSnake = w.snakes;
  // The tutorial left the last snake locked, so all are unlocked by hand to see that a later
  // Show_Tut locks none.
  for (auto* s : w.snakes) s->canClick = true;
  w.gm->Show_Tut();
  for (auto* s : w.snakes) EXPECT_TRUE(s->canClick);
  EXPECT_FALSE(w.gm->objTut);
}

// A level whose snakes are not listed in solving order: the hand follows the solution, skipping
// solution snakes not on the board (in a garage), so the snake it shows can always go.
TEST(Tutorial, TheHandFollowsTheSolutionOrderOverTheBoardList) {
  TutWorld w;
  game::SnakeManager* inGarage = w.snakes[1];
  w.data->listSnake = {w.snakes[0], w.snakes[2]};  // the garage's snake is not on the board yet
  // The solution starts with the snake that is not on the board, so the hand must pass over it to
  // snake 2, although the board list starts with snake 0.
  w.data->Lst_CoilRushs_Succes = {inGarage, w.snakes[2], w.snakes[0]};
  w.gm->Show_Tut();
  ASSERT_TRUE(w.gm->objTut);
  EXPECT_EQ(w.gm->objTut->Position(), w.snakes[2]->gameObject()->Position());
  EXPECT_TRUE(w.snakes[2]->canClick);
  EXPECT_FALSE(w.snakes[0]->canClick);

  w.data->listSnake = {w.snakes[0]};  // the third snake left
  w.gm->Show_Tut();
  EXPECT_EQ(w.gm->objTut->Position(), w.snakes[0]->gameObject()->Position());
  EXPECT_TRUE(w.snakes[0]->canClick);
}

// The whole game: level 1's tutorial on a two-snake chain listed back snake first. The hand shows
// the front snake, and the solution bot, tapping what the hand allows, wins.
TEST(Tutorial, ALevelListedOutOfOrderIsStillWonThroughTheTutorial) {
  app::Harness h({.levelFile = app::FixturePath("chain_two_back_first.json"), .level = 1, .bot = true});
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  ASSERT_TRUE(h.Game().objTut) << "the tutorial runs on a first play of level 1";
  EXPECT_EQ(h.Game().objTut->Position(), h.Snake(2)->gameObject()->Position()) << "the front snake";
  EXPECT_FALSE(h.Snake(1)->canClick);
  // At most 7200 frames, 120 s of play. A run that is still going by then fails the outcome check
  // below.
  h.StepUntil([&] { return h.Run().CurrentOutcome() != app::Outcome::Running; }, 60 * 120);
  EXPECT_EQ(h.Run().CurrentOutcome(), app::Outcome::Won);
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::done_Tut, 0), 1);
}

TEST(Tutorial, OnlyOnLevelOne) {
  TutWorld w;
  w.gm->levelNow = 2;
  w.gm->Show_Tut();
  for (auto* s : w.snakes) EXPECT_TRUE(s->canClick);
  EXPECT_FALSE(w.gm->objTut);
  // The done mark is not written either, so playing another level does not use up the tutorial.
  EXPECT_FALSE(w.store.HasKey(KeySave::done_Tut));
}

// --- Skins -----------------------------------------------------------------------------------------------

TEST(Skins, FamilyBySizeAndOutOfRangeIndicesFallBackToTheFirst) {
  ManagerWorld w;
  GameManager& gm = *w.gm;
  // The sprites stay blank, as the look-ups are told apart by address alone.
  eng::Sprite sprites[16];
  auto headSet = [&](int base) {
    game::SpriteSkin set;
    set.sprSkin = {&sprites[base], &sprites[base + 1]};  // colours 0 and 1
    return set;
  };
  // Each set takes two sprites from its base: skin 0 holds sprites 0 and 1, skin 1 holds 2 and 3.
  // Skin 1 with colour 1 is therefore sprite 2 + 1 = 3.
  gm.skinHead_4.listSkin = {headSet(0), headSet(2)};  // skins 0 and 1
  gm.skinHead_6.listSkin = {headSet(4)};
  gm.skinHead_10.listSkin = {headSet(6)};
  game::ColorSkin body;
  body.colorSkin = {game::SpriteSkin{{&sprites[8], &sprites[9], &sprites[10]}}};
  gm.skinBody_6.listSkin = {body};
  gm.headQuestion_4 = &sprites[11];
  gm.headQuestion_10 = &sprites[12];
  gm.bodyQuestion_6.sprSkin = {&sprites[13], &sprites[14], &sprites[15]};

  gm.indexSkin = 1;
  EXPECT_EQ(gm.Get_Spr_Skin(true, 1, 0, 4), &sprites[3]);
  EXPECT_EQ(gm.Get_Spr_Skin(true, 1, 0, 6), &sprites[5]) << "skin 1 missing in the 6 family: skin 0";
  // Two fallbacks meet here: size 7 goes to the 10 family, which has no skin 1 and so gives skin
  // 0.
  EXPECT_EQ(gm.Get_Spr_Skin(true, 0, 0, 7), &sprites[6]) << "any other size: the 10 family";
  EXPECT_EQ(gm.Get_Spr_Skin(true, 9, 0, 4), &sprites[2]) << "unknown colour: colour 0";
  gm.indexSkin = 99;
  EXPECT_EQ(gm.Get_Spr_Skin(true, 1, 0, 4), &sprites[1]) << "a stored skin out of range: skin 0";
  gm.indexSkin = -3;
  EXPECT_EQ(gm.Get_Spr_Skin(true, 0, 0, 4), &sprites[0]);
  gm.indexSkin = 0;
  EXPECT_EQ(gm.Get_Spr_Skin(false, 0, 2, 6), &sprites[10]);
  // Colour 5 falls back to colour 0, whose piece 1 is sprite 8 + 1 = 9.
  EXPECT_EQ(gm.Get_Spr_Skin(false, 5, 1, 6), &sprites[9]);
  // Skins and colours fall back to the first, but a piece index does not: a caller must be ready
  // for a null sprite.
  EXPECT_EQ(gm.Get_Spr_Skin(false, 0, 3, 6), nullptr) << "no such body piece";
  EXPECT_EQ(gm.Get_Spr_Skin(false, 0, 0, 4), nullptr) << "an empty family";

  EXPECT_EQ(gm.Get_Spr_Question(true, 0, 4), &sprites[11]);
  // No question head was set for size 6, and the look-up returns null without borrowing one from
  // another size.
  EXPECT_EQ(gm.Get_Spr_Question(true, 0, 6), nullptr);
  EXPECT_EQ(gm.Get_Spr_Question(true, 0, 10), &sprites[12]);
  EXPECT_EQ(gm.Get_Spr_Question(false, 1, 6), &sprites[14]);
  EXPECT_EQ(gm.Get_Spr_Question(false, 3, 6), nullptr);
}

// --- Frame counter --------------------------------------------------------------------------------------

TEST(Fps, ShowsTheSmoothedFrameTimeAndRate) {
  // The size is 2 percent of the height, cut to a whole number: 38.4 gives 38 and 19.2 gives 19.
  EXPECT_EQ(game::Fps::FontSize(1920), 38);
  EXPECT_EQ(game::Fps::FontSize(960), 19);
  // With no frame time yet there is no rate to work out, so dashes are shown in place of a
  // division by zero.
  EXPECT_EQ(game::Fps::FormatText(0), "-- ms (-- fps)");
  EXPECT_EQ(game::Fps::FormatText(1.0f / 60), "16.7 ms (60 fps)");

  eng::Engine engine;
  engine.SetTargetFrameRate(30);
  engine.BeginBatch();
  eng::GameObject* obj = engine.CreateObject("Fps");
  obj->AddComponent<eng::RectTransform>();
  auto* label = obj->AddComponent<eng::UiLabel>();
  auto* fps = obj->AddComponent<game::Fps>();
  fps->label = label;
  engine.EndBatch();
  EXPECT_EQ(engine.TargetFrameRate(), 60);
  // Each frame closes a tenth of the gap to the new frame time. After 200 frames 0.9 to the power
  // of 200 is left of the first difference, too little to show in the text.
  for (int i = 0; i < 200; ++i) engine.Frame(1.0f / 30);
  EXPECT_EQ(label->text, "33.3 ms (30 fps)");
  EXPECT_EQ(label->color, (eng::Color{0, 0, 0.5f, 1}));
  engine.Frame(1.0f / 60);
  // From about 0.0333 s, one frame of 0.0167 s moves the value to about 0.0317 s.
  EXPECT_NEAR(fps->DeltaTime(), 1.0f / 30 + (1.0f / 60 - 1.0f / 30) * 0.1f, 1e-5) << "a tenth of the way";
}

}  // namespace
