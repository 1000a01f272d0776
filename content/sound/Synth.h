// A tiny offline synthesiser for the sound bank: tones (sine, triangle, square, pulse, noise) with
// pitch sweeps, vibrato, attack / decay / release envelopes, one-pole filters and panning, mixed
// into a float track. A looping track wraps: a note that rings past the end continues at the
// start, so the loop point is as smooth as any other instant of the music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content::synth {

inline constexpr int kRate = eng::AudioClip::kDefaultRate;

enum class Wave { Sine, Triangle, Square, Pulse25, Noise };

/// One sound event. Times in seconds, frequencies in hertz, amplitudes 0 to 1.
struct Tone {
  double start = 0;
  double length = 0.1;  ///< Whole length, release included.
  Wave wave = Wave::Sine;
  float freq = 440;
  float freqEnd = 0;  ///< Exponential sweep from freq to freqEnd over the length; 0 = steady.
  float amp = 0.5f;
  float attack = 0.005f;   ///< Linear rise.
  float decay = 0;         ///< Time constant of the fall towards `sustain` after the attack; 0 = none.
  float sustain = 0;       ///< Level the decay falls to (only with a decay).
  float release = 0.01f;   ///< Linear fade to silence at the end.
  float pan = 0;           ///< -1 left, 0 centre, 1 right (stereo tracks only).
  float lowpass = 0;       ///< One-pole low-pass cutoff (two poles in series); 0 = off.
  float lowpassEnd = 0;    ///< Cutoff sweep target; 0 = steady.
  float highpass = 0;      ///< One-pole high-pass cutoff; 0 = off.
  float vibratoHz = 0;     ///< Pitch wobble rate.
  float vibratoDepth = 0;  ///< Pitch wobble as a fraction of the frequency (0.004 is gentle).

  bool operator==(const Tone&) const = default;
};

/// A float mix buffer, mono or stereo interleaved.
class Track {
 public:
  Track(double seconds, int channels, bool wrap, uint32_t noiseSeed = 0x9E3779B9u);

  /// Mixes a tone in. A tone starting before 0 starts at 0; one-shot tracks cut what runs past
  /// the end, looping tracks wrap it to the start.
  void Add(const Tone& tone);
  std::size_t Frames() const { return frames_; }
  int Channels() const { return channels_; }
  const std::vector<float>& Samples() const { return data_; }
  std::vector<float>& Samples() { return data_; }

  /// Next white-noise value in [-1, 1) from the track's own seeded generator.
  float Noise();
  /// Uniform value in [0, 1).
  float Random() { return 0.5f * (Noise() + 1.0f); }

 private:
  int channels_;
  bool wrap_;
  std::size_t frames_;
  std::vector<float> data_;
  struct Rendered {
    Tone key;  // the tone with start and pan cleared
    std::size_t frames;
    std::vector<float> samples;
  };
  std::vector<Rendered> rendered_;
  uint32_t rng_;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float Midi(float note);

/// Scales the track so its highest sample is `peak` (0 to 1) and converts it to 16-bit PCM. A
/// one-shot clip gets a 2 ms fade-in guard and a fade-out of `fadeOutSeconds`, so it starts and
/// ends at silence; a loop is left whole.
eng::AudioClip ToClip(std::string name, const Track& track, float peak, bool loop, double fadeOutSeconds);

}  // namespace content::synth
