// The level tool's validate on arbitrary bytes: loading, the board and order checks, the scene
// build and a bot run (bounded) never crash, and a refusal always says why.
#include "fuzz/FuzzCommon.h"
#include "tools/levels/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const tools::Environment env = [] {
    std::string why;
    auto e = tools::LoadEnvironment({}, &why);
    if (!e) fuzz::Broken("the shipped data does not load: " + why);
    return *e;
  }();
  static const std::filesystem::path file = fuzz::Scratch() / "level_002.json";
  fuzz::WriteFile(file, data, size);
  tools::ToolSettings settings;
  settings.level = 2;
  settings.seeds = {1};
  settings.maxFrames = 1800;  // 30 s of play: enough to win a small level, short enough to fuzz
  tools::LevelCheck check = tools::ValidateLevel(file, env, settings);
  if (!check.loaded && check.problems.empty()) fuzz::Broken("a refused level without a problem");
  return 0;
}
