/*
 * Plays clips on a fixed set of channels, with the bookkeeping in AudioDevice and the sound itself
 * behind backend hooks such as Upload, Start, Halt and ChannelBusy. Play registers the clip, picks
 * a channel, sets its gain, starts it and returns a Voice holding the channel and a serial. Later
 * calls pass that Voice through Live, which turns down voices that have ended or been replaced.
 * One backend drives SDL_mixer; the other only counts time, and OpenSdl falls back to it when no
 * sound device can be opened.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

float Clamp01(float v) {
  // NaN and both infinities become 0, so a broken volume is silent, while 1.5 is cut to 1.
  return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// ============================================================================================
// Channel bookkeeping shared by both backends
// ============================================================================================

bool AudioDevice::Register(const AudioClip& clip) {
  // Clips are known by address: a second call for the same object returns here without looking at
  // its samples again.
  if (registered_.count(&clip)) return true;
  if (!clip.IsValid()) return false;
  if (!Upload(clip)) return false;
  registered_.insert(&clip);
  return true;
}

void AudioDevice::Unregister(const AudioClip& clip) {
  if (!registered_.count(&clip)) return;
  // Channels still on the clip are halted and cleared before Release, so none keeps playing from a
  // buffer that is about to be freed.
  for (int c = 0; c < kChannels; ++c) {
    if (channels_[c].clip == &clip) {
      Halt(c);
      channels_[c].clip = nullptr;
    }
  }
  Release(clip);
  registered_.erase(&clip);
}

int AudioDevice::ReserveChannel() {
  if (reservedCount_ >= kMaxReserved) return -1;
  // Reserved channels are handed out from 0 upwards, so they always form the range below
  // reservedCount_, which PickFreeChannel skips by starting its search there.
  const int c = reservedCount_++;
  // A one-shot may be on it right now; it belongs to its new owner from here on.
  Halt(c);
  channels_[c].clip = nullptr;
  channels_[c].reserved = true;
  return c;
}

// Returns the first idle unreserved channel, or else the one with the lowest startOrder. If the
// busy ones hold orders 7, 4 and 9, the one with 4 is cut. The result is -1 when no unreserved
// channel exists.
int AudioDevice::PickFreeChannel() {
  int oldest = -1;
  for (int c = reservedCount_; c < kChannels; ++c) {
    if (channels_[c].clip == nullptr || !ChannelBusy(c)) return c;
    if (oldest < 0 || channels_[c].startOrder < channels_[oldest].startOrder) oldest = c;
  }
  return oldest;  // every one is busy: cut the oldest effect
}

Voice AudioDevice::Play(const AudioClip& clip, const PlayOptions& options) {
  if (!Register(clip)) return {};
  int c = options.channel;
  if (c >= kChannels) return {};
  if (c < 0) c = PickFreeChannel();
  if (c < 0) return {};

  // From here the channel's previous sound is gone, even if Start then fails; in that case the
  // channel stays empty and nothing enters the history.
  Channel& ch = channels_[c];
  Halt(c);
  ch.clip = nullptr;
  ch.volume = Clamp01(options.volume);
  ch.muted = options.muted;
  // Gain before start, so a muted play never leaks its first buffer.
  ApplyGain(c, ch.muted ? 0.0f : ch.volume);
  if (!Start(c, clip, options.loop)) return {};
  ch.clip = &clip;
  ch.startOrder = ++playCount_;
  // A new serial makes older voices for this channel stale. On overflow it skips 0, so no voice
  // returned from here carries serial 0.
  if (++ch.serial == 0) ch.serial = 1;

  history_.push_back(
      PlayRecord{clip.name, std::string(options.source), c, options.loop, options.muted, ch.volume});
  return Voice{c, ch.serial};
}

// Gatekeeper for every call that takes a Voice. The serial must match the channel's latest start,
// and the backend must still be playing it: a one-shot that ran out keeps its clip pointer set, so
// the pointer alone proves nothing.
const AudioDevice::Channel* AudioDevice::Live(Voice voice) const {
  if (voice.channel < 0 || voice.channel >= kChannels) return nullptr;
  const Channel& ch = channels_[voice.channel];
  if (ch.serial != voice.serial || ch.clip == nullptr) return nullptr;
  if (!ChannelBusy(voice.channel)) return nullptr;
  return &ch;
}

void AudioDevice::Stop(Voice voice) {
  if (!Live(voice)) return;
  Halt(voice.channel);
  channels_[voice.channel].clip = nullptr;
}

void AudioDevice::StopAll() {
  for (int c = 0; c < kChannels; ++c) {
    Halt(c);
    channels_[c].clip = nullptr;
  }
}

void AudioDevice::SetVolume(Voice voice, float volume) {
  if (!Live(voice)) return;
  Channel& ch = channels_[voice.channel];
  // The wanted volume is stored even while muted, and only the applied gain stays 0. A voice muted
  // at 0.8 and then set to 0.5 comes back at 0.5 when unmuted.
  ch.volume = Clamp01(volume);
  ApplyGain(voice.channel, ch.muted ? 0.0f : ch.volume);
}

void AudioDevice::SetMuted(Voice voice, bool muted) {
  if (!Live(voice)) return;
  Channel& ch = channels_[voice.channel];
  ch.muted = muted;
  ApplyGain(voice.channel, ch.muted ? 0.0f : ch.volume);
}

void AudioDevice::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  ApplyPause(paused);
}

bool AudioDevice::IsPlaying(Voice voice) const {
  return Live(voice) != nullptr;
}

float AudioDevice::VolumeOf(Voice voice) const {
  const Channel* ch = Live(voice);
  return ch ? ch->volume : 0.0f;
}

bool AudioDevice::IsMuted(Voice voice) const {
  const Channel* ch = Live(voice);
  return ch && ch->muted;
}

const AudioClip* AudioDevice::ClipOf(Voice voice) const {
  const Channel* ch = Live(voice);
  return ch ? ch->clip : nullptr;
}

// ============================================================================================
// Null backend
// ============================================================================================

NullAudioDevice::NullAudioDevice(std::string reason)
    : AudioDevice(reason.empty() ? std::string("null") : "null (" + reason + ")") {}

void NullAudioDevice::AdvanceTime(double seconds) {
  // Written as !(seconds > 0) so that NaN is turned away along with zero and negative steps.
  if (IsPaused() || !(seconds > 0)) return;
  for (Track& t : tracks_) {
    if (!t.active) continue;
    t.elapsed += seconds;
    if (t.loop) {
      // Keeps the position inside the loop: a 2 s clip at 1.5 s advanced by 1 s lands on 0.5 s.
      // The length check avoids fmod by zero, which would give NaN.
      if (t.length > 0) t.elapsed = std::fmod(t.elapsed, t.length);
    } else if (t.elapsed >= t.length) {
      t.active = false;
    }
  }
}

bool NullAudioDevice::Start(int channel, const AudioClip& clip, bool loop) {
  // The simulated track needs only the clip's length, so it holds no reference to the clip.
  tracks_[channel] = Track{clip.Seconds(), 0.0, loop, true};
  return true;
}

void NullAudioDevice::Halt(int channel) {
  tracks_[channel].active = false;
}

bool NullAudioDevice::ChannelBusy(int channel) const {
  return tracks_[channel].active;
}

std::unique_ptr<AudioDevice> AudioDevice::CreateNull() {
  return std::make_unique<NullAudioDevice>();
}

// ============================================================================================
// SDL2_mixer backend
// ============================================================================================

namespace {

// SDL_mixer is one global mixer; only one device object may own it.
bool gSdlMixerOwned = false;

// Backend over SDL_mixer. It is constructed after the mixer has been opened, and its destructor
// closes both the mixer and SDL's audio subsystem.
class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(std::string description, int frequency, Uint16 format, int channels)
      : AudioDevice(std::move(description)), frequency_(frequency), format_(format), outChannels_(channels) {
    gSdlMixerOwned = true;
  }

  ~SdlAudioDevice() override {
    // Order matters: playback stops first, then the chunks and their buffers go, and the mixer
    // closes last. Ownership is given up only once everything is shut, so another device can then
    // be opened.
    Mix_HaltChannel(-1);
    for (auto& [clip, upload] : uploads_) Mix_FreeChunk(upload.chunk);
    uploads_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gSdlMixerOwned = false;
  }

  bool IsNull() const override { return false; }

 protected:
  bool Upload(const AudioClip& clip) override {
    SDL_AudioCVT cvt;
    // The result is negative for an unsupported conversion, 0 when the clip already matches the
    // output, and 1 when samples must be converted.
    const int built =
        SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip.channels), clip.sampleRate, format_,
                          static_cast<Uint8>(outChannels_), frequency_);
    if (built < 0) return false;
    const std::size_t bytes = clip.pcm.size() * sizeof(int16_t);
    Uploaded up;
    // SDL converts in place and needs len * len_mult bytes of room.
    up.bytes.resize(built == 0 ? bytes : bytes * static_cast<std::size_t>(cvt.len_mult));
    SDL_memcpy(up.bytes.data(), clip.pcm.data(), bytes);
    std::size_t length = bytes;
    if (built == 1) {
      cvt.buf = up.bytes.data();
      cvt.len = static_cast<int>(bytes);
      if (SDL_ConvertAudio(&cvt) != 0) return false;
      length = static_cast<std::size_t>(cvt.len_cvt);
    }
    // QuickLoad_RAW plays straight from our buffer and never frees it: the map keeps it alive.
    up.chunk = Mix_QuickLoad_RAW(up.bytes.data(), static_cast<Uint32>(length));
    if (!up.chunk) return false;
    // Moving the vector hands over its heap block, so the pointer inside the chunk stays valid; a
    // copy would leave the chunk pointing at freed memory.
    uploads_.emplace(&clip, std::move(up));
    return true;
  }

  void Release(const AudioClip& clip) override {
    auto it = uploads_.find(&clip);
    if (it == uploads_.end()) return;
    Mix_FreeChunk(it->second.chunk);
    uploads_.erase(it);
  }

  bool Start(int channel, const AudioClip& clip, bool loop) override {
    auto it = uploads_.find(&clip);
    if (it == uploads_.end()) return false;
    // A loop count of -1 repeats without end and 0 plays once. SDL_mixer returns the channel used,
    // or -1 on failure.
    return Mix_PlayChannel(channel, it->second.chunk, loop ? -1 : 0) == channel;
  }

  void Halt(int channel) override { Mix_HaltChannel(channel); }

  void ApplyGain(int channel, float gain) override {
    // Maps 0 to 1 onto SDL_mixer's whole steps up to 128, so a gain of 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
  }

  // Mix_Playing also counts paused channels, so voices stay live through a pause.
  bool ChannelBusy(int channel) const override { return Mix_Playing(channel) != 0; }

  void ApplyPause(bool paused) override {
    if (paused)
      Mix_Pause(-1);
    else
      Mix_Resume(-1);
  }

 private:
  struct Uploaded {
    std::vector<Uint8> bytes;  // the vector's heap block never moves once filled
    Mix_Chunk* chunk = nullptr;
  };
  int frequency_;
  Uint16 format_;
  int outChannels_;
  std::unordered_map<const AudioClip*, Uploaded> uploads_;
};

// Holds the process's stderr shut while it lives. With no sound card, ALSA's library prints a page
// of its own configuration errors straight to stderr while SDL probes it, before SDL can give the
// one reason that matters; that reason still reaches our log.
class QuietStderr {
 public:
#if defined(__unix__) || defined(__APPLE__)
  QuietStderr() {
    std::fflush(stderr);
    // Keeps a duplicate of the real stderr for the destructor to restore. If that fails, nothing
    // is redirected, since there would be no way back. The redirection covers the whole process,
    // so other threads' stderr output is dropped meanwhile too.
    saved_ = ::dup(2);
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && devNull >= 0) ::dup2(devNull, 2);
    if (devNull >= 0) ::close(devNull);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_ = -1;
#endif
};

// Gives callers a working device in place of an error, with the reason both logged and kept in the
// device's description.
std::unique_ptr<AudioDevice> SilentFallback(Log& log, const std::string& reason) {
  log.Warn("audio: " + reason + "; the game runs without sound");
  return std::make_unique<NullAudioDevice>(reason);
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::OpenSdl(Log& log) {
  if (gSdlMixerOwned) return SilentFallback(log, "an SDL audio device is already open");

  std::string failure;
  {
    QuietStderr quiet;  // the log line comes after it, once stderr is back
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = std::string("no audio driver (") + SDL_GetError() + ")";
    } else if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
      // No allowed changes: SDL converts to whatever the hardware wants, so clips can be uploaded
      // in one known format. A 1024-frame buffer is about 23 ms of latency.
      failure = std::string("no audio device (") + Mix_GetError() + ")";
      // Undoes the successful SDL_InitSubSystem above. The error text is copied first, since
      // shutting down could change it.
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
  }
  if (!failure.empty()) return SilentFallback(log, failure);
  // Must come before any use of the higher channel numbers, as SDL_mixer starts with only 8.
  Mix_AllocateChannels(kChannels);

  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // Asks what was really opened; Upload converts every clip to this rate, format and channel
  // count.
  Mix_QuerySpec(&frequency, &format, &channels);
  const char* driver = SDL_GetCurrentAudioDriver();
  std::string description = std::string("SDL ") + (driver ? driver : "?") + " " + std::to_string(frequency) +
                            " Hz " +
                            (channels == 1   ? "mono"
                             : channels == 2 ? "stereo"
                                             : std::to_string(channels) + " ch");
  log.Debug("audio: " + description);
  auto device = std::make_unique<SdlAudioDevice>(std::move(description), frequency, format, channels);
  for (int c = 0; c < kChannels; ++c) Mix_Volume(c, MIX_MAX_VOLUME);
  return device;
}

}  // namespace eng
