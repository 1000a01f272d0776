// The sound output: a fixed set of mixing channels that play in-memory clips. Two backends share
// the channel bookkeeping below: SDL2_mixer (the real speaker) and a null twin that plays nothing,
// keeps time only when told to, and records every play so tests and the run report can read it.
// A game without a sound card gets the null twin and keeps running silently.
//
// Channels: the first channels can be reserved by audio sources that need one of their own (music,
// a looping effect); one-shot effects take any free unreserved channel, and when every one is busy
// the oldest one-shot is cut. Every play gets a Voice: the channel plus which play on that channel
// it was, so a voice that has ended (or been cut) no longer matches and is left alone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace eng {

class Log;
struct AudioClip;

/// One play of a clip on a channel. A default Voice is "nothing playing".
struct Voice {
  int channel = -1;
  uint32_t serial = 0;  ///< Which play on that channel; 0 never names a play.
  bool IsValid() const { return channel >= 0 && serial != 0; }
  bool operator==(const Voice&) const = default;
};

/// How to play a clip.
struct PlayOptions {
  int channel = -1;         ///< A channel from ReserveChannel(), or -1 for any free effect channel.
  bool loop = false;        ///< Repeat until stopped.
  float volume = 1.0f;      ///< 0 to 1 (clamped).
  bool muted = false;       ///< Play silently (it still runs, and unmuting makes it heard).
  std::string_view source;  ///< Who asked, for the play record ("music", "sound").
};

/// What the device was asked to play (kept by both backends).
struct PlayRecord {
  std::string clip;
  std::string source;
  int channel = -1;
  bool loop = false;
  bool muted = false;
  float volume = 1.0f;
};

class AudioDevice {
 public:
  static constexpr int kChannels = 24;    ///< Mixing channels in all.
  static constexpr int kMaxReserved = 8;  ///< At most this many can be reserved by sources.
  static constexpr int kSampleRate = 44100;

  /// Opens the speaker through SDL2_mixer (44100 Hz, 16-bit, stereo). When that is impossible (no
  /// driver, no device, SDL refuses) returns a null device and writes one warning to `log`. Only one
  /// SDL device can be open at a time; a second open also gets a null device.
  static std::unique_ptr<AudioDevice> OpenSdl(Log& log);
  /// A device that plays nothing and records everything (see NullAudioDevice).
  static std::unique_ptr<AudioDevice> CreateNull();

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  virtual ~AudioDevice() = default;

  /// True for the silent twin (also when OpenSdl fell back to it).
  virtual bool IsNull() const = 0;
  /// One line for logs and the run report: "SDL pulseaudio 44100 Hz stereo", "null (why)".
  const std::string& Description() const { return description_; }

  // ---- Clips ----------------------------------------------------------------------------------
  /// Uploads a clip (converting it to the device's format). Repeated calls do nothing. Returns false
  /// for an invalid clip (see AudioClip::IsValid). Play() registers on first use by itself.
  bool Register(const AudioClip& clip);
  /// Stops the clip's voices and frees its upload. Call before a registered clip is destroyed.
  void Unregister(const AudioClip& clip);
  bool IsRegistered(const AudioClip& clip) const { return registered_.count(&clip) != 0; }

  // ---- Playing --------------------------------------------------------------------------------
  /// Takes a channel out of the one-shot pool for a source of its own. -1 when none is left.
  int ReserveChannel();
  /// Plays a clip. Returns the voice, or an invalid Voice when the clip is invalid or the channel
  /// does not exist. A reserved channel is restarted; a free channel is chosen otherwise.
  Voice Play(const AudioClip& clip, const PlayOptions& options);
  /// Stops a voice (nothing happens if it has already ended).
  void Stop(Voice voice);
  /// Stops every channel.
  void StopAll();
  /// Volume of a playing voice, 0 to 1.
  void SetVolume(Voice voice, float volume);
  /// Silences or restores a playing voice without stopping it.
  void SetMuted(Voice voice, bool muted);
  /// Pauses or resumes all output (the app going to the background).
  void SetPaused(bool paused);
  bool IsPaused() const { return paused_; }

  bool IsPlaying(Voice voice) const;
  /// Volume and mute of a playing voice (0 and false when it has ended).
  float VolumeOf(Voice voice) const;
  bool IsMuted(Voice voice) const;
  /// The clip a playing voice plays, or nullptr.
  const AudioClip* ClipOf(Voice voice) const;

  /// Every play so far, oldest first.
  const std::vector<PlayRecord>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

 protected:
  explicit AudioDevice(std::string description) : description_(std::move(description)) {}

  // Backend hooks. The base keeps the channel table; a backend only moves sound.
  virtual bool Upload(const AudioClip& clip) = 0;
  virtual void Release(const AudioClip& clip) = 0;
  virtual bool Start(int channel, const AudioClip& clip, bool loop) = 0;
  virtual void Halt(int channel) = 0;
  /// Final gain of a channel, 0 (silent) to 1.
  virtual void ApplyGain(int channel, float gain) = 0;
  /// Whether a channel is still sounding (a one-shot that reached its end is not).
  virtual bool ChannelBusy(int channel) const = 0;
  virtual void ApplyPause(bool paused) = 0;

 private:
  struct Channel {
    const AudioClip* clip = nullptr;
    uint32_t serial = 0;
    uint64_t startOrder = 0;
    float volume = 1.0f;
    bool muted = false;
    bool reserved = false;
  };
  const Channel* Live(Voice voice) const;
  int PickFreeChannel();

  std::string description_;
  std::array<Channel, kChannels> channels_{};
  std::unordered_set<const AudioClip*> registered_;
  std::vector<PlayRecord> history_;
  uint64_t playCount_ = 0;
  int reservedCount_ = 0;
  bool paused_ = false;
};

/// The silent twin. Time stands still unless AdvanceTime() is called, so a one-shot "plays" until
/// the test moves time past its length; loops play until stopped.
class NullAudioDevice final : public AudioDevice {
 public:
  explicit NullAudioDevice(std::string reason = {});
  bool IsNull() const override { return true; }
  /// Moves every channel's play position on (not while paused).
  void AdvanceTime(double seconds);

 protected:
  bool Upload(const AudioClip&) override { return true; }
  void Release(const AudioClip&) override {}
  bool Start(int channel, const AudioClip& clip, bool loop) override;
  void Halt(int channel) override;
  void ApplyGain(int, float) override {}
  bool ChannelBusy(int channel) const override;
  void ApplyPause(bool) override {}

 private:
  struct Track {
    double length = 0;   // seconds
    double elapsed = 0;  // seconds
    bool loop = false;
    bool active = false;
  };
  std::array<Track, kChannels> tracks_{};
};

}  // namespace eng
