// The game's scenes: build index 0 is the boot scene (the run-wide managers, the board, the
// interface, sound, the loading screen), built from data/boot.json; index n is level n, built
// from data/levels/level_NNN.json. Also registers the templates the game instantiates by name.
// The pieces themselves are the scene builders (content/scene/SceneBuilders.h).
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "content/scene/SceneBuilders.h"
#include "engine/core/Engine.h"

namespace content {

class GameScenes : public eng::SceneFactory {
 public:
  /// `sounds` may be null (silent runs); it must outlive the scenes.
  GameScenes(std::filesystem::path dataDir, BootConfig config, const SoundBank* sounds);
  ~GameScenes() override;

  /// Level n is read from `file` instead of the shipped one (tests, --level-file).
  void OverrideLevel(int buildIndex, std::filesystem::path file);
  /// Registers every template (segments, foods, effects, hand, panels). Call once per engine.
  void RegisterTemplates(eng::Engine& engine);

  int SceneCount() const override { return config_.sumLevel + 1; }
  bool Prepare(int buildIndex, std::string* error) override;
  void Build(eng::Engine& engine, int buildIndex) override;

  /// The game's tuning record; the game's services point at it. Tests may change their run's copy.
  const BootConfig& Config() const { return config_; }
  BootConfig& Config() { return config_; }
  /// The level data last prepared for a build index (null if none).
  const LevelData* Level(int buildIndex) const;
  std::filesystem::path LevelFile(int buildIndex) const;
  /// What the last boot scene build made (its layout pieces may be placed again on it).
  const scene::BootParts& Boot() const { return boot_; }

 private:
  void BuildBoot(eng::Engine& engine);
  std::filesystem::path dataDir_;
  BootConfig config_;
  const SoundBank* sounds_;
  std::map<int, std::filesystem::path> overrides_;
  std::map<int, LevelData> prepared_;
  scene::BootParts boot_;
};

/// Where a snake's parts sit, shared by the level builder and the level tool.
struct SnakeGeometry {
  float headRadius = 0.4f;
  float front = 0.36f;  // local x of the head's front
  float back = 0;       // local x of the end of the visible coiled body
  float radius = 0.3f;  // the collider's radius
};
SnakeGeometry GeometryOf(const SnakeDef& def, const BootConfig& config);

/// Where snakes may lie on this board: inside its walls.
BoardArea BoardOf(const BootConfig& config);

}  // namespace content
