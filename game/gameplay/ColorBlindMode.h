// Colour-blind mode: every snake colour also carries its own mark (heart, star, triangle, ...) on
// head and body, on its foods and on garage signs. Off by default; the settings panel switches it.
// The marked pictures are the skin records' marked sets and the foods' marked pictures; this only
// flips the switch, stores it and re-skins whatever is on the board, so a change shows at once.
#pragma once

namespace eng {
class Engine;
}

namespace game {

class ColorBlindMode {
 public:
  ColorBlindMode() = delete;

  /// Whether the mode is on for this game (false before the game manager exists).
  static bool IsOn(eng::Engine& engine);
  /// Switches the mode, stores it (KeySave::colorBlindMode: 1 on, 0 off) and redraws every snake,
  /// body segment and food of `engine` with or without their marks. Does nothing without a game
  /// manager.
  static void Set(eng::Engine& engine, bool on);
  /// Re-skins everything on the board from the current mode (heads, segments, foods).
  static void Apply(eng::Engine& engine);
};

}  // namespace game
