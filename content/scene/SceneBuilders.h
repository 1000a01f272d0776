// The boot and level scenes, one builder per piece: the camera, the game flow and its transition
// overlay, the board and its walls, the slots, the food belt, the interface (HUD and makers'
// overlays), sound, the progress bridge, the loading screen; the templates (snake parts, effects,
// panels); and a level's snakes, garages and conveyors. The game's scene factory calls them in the
// order below, and tests build their worlds through the same builders with the shipped tuning.
//
// Every builder creates its objects under the engine's current batch (or none) and returns what it
// made; nothing here keeps state between calls. The layout pieces (`PlaceWalls`, `PlaceSlots`,
// `PlaceBelt`, `FitBoard`) only move what a builder made, so they can be run again on a built world.
#pragma once

#include <string>
#include <vector>

#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "engine/core/Engine.h"

namespace eng {
class Camera;
class TextRenderer;
class Animator;
}  // namespace eng

namespace game {
class AudioManager;
class GameManager;
class LevelManager;
class ParkManager;
class RefreshDataLoadlevel;
class SnakeManager;
class Tidewave_Api;
class TrasitionManager;
class UIManager;
class WallController;
}  // namespace game

namespace content {

class SoundBank;

namespace scene {

// --- What the builders made ------------------------------------------------------------------------

/// The board: its manager (with the food planner), the tiled floor and the four walls. The top wall,
/// the slots and the belt stand under `top`, which the board moves up on tall screens.
struct BoardParts {
  game::LevelManager* levelManager = nullptr;
  game::RefreshDataLoadlevel* planner = nullptr;
  eng::GameObject* floor = nullptr;
  eng::GameObject* top = nullptr;
  game::WallController *wallTop = nullptr, *wallBottom = nullptr, *wallLeft = nullptr, *wallRight = nullptr;
};

/// The parking slots in their index order (0 is the VIP slot), and the hint that points at it.
struct SlotParts {
  std::vector<game::ParkManager*> parks;
  eng::GameObject* vipHint = nullptr;
};

/// The food belt: its track, end cap, the point foods appear at and the points of their path.
struct BeltParts {
  eng::GameObject* belt = nullptr;
  eng::GameObject* track = nullptr;
  eng::GameObject* endCap = nullptr;
  eng::GameObject* start = nullptr;
  std::vector<eng::GameObject*> path;
  eng::TextRenderer* counter = nullptr;
};

/// Everything the boot scene holds that later code may want to reach again (all of it survives
/// scene loads except the loading screen).
struct BootParts {
  eng::Camera* camera = nullptr;
  game::GameManager* gameManager = nullptr;
  game::TrasitionManager* transition = nullptr;
  BoardParts board;
  SlotParts slots;
  BeltParts belt;
  game::UIManager* ui = nullptr;
  game::AudioManager* audio = nullptr;
  game::Tidewave_Api* analytics = nullptr;
};

// --- Boot scene pieces, in the order the boot scene builds them ------------------------------------

/// The main camera, looking at the board from z = -10 with the boot view size; it survives loads.
eng::Camera* BuildCamera(eng::Engine& e, const BootConfig& c);
/// The game flow: the GameManager with its snake skins and the makers' hand cursor (hidden).
game::GameManager* BuildGameFlow(eng::Engine& e);
/// The transition overlay: its own camera far from the board, drawn above everything.
game::TrasitionManager* BuildTransition(eng::Engine& e, game::GameManager* gm);
/// The board's manager and planner, its floor and its four walls (with the corner points of the
/// top and bottom ones). `camera` is the one its levels fit.
BoardParts BuildBoard(eng::Engine& e, const BootConfig& c, game::GameManager* gm, eng::Camera* camera);
/// The slots of the boot values, under the board, registered with its manager in index order.
SlotParts BuildSlots(eng::Engine& e, const BootConfig& c, game::LevelManager* lm);
/// The food belt under the board: track, end cap with its food counter, the start and path points.
BeltParts BuildBelt(eng::Engine& e, const BootConfig& c, game::LevelManager* lm);
/// The interface: the HUD with its UIManager and the makers' overlays.
game::UIManager* BuildInterface(eng::Engine& e, game::GameManager* gm, game::LevelManager* lm);
/// Sound: the music, effect and loop sources and the AudioManager with the bank's clips (`sounds`
/// may be null: a silent run).
game::AudioManager* BuildAudio(eng::Engine& e, const SoundBank* sounds);
/// The progress-event bridge.
game::Tidewave_Api* BuildAnalytics(eng::Engine& e);
/// The whole boot scene: every piece above, in that order, then the loading screen (content/Hud.h;
/// not kept, so the first level scene replaces it).
BootParts BuildBootScene(eng::Engine& e, const BootConfig& c, const SoundBank* sounds);

// --- Layout (may run again on a built world) ---------------------------------------------------------

/// The walls at the board's edges from the boot values (the side walls move to the screen's edges
/// again at every level start).
void PlaceWalls(const BoardParts& board, const BootConfig& c);
/// Each slot, its approach, parking and exit points and the VIP hint where the boot values put them.
void PlaceSlots(const SlotParts& slots, const BootConfig& c);
/// The belt, its end cap and its food points where the boot values put them.
void PlaceBelt(const BeltParts& belt, const BootConfig& c);
/// Fits the main camera to the screen for a level of view size `minSize`, then the screen-edge
/// anchors and the walls that stand on them (what a level start does, without touching the level).
void FitBoard(eng::Engine& e, float minSize, float deltaX);

// --- Templates ---------------------------------------------------------------------------------------

/// The snake's parts the game instantiates by name: "BodySnake" (a body segment) and "Food".
void RegisterSnakeTemplates(eng::Engine& e);
/// The pooled board effects: "EffDown", "EffCoin", "EffSnakeHit", "EffStoneBreak" and "TutHand".
void RegisterEffectTemplates(eng::Engine& e);
/// The factory of one of those effects by its name (empty for any other name).
eng::TemplateFactory EffectTemplate(const std::string& name);
/// The panels at their resource paths: results, settings, home, shop, makers' panels, message.
void RegisterPanels(eng::Engine& e);
/// All of the above.
void RegisterAllTemplates(eng::Engine& e);

// --- Level scene ------------------------------------------------------------------------------------

/// One snake of a level, as it lies before the level starts.
game::SnakeManager* BuildSnake(eng::Engine& e, const SnakeDef& def, const BootConfig& c);
/// A level's content: its DataLevel, snakes, solution order, question snakes, garages, conveyors.
void BuildLevelScene(eng::Engine& e, const LevelData& level, const BootConfig& c);

}  // namespace scene
}  // namespace content
