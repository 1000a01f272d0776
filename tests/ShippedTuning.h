// The game's shipped tuning (data/boot.json), read once per test run. Rigs take a copy that a
// test may change for its case; nothing here restates a tuning number.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"

namespace testrig {

inline const game::Tuning& ShippedTuning() {
  static const game::Tuning tuning = [] {
    const std::filesystem::path dir = SNAKEBELT_DATA_DIR;
    std::string why;
    auto config = content::LoadBootConfig(dir / "boot.json", content::CountLevelFiles(dir), &why);
    if (!config) {
      std::fprintf(stderr, "cannot read the shipped tuning: %s\n", why.c_str());
      std::abort();
    }
    return *config;
  }();
  return tuning;
}

}  // namespace testrig

namespace testrig {

/// Game services holding their own copy of the shipped tuning (`tune`, which a test may change).
struct TunedServices : game::GameServices {
  game::Tuning tune = ShippedTuning();
  TunedServices() { tuning = &tune; }
  TunedServices(const TunedServices&) = delete;
  TunedServices& operator=(const TunedServices&) = delete;
};

}  // namespace testrig
