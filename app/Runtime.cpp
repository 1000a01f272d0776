// Index: set-up (folders, settings, sound, pictures, window, engine, scenes) - the loop (one frame
// on the platform) - outcome and report - screenshots.
#include "app/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <future>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BoosterPresses.h"
#include "app/Bot.h"
#include "app/Invariants.h"
#include "app/LevelCheck.h"
#include "app/RandomPlayer.h"
#include "content/BootConfig.h"
#include "content/Scenes.h"
#include "content/art/ArtStore.h"
#include "content/sound/SoundBank.h"
#include "content/sound/SoundCache.h"
#include "engine/analytics/Analytics.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ColorVision.h"
#include "engine/render/ImageUtil.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/StoreWriter.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/ScreenShapes.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/PannelPause.h"
#include "game/ui/UIManager.h"

namespace app {

const char* OutcomeName(Outcome o) {
  switch (o) {
    case Outcome::Won:
      return "won";
    case Outcome::Lost:
      return "lost";
    case Outcome::Error:
      return "error";
    case Outcome::Running:
      break;
  }
  return "running";
}

// The frame's keys, real and scripted alike, are all there in its input phase.
struct Runtime::KeyWatch : eng::EngineModule {
  bool screenshot = false;
  void HandleInput(eng::Input& input) override {
    screenshot = screenshot || input.KeyWentDown(eng::Key::F12);
  }
};

Runtime::Runtime() = default;

Runtime::~Runtime() {
  if (engine_) engine_->Shutdown();  // objects go while every module is still there
  bot_.reset();
  presses_.reset();
  render_.reset();
  ui_.reset();
  physics_.reset();
  if (engine_ && services_) engine_->RemoveModule(services_.get());
  if (engine_ && keyWatch_) engine_->RemoveModule(keyWatch_.get());
  engine_.reset();
  services_.reset();
  scenes_.reset();
  renderer_.reset();
  sprites_.SetSource(nullptr);
  art_.reset();  // waits for the art cache to be written, if it is being written
  platform_.reset();
  window_.reset();
  if (sdlVideo_) eng::Platform::QuitSdl();
}

// --- Set-up --------------------------------------------------------------------------------------

bool Runtime::Init(const Options& options, std::string* error,
                   const std::vector<std::pair<std::string, int>>& stored) {
  options_ = options;
  auto fail = [&](const std::string& msg) {
    if (error) *error = msg;
    return false;
  };
  log_.SetEcho(true);
  log_.SetEchoLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);

  // Folders.
  std::filesystem::path dataDir =
      options.dataDir.empty() ? std::filesystem::path(SNAKEBELT_DATA_DIR) : options.dataDir;
  if (!std::filesystem::is_directory(dataDir))
    return fail("the data folder " + dataDir.string() + " does not exist (see --data-dir)");
  std::filesystem::path saveDir = options.saveDir.empty() ? eng::DefaultSaveDir() : options.saveDir;
  bool memoryStore = options.memoryStore;
  if (!memoryStore) {
    if (auto err = eng::EnsureDirectory(saveDir)) {
      // The game can still be played; only keeping progress needs the folder.
      log_.Warn(*err + "; playing from memory: progress will not be kept this time");
      memoryStore = true;
    }
  }

  // Boot values and scenes.
  int levelFiles = content::CountLevelFiles(dataDir);
  std::string why;
  auto config = content::LoadBootConfig(dataDir / "boot.json", levelFiles, &why);
  if (!config) return fail(why);
  // Every shipped level is checked before the first scene, as boot.json is: a broken file stops the
  // start with its name and fields, rather than a hang when the player reaches it. The files are
  // read on a helper thread while the window comes up (a future of std::async waits for its thread
  // when dropped, so no way out of Init leaves it reading).
  // The sounds, the pictures and the level check's verdict are kept in the save folder's cache.
  const std::filesystem::path cacheDir = memoryStore ? std::filesystem::path() : saveDir / "cache";
  LevelCheckInput check{dataDir, levelFiles, content::BoardOf(*config),
                        static_cast<int>(config->listAllColor.size()), cacheDir};
  std::future<LevelCheckResult> levelCheck =
      std::async(std::launch::async, [check = std::move(check)] { return CheckLevelFiles(check); });

  // Sounds and pictures are made on helper threads while the settings, the window and the
  // renderer come up: pure computation and file reads that share nothing with the main thread.
  const bool wantPixels = !options.headless || !options.screenshot.empty();
  // Written by the sound job until it is joined; declared before the job, so it outlives it.
  std::vector<std::string> soundReports;
  std::future<std::unique_ptr<content::SoundBank>> soundJob;
  if (!options.headless)
    soundJob = std::async(std::launch::async, [&cacheDir, &soundReports] {
      return cacheDir.empty() ? std::make_unique<content::SoundBank>()
                              : content::LoadOrMakeSounds(cacheDir, soundReports);
    });
  if (wantPixels) {
    // F12 saves into the save folder, or beside the game when nothing is kept on disk.
    std::error_code ec;
    screenshotDir_ = (memoryStore ? std::filesystem::current_path(ec) : saveDir) / "screenshots";
    // Pictures come as the scenes ask for them: the loading screen's first.
    art_ = std::make_unique<content::ArtStore>(cacheDir);
    art_->SetLog(&log_);
    sprites_.SetSource(art_.get());
  }

  // Settings, analytics.
  if (memoryStore)
    store_ = std::make_unique<eng::MemoryStore>();
  else
    store_ = std::make_unique<eng::StoreWriter>(saveDir / game::kSettingsFileName, log_);
  for (const auto& [key, value] : stored) store_->SetInt(key, value);
  if (!options.analytics || memoryStore)
    analytics_ = std::make_unique<eng::NullAnalyticsSink>();
  else
    analytics_ = std::make_unique<eng::JsonlAnalyticsSink>(saveDir, &log_);

  // Window or not.
  if (!options.headless) {
    std::string whyNot;
    sdlVideo_ = true;
    eng::WindowDef def;
    def.width = options.width;
    def.height = options.height;
    // Create() starts SDL's video itself and says "no display: ..." when there is none (asking
    // Window::IsAvailable() first would start and stop it once more, a round trip to the display).
    window_ = eng::Window::Create(def, &whyNot);
    if (!window_)
      return fail(whyNot.starts_with("no display")
                      ? "no display (" + whyNot + "): run with --headless, or under xvfb-run"
                      : "cannot open the window: " + whyNot);
    const eng::RendererDecision choice = eng::ChooseRenderer(options.renderer, eng::ProbeMachine());
    eng::RendererOptions ro;
    ro.forceSoftware = choice.software;
    renderer_ = eng::Renderer::CreateForWindow(*window_, ro, &whyNot);
    if (!renderer_) return fail("cannot draw in the window: " + whyNot);
    renderer_->SetLog(&log_);
    if (!choice.why.empty())
      log_.Info("drawing with the software renderer: " + choice.why +
                "; --renderer gpu to use OpenGL anyway");
    audio_ = eng::AudioDevice::OpenSdl(log_);
    haptics_ = eng::Haptics::OpenSdl(log_);
  } else {
    audio_ = eng::AudioDevice::CreateNull();
    haptics_ = eng::Haptics::CreateNull();
    if (!options.screenshot.empty()) {
      std::string whyNot;
      renderer_ = eng::Renderer::CreateOffscreen(options.width, options.height, &whyNot, ResizeRoom());
      if (!renderer_) return fail("cannot draw offscreen: " + whyNot);
      renderer_->SetLog(&log_);
    }
  }
  if (soundJob.valid()) {
    sounds_ = soundJob.get();
    for (const std::string& line : soundReports) log_.Warn(line);
    if (!audio_->IsNull())
      for (const eng::AudioClip* clip : sounds_->All()) audio_->Register(*clip);
  }

  if (LevelCheckResult checked = levelCheck.get(); !checked.broken.empty()) return fail(checked.broken);

  // Engine and modules.
  engine_ = std::make_unique<eng::Engine>(options.seed.value_or(0), options.seed.has_value());
  engine_->GetLog().SetEcho(true);
  engine_->GetLog().SetEchoLevel(options.verbose ? eng::LogLevel::Debug : eng::LogLevel::Info);
  services_ = std::make_unique<game::GameServices>();
  services_->store = store_.get();
  services_->sprites = wantPixels ? &sprites_ : nullptr;
  services_->audio = audio_.get();
  services_->haptics = haptics_.get();
  services_->analytics = analytics_.get();
  services_->seed = options.seed.value_or(0);
  services_->seeded = options.seed.has_value();
  engine_->AddModule(services_.get());
  keyWatch_ = std::make_unique<KeyWatch>();
  engine_->AddModule(keyWatch_.get());
  physics_ = std::make_unique<eng::Physics>(*engine_);
  ui_ = std::make_unique<eng::UiSystem>(*engine_);
  render_ = std::make_unique<eng::RenderSystem>(*engine_, window_ ? renderer_.get() : nullptr, &sprites_);
  engine_->SetAspectRange(game::kNarrowestAspect, game::kWidestAspect);
  Resize(window_ ? window_->DrawableSize() : eng::PixelSize{options.width, options.height});

  scenes_ = std::make_unique<content::GameScenes>(dataDir, *config, sounds_.get());
  services_->tuning = &scenes_->Config();
  scenes_->RegisterTemplates(*engine_);
  engine_->SetSceneFactory(scenes_.get());

  if (!engine_->LoadScene(0, &why)) return fail(why);
  game::GameManager* gm = game::GameManager::Of(*engine_);
  if (!gm) return fail("the boot scene has no game manager");
  if (options.level) gm->levelNow = *options.level;
  startLevel_ = gm->levelNow;
  if (!options.levelFile.empty()) {
    int scene = game::GameManager::LevelToScene(gm->levelNow, scenes_->Config().sumLevel,
                                                scenes_->Config().levelStartLoop);
    scenes_->OverrideLevel(scene, options.levelFile);
    std::string bad;
    if (!scenes_->Prepare(scene, &bad)) return fail(bad);
  }
  if (options.bot == "solution") bot_ = std::make_unique<Bot>(*engine_);
  if (options.bot == "random-play")
    randomPlayer_ = std::make_unique<RandomPlayer>(*engine_, options.seed.value_or(0));
  if (options.bot == "autoplay" || !options.boosters.empty()) {
    presses_ = std::make_unique<BoosterPresses>(*engine_);
    for (const ScriptedBooster& b : options.boosters) presses_->Add({b.booster, b.seconds});
    if (options.bot == "autoplay") presses_->AutoPlayWhenPlayable();
  }
  if (options.bot == "random")
    bot_ = std::make_unique<Bot>(*engine_, Bot::Policy::RandomFree, options.seed.value_or(1));
  for (const ScriptedTap& t : options.taps) engine_->Script().TapAt(t.position, t.seconds);
  for (const ScriptedKey& k : options.keys) engine_->Script().KeyAt(k.key, k.seconds);
  for (const ScriptedText& t : options.texts) engine_->Script().TextAt(t.text, t.seconds);
  platform_ = window_ ? eng::Platform::CreateSdl(*window_) : eng::Platform::CreateNull();
  return true;
}

// --- Loop ----------------------------------------------------------------------------------------

void Runtime::Step() {
  const float dt = platform_->BeginFrame();
  eng::Input& in = engine_->GetInput();
  ScriptedResizes();
  eng::PlatformEvents events = platform_->PumpEvents(in);
  if (events.quit) quit_ = true;
  if (events.focus) WindowFocus(*events.focus);
  if (events.resized) Resize(*events.resized);
  platform_->ApplyFrameState(in, ui_->Focused() != nullptr);
  ScriptedFocus();
  if (bot_) bot_->BeforeFrame();
  if (randomPlayer_) randomPlayer_->BeforeFrame();
  if (presses_) {
    presses_->BeforeFrame();
    // The tutorial level has no Auto-play to buy: the run is played by the solution bot instead
    // of standing still for ever.
    if (presses_->AutoPlayUnavailable() && !bot_) {
      engine_->GetLog().Warn("this level shows no Auto-play button; the solution bot plays it instead");
      bot_ = std::make_unique<Bot>(*engine_);
    }
  }
  engine_->Frame(dt);
  haptics_->Update(dt);
  ++frames_;
  if (std::exchange(keyWatch_->screenshot, false)) ScreenshotKey();
  if (options_.checkInvariants && broken_.empty()) {
    if (!checker_) checker_ = std::make_unique<InvariantChecker>();
    if (auto broken = checker_->Check(*engine_)) {
      broken_ = "invariant broken: " + *broken + " at frame " + std::to_string(frames_) + " (seed " +
                std::to_string(options_.seed.value_or(0)) + ")";
      std::fprintf(stderr, "snakebelt: %s\n", broken_.c_str());
      quit_ = true;
    }
  }
  if (frames_ == 1 && !options_.firstFrameFile.empty()) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::ofstream(options_.firstFrameFile)
        << static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec << "\n";
  }
  // Pictures still being drawn when the first frame went out (a new save folder) are waited for
  // now, behind the loading screen, before anything can build a level and measure them.
  if (frames_ == 1) sprites_.CompletePending();
  platform_->EndFrame(engine_->TargetFrameRate());
}

bool Runtime::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Step();
  }
  return done();
}

int Runtime::Run() {
  while (!quit_) {
    if (options_.frames && frames_ >= *options_.frames) break;
    if (options_.untilOutcome && CurrentOutcome() != Outcome::Running) break;
    Step();
  }
  int code = 0;
  if (!broken_.empty()) {
    code = 3;
  } else if (CurrentOutcome() == Outcome::Error) {
    if (game::GameManager* gm = game::GameManager::Of(*engine_))
      std::fprintf(stderr, "snakebelt: %s\n", gm->LevelError().c_str());
    code = 1;
  }
  if (!options_.screenshot.empty() && options_.screenshot != "/dev/null") {
    std::string err;
    if (!Screenshot(options_.screenshot, &err)) {
      std::fprintf(stderr, "snakebelt: %s\n", err.c_str());
      code = 1;
    }
  }
  if (!options_.report.empty()) {
    std::string err;
    if (!WriteReport(options_.report, &err)) {
      std::fprintf(stderr, "snakebelt: %s\n", err.c_str());
      code = 1;
    }
  }
  return code;
}

void Runtime::ScriptedFocus() {
  constexpr uint64_t kAwayFrames = 60;
  if (focusBackFrame_ != 0 && frames_ >= focusBackFrame_) {
    focusBackFrame_ = 0;
    WindowFocus(true);
  }
  if (focusBackFrame_ == 0 && focusNext_ < options_.focusLosses.size() &&
      engine_->RunTime() + 1e-9 >= options_.focusLosses[focusNext_]) {
    ++focusNext_;
    focusBackFrame_ = frames_ + kAwayFrames;
    WindowFocus(false);
  }
}

void Runtime::ScriptedResizes() {
  const auto& all = options_.resizes;
  while (resizeNext_ < all.size() && engine_->RunTime() + 1e-9 >= all[resizeNext_].seconds) {
    const ScriptedResize& r = all[resizeNext_++];
    RequestResize({r.width, r.height});
  }
}

void Runtime::RequestResize(eng::PixelSize size) {
  platform_->RequestResize(size);
}

eng::PixelSize Runtime::ResizeRoom() const {
  eng::PixelSize room{options_.width, options_.height};
  for (const ScriptedResize& r : options_.resizes)
    room = {std::max(room.width, r.width), std::max(room.height, r.height)};
  return room;
}

void Runtime::Resize(eng::PixelSize output) {
  if (output.Empty()) return;
  // An offscreen picture takes the new size (a window's drawable already has it).
  if (renderer_ && !window_ && !renderer_->ResizeOutput(output))
    log_.Warn("the screenshot keeps its size: " + std::to_string(output.width) + " x " +
              std::to_string(output.height) + " is more than it was made for");
  if (renderer_ && !window_) output = renderer_->OutputSize();
  // The game's screen is the part of the output it is drawn in; the board and the interface
  // refit to it on the next frame.
  engine_->SetOutputSize(output);
  const eng::PixelRect area = engine_->ScreenArea();
  ui_->SetWindowSize(area.width, area.height);
}

void Runtime::WindowFocus(bool focused) {
  for (game::PannelPause* pause : engine_->FindAll<game::PannelPause>())
    focused ? pause->OnFocusGained() : pause->OnFocusLost();
}

// --- Outcome and report --------------------------------------------------------------------------

Outcome Runtime::CurrentOutcome() const {
  game::GameManager* gm = game::GameManager::Of(*engine_);
  game::LevelManager* lm = game::LevelManager::Of(*engine_);
  if (gm && !gm->LevelError().empty()) return Outcome::Error;
  if (!gm || !lm || !gm->dataLevel || !lm->onDone) return Outcome::Running;
  // The level on the board now: a win then a loss on the next level is a loss, and a win at the
  // last level number (which saturates) is still a win.
  return lm->levelWon ? Outcome::Won : Outcome::Lost;
}

std::string Runtime::ReportJson() const {
  nlohmann::ordered_json j;
  game::GameManager* gm = game::GameManager::Of(*engine_);
  game::LevelManager* lm = game::LevelManager::Of(*engine_);
  j["level"] = startLevel_;
  j["scene"] = gm ? gm->levelLoad : 0;
  j["outcome"] = OutcomeName(CurrentOutcome());
  if (gm && !gm->LevelError().empty()) j["error"] = gm->LevelError();
  j["frames"] = frames_;
  j["simSeconds"] = engine_->Time();
  j["coins"] = gm ? gm->valueCoin : 0;
  j["levelNow"] = gm ? gm->levelNow : 0;
  j["foodsPlanned"] = lm && lm->refresData ? lm->refresData->Lst_FoodManager_GamePlay.size() : 0;
  j["foodsLeft"] = lm ? lm->listFood.size() : 0;
  int left = 0;
  // Snakes still to be freed and fed (a full snake on its way out counts as done).
  for (game::SnakeManager* s : engine_->All<game::SnakeManager>()) left += !s->stage.Done();
  j["snakesLeft"] = left;
  j["bounces"] = services_ ? services_->bounces : 0;
  nlohmann::ordered_json boosters = nlohmann::ordered_json::object();
  if (auto* ui = game::UIManager::Of(*engine_)) {
    const char* names[4] = {"sort", "shuffle", "vip", "autoPlay"};
    for (size_t i = 0; i < 4; ++i) boosters[names[i]] = ui->numberBooster[i];
  }
  j["boosters"] = boosters;
  j["coinsSpent"] = services_ ? services_->coinsSpent : 0;
  j["autoPlaySent"] = services_ ? services_->autoPlaySent : 0;
  nlohmann::ordered_json hud;
  if (auto* ui = game::UIManager::Of(*engine_)) {
    hud["level"] = ui->txtLevel ? ui->txtLevel->text : "";
    hud["coins"] = ui->txt_Value_Coin ? ui->txt_Value_Coin->text : "";
    j["hud"] = hud;
    j["panels"] = ui->ShownPanels();
  } else {
    j["hud"] = nlohmann::ordered_json::object();
    j["panels"] = nlohmann::ordered_json::array();
  }
  j["botTaps"] = bot_ ? bot_->Taps() : randomPlayer_ ? randomPlayer_->Taps() : 0;
  if (options_.checkInvariants) j["invariantBroken"] = broken_;
  return j.dump(2);
}

bool Runtime::WriteReport(const std::filesystem::path& file, std::string* error) const {
  std::ofstream out(file);
  if (!out) {
    if (error) *error = "cannot write the report to " + file.string();
    return false;
  }
  out << ReportJson() << "\n";
  return static_cast<bool>(out);
}

// --- Screenshots ---------------------------------------------------------------------------------

void Runtime::ScreenshotKey() {
  if (screenshotDir_.empty()) {
    engine_->GetLog().Warn("F12: no pictures are drawn in this headless run (add --screenshot to draw them)");
    return;
  }
  std::error_code ec;
  std::filesystem::create_directories(screenshotDir_, ec);
  // snakebelt-20261230-101500.png, then -2, -3 for more in the same second.
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "snakebelt-%Y%m%d-%H%M%S", &utc);
  std::filesystem::path file = screenshotDir_ / (std::string(stamp) + ".png");
  for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
    file = screenshotDir_ / (std::string(stamp) + "-" + std::to_string(n) + ".png");
  std::string why;
  if (Screenshot(file, &why))
    engine_->GetLog().Info("screenshot saved: " + file.string());
  else
    engine_->GetLog().Warn("F12: " + why);
}

bool Runtime::Screenshot(const std::filesystem::path& file, std::string* error) {
  // The last frame, as seen with the vision asked for (normal leaves the pixels alone).
  auto save = [&] {
    eng::Image image;
    std::string why;
    if (!renderer_->ReadPixels(image, &why)) {
      if (error) *error = "cannot save '" + file.string() + "': " + why;
      return false;
    }
    eng::SimulateVision(image, eng::VisionFromName(options_.screenshotVision).value_or(eng::Vision::Normal));
    return eng::SavePng(image, file.string(), error);
  };
  if (window_) {
    render_->Draw();
    return save();
  }
  if (!renderer_) {
    std::string why;
    const eng::PixelSize out = engine_->OutputSize();
    renderer_ = eng::Renderer::CreateOffscreen(out.width, out.height, &why);
    if (!renderer_) {
      if (error) *error = "cannot draw offscreen: " + why;
      return false;
    }
  }
  render_->SetRenderer(renderer_.get());
  render_->Draw();
  render_->SetRenderer(nullptr);
  return save();
}

}  // namespace app
