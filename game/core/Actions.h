// The game's input actions and the keys they are bound to. The platform reports keys; the game
// reads actions, so a phone's back button or a pad can be bound to the same actions later.
#pragma once

#include <string_view>

#include "engine/core/Input.h"

namespace game::actions {

inline constexpr std::string_view kBack = "back";            // opens the settings panel (Esc)
inline constexpr std::string_view kCheatHand = "cheatHand";  // cheat mode: shows or hides the hand (Space)
inline constexpr std::string_view kSelect = "select";        // taps what the cursor is on (Enter)
// The cursor's four directions (arrows) and the four boosters (1-4); a pad's d-pad, shoulders and
// triggers come in as the same keys.
inline constexpr std::string_view kLeft = "left";
inline constexpr std::string_view kRight = "right";
inline constexpr std::string_view kUp = "up";
inline constexpr std::string_view kDown = "down";
inline constexpr std::string_view kBooster[4] = {"booster1", "booster2", "booster3", "booster4"};

/// Binds every action of the game to its keys.
inline void Bind(eng::Input& input) {
  input.BindAction(eng::Key::Escape, std::string(kBack));
  input.BindAction(eng::Key::Space, std::string(kCheatHand));
  input.BindAction(eng::Key::Enter, std::string(kSelect));
  input.BindAction(eng::Key::Left, std::string(kLeft));
  input.BindAction(eng::Key::Right, std::string(kRight));
  input.BindAction(eng::Key::Up, std::string(kUp));
  input.BindAction(eng::Key::Down, std::string(kDown));
  for (int i = 0; i < 4; ++i)
    input.BindAction(static_cast<eng::Key>(static_cast<int>(eng::Key::Digit1) + i), std::string(kBooster[i]));
}

}  // namespace game::actions
