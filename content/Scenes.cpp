// The game's scene factory: reads and checks level files, and builds scene 0 (the boot scene) and
// the level scenes through the scene builders (content/scene/SceneBuilders.h).
#include "content/Scenes.h"

#include <filesystem>

#include "content/scene/SceneBuilders.h"

namespace content {

GameScenes::GameScenes(std::filesystem::path dataDir, BootConfig config, const SoundBank* sounds)
    : dataDir_(std::move(dataDir)), config_(std::move(config)), sounds_(sounds) {}

GameScenes::~GameScenes() = default;

void GameScenes::OverrideLevel(int buildIndex, std::filesystem::path file) {
  overrides_[buildIndex] = std::move(file);
  // Drops data loaded from the previous file, so the index has to go through Prepare again before
  // Build makes anything for it.
  prepared_.erase(buildIndex);
}

std::filesystem::path GameScenes::LevelFile(int buildIndex) const {
  auto it = overrides_.find(buildIndex);
  return it != overrides_.end() ? it->second : LevelPath(dataDir_, buildIndex);
}

// The pointer is into the map: a later successful Prepare of the same index overwrites the data
// behind it, and OverrideLevel for that index leaves it dangling.
const LevelData* GameScenes::Level(int buildIndex) const {
  auto it = prepared_.find(buildIndex);
  return it == prepared_.end() ? nullptr : &it->second;
}

BoardArea BoardOf(const BootConfig& config) {
  BoardArea a;
  a.top = config.topWallY;
  a.camSize = config.minSizeCam;
  return a;
}

bool GameScenes::Prepare(int buildIndex, std::string* error) {
  // The boot scene has no level file to check.
  if (buildIndex == 0) return true;
  const BoardArea board = BoardOf(config_);
  auto level =
      LoadLevelFile(LevelFile(buildIndex), static_cast<int>(config_.listAllColor.size()), error, &board);
  // A failed load leaves the map untouched, so data from an earlier good load of this index stays.
  if (!level) return false;
  prepared_[buildIndex] = std::move(*level);
  return true;
}

void GameScenes::Build(eng::Engine& engine, int buildIndex) {
  if (buildIndex == 0) {
    BuildBoot(engine);
    return;
  }
  auto it = prepared_.find(buildIndex);
  // An index that was never prepared builds an empty scene without an error, so Prepare has to
  // succeed first.
  if (it != prepared_.end()) scene::BuildLevelScene(engine, it->second, config_);
}

void GameScenes::RegisterTemplates(eng::Engine& engine) {
  scene::RegisterAllTemplates(engine);
}

void GameScenes::BuildBoot(eng::Engine& engine) {
  // Each boot build replaces the parts that Boot() hands out.
  boot_ = scene::BuildBootScene(engine, config_, sounds_);
}

}  // namespace content
