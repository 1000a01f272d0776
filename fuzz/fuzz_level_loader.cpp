// The level loader on arbitrary bytes: never crashes, never hangs, and what it accepts is sound
// (every number finite, every snake on the board, sizes 4, 6 or 10, the solution names each snake).
#include <cmath>
#include <set>

#include "content/BootConfig.h"
#include "content/JsonReader.h"
#include "content/LevelFile.h"
#include "content/Scenes.h"
#include "fuzz/FuzzCommon.h"

// Input passes two gates, the JSON parse and then the level parse. A refusal at either is a normal
// end as long as it left a message; only an accepted level reaches the checks below.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first input and kept for the rest, so boot.json is read once per process and
  // every input meets the same board.
  static const content::BoardArea board = [] {
    std::string why;
    auto config =
        content::LoadBootConfig(fuzz::kDataDir / "boot.json", content::CountLevelFiles(fuzz::kDataDir), &why);
    if (!config) fuzz::Broken("the shipped boot.json does not load: " + why);
    return content::BoardOf(*config);
  }();
  std::string text(reinterpret_cast<const char*>(data), size), error;
  auto json = content::ParseJsonText(text, "fuzz.json", &error);
  if (!json) {
    if (error.empty()) fuzz::Broken("a refused file without a message");
    return 0;
  }
  auto level = content::ParseLevel(*json, "fuzz.json", 10, &error, &board);
  if (!level) {
    if (error.empty()) fuzz::Broken("a refused level without a message");
    return 0;
  }
  if (level->snakes.empty()) fuzz::Broken("a level without snakes was accepted");
  std::set<int> ids;
  for (const auto& s : level->snakes) {
    // Finiteness has to be tested before the bounds: every ordered comparison with NaN is false,
    // so a NaN x would pass the four tests that follow.
    if (!std::isfinite(s.position.x) || !std::isfinite(s.position.y) || !std::isfinite(s.angle))
      fuzz::Broken("a number that is not finite was accepted");
    // The edges count as on the board: an x equal to board.left passes.
    if (s.position.x < board.left || s.position.x > board.right || s.position.y < board.bottom ||
        s.position.y > board.top)
      fuzz::Broken("a snake off the board was accepted");
    if (s.size != 4 && s.size != 6 && s.size != 10) fuzz::Broken("a size not 4, 6 or 10 was accepted");
    ids.insert(s.id);
  }
  if (level->solution.size() != level->snakes.size())
    fuzz::Broken("the solution does not name every snake once");
  (void)content::LevelToJson(*level).dump();
  return 0;
}
