// The pause the game puts itself in when its window loses focus or is minimised (on a phone: the
// app goes to the background). The level pauses (GameManager::PauseLevel) and the engine holds
// game time, so timers, the belt, snakes, tweens and timed sequences all stand still. When the
// window comes back a "tap to continue" overlay waits; the tap (or Enter, Esc) resumes play
// exactly where it was. Everything stored is already durable, so a kill while away loses nothing.
#pragma once

#include "engine/core/Component.h"

namespace eng {
class UiLabel;
}

namespace game {

class PannelPause : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  eng::GameObject* objOverlay = nullptr;  // full-screen overlay, hidden while playing
  eng::UiLabel* txtMessage = nullptr;     // "PAUSED" while away, "Tap to continue" once back

  // --- Run time -------------------------------------------------------------------------------
  bool paused = false;       // the overlay is up and game time is held
  bool away = false;         // the window is still out of focus
  bool levelPaused = false;  // the level was already paused (a panel over Auto-play) when this began

  /// The window lost focus or was minimised: pause (again losing focus while paused only marks
  /// the game away).
  void OnFocusLost();
  /// The window is back: the overlay asks for a tap.
  void OnFocusGained();
  /// The player's tap: resumes play unless the window is still away. Returns whether it resumed.
  bool Continue();

  void Update() override;
};

}  // namespace game
