// The makers' tools of the boot scene: the frame counter and debug read-out overlays (hidden until
// cheat mode), and the templates of the cheat panel and of the level export panel.
#pragma once

#include "engine/core/Engine.h"

namespace game {
class GameManager;
class UIManager;
}  // namespace game

namespace content {

/// The frame counter (GameManager::objFps) and the debug read-out (GameManager::objDebug) on their
/// own canvas over everything, both hidden; and the level label as the cheat panel's reveal.
void BuildMakerOverlays(eng::Engine& e, game::GameManager* gm, game::UIManager* ui);
/// Registers the cheat panel and the level export panel at their resource paths.
void RegisterMakerPanels(eng::Engine& e);

}  // namespace content
