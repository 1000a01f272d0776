// Haptic pulses by kind: a short tap for an accepted touch, a double knock for a bounce-back, a
// medium buzz for a swallowed food. The SDL backend drives a rumble-capable game controller (or
// the first haptic device, which on phones is the vibrator); without one, and in the null twin,
// pulses are only recorded. Both keep the list of kinds asked for, for tests and the run report.
//
// A kind is played as a short pattern of rumble steps. The first step starts inside Pulse(); later
// steps (the warning's second knock) start from Update(), which the frame loop calls with the frame
// time. A new pulse cancels the steps still pending from the previous one.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace eng {

class Log;

enum class HapticKind { LightImpact, Warning, Success };

/// Name for logs and reports: "LightImpact", "Warning", "Success".
const char* HapticKindName(HapticKind kind);

/// One motor command: strengths 0 to 1 of the low-frequency (heavy) and high-frequency (light)
/// motors, for `ms` milliseconds, starting `delayMs` after the pulse began.
struct RumbleStep {
  float low = 0;
  float high = 0;
  uint32_t ms = 0;
  uint32_t delayMs = 0;
};

class Haptics {
 public:
  /// Opens the first rumble-capable game controller, else the first haptic device with rumble.
  /// Writes one line to `log` saying which, or that pulses are only recorded. Never fails.
  static std::unique_ptr<Haptics> OpenSdl(Log& log);
  /// Plays nothing; records pulses and the motor commands they would send.
  static std::unique_ptr<Haptics> CreateNull();

  /// How each kind feels (the steps it sends).
  static std::span<const RumbleStep> PatternOf(HapticKind kind);

  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;
  virtual ~Haptics() = default;

  /// One pulse of that kind.
  void Pulse(HapticKind kind);
  /// Advances the pattern clock by a frame's time (seconds) and sends steps that are due.
  void Update(float dtSeconds);

  /// Every kind asked for, oldest first.
  const std::vector<HapticKind>& Pulses() const { return pulses_; }
  /// Every motor command sent (or, without a device, that would have been sent), oldest first.
  const std::vector<RumbleStep>& Rumbles() const { return rumbles_; }
  void ClearRecord() {
    pulses_.clear();
    rumbles_.clear();
  }

  /// True when pulses reach a motor.
  virtual bool HasDevice() const = 0;
  /// What the pulses reach: a controller's name, "haptic: <name>", or "none".
  virtual std::string DeviceName() const = 0;

 protected:
  Haptics() = default;
  /// Sends one motor command; `step.delayMs` is already spent.
  virtual void Rumble(const RumbleStep& step) = 0;

 private:
  void Send(const RumbleStep& step);

  std::vector<HapticKind> pulses_;
  std::vector<RumbleStep> rumbles_;
  std::vector<RumbleStep> pending_;  // steps of the current pattern not yet sent
  double clockMs_ = 0;               // pattern clock, milliseconds since the current pulse began
};

}  // namespace eng
