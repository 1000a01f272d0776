// The range of every boot value, by what it means: durations, speeds and sizes positive and
// plausible, counts bounded, the walls, the belt and the slots on screen, in order from the board
// up, and apart. A value outside its range is refused with its key, its value and the range.
#pragma once

#include "content/BootConfig.h"
#include "content/JsonReader.h"

namespace content {

/// Records a problem in `r` for every value of `c` outside its range.
void CheckBootRanges(const BootConfig& c, JsonReader& r);

/// The most slots a board may have (the VIP slot, four normal ones and up to seven to buy).
inline constexpr size_t kMaxSlots = 12;

}  // namespace content
