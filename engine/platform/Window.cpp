/*
 * Opens and closes the SDL window and reports its size in points and in drawable pixels. SDL
 * counts references to its video subsystem: StartVideo takes one on success, and its caller hands
 * it back, either at once after a probe, on a failed creation, or in the window's destructor.
 * Sizes are asked of SDL on each call and not stored, so they follow a resize without being told
 * of it.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string DriverName() {
  const char* hint = SDL_getenv("SDL_VIDEODRIVER");
  // An empty variable counts as unset.
  return hint && *hint ? hint : "default";
}

// Starts the video subsystem (one reference) and checks there is a display to show a window on.
bool StartVideo(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(why, "no display: SDL video (driver " + DriverName() + ") did not start: " + SDL_GetError() +
                      " (run headless, or under xvfb-run)");
    return false;
  }
  // The driver name can be null, and a std::string must not be built from null.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
  // Without a display server SDL quietly falls back to drivers that show nothing. Asked for by
  // name (SDL_VIDEODRIVER=dummy in tests) they are fine; picked on their own they mean no display.
  bool invisible = driver == "offscreen" || driver == "dummy";
  // With SDL_VIDEODRIVER=dummy both names are "dummy" and the start succeeds; with it unset
  // DriverName() is "default", which matches neither driver, so the start fails.
  if (invisible && DriverName() != driver) {
    // A caller that gets false releases nothing, so the reference taken above goes back here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SetError(why, "no display: no X11 or Wayland display was found (SDL fell back to its '" + driver +
                      "' driver); run headless, or under xvfb-run");
    return false;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SetError(why, "no display: SDL video driver " + driver + " reports no displays");
    return false;
  }
  return true;
}

}  // namespace

bool Window::IsAvailable(std::string* why) {
  if (!StartVideo(why)) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

std::unique_ptr<Window> Window::Create(const WindowDef& def, std::string* error) {
  if (def.width <= 0 || def.height <= 0) {
    SetError(error, "window size must be positive, got " + std::to_string(def.width) + " x " +
                        std::to_string(def.height));
    return nullptr;
  }
  if (!StartVideo(error)) return nullptr;
  int w = def.width, h = def.height;
  if (def.fitToDisplay) {
    // Leave room for the title bar and panels: shrink uniformly to 90% of the usable area.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // The 1.0 keeps a small window from being enlarged. For 540 x 960 on a usable 1920 x 1000, k
      // is min(1, 3.2, 0.9375), giving 506 x 900. If the bounds query fails, the requested size
      // stands.
      float k = std::min({1.0f, usable.w * 0.9f / w, usable.h * 0.9f / h});
      w = std::max(1, static_cast<int>(std::floor(w * k)));
      h = std::max(1, static_cast<int>(std::floor(h * k)));
    }
  }
  Uint32 flags = SDL_WINDOW_SHOWN;
  if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (def.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (def.hidden) flags = (flags & ~static_cast<Uint32>(SDL_WINDOW_SHOWN)) | SDL_WINDOW_HIDDEN;
  SDL_Window* sdlWindow =
      SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!sdlWindow) {
    // The message is built before the subsystem is released, as further SDL calls may change the
    // error text.
    SetError(error, std::string("SDL_CreateWindow failed: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(sdlWindow, 180, 320);
  // The constructor is private, so make_unique cannot reach it. Once window_ is set, the
  // destructor owns both the SDL window and the video reference.
  std::unique_ptr<Window> window(new Window());
  window->window_ = sdlWindow;
  return window;
}

Window::~Window() {
  if (window_) {
    // The window goes first: dropping the last reference shuts video down.
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

uint32_t Window::Id() const {
  return SDL_GetWindowID(window_);
}

PixelSize Window::Size() const {
  PixelSize s;
  SDL_GetWindowSize(window_, &s.width, &s.height);
  return s;
}

PixelSize Window::DrawableSize() const {
  PixelSize s;
  SDL_GetWindowSizeInPixels(window_, &s.width, &s.height);
  return s;
}

float Window::PixelDensity() const {
  PixelSize points = Size(), pixels = DrawableSize();
  return points.width > 0 ? static_cast<float>(pixels.width) / static_cast<float>(points.width) : 1.0f;
}

// Each axis has its own ratio, since rounding can make them differ slightly; a zero size falls
// back to 1.
Vec2 Window::PointsToPixels(Vec2 points) const {
  PixelSize pt = Size(), px = DrawableSize();
  float kx = pt.width > 0 ? static_cast<float>(px.width) / pt.width : 1.0f;
  float ky = pt.height > 0 ? static_cast<float>(px.height) / pt.height : 1.0f;
  return {points.x * kx, points.y * ky};
}

void Window::SetTitle(std::string_view title) {
  // A string_view need not end in a null character, which SDL expects, hence the copy.
  SDL_SetWindowTitle(window_, std::string(title).c_str());
}

}  // namespace eng
