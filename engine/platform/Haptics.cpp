/*
 * Turns a haptic kind into motor commands and finds a device to play them. Pulse looks up the
 * kind's steps, sends those without a delay and queues the rest, which Update sends once its clock
 * reaches them. Both go through Send, which records a step before handing it to the backend's
 * Rumble. OpenSdl picks the device and passes its handle to SdlHaptics, which closes it.
 */
#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

namespace {

// Light: a barely-there tick. Success: a rounder buzz. Warning: two firm knocks, about 130 ms in all,
// unlike either of the others so a bounce-back is felt as "no".
constexpr std::array<RumbleStep, 1> kLight{{{0.0f, 0.35f, 20, 0}}};
constexpr std::array<RumbleStep, 1> kSuccess{{{0.35f, 0.55f, 50, 0}}};
// Each knock lasts 50 ms and the second starts at 80, which leaves 30 ms of quiet between them.
constexpr std::array<RumbleStep, 2> kWarning{{{0.85f, 0.6f, 50, 0}, {0.85f, 0.6f, 50, 80}}};

Uint16 Motor(float strength) {
  // Clamped first because a strength above 1 would not fit in 16 bits; 0.5 gives 32768 and 1 gives
  // 65535.
  return static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF));
}

class NullHaptics final : public Haptics {
 public:
  bool HasDevice() const override { return false; }
  std::string DeviceName() const override { return "none"; }

 protected:
  void Rumble(const RumbleStep&) override {}
};

class SdlHaptics final : public Haptics {
 public:
  SdlHaptics(Uint32 subsystems, SDL_GameController* pad, SDL_Haptic* haptic)
      : subsystems_(subsystems), pad_(pad), haptic_(haptic) {}
  ~SdlHaptics() override {
    // The motor is stopped before its handle is closed, and the subsystem the handle belongs to
    // goes last.
    if (pad_) {
      SDL_GameControllerRumble(pad_, 0, 0, 0);
      SDL_GameControllerClose(pad_);
    }
    if (haptic_) {
      SDL_HapticRumbleStop(haptic_);
      SDL_HapticClose(haptic_);
    }
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
  }

  bool HasDevice() const override { return pad_ != nullptr || haptic_ != nullptr; }
  std::string DeviceName() const override {
    if (pad_) {
      const char* name = SDL_GameControllerName(pad_);
      // SDL may have no name for the pad, and a std::string must not be built from null.
      return name ? name : "game controller";
    }
    if (haptic_) {
      const char* name = SDL_HapticName(SDL_HapticIndex(haptic_));
      return std::string("haptic: ") + (name ? name : "device");
    }
    return "none";
  }

 protected:
  void Rumble(const RumbleStep& step) override {
    if (pad_) {
      SDL_GameControllerRumble(pad_, Motor(step.low), Motor(step.high), step.ms);
    } else if (haptic_) {
      // A single-motor device: the stronger of the two carries the feel.
      SDL_HapticRumblePlay(haptic_, std::clamp(std::max(step.low, step.high), 0.0f, 1.0f), step.ms);
    }
  }

 private:
  Uint32 subsystems_;
  SDL_GameController* pad_;
  SDL_Haptic* haptic_;
};

SDL_GameController* OpenRumblePad() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* pad = SDL_GameControllerOpen(i);
    if (!pad) continue;
    // The pad is returned open and the caller owns it; pads without rumble are closed on the way.
    if (SDL_GameControllerHasRumble(pad)) return pad;
    SDL_GameControllerClose(pad);
  }
  return nullptr;
}

SDL_Haptic* OpenRumbleHaptic() {
  for (int i = 0; i < SDL_NumHaptics(); ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (!haptic) continue;
    // SDL_HapticRumblePlay needs a successful SDL_HapticRumbleInit first, so a device that fails
    // either test is closed and skipped.
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) return haptic;
    SDL_HapticClose(haptic);
  }
  return nullptr;
}

}  // namespace

const char* HapticKindName(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return "LightImpact";
    case HapticKind::Warning:
      return "Warning";
    case HapticKind::Success:
      return "Success";
  }
  return "?";
}

// The spans point into constants that live for the whole run. A value outside the enum gets an
// empty span.
std::span<const RumbleStep> Haptics::PatternOf(HapticKind kind) {
  switch (kind) {
    case HapticKind::LightImpact:
      return kLight;
    case HapticKind::Warning:
      return kWarning;
    case HapticKind::Success:
      return kSuccess;
  }
  return {};
}

void Haptics::Pulse(HapticKind kind) {
  pulses_.push_back(kind);
  // The queue and the clock are reset together, because delays count from the start of this pulse.
  pending_.clear();
  clockMs_ = 0;
  for (const RumbleStep& step : PatternOf(kind)) {
    if (step.delayMs == 0)
      Send(step);
    else
      pending_.push_back(step);
  }
}

void Haptics::Update(float dtSeconds) {
  // Written as a negation so that NaN is turned away too. At 60 frames a second the warning's
  // second knock, due at 80 ms, goes out on the fifth update (83.3 ms).
  if (pending_.empty() || !(dtSeconds > 0)) return;
  clockMs_ += static_cast<double>(dtSeconds) * 1000.0;
  // Steps are kept in pattern order, so the due ones are at the front.
  std::size_t sent = 0;
  while (sent < pending_.size() && pending_[sent].delayMs <= clockMs_) Send(pending_[sent++]);
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(sent));
}

void Haptics::Send(const RumbleStep& step) {
  rumbles_.push_back(step);
  Rumble(step);
}

std::unique_ptr<Haptics> Haptics::CreateNull() {
  return std::make_unique<NullHaptics>();
}

std::unique_ptr<Haptics> Haptics::OpenSdl(Log& log) {
  Uint32 subsystems = 0;
  SDL_GameController* pad = nullptr;
  SDL_Haptic* haptic = nullptr;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    subsystems |= SDL_INIT_GAMECONTROLLER;
    pad = OpenRumblePad();
  }
  // Tried only when no pad was found. The controller subsystem then stays up, and its bit is kept
  // for the destructor.
  if (!pad && SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
    subsystems |= SDL_INIT_HAPTIC;
    haptic = OpenRumbleHaptic();
  }
  auto haptics = std::make_unique<SdlHaptics>(subsystems, pad, haptic);
  if (haptics->HasDevice())
    log.Debug("haptics: pulses go to " + haptics->DeviceName());
  else
    log.Debug("haptics: no rumble device; pulses are recorded only");
  return haptics;
}

}  // namespace eng
