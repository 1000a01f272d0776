// The game's sounds (content/sound), synthesised once per test run for worlds that play them.
#pragma once

#include "content/sound/SoundBank.h"

namespace testrig {

inline const content::SoundBank& ShippedSounds() {
  static const content::SoundBank bank;
  return bank;
}

}  // namespace testrig
