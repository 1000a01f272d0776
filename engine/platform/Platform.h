// The machine the game loop runs on: its clock, its events and its frame pacing. The SDL platform
// reads a window's events in real time; the null twin has no events and a fixed 1/60 s frame, so
// headless runs, bots and tests play exactly the same frames on every machine.
//
// One frame of the loop: BeginFrame (how long the last frame took), PumpEvents (pointer and keys
// into the engine's input, the rest returned), ApplyFrameState (cursor, on-screen keyboard), the
// engine's frame, EndFrame (hold the target rate when the display does not).
#pragma once

#include <memory>
#include <optional>

#include "engine/core/Input.h"
#include "engine/math/PixelSpace.h"

namespace eng {

class Input;
class Window;

/// What a pump found besides pointer and key events.
struct PlatformEvents {
  bool quit = false;                 // the player closed the window
  std::optional<PixelSize> resized;  // the drawable's new size in pixels, when it changed
  /// The window lost the player's attention (false: focus lost, minimised, the app sent to the
  /// background) or got it back (true); the last such change of the pump.
  std::optional<bool> focus;
};

/// The game-pad controls the game reads (SDL's game controller layout).
enum class PadControl {
  DpadLeft,
  DpadRight,
  DpadUp,
  DpadDown,
  A,
  B,
  Back,
  LeftShoulder,
  RightShoulder,
  LeftTrigger,
  RightTrigger,
  Other
};
/// The key a pad control stands for: the d-pad is the arrows, A is Enter, B and Back are Esc, the
/// shoulders 1 and 2, the triggers 3 and 4 (the boosters). Unknown for the others.
Key PadKey(PadControl control);

class Platform {
 public:
  virtual ~Platform() = default;
  /// Seconds the last frame took: real time capped at 0.1 s, or exactly 1/60 s in the null twin.
  virtual float BeginFrame() = 0;
  /// Moves the events that arrived since the last pump into `input` (pointer positions in drawable
  /// pixels, keys as eng::Key, typed text) and returns the others.
  virtual PlatformEvents PumpEvents(Input& input) = 0;
  /// Applies what the game asked of the machine this frame: the cursor's visibility (from
  /// `input`) and whether a text field has the keyboard (`typing`).
  virtual void ApplyFrameState(const Input& input, bool typing) = 0;
  /// Waits out the rest of the frame so the loop holds `framesPerSecond` (0: 60).
  virtual void EndFrame(int framesPerSecond) = 0;
  /// Asks for the window to become `size` (window points; the null twin's screen in pixels). The
  /// new size comes back from a later PumpEvents as `resized`, just as when the player drags the
  /// window's edge, so scripted and real resizes take the same road into the game.
  virtual void RequestResize(PixelSize size) = 0;
  /// True for the null twin.
  virtual bool IsNull() const = 0;

  /// Fixed 1/60 s frames, no events, no waiting.
  static std::unique_ptr<Platform> CreateNull();
  /// Reads `window`'s events and paces frames in real time; the window must outlive it.
  static std::unique_ptr<Platform> CreateSdl(Window& window);
  /// Shuts SDL down once every window, renderer and device is gone (end of a windowed run).
  static void QuitSdl();
};

}  // namespace eng
