// The game's SDL window: resizable, portrait (540 x 960 points by default), high-DPI aware.
// Creation and size queries only; events are read by the input module. Owns one reference to
// SDL's video subsystem for its lifetime.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/PixelSpace.h"
#include "engine/math/Vec.h"

struct SDL_Window;

namespace eng {

struct WindowDef {
  std::string title = "Snake Belt";
  int width = 540;   // points (window coordinates, what pointer events use)
  int height = 960;  // points
  bool resizable = true;
  bool highDpi = true;       // a drawable in physical pixels on high-DPI screens
  bool hidden = false;       // tests: create without showing
  bool fitToDisplay = true;  // shrink, keeping the shape, when the display is smaller
};

class Window {
 public:
  /// Whether a window can be made here: SDL's video subsystem starts and reports a display.
  /// False with *why (naming the video driver and SDL's reason) otherwise, e.g. no DISPLAY.
  static bool IsAvailable(std::string* why = nullptr);
  /// Opens a window. nullptr, with *error, when there is no display or SDL refuses.
  static std::unique_ptr<Window> Create(const WindowDef& def = {}, std::string* error = nullptr);

  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* Native() const { return window_; }
  /// SDL's window id (matches the windowID of SDL window events).
  uint32_t Id() const;
  /// Size in points (pointer coordinates).
  PixelSize Size() const;
  /// Size of the drawable in pixels (what the renderer and the camera use).
  PixelSize DrawableSize() const;
  /// Drawable pixels per point along x (1 on ordinary screens, 2 on many high-DPI ones).
  float PixelDensity() const;
  /// A pointer position in points -> drawable pixels.
  Vec2 PointsToPixels(Vec2 points) const;
  void SetTitle(std::string_view title);

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
};

}  // namespace eng
