// The message panel's template ("UI/PannelMessage"): a level that cannot be played, and the way on.
#pragma once

#include "engine/core/Engine.h"

namespace content {

inline constexpr const char* kPathPannelMessage = "UI/PannelMessage";

void RegisterMessagePanel(eng::Engine& e);

}  // namespace content
