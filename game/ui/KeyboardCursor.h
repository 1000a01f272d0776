// Play without a touch screen: a visible cursor that arrow keys (or a pad's d-pad) move between
// the snakes, nearest first in the pressed direction; Enter (the pad's A) taps the snake under it
// exactly as a click on it would. While a panel is open the same keys move a visible focus between
// the panel's buttons and Enter presses the focused one. 1-4 (the pad's shoulders and triggers)
// press the four booster buttons. The cursor appears on the first key or button use and hides on
// the next touch or click. Esc (B, Back) stays the interface's back action.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec.h"

namespace eng {
class UiButton;
}

namespace game {

class SnakeManager;

class KeyboardCursor : public eng::Component {
 public:
  // --- Set in the scene -------------------------------------------------------------------------
  eng::GameObject* objCursor = nullptr;  // world marker drawn over the chosen snake's head
  eng::GameObject* objFocus = nullptr;   // interface ring drawn round the focused button

  // --- Run time ---------------------------------------------------------------------------------
  bool shown = false;         // the cursor (or the focus) is visible
  eng::ObjectRef target;      // the chosen snake
  eng::ObjectRef focus;       // the focused button of the top panel
  eng::ObjectRef focusPanel;  // the panel the focus belongs to

  /// The index in `points` of the nearest point from `from` in direction `dir` (any length): among
  /// the points ahead, the one whose distance plus sideways offset from the line of `dir` is least,
  /// so the next one along a row or a column wins over a nearer one far off to the side. -1 when
  /// nothing lies ahead. Positions and direction share one frame (screen pixels or world units).
  static int NearestInDirection(eng::Vec2 from, const std::vector<eng::Vec2>& points, eng::Vec2 dir);

  /// Moves the cursor (or the focus) one step in `dir`, in screen pixels (x right, y down).
  void Move(eng::Vec2 dir);
  /// Enter: taps the chosen snake as a click would, or presses the focused button.
  void Press();
  /// The snakes the cursor can stand on: on the board, not sent, not waiting in a garage.
  std::vector<SnakeManager*> Candidates() const;
  /// The focusable buttons of the open panel (empty when no panel is open).
  std::vector<eng::UiButton*> PanelButtons() const;

  void Update() override;

 private:
  void Show();
  void Hide();
  /// Makes sure the target (or focus) is valid, choosing a fresh one when it is not.
  void Settle();
  /// Puts the markers where the target and focus are.
  void Place();
  eng::Vec2 ScreenOf(SnakeManager* snake) const;
  eng::Vec2 ScreenOf(eng::UiButton* button) const;
  eng::Vec2 lastScreen_{};  // where the cursor stood last, to choose the nearest when its snake goes
};

}  // namespace game
