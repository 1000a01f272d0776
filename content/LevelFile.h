// The level file format (data/levels/level_NNN.json): what a level scene holds. Loading checks
// everything and names the file, the snake and the field of every problem.
//
//   { "name": "First steps", "deltaX": 0, "changeSizeCam": false, "sizeCamNew": 10,
//     "listColorRandom": [],
//     "snakes": [ { "id": 1, "pos": [0, -2], "angle": 90, "size": 4, "color": "Red",
//                   "kind": "Normal", "bodyStart": 3 } ],
//     "solution": [1], "questions": [], "garages": [], "conveyors": [] }
//
// Positions are world units on the board (x right, y up); angles are degrees about z (0 faces +x).
// "questions" lists the snakes of kind "Question", each once: they hide their colour behind a
// question mark and refuse taps until their way out is clear at a check (after a snake starts to
// leave or arrives in its slot).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Vec.h"
#include "game/gameplay/Types.h"

namespace content {

struct SnakeDef {
  int id = 0;
  eng::Vec3 position{};
  float angle = 0;                                 // degrees about z
  int size = 4;                                    // 4, 6 or 10: its food count and length
  game::SnakeColor color = game::SnakeColor::Red;  // its colour group in the level
  game::SnakeType kind = game::SnakeType::Normal;
  int bodyStart = 1;  // layout points laid out in a line while coiled, 1..size+1
};

struct LevelData {
  std::string file;  // the file name, for messages
  std::string name;
  float deltaX = 0;
  bool changeSizeCam = false;
  float sizeCamNew = 10;
  std::vector<game::SnakeColor> listColorRandom;
  std::vector<SnakeDef> snakes;
  std::vector<int> solution;   // snake ids
  std::vector<int> questions;  // snake ids, exactly the snakes of kind Question
  nlohmann::json garages = nlohmann::json::array();
  nlohmann::json conveyors = nlohmann::json::array();

  const SnakeDef* Find(int id) const;
  int ColourGroups() const;
};

/// Reads and checks a level. `colourPool` is the number of colours the game may deal out (the
/// boot scene's list); a level needs no more colour groups than that. Null with every problem
/// in `error` (one per line) when the level is not sound.
std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, int colourPool, std::string* error);
std::optional<LevelData> ParseLevel(const nlohmann::json& json, const std::string& fileName, int colourPool,
                                    std::string* error);
/// Writes a level back (the level tool's --write); keeps the field order of the format above.
nlohmann::ordered_json LevelToJson(const LevelData& level);

/// data/levels/level_NNN.json for build index n.
std::filesystem::path LevelPath(const std::filesystem::path& dataDir, int buildIndex);
/// How many consecutive level files exist from level_001 on.
int CountLevelFiles(const std::filesystem::path& dataDir);

}  // namespace content
