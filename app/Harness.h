// A whole game for scenario tests: headless, settings in memory, no sound, a fixed seed. Builds the
// boot scene and plays a level (a shipped one or a fixture file) as the game does, so tests can
// tap snakes by id through the real input path and step frames until something holds.
//
//   app::Harness h({.levelFile = FixturePath("free_snake.json")});
//   ASSERT_TRUE(h.WaitUntilPlayable());
//   h.TapSnake(1);
//   ASSERT_TRUE(h.StepUntil([&] { return h.Snake(1)->doneMovePark(); }, 300));
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/Runtime.h"

namespace game {
class DataLevel;
class GameManager;
class LevelManager;
class SnakeManager;
class UIManager;
struct Tuning;
}  // namespace game

namespace app {

struct HarnessOptions {
  std::filesystem::path levelFile;  // empty: the shipped level of `level`
  int level = 1;
  uint64_t seed = 1;
  bool bot = false;
  bool randomBot = false;                 // with `bot`: the hasty bot (free snakes in random order)
  bool autoPlayBot = false;               // as --bot autoplay: buy Auto-play once playable and let it play
  std::vector<ScriptedBooster> boosters;  // as --booster NAME@SECONDS
  bool pictures = false;                  // draw the art (slower); needed for screenshots
  int width = 540, height = 960;          // the screen, in pixels (its aspect sets the camera)
  std::vector<ScriptedResize> resizes;    // as --resize WxH@SECONDS (through the null platform)
  std::filesystem::path dataDir;          // empty: the shipped data
  /// Values put in the memory store before boot (e.g. {"done_Tut", 1} to skip the tutorial).
  std::vector<std::pair<std::string, int>> stored;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  /// False (with error()) when the game could not start.
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }

  void Step(int frames = 1);
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 600);
  /// Steps until the level scene is up and the belt has settled (taps are accepted).
  bool WaitUntilPlayable(int maxFrames = 600);
  /// Taps the screen at the snake's head (the tap lands in the next frame).
  void TapSnake(int id);
  /// Taps a window point (pixels) in the next frame.
  void TapScreen(eng::Vec2 pixel);
  /// Taps a world point.
  void TapWorld(eng::Vec3 world);

  game::SnakeManager* Snake(int id) const;
  game::GameManager& Game() const;
  game::LevelManager& Board() const;
  game::DataLevel* Level() const;
  game::UIManager* Ui() const;
  eng::Engine& Engine() { return runtime_.Engine(); }
  Runtime& Run() { return runtime_; }
  /// This run's tuning record (the shipped boot.json); a test may change a value for its case.
  game::Tuning& Tuning();
  double Time() { return runtime_.Engine().Time(); }

 private:
  Runtime runtime_;
  bool ok_ = false;
  std::string error_;
};

/// tests/fixtures/<name>.
std::filesystem::path FixturePath(const std::string& name);

}  // namespace app
