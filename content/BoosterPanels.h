// The buying panels' templates: the booster shop, the Auto-play panel and the slot-unlock panel,
// registered at their resource paths (the prices come from the game's tuning).
#pragma once

#include "engine/core/Engine.h"

namespace content {

void RegisterBoosterPanelTemplates(eng::Engine& e);

}  // namespace content
