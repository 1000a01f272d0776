// Index: the null platform - the SDL platform (key mapping, event pump, clock and pacing).
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Input.h"
#include "engine/platform/Window.h"

namespace eng {

// --- The null platform ---------------------------------------------------------------------------

namespace {

// Needs no window or clock: a frame always lasts 1/60 s and no input arrives, so game time depends
// only on the number of frames.
class NullPlatform final : public Platform {
 public:
  float BeginFrame() override { return 1.0f / 60.0f; }
  PlatformEvents PumpEvents(Input&) override {
    PlatformEvents out;
    // Reported once: requests made between two pumps collapse into the last one, and the pump
    // after that reports no size.
    out.resized = pendingSize_;
    pendingSize_.reset();
    return out;
  }
  void ApplyFrameState(const Input&, bool) override {}
  void RequestResize(PixelSize size) override { pendingSize_ = size; }
  void EndFrame(int) override {}
  bool IsNull() const override { return true; }

 private:
  std::optional<PixelSize> pendingSize_;
};

// --- The SDL platform ----------------------------------------------------------------------------

Key MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_F12:
      return Key::F12;
    case SDLK_AC_BACK:  // Android's back button is the game's Esc
      return Key::Escape;
    default:
      // Relies on Digit0 to Digit9 being consecutive in Key, as SDL's codes are: SDLK_7 is 7 past
      // SDLK_0 and gives Digit7.
      if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
      // SDL places keypad 0 after keypad 9, so 1 to 9 count from Digit1 (keypad 5 is 4 past keypad
      // 1, giving Digit5) and 0 is matched separately.
      if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (k - SDLK_KP_1));
      if (k == SDLK_KP_0) return Key::Digit0;
      return Key::Unknown;
  }
}

}  // namespace

// Pad controls become keyboard keys, so a pad press reaches Input through the same KeyPressed call
// as a key.
Key PadKey(PadControl control) {
  switch (control) {
    case PadControl::DpadLeft:
      return Key::Left;
    case PadControl::DpadRight:
      return Key::Right;
    case PadControl::DpadUp:
      return Key::Up;
    case PadControl::DpadDown:
      return Key::Down;
    case PadControl::A:
      return Key::Enter;
    case PadControl::B:
    case PadControl::Back:
      return Key::Escape;
    case PadControl::LeftShoulder:
      return Key::Digit1;
    case PadControl::RightShoulder:
      return Key::Digit2;
    case PadControl::LeftTrigger:
      return Key::Digit3;
    case PadControl::RightTrigger:
      return Key::Digit4;
    case PadControl::Other:
      break;
  }
  return Key::Unknown;
}

namespace {

// Buttons not listed become Other, which PadKey turns into Key::Unknown.
PadControl FromSdlButton(uint8_t b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadControl::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadControl::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadControl::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadControl::DpadDown;
    case SDL_CONTROLLER_BUTTON_A:
      return PadControl::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadControl::B;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadControl::Back;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadControl::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadControl::RightShoulder;
    default:
      return PadControl::Other;
  }
}

}  // namespace

namespace {

// BeginFrame stamps last_ and EndFrame measures the frame's work from that stamp, so the two are
// to be called in turn. The window is held by reference and has to outlive this object.
class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(Window& window) : window_(window), last_(SDL_GetPerformanceCounter()) {
    SDL_StopTextInput();  // on while a text field has the keyboard (phones show it then)
    // Pads: those plugged in now arrive as "device added" events too.
    pads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  ~SdlPlatform() override {
    // Pads are closed while their subsystem is still up. SDL counts inits, so the quit below drops
    // just the one made in the constructor.
    for (SDL_GameController* p : open_) SDL_GameControllerClose(p);
    if (pads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  float BeginFrame() override {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
    last_ = now;
    // After a stall of 2.5 s the game advances by 0.1 s and the rest is dropped, since last_ has
    // already moved on.
    return static_cast<float>(std::min(real, 0.1));
  }

  PlatformEvents PumpEvents(Input& in) override {
    // When several events arrive in one pump, the last size and the last focus value stand, while
    // quit stays set once seen.
    PlatformEvents out;
    SDL_Event ev;
    // Mouse events come in window points, which differ from pixels on high-density displays.
    auto toPixels = [&](int x, int y) {
      return window_.PointsToPixels({static_cast<float>(x), static_cast<float>(y)});
    };
    while (SDL_PollEvent(&ev)) {
      switch (ev.type) {
        case SDL_QUIT:
          out.quit = true;
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (ev.button.button == SDL_BUTTON_LEFT)
            in.WindowPointerButton(true, toPixels(ev.button.x, ev.button.y));
          break;
        case SDL_MOUSEBUTTONUP:
          if (ev.button.button == SDL_BUTTON_LEFT)
            in.WindowPointerButton(false, toPixels(ev.button.x, ev.button.y));
          break;
        case SDL_MOUSEMOTION:
          in.WindowPointerMoved(toPixels(ev.motion.x, ev.motion.y));
          break;
        // SDL repeats this event while a key is held, and the repeats are passed on as further
        // presses.
        case SDL_KEYDOWN:
          in.KeyPressed(MapKey(ev.key.keysym.sym));
          break;
        case SDL_TEXTINPUT:
          in.TextTyped(ev.text.text);
          break;
        case SDL_WINDOWEVENT:
          // The size is read from the drawable because the event's own numbers are in window
          // points.
          if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED)
            out.resized = window_.DrawableSize();
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED)
            out.focus = false;
          if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_RESTORED)
            out.focus = true;
          break;
        case SDL_APP_WILLENTERBACKGROUND:  // phones
          out.focus = false;
          break;
        case SDL_APP_DIDENTERFOREGROUND:
          out.focus = true;
          break;
        case SDL_CONTROLLERDEVICEADDED:
          // For this event `which` is a device index, as SDL_GameControllerOpen expects. A pad
          // sends button and axis events only once it is opened.
          if (SDL_GameController* p = SDL_GameControllerOpen(ev.cdevice.which)) open_.push_back(p);
          break;
        case SDL_CONTROLLERBUTTONDOWN:
          in.KeyPressed(PadKey(FromSdlButton(ev.cbutton.button)));
          break;
        case SDL_CONTROLLERAXISMOTION: {
          // A trigger counts once each time it is pulled past half way.
          const bool left = ev.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT;
          if (!left && ev.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) break;
          const Key k = PadKey(left ? PadControl::LeftTrigger : PadControl::RightTrigger);
          // Trigger axes run from 0 to 32767. Readings of 9000, 17000, 20000, 9000, 17000 give two
          // presses, one at each 17000.
          const bool pulled = ev.caxis.value > 16384;
          bool& was = left ? leftPulled_ : rightPulled_;
          if (pulled && !was) in.KeyPressed(k);
          was = pulled;
          break;
        }
        default:
          break;
      }
    }
    return out;
  }

  void ApplyFrameState(const Input& in, bool typing) override {
    SDL_ShowCursor(in.CursorVisible() ? SDL_ENABLE : SDL_DISABLE);
    // Compared with SDL's own state, so text input is started or stopped only on a change and not
    // every frame.
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) typing ? SDL_StartTextInput() : SDL_StopTextInput();
  }

  void EndFrame(int framesPerSecond) override {
    // Hold the rate when the display does not pace us.
    const uint64_t spent = SDL_GetPerformanceCounter() - last_;
    const double ms =
        1000.0 * static_cast<double>(spent) / static_cast<double>(SDL_GetPerformanceFrequency());
    const int target = framesPerSecond > 0 ? framesPerSecond : 60;
    // At 60 frames a second a frame has 16.67 ms; after 5 ms of work the remaining 11.67 is cut to
    // a wait of 11. With 1 ms or less left there is no wait.
    if (ms < 1000.0 / target - 1) SDL_Delay(static_cast<uint32_t>(1000.0 / target - ms));
  }

  void RequestResize(PixelSize size) override {
    // SDL reports the change as a size-changed window event, which the next pump turns into
    // `resized` (with the drawable's size in pixels).
    SDL_SetWindowSize(window_.Native(), size.width, size.height);
  }

  bool IsNull() const override { return false; }

 private:
  Window& window_;
  uint64_t last_;
  bool pads_ = false;
  std::vector<SDL_GameController*> open_;
  // Kept between pumps, one for each trigger, since a single pull can span many frames.
  bool leftPulled_ = false, rightPulled_ = false;
};

}  // namespace

std::unique_ptr<Platform> Platform::CreateNull() {
  return std::make_unique<NullPlatform>();
}

std::unique_ptr<Platform> Platform::CreateSdl(Window& window) {
  return std::make_unique<SdlPlatform>(window);
}

// SDL_Quit shuts down every subsystem whatever its init count, so objects that still hold SDL
// handles need to be destroyed first.
void Platform::QuitSdl() {
  SDL_Quit();
}

}  // namespace eng
