// Pointer and keyboard state for one frame. The platform (SDL events, or a script in tests and
// headless runs) feeds it; the game reads it. Positions are pixels of the game's screen, origin
// top-left: the window's pointer arrives through the Window* calls, which measure it from the
// corner of the game's area of the window (the part outside it, the bands, takes no taps).
// Keys also reach the game as named actions ("back"): the game binds its actions to keys, and asks
// whether an action was pressed this frame, so other devices can be bound to the same actions.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/PixelSpace.h"
#include "engine/math/Vec.h"

namespace eng {

enum class Key {
  Unknown,
  Space,
  Escape,
  Enter,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  Tab,
  F12,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9
};

/// A key by its name on the command line: "Return" (or "Enter"), "Escape", "Backspace", "Space",
/// "Tab", "Left", "Right", "Up", "Down", "F12", or a digit "0" to "9". Case-insensitive; nullopt
/// for any other name.
std::optional<Key> KeyFromName(std::string_view name);
/// The names KeyFromName accepts, for messages ("Return, Escape, ...").
const char* KeyNames();

class Input {
 public:
  /// Clears the per-frame flags; called by the engine at the start of the input phase.
  void BeginFrame();

  // --- Fed by the platform / script ---------------------------------------------------------
  void PointerMoved(Vec2 position) { pointer_ = position; }
  void PointerButton(bool down, Vec2 position);
  /// The game's screen within the window, in window pixels (the engine keeps it current).
  void SetArea(PixelRect area) { area_ = area; }
  /// The window's pointer, in window pixels: measured from the game's area; a press outside the
  /// area (and the release that ends it) is dropped.
  void WindowPointerMoved(Vec2 windowPx) { PointerMoved(ToArea(windowPx)); }
  void WindowPointerButton(bool down, Vec2 windowPx);
  /// A window pixel in the game screen's pixels.
  Vec2 ToArea(Vec2 windowPx) const {
    return {windowPx.x - static_cast<float>(area_.x), windowPx.y - static_cast<float>(area_.y)};
  }
  void KeyPressed(Key key) { keysDown_.insert(key); }
  /// Text typed this frame (UTF-8), in the order it came; the focused text field takes it.
  void TextTyped(std::string_view utf8) { typed_ += utf8; }

  // --- Read by the game ----------------------------------------------------------------------
  bool PointerWentDown() const { return wentDown_; }
  bool PointerWentUp() const { return wentUp_; }
  bool PointerHeld() const { return held_; }
  Vec2 PointerPosition() const { return pointer_; }
  bool KeyWentDown(Key key) const { return keysDown_.count(key) != 0; }
  /// Text typed this frame (empty when none).
  const std::string& TypedText() const { return typed_; }
  /// Marks a key press as handled, so later readers this frame do not act on it again (one Esc
  /// closes one panel, not the panel and then the settings under it).
  void ConsumeKey(Key key) { keysDown_.erase(key); }
  /// Binds `key` to the action `action` (a key serves one action; binding again moves it).
  void BindAction(Key key, std::string action) { actions_[key] = std::move(action); }
  /// True in the frame a key bound to `action` went down.
  bool ActionWentDown(std::string_view action) const;
  /// Marks the keys of `action` handled for this frame (see ConsumeKey).
  void ConsumeAction(std::string_view action);
  /// The system pointer's visibility (the SDL platform applies it to the real cursor).
  bool CursorVisible() const { return cursorVisible_; }
  void SetCursorVisible(bool v) { cursorVisible_ = v; }

 private:
  Vec2 pointer_{};
  PixelRect area_{0, 0, 1 << 30, 1 << 30};
  bool droppedPress_ = false;  // a press outside the area: its release is dropped too
  bool wentDown_ = false, wentUp_ = false, held_ = false;
  bool cursorVisible_ = true;
  std::set<Key> keysDown_;
  std::string typed_;
  std::map<Key, std::string> actions_;
};

/// A scripted pointer for tests and headless runs: taps (down, then up a frame later) at given times.
class ScriptedInput {
 public:
  /// Queues a tap at `position` (window pixels) at game time `seconds`.
  void TapAt(Vec2 position, double seconds);
  /// Queues a key press at game time `seconds`.
  void KeyAt(Key key, double seconds);
  /// Queues typed text at game time `seconds` (what a keyboard's text input would deliver).
  void TextAt(std::string text, double seconds);
  /// Applies whatever is due at `now` to `input` (called in the engine's input phase).
  void Feed(Input& input, double now);
  bool Empty() const { return events_.empty() && !releasePending_; }

 private:
  enum class Kind { Tap, Key, Text };
  struct Event {
    double time;
    Kind kind;
    Key key;
    Vec2 position;
    std::string text;
  };
  void Queue(Event e);
  std::deque<Event> events_;
  bool releasePending_ = false;
  Vec2 releaseAt_{};
};

}  // namespace eng
