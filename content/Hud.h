// The interface content of the boot scene: the heads-up display with its UIManager, the loading
// screen, and the panel templates registered at their resource paths.
#pragma once

#include "content/BootConfig.h"
#include "engine/core/Engine.h"

namespace game {
class GameManager;
class LevelManager;
class UIManager;
}  // namespace game

namespace content {

game::UIManager* BuildHud(eng::Engine& e, game::GameManager* gm, game::LevelManager* lm);
void BuildLoadingScreen(eng::Engine& e);
/// The darker base that fills the screen under the board's bottom wall, on `anchor` (PosBottom).
void BuildBoardBase(eng::Engine& e, eng::GameObject* anchor);
void RegisterPanelTemplates(eng::Engine& e);

}  // namespace content
