// One run of the game: the platform (a window, or none), the stored settings, sound, haptics,
// analytics, pictures, the engine with its modules, and the scenes. The game binary, the test
// harness, the level tool and the benchmarks all run the game through it.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "engine/core/Engine.h"
#include "engine/math/PixelSpace.h"
#include "engine/render/Sprite.h"

namespace eng {
class AnalyticsSink;
class AudioDevice;
class Haptics;
class Physics;
class Platform;
class RenderSystem;
class Renderer;
class Store;
class UiSystem;
class Window;
}  // namespace eng

namespace content {
class ArtStore;
class GameScenes;
class SoundBank;
}  // namespace content

namespace game {
class GameServices;
}

namespace app {

class Bot;
class InvariantChecker;
class RandomPlayer;
class BoosterPresses;

/// The outcome of the level being played.
enum class Outcome { Running, Won, Lost, Error };
const char* OutcomeName(Outcome o);

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// Sets everything up and loads the boot scene. False with a one-line message when something
  /// the game needs is missing or broken (data files, the save folder, a display).
  bool Init(const Options& options, std::string* error,
            const std::vector<std::pair<std::string, int>>& stored = {});
  /// Runs frames until the window closes, --frames is reached or (with --until-outcome) the level
  /// ends. Returns the process exit code.
  int Run();
  /// One frame (1/60 s headless, real time in a window).
  void Step();
  /// Steps until `done` holds or `maxFrames` pass; true when it held.
  bool StepUntil(const std::function<bool()>& done, int maxFrames);

  /// The window lost (false) or regained (true) the player's attention: focus, minimise, or on a
  /// phone the app going to the background. The game pauses itself while away. The window's events
  /// and --focus-loss both come through here.
  void WindowFocus(bool focused);

  /// The window's drawable (or headless, the screen) is now `output` pixels: the game's screen
  /// becomes the part of it the game is drawn in (the whole output from 9:21 to 9:16, else the
  /// nearest of those shapes in the middle), and the board and the interface refit to it. The
  /// window's events and --resize both come through here.
  void Resize(eng::PixelSize output);
  /// Asks the platform for a window of `size` (what --resize does): the change comes back through
  /// the platform's events into Resize() on the next frame.
  void RequestResize(eng::PixelSize size);

  /// The outcome of the level being played now (Error: its file could not be loaded).
  Outcome CurrentOutcome() const;
  /// Writes the run report (the JSON object of --report).
  bool WriteReport(const std::filesystem::path& file, std::string* error) const;
  std::string ReportJson() const;
  /// Draws the current frame offscreen (or reads the window) into a PNG.
  bool Screenshot(const std::filesystem::path& file, std::string* error);

  eng::Engine& Engine() const { return *engine_; }
  eng::Store& Store() { return *store_; }
  eng::Haptics& Haptics() { return *haptics_; }
  eng::AudioDevice& Audio() { return *audio_; }
  eng::AnalyticsSink* Analytics() { return analytics_.get(); }
  content::GameScenes& Scenes() { return *scenes_; }
  const Options& Opts() const { return options_; }
  uint64_t Frames() const { return frames_; }
  /// The invariant line that ended the run (empty while every rule holds).
  const std::string& Broken() const { return broken_; }
  /// The level number the run started at.
  int StartLevel() const { return startLevel_; }

 private:
  /// Runs the --focus-loss script: each loss at its time, each return a second of frames later.
  void ScriptedFocus();
  /// Asks the platform for each --resize that is due (it comes back as a window event).
  void ScriptedResizes();
  /// The largest output the --size and --resize sizes ask for.
  eng::PixelSize ResizeRoom() const;
  /// F12: the frame just drawn is saved as a PNG under the save folder's screenshots/.
  void ScreenshotKey();
  Options options_;
  eng::Log log_;
  std::unique_ptr<eng::Store> store_;
  std::unique_ptr<eng::AudioDevice> audio_;
  std::unique_ptr<eng::Haptics> haptics_;
  std::unique_ptr<eng::AnalyticsSink> analytics_;
  std::unique_ptr<content::SoundBank> sounds_;
  std::unique_ptr<content::ArtStore> art_;  // where the sprites come from (when anything is drawn)
  eng::SpriteLibrary sprites_;
  std::unique_ptr<eng::Window> window_;
  std::unique_ptr<eng::Platform> platform_;  // the window's events and clock, or the null twin
  std::unique_ptr<eng::Renderer> renderer_;
  std::unique_ptr<content::GameScenes> scenes_;
  std::unique_ptr<game::GameServices> services_;
  std::unique_ptr<eng::Engine> engine_;
  std::unique_ptr<eng::Physics> physics_;
  std::unique_ptr<eng::UiSystem> ui_;
  std::unique_ptr<eng::RenderSystem> render_;
  std::unique_ptr<Bot> bot_;
  std::unique_ptr<RandomPlayer> randomPlayer_;
  std::unique_ptr<InvariantChecker> checker_;
  std::unique_ptr<BoosterPresses> presses_;
  bool quit_ = false;
  bool sdlVideo_ = false;
  size_t focusNext_ = 0;         // next --focus-loss to run
  uint64_t focusBackFrame_ = 0;  // frame at which a scripted loss ends (0: none running)
  size_t resizeNext_ = 0;        // next --resize to ask for
  uint64_t frames_ = 0;
  std::string broken_;
  int startLevel_ = 1;
  std::filesystem::path screenshotDir_;  // where F12 saves (empty: pictures are not drawn)
  struct KeyWatch;
  std::unique_ptr<KeyWatch> keyWatch_;  // notices F12 among the frame's keys
};

}  // namespace app
