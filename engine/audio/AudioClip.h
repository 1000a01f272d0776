// A sound held in memory as 16-bit PCM: what the sound bank synthesises and what audio sources play.
// Clips are plain values; the audio device uploads a clip by address, so a clip handed to a device
// must stay where it is (and unchanged) until the device forgets it or closes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
  static constexpr int kDefaultRate = 44100;

  std::string name;               ///< Shown in logs and play records ("sound_Win").
  int sampleRate = kDefaultRate;  ///< Frames per second.
  int channels = 2;               ///< 1 (mono) or 2 (stereo, interleaved left, right).
  std::vector<int16_t> pcm;       ///< Interleaved samples; size is a multiple of channels.
  bool loop = false;              ///< Hint: the clip is made to repeat seamlessly (music).

  /// Number of frames (one sample per channel).
  std::size_t Frames() const { return channels > 0 ? pcm.size() / static_cast<std::size_t>(channels) : 0; }
  /// Length in seconds.
  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(Frames()) / static_cast<double>(sampleRate) : 0.0;
  }
  /// True when the clip can be played: known layout and at least one frame.
  bool IsValid() const {
    return (channels == 1 || channels == 2) && sampleRate > 0 && !pcm.empty() &&
           pcm.size() % static_cast<std::size_t>(channels) == 0;
  }
};

}  // namespace eng
