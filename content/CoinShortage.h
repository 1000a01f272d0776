// The coin-shortage feedback the buying panels play ("LoseCoin"): the coin counter shakes and
// flashes red, and because a panel's dim lies over the counter, a "Not enough coins" note shows
// over every panel at the same moment.
#pragma once

#include "engine/core/Engine.h"

namespace game {
class UIManager;
}

namespace content {

/// Adds the "LoseCoin" animator to `coinBar` (ui->anim_LoseCoin) and builds the note on a canvas
/// of its own above the panels (ui->objLoseCoin, hidden until the feedback plays).
void BuildCoinShortage(eng::Engine& e, game::UIManager* ui, eng::GameObject* coinBar);

}  // namespace content
