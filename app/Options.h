// The game's command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/math/Vec.h"
#include "engine/render/RendererChoice.h"

namespace app {

struct ScriptedTap {
  eng::Vec2 position;  // window pixels
  double seconds = 0;  // game time
};

/// One key press at a game time, sent through the same input path as the keyboard's.
struct ScriptedKey {
  eng::Key key = eng::Key::Unknown;
  double seconds = 0;
};

/// Text typed into the focused text field at a game time, as the keyboard's text input would.
struct ScriptedText {
  std::string text;
  double seconds = 0;
};

/// The window resized to `size` at a run time, through the same road as a player's resize.
struct ScriptedResize {
  int width = 0, height = 0;  // window size (pixels headless)
  double seconds = 0;         // run time
};

struct ScriptedBooster {
  int booster = 0;     // 0 sort, 1 shuffle, 2 vip, 3 autoplay
  double seconds = 0;  // game time
};

struct Options {
  bool headless = false;
  std::optional<uint64_t> frames;  // stop after this many frames
  std::optional<uint64_t> seed;
  std::filesystem::path saveDir;  // empty: the platform's per-user folder
  std::filesystem::path dataDir;  // empty: the shipped data folder
  std::filesystem::path screenshot;
  std::string screenshotVision = "normal";  // the screenshot as a player with this vision sees it
  std::optional<int> level;                 // start at this level (as if stored)
  std::filesystem::path levelFile;          // play this level file (as the scene of --level, default 1)
  bool analytics = true;
  std::string bot;               // "", "solution", "autoplay", "random" or "random-play"
  bool checkInvariants = false;  // check the level's rules every frame; a break ends the run (exit 3)
  std::filesystem::path report;
  std::filesystem::path firstFrameFile;  // gets CLOCK_MONOTONIC in ns once the first frame is drawn
  bool untilOutcome = false;
  std::vector<ScriptedTap> taps;
  std::vector<ScriptedKey> keys;
  std::vector<ScriptedText> texts;
  std::vector<ScriptedBooster> boosters;
  std::vector<double> focusLosses;      // run seconds at which the window loses focus (back 1 s later)
  std::vector<ScriptedResize> resizes;  // in time order
  int width = 540, height = 960;
  eng::RendererKind renderer = eng::RendererKind::Auto;  // --renderer (--software-render: Software)
  bool memoryStore = false;                              // keep settings in memory only (tools, benchmarks)
  bool help = false;
  bool verbose = false;  // echo debug lines (the food plan's) as well
};

/// Parses argv. On a bad argument returns nullopt with a one-line message in `error`.
std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error);
/// The --help text.
std::string UsageText();

}  // namespace app
