// The screen shapes (width / height) the game is laid out for: portrait phones from 9:16, the
// shape the board and the interface are designed at, to the tall 9:21. A window of any other
// shape shows the game at the nearest of these, centred, with bands of the board's background
// colour round it.
#pragma once

namespace game {

inline constexpr float kWidestAspect = 9.0f / 16.0f;
inline constexpr float kNarrowestAspect = 9.0f / 21.0f;

}  // namespace game
