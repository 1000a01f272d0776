#include "content/sound/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace content::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kSineBits = 11;
constexpr int kSineSize = 1 << kSineBits;

// One period of a sine plus a guard sample, read with linear interpolation from a 32-bit phase.
const std::array<float, kSineSize + 1>& SineTable() {
  static const std::array<float, kSineSize + 1> table = [] {
    std::array<float, kSineSize + 1> t{};
    for (int i = 0; i <= kSineSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kSineSize));
    return t;
  }();
  return table;
}

inline float SineAt(uint32_t phase, const std::array<float, kSineSize + 1>& table) {
  const uint32_t index = phase >> (32 - kSineBits);
  const float frac =
      static_cast<float>(phase & ((1u << (32 - kSineBits)) - 1)) * (1.0f / (1u << (32 - kSineBits)));
  return table[index] + (table[index + 1] - table[index]) * frac;
}

inline float PoleCoefficient(float cutoff) {
  return static_cast<float>(1.0 - std::exp(-kTwoPi * std::min(cutoff, 0.45f * kRate) / kRate));
}

constexpr double kPhaseScale = 4294967296.0 / kRate;  // cycles per second -> phase step per frame

// xorshift32: fast, and the same clip every run.
inline float NextNoise(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return static_cast<float>(static_cast<int32_t>(state)) * (1.0f / 2147483648.0f);
}

}  // namespace

float Midi(float note) {
  return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

Track::Track(double seconds, int channels, bool wrap, uint32_t noiseSeed)
    : channels_(channels == 1 ? 1 : 2),
      wrap_(wrap),
      frames_(static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * kRate))),
      data_(frames_ * static_cast<std::size_t>(channels_), 0.0f),
      rng_(noiseSeed ? noiseSeed : 1u) {}

float Track::Noise() {
  return NextNoise(rng_);
}

namespace {

// Renders one tone a block at a time. Each block goes through short passes (oscillator, filters,
// envelope) that stay in the first-level cache; each pass has one short dependency chain and no
// per-frame branching.
class ToneRenderer {
 public:
  static constexpr std::size_t kBlock = 256;

  ToneRenderer(const Tone& tone, long long fullCount, uint32_t& rng)
      : tone_(tone), fullCount_(fullCount), rng_(rng), table_(SineTable()) {
    const float scale = static_cast<float>(kPhaseScale);
    freq_ = tone.freq * scale;
    freqStep_ =
        tone.freqEnd > 0
            ? static_cast<float>(std::pow(tone.freqEnd / tone.freq, 1.0 / static_cast<double>(fullCount)))
            : 1.0f;
    steady_ = freqStep_ == 1.0f && tone.vibratoHz <= 0;
    vibratoStep_ = static_cast<uint32_t>(tone.vibratoHz * kPhaseScale);
    cutoff_ = tone.lowpass;
    cutoffStep_ = tone.lowpass > 0 && tone.lowpassEnd > 0
                      ? std::pow(tone.lowpassEnd / tone.lowpass,
                                 static_cast<float>(kBlock) / static_cast<float>(fullCount))
                      : 1.0f;
    highA_ = tone.highpass > 0 ? PoleCoefficient(tone.highpass) : 0.0f;
    attack_ = std::max<long long>(1, std::llround(tone.attack * kRate));
    release_ = std::max<long long>(1, std::llround(tone.release * kRate));
    decayStep_ = tone.decay > 0 ? static_cast<float>(std::exp(-1.0 / (tone.decay * kRate))) : 1.0f;
    sustain_ = tone.decay > 0 ? tone.sustain : 1.0f;
    power_[0] = 1.0f;
    for (std::size_t k = 1; k < kLanes; ++k) power_[k] = power_[k - 1] * decayStep_;
    stride_ = power_[kLanes - 1] * decayStep_;
  }

  /// Writes the next `len` frames (at most kBlock) of the tone.
  void Next(float* out, std::size_t len) {
    Oscillate(out, len);
    Filter(out, len);
    Envelope(out, len);
    pos_ += static_cast<long long>(len);
  }

 private:
  static constexpr std::size_t kLanes = 8;

  void Oscillate(float* out, std::size_t len) {
    switch (tone_.wave) {
      case Wave::Sine:
        Run(out, len, [this](uint32_t p) { return SineAt(p, table_); });
        break;
      case Wave::Triangle:
        Run(out, len, [](uint32_t p) {
          return 4.0f * std::abs(static_cast<float>(p) * (1.0f / 4294967296.0f) - 0.5f) - 1.0f;
        });
        break;
      case Wave::Square:
        Run(out, len, [](uint32_t p) { return p < 0x80000000u ? 1.0f : -1.0f; });
        break;
      case Wave::Pulse25:
        Run(out, len, [](uint32_t p) { return p < 0x40000000u ? 1.0f : -1.0f; });
        break;
      case Wave::Noise: {
        uint32_t state = rng_;
        for (std::size_t i = 0; i < len; ++i) out[i] = NextNoise(state);
        rng_ = state;
        break;
      }
    }
  }

  template <typename WaveFn>
  void Run(float* out, std::size_t len, WaveFn wave) {
    // State lives in locals inside the loops: `out` could alias the members as far as the
    // compiler knows, which would send every step through memory.
    uint32_t phase = phase_;
    if (steady_) {
      const uint32_t step = static_cast<uint32_t>(static_cast<int64_t>(freq_));
      for (std::size_t i = 0; i < len; ++i, phase += step) out[i] = wave(phase);
      phase_ = phase;
      return;
    }
    uint32_t vibratoPhase = vibratoPhase_;
    float freq = freq_;
    const float freqStep = freqStep_, depth = tone_.vibratoDepth;
    const uint32_t vibratoStep = vibratoStep_;
    for (std::size_t i = 0; i < len; ++i) {
      float f = freq;
      if (vibratoStep) {
        f *= 1.0f + depth * SineAt(vibratoPhase, table_);
        vibratoPhase += vibratoStep;
      }
      out[i] = wave(phase);
      phase += static_cast<uint32_t>(static_cast<int64_t>(f));
      freq *= freqStep;
    }
    phase_ = phase;
    vibratoPhase_ = vibratoPhase;
    freq_ = freq;
  }

  void Filter(float* out, std::size_t len) {
    if (cutoff_ > 0) {
      // Written as b*y + a*x so the loop-carried chain is one multiply and one add.
      const float a = PoleCoefficient(cutoff_), b = 1.0f - a;
      float low1 = low1_, low2 = low2_;
      for (std::size_t i = 0; i < len; ++i) {
        low1 = b * low1 + a * out[i];
        low2 = b * low2 + a * low1;
        out[i] = low2;
      }
      low1_ = low1;
      low2_ = low2;
      cutoff_ *= cutoffStep_;
    }
    if (highA_ > 0) {
      const float a = highA_, b = 1.0f - a;
      float high = high_;
      for (std::size_t i = 0; i < len; ++i) {
        high = b * high + a * out[i];
        out[i] -= high;
      }
      high_ = high;
    }
  }

  void Envelope(float* out, std::size_t len) {
    const float amp = tone_.amp, sustain = sustain_, stride = stride_, decayStep = decayStep_;
    std::size_t i = 0;
    for (; i < len && pos_ + static_cast<long long>(i) < attack_; ++i)
      out[i] *= amp * static_cast<float>(pos_ + static_cast<long long>(i)) / static_cast<float>(attack_);
    if (decayStep_ != 1.0f) {
      // Eight decay levels side by side, each stepped by decayStep^8, so the loop vectorises
      // instead of waiting on one multiply per frame.
      float lanes[kLanes];
      for (std::size_t k = 0; k < kLanes; ++k) lanes[k] = level_ * power_[k];
      for (; i + kLanes <= len; i += kLanes) {
        for (std::size_t k = 0; k < kLanes; ++k) {
          out[i + k] *= amp * (sustain + (1.0f - sustain) * lanes[k]);
          lanes[k] *= stride;
        }
      }
      float level = lanes[0];
      for (; i < len; ++i) {
        out[i] *= amp * (sustain + (1.0f - sustain) * level);
        level *= decayStep;
      }
      level_ = level;
    } else {
      for (; i < len; ++i) out[i] *= amp;
    }
    const long long releaseFrom = fullCount_ - release_;
    const long long end = pos_ + static_cast<long long>(len);
    for (long long g = std::max(pos_, releaseFrom); g < end; ++g)
      out[g - pos_] *= static_cast<float>(fullCount_ - g) / static_cast<float>(release_);
  }

  const Tone& tone_;
  long long fullCount_;
  uint32_t& rng_;
  const std::array<float, kSineSize + 1>& table_;
  long long pos_ = 0;
  uint32_t phase_ = 0, vibratoPhase_ = 0, vibratoStep_ = 0;
  float freq_ = 0, freqStep_ = 1;
  bool steady_ = true;
  float cutoff_ = 0, cutoffStep_ = 1, low1_ = 0, low2_ = 0;
  float highA_ = 0, high_ = 0;
  long long attack_ = 1, release_ = 1;
  float decayStep_ = 1, sustain_ = 1, level_ = 1, stride_ = 1;
  float power_[kLanes] = {};
};

}  // namespace

// Music repeats itself (the same bass note, the same hat), so a short rendered tone is kept and
// reused for every later tone that differs only in start and pan. Long tones (pads) are rendered
// block by block straight into the mix. Together this keeps the whole bank within a few tens of
// milliseconds.
void Track::Add(const Tone& tone) {
  if (frames_ == 0 || tone.length <= 0 || tone.amp <= 0 || !(tone.freq > 0)) return;
  const long long total = static_cast<long long>(frames_);
  const long long first = std::max(0LL, std::llround(tone.start * kRate));
  const long long fullCount = std::llround(tone.length * kRate);
  long long count = fullCount;
  if (!wrap_) {
    if (first >= total) return;
    count = std::min(count, total - first);  // the end is cut off by the track
  }
  if (count <= 0) return;
  const std::size_t n = static_cast<std::size_t>(count);

  // Pan law: equal power, so a note keeps its loudness wherever it sits.
  const float angle = (std::clamp(tone.pan, -1.0f, 1.0f) + 1.0f) * 0.25f * static_cast<float>(kTwoPi / 2);
  const float gainL = std::cos(angle) * 1.41421356f;
  const float gainR = std::sin(angle) * 1.41421356f;
  // Mixes `len` frames that belong `offset` frames into the tone, in runs of consecutive frames
  // (a wrapping tone continues at the start of the track).
  auto mix = [&](const float* in, std::size_t offset, std::size_t len) {
    long long at = (first + static_cast<long long>(offset)) % total;
    while (len > 0) {
      const std::size_t run = std::min(len, static_cast<std::size_t>(total - at));
      float* out = data_.data() + static_cast<std::size_t>(at) * static_cast<std::size_t>(channels_);
      if (channels_ == 1) {
        for (std::size_t i = 0; i < run; ++i) out[i] += in[i];
      } else {
        for (std::size_t i = 0; i < run; ++i) {
          out[2 * i] += in[i] * gainL;
          out[2 * i + 1] += in[i] * gainR;
        }
      }
      in += run;
      len -= run;
      at = 0;
    }
  };

  constexpr std::size_t kMaxKept = kRate / 2;
  if (n > kMaxKept) {
    ToneRenderer renderer(tone, fullCount, rng_);
    float block[ToneRenderer::kBlock];
    for (std::size_t done = 0; done < n; done += ToneRenderer::kBlock) {
      const std::size_t len = std::min(ToneRenderer::kBlock, n - done);
      renderer.Next(block, len);
      mix(block, done, len);
    }
    return;
  }

  Tone key = tone;
  key.start = 0;
  key.pan = 0;
  const float* samples = nullptr;
  for (const Rendered& r : rendered_) {
    if (r.frames == n && r.key == key) {
      samples = r.samples.data();
      break;
    }
  }
  if (!samples) {
    rendered_.push_back({key, n, std::vector<float>(n)});
    float* out = rendered_.back().samples.data();
    ToneRenderer renderer(tone, fullCount, rng_);
    for (std::size_t done = 0; done < n; done += ToneRenderer::kBlock)
      renderer.Next(out + done, std::min(ToneRenderer::kBlock, n - done));
    samples = out;
  }
  mix(samples, 0, n);
}

eng::AudioClip ToClip(std::string name, const Track& track, float peak, bool loop, double fadeOutSeconds) {
  eng::AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = kRate;
  clip.channels = track.Channels();
  clip.loop = loop;

  const std::vector<float>& in = track.Samples();
  float highest = 0;
  for (float v : in) highest = std::max(highest, std::abs(v));
  const float gain = highest > 0 ? std::clamp(peak, 0.0f, 0.98f) / highest : 0.0f;

  const std::size_t frames = track.Frames();
  const std::size_t fadeOut =
      loop ? 0 : std::min(frames / 2, static_cast<std::size_t>(std::max(0.0, fadeOutSeconds) * kRate));
  const std::size_t fadeIn = loop ? 0 : std::min(frames / 2, static_cast<std::size_t>(0.002 * kRate));
  clip.pcm.resize(in.size());
  const std::size_t channels = static_cast<std::size_t>(clip.channels);
  // Branch-free rounding: offset into positive numbers, truncate, offset back.
  auto convert = [&](std::size_t from, std::size_t to, auto gainAt) {
    for (std::size_t f = from; f < to; ++f) {
      const float g = gainAt(f) * 32767.0f;
      for (std::size_t c = 0; c < channels; ++c) {
        const float v = std::clamp(in[f * channels + c] * g, -32767.0f, 32767.0f);
        clip.pcm[f * channels + c] = static_cast<int16_t>(static_cast<int32_t>(v + 32768.5f) - 32768);
      }
    }
  };
  const float inLength = static_cast<float>(std::max<std::size_t>(fadeIn, 1));
  const float outLength = static_cast<float>(std::max<std::size_t>(fadeOut, 1));
  convert(0, fadeIn, [&](std::size_t f) { return gain * static_cast<float>(f) / inLength; });
  convert(fadeIn, frames - fadeOut, [&](std::size_t) { return gain; });
  convert(frames - fadeOut, frames,
          [&](std::size_t f) { return gain * static_cast<float>(frames - 1 - f) / outLength; });
  return clip;
}

}  // namespace content::synth
