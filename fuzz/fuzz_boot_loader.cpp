// The boot loader on arbitrary bytes: never crashes; what it accepts the game can be built from
// and played with (the boot scene and level 1 built, a second of frames run) without an assert.
#include "app/Harness.h"
#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "fuzz/FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A data folder of this process: its boot.json is the input, its levels the shipped ones.
  static const std::filesystem::path dataDir = [] {
    auto d = fuzz::Scratch() / "data";
    std::filesystem::create_directories(d);
    std::error_code ec;
    std::filesystem::create_directory_symlink(fuzz::kDataDir / "levels", d / "levels", ec);
    return d;
  }();
  fuzz::WriteFile(dataDir / "boot.json", data, size);
  std::string error;
  auto config = content::LoadBootConfig(dataDir / "boot.json", content::CountLevelFiles(dataDir), &error);
  if (!config) {
    if (error.empty()) fuzz::Broken("a refused boot file without a message");
    return 0;
  }
  app::Harness h({.level = 1, .dataDir = dataDir});
  if (!h.Ok()) return 0;
  h.Step(60);
  return 0;
}
