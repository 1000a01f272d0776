// Pointer and keyboard state for one frame. The platform (SDL events, or a script in tests and
// headless runs) feeds it; the game reads it. Positions are window pixels, origin top-left.
#pragma once

#include <cstdint>
#include <deque>
#include <set>

#include "engine/math/Vec.h"

namespace eng {

enum class Key { Unknown, Space, Escape, Enter, Backspace, Left, Right, Up, Down, Tab, F12 };

class Input {
 public:
  /// Clears the per-frame flags; called by the engine at the start of the input phase.
  void BeginFrame();

  // --- Fed by the platform / script ---------------------------------------------------------
  void PointerMoved(Vec2 position) { pointer_ = position; }
  void PointerButton(bool down, Vec2 position);
  void KeyPressed(Key key) { keysDown_.insert(key); }

  // --- Read by the game ----------------------------------------------------------------------
  bool PointerWentDown() const { return wentDown_; }
  bool PointerWentUp() const { return wentUp_; }
  bool PointerHeld() const { return held_; }
  Vec2 PointerPosition() const { return pointer_; }
  bool KeyWentDown(Key key) const { return keysDown_.count(key) != 0; }
  /// The system pointer's visibility (the SDL platform applies it to the real cursor).
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool v) { cursorVisible_ = v; }

 private:
  Vec2 pointer_{};
  bool wentDown_ = false, wentUp_ = false, held_ = false;
  bool cursorVisible_ = true;
  std::set<Key> keysDown_;
};

/// A scripted pointer for tests and headless runs: taps (down, then up a frame later) at given times.
class ScriptedInput {
 public:
  /// Queues a tap at `position` (window pixels) at game time `seconds`.
  void TapAt(Vec2 position, double seconds);
  /// Queues a key press at game time `seconds`.
  void KeyAt(Key key, double seconds);
  /// Applies whatever is due at `now` to `input` (called in the engine's input phase).
  void Feed(Input& input, double now);
  bool Empty() const { return events_.empty() && !releasePending_; }

 private:
  struct Event {
    double time;
    bool isKey;
    Key key;
    Vec2 position;
  };
  std::deque<Event> events_;
  bool releasePending_ = false;
  Vec2 releaseAt_{};
};

}  // namespace eng
