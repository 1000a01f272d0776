// Loads the boot scene's values (data/boot.json) into the game's tuning record. Loading checks
// every value and names the key of each problem; the game does not start half-configured.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "game/core/Tuning.h"

namespace content {

using SlotKind = game::SlotKind;
using SlotDef = game::SlotDef;
/// The boot scene's values are the game's tuning record.
using BootConfig = game::Tuning;

/// A colour written exactly #RRGGBB (hex digits in either case); nullopt for anything else.
std::optional<eng::Color> ParseColor(const std::string& text);

/// Reads data/boot.json. `levelFiles` is how many level files ship: sumLevel must match it.
std::optional<BootConfig> LoadBootConfig(const std::filesystem::path& file, int levelFiles,
                                         std::string* error);

}  // namespace content
