// A place sound comes from, the way the game thinks of it: the music source, the effects source,
// the looping-effect source. A source has a clip, a loop flag, a volume and a mute switch; muting
// applies at once to everything the source is playing (music goes on silently, so unmuting brings
// it back where it would be) and to everything it starts while muted.
//
// A source plays through an AudioDevice that must outlive it. A source with no device, or asked to
// play a null clip, does nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

struct AudioClip;

class AudioSource {
 public:
  /// A detached source: plays nothing until Attach().
  AudioSource() = default;
  /// `name` labels the play records ("music", "sound", "sound loop").
  AudioSource(AudioDevice* device, std::string name) { Attach(device, std::move(name)); }
  ~AudioSource() { Stop(); }
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  /// Binds the source to a device, stopping whatever it played before. Takes a channel of its own
  /// for Play() when one is left (else Play() shares the effect channels).
  void Attach(AudioDevice* device, std::string name);

  const AudioClip* clip = nullptr;  ///< What Play() plays.
  bool loop = false;                ///< Whether Play() repeats the clip until Stop().

  /// Plays `clip` on the source's own channel, restarting it if it was playing. Null clip: nothing.
  void Play();
  /// Plays another clip once on a free channel; any number may overlap. `volumeScale` (0 to 1)
  /// multiplies the source's volume for this play. Null clip: nothing (returns an invalid Voice).
  Voice PlayOneShot(const AudioClip* oneShot, float volumeScale = 1.0f);
  /// Stops Play() and every one-shot of this source.
  void Stop();

  void SetMute(bool mute);
  bool Muted() const { return mute_; }
  /// 0 to 1; applies to what is playing too.
  void SetVolume(float volume);
  float Volume() const { return volume_; }

  /// Whether the clip started by Play() is still sounding (muted or not).
  bool IsPlaying() const;
  /// The voice started by the last Play() (invalid once it ended), for inspection.
  Voice MainVoice() const { return main_; }
  /// One-shots of this source that are still sounding.
  int PlayingOneShots() const;
  const std::string& Name() const { return name_; }

 private:
  void Prune();

  AudioDevice* device_ = nullptr;
  std::string name_;
  int channel_ = -1;
  Voice main_;
  struct OneShot {
    Voice voice;
    float scale = 1.0f;
  };
  std::vector<OneShot> oneShots_;
  bool mute_ = false;
  float volume_ = 1.0f;
};

}  // namespace eng
