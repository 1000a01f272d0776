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
//
// A garage holds a queue of "Gara" snakes and lets them out one at a time through its door, which
// faces the garage's "angle":
//
//   { "id": 1, "pos": [-3, -2], "angle": 90, "snakes": [7, 8, 9],
//     "exits": [[-3, 0.8], [-3, 0.7], [-3, 0.6]] }
//
//   "snakes"  the queue in release order (at least one). A queued snake waits inside, at the
//             garage's position and facing its way; its own "pos" and "angle" are not used.
//   "exits"   optional: where a released 4-, 6- and 10-food snake's head comes to rest. Left out,
//             each stands straight out of the door, far enough for a body of bodyStart 3.
//
// A conveyor carries a ring of "DayChuyen" snakes to the right along a belt at height "y"; a snake
// that reaches "wrap" jumps back behind the ring. The level has no bottom wall.
//
//   { "id": 1, "y": -6.6, "start": -5.6, "end": 5.6, "countSnakeShow": 5, "countSnakeDis": 0,
//     "snakes": [10, 11, 12], "wrap": 5.6, "dontClick": [[-5.2, 5.2]], "speedOffset": 0.5 }
//
//   "start", "end"    the belt's left and right ends (start < end).
//   "countSnakeShow"  how many snake spacings fit between them (above 0).
//   "countSnakeDis"   where the first snake stands, in spacings left of the start (0 or more).
//   "snakes"          the ring in order (at least one); each snake's head rides at the belt's y
//                     and its own "pos" is not used.
//   "wrap"            optional: x of the wrap trigger's left edge; left out, a head's length
//                     past the end (a wrapped snake then lands one spacing behind the ring).
//   "dontClick"       optional: [x0, x1] stretches of the belt where a ringed snake can be tapped
//                     (the tag of those zones); the whole belt when left out.
//   "speedOffset"     optional: belt texture scroll per second; left out, it matches the snakes.
//
// Every Gara snake is in exactly one garage and every DayChuyen snake on exactly one conveyor; a
// garage's queue comes out in its order, so the solution lists it in that order.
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

struct GarageDef {
  int id = 0;
  eng::Vec3 position{};
  float angle = 0;         // degrees about z: the way its door faces
  std::vector<int> queue;  // snake ids, in release order
  /// Head points of released 4-, 6- and 10-food snakes; empty: straight out of the door.
  std::vector<eng::Vec3> exits;
};

struct ConveyorDef {
  int id = 0;
  float y = 0;  // the height the ringed snakes' heads ride at
  float start = 0, end = 0;
  float countSnakeShow = 1;
  float countSnakeDis = 0;
  std::vector<int> ring;  // snake ids, in ring order
  std::optional<float> wrap;
  std::vector<std::pair<float, float>> dontClick;  // empty: the whole belt
  std::optional<float> speedOffset;

  /// Where the wrap trigger's left edge stands: by default a head's length past the end, so a snake
  /// wraps as its head reaches the end and lands one spacing behind the ring.
  float WrapX() const { return wrap.value_or(end + kWrapPastEnd); }
  static constexpr float kWrapPastEnd = 0.35f;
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
  std::vector<GarageDef> garages;
  std::vector<ConveyorDef> conveyors;

  const SnakeDef* Find(int id) const;
  int ColourGroups() const;
};

/// The board's fixed edges (world units): the side walls stand at -kBoardHalfWidth and
/// +kBoardHalfWidth, the bottom wall at kBoardBottomY; the top wall's height is a boot value.
inline constexpr float kBoardHalfWidth = 5.625f;
inline constexpr float kBoardBottomY = -8.0f;
/// The most snakes a level may hold.
inline constexpr int kMaxSnakes = 400;

/// Where a snake may lie: inside the board's walls.
struct BoardArea {
  float left = -kBoardHalfWidth, right = kBoardHalfWidth, bottom = kBoardBottomY, top = 0;
  /// The camera size the area is measured at; a level with a larger camera of its own
  /// (`changeSizeCam`) has its side and bottom walls that much further out. 0: the area is fixed.
  float camSize = 0;
};

/// Reads and checks a level. `colourPool` is the number of colours the game may deal out (the
/// boot scene's list); a level needs no more colour groups than that. With `board`, every snake
/// lies inside it; without, positions need only be finite and within 1000 units. Null with every
/// problem in `error` (one per line) when the level is not sound.
std::optional<LevelData> LoadLevelFile(const std::filesystem::path& file, int colourPool, std::string* error,
                                       const BoardArea* board = nullptr);
std::optional<LevelData> ParseLevel(const nlohmann::json& json, const std::string& fileName, int colourPool,
                                    std::string* error, const BoardArea* board = nullptr);
/// Writes a level back (the level tool's --write); keeps the field order of the format above.
nlohmann::ordered_json LevelToJson(const LevelData& level);

/// data/levels/level_NNN.json for build index n.
std::filesystem::path LevelPath(const std::filesystem::path& dataDir, int buildIndex);
/// How many consecutive level files exist from level_001 on.
int CountLevelFiles(const std::filesystem::path& dataDir);

}  // namespace content
