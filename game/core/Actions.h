// The game's input actions and the keys they are bound to. The platform reports keys; the game
// reads actions, so a phone's back button or a pad can be bound to the same actions later.
#pragma once

#include <string_view>

#include "engine/core/Input.h"

namespace game::actions {

inline constexpr std::string_view kBack = "back";            // opens the settings panel (Esc)
inline constexpr std::string_view kCheatHand = "cheatHand";  // cheat mode: shows or hides the hand (Space)
inline constexpr std::string_view kSelect = "select";        // taps what the cursor is on (Enter)

/// Binds every action of the game to its keys.
inline void Bind(eng::Input& input) {
  input.BindAction(eng::Key::Escape, std::string(kBack));
  input.BindAction(eng::Key::Space, std::string(kCheatHand));
  input.BindAction(eng::Key::Enter, std::string(kSelect));
}

}  // namespace game::actions
