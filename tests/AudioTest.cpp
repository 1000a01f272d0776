// Audio sources on the silent device (mute rules, null clips, overlapping and stolen channels,
// stale voices) and the SDL2_mixer device under the dummy driver and a driver that cannot exist.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

using eng::AudioClip;
using eng::AudioDevice;
using eng::AudioSource;
using eng::NullAudioDevice;
using eng::Voice;

// Makes a valid clip of the given length. The samples form a ramp that repeats every 100 values:
// index 0 gives -2000, index 99 gives 1960 and index 100 is back at -2000, well inside the int16_t
// range.
AudioClip Tone(const std::string& name, double seconds, int channels = 1, bool loop = false) {
  AudioClip clip;
  clip.name = name;
  clip.channels = channels;
  clip.loop = loop;
  // The cast drops any fraction of a frame. Multiplying whole frames by the channel count
  // afterwards keeps the buffer a whole number of frames, which the device requires.
  const std::size_t frames = static_cast<std::size_t>(seconds * clip.sampleRate);
  clip.pcm.resize(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < clip.pcm.size(); ++i) clip.pcm[i] = static_cast<int16_t>((i % 100) * 40 - 2000);
  return clip;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may no longer be
    // valid once the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    // The last argument, 1, overwrites an existing value; with 0 a driver already set in the
    // environment would win.
    setenv(name, value, 1);
  }
  // Nested guards unwind in reverse order, so an inner one puts back the outer one's value before
  // the outer one restores the original.
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  // Empty means the variable was not set before, in which case the destructor removes it.
  std::optional<std::string> old_;
};

// Shared setup on the silent device, rebuilt for each test, so the history starts empty. Tests
// move its clock by hand with AdvanceTime, which makes clip endings exact without waiting. Sources
// are locals of the tests and so are gone before the device.
class Audio : public ::testing::Test {
 protected:
  NullAudioDevice device;
  AudioClip music = Tone("music_Home", 2.0, 2, true);
  // The click is much shorter than the coin, so a step of 0.1 s ends the one (0.07 s) and leaves
  // the other (0.5 s) playing.
  AudioClip click = Tone("sound_BtnClick", 0.07);
  AudioClip coin = Tone("sound_Eff_Coin", 0.5);
};

TEST_F(Audio, NullDeviceRecordsClipSourceAndMute) {
  AudioSource sound(&device, "sound");
  sound.PlayOneShot(&click);
  sound.SetMute(true);
  sound.PlayOneShot(&coin, 0.5f);

  ASSERT_EQ(device.History().size(), 2u);
  EXPECT_EQ(device.History()[0].clip, "sound_BtnClick");
  EXPECT_EQ(device.History()[0].source, "sound");
  // A history entry keeps the mute state from the moment the play started: the source is muted by
  // now, yet the first entry still says false.
  EXPECT_FALSE(device.History()[0].muted);
  EXPECT_FLOAT_EQ(device.History()[0].volume, 1.0f);
  EXPECT_EQ(device.History()[1].clip, "sound_Eff_Coin");
  EXPECT_TRUE(device.History()[1].muted);
  EXPECT_FLOAT_EQ(device.History()[1].volume, 0.5f);
  EXPECT_TRUE(device.IsNull());
  EXPECT_EQ(device.Description(), "null");
}

// Mute belongs to the source and is passed on to its voices, so it has to reach voices started
// before it as well as during it, and lifting it has to free both.
TEST_F(Audio, MutedSourceSilencesWhatPlaysAndWhatStartsAndUnmuteRestoresBoth) {
  AudioSource sound(&device, "sound");
  const Voice before = sound.PlayOneShot(&coin);
  ASSERT_TRUE(device.IsPlaying(before));
  EXPECT_FALSE(device.IsMuted(before));

  sound.SetMute(true);
  EXPECT_TRUE(device.IsMuted(before)) << "mute reaches an effect already playing";
  const Voice during = sound.PlayOneShot(&click);
  ASSERT_TRUE(device.IsPlaying(during));
  EXPECT_TRUE(device.IsMuted(during)) << "an effect started while muted is silent";

  sound.SetMute(false);
  EXPECT_FALSE(device.IsMuted(before));
  EXPECT_FALSE(device.IsMuted(during));
  const Voice after = sound.PlayOneShot(&click);
  EXPECT_FALSE(device.IsMuted(after));
  EXPECT_FALSE(device.History().back().muted);
}

TEST_F(Audio, MusicKeepsPlayingSilentlyWhileMuted) {
  AudioSource source(&device, "music");
  source.clip = &music;
  source.loop = true;
  source.Play();
  const Voice voice = source.MainVoice();

  source.SetMute(true);
  // The clip lasts 2 s, so 35 s is seventeen and a half passes, far beyond the point where a
  // non-looping voice would have ended.
  device.AdvanceTime(35.0);  // several passes of the loop
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(device.IsMuted(voice));

  source.SetMute(false);
  EXPECT_EQ(source.MainVoice(), voice) << "unmuting must not restart the music";
  EXPECT_TRUE(device.IsPlaying(voice));
  EXPECT_FALSE(device.IsMuted(voice));
  // A single entry confirms that neither muting nor unmuting started a second play.
  EXPECT_EQ(device.History().size(), 1u);
  EXPECT_TRUE(device.History()[0].loop);
}

TEST_F(Audio, MusicStartedWhileMutedIsSilentUntilUnmuted) {
  AudioSource source(&device, "music");
  // Muting comes before there is a clip or a voice, so the source has to remember the state and
  // apply it when Play creates the voice.
  source.SetMute(true);
  source.clip = &music;
  source.loop = true;
  source.Play();
  EXPECT_TRUE(device.IsMuted(source.MainVoice()));
  source.SetMute(false);
  EXPECT_FALSE(device.IsMuted(source.MainVoice()));
}

TEST_F(Audio, NullClipsAndDetachedSourcesAreSkippedSilently) {
  AudioSource source(&device, "sound");
  source.Play();  // no clip set
  EXPECT_FALSE(source.PlayOneShot(nullptr).IsValid());
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_TRUE(device.History().empty());

  // A source built without a device accepts every call and plays nothing, but it still keeps its
  // own mute flag, as the last check shows.
  AudioSource detached;
  detached.clip = &click;
  detached.Play();
  EXPECT_FALSE(detached.PlayOneShot(&click).IsValid());
  detached.SetMute(true);
  detached.Stop();
  EXPECT_FALSE(detached.IsPlaying());
  EXPECT_TRUE(detached.Muted());
}

// Three ways for a clip to be malformed: no samples, a sample count that doesn't divide into
// stereo frames, and an unsupported channel count. Each must be turned away before it is
// registered, so the device keeps no record of it.
TEST_F(Audio, InvalidClipsAreRefused) {
  AudioClip empty;
  empty.name = "empty";
  AudioClip ragged = Tone("ragged", 0.1, 2);
  ragged.pcm.pop_back();  // half a frame
  AudioClip badChannels = Tone("six", 0.1, 1);
  badChannels.channels = 6;

  AudioSource source(&device, "sound");
  for (const AudioClip* clip : {&empty, &ragged, &badChannels}) {
    EXPECT_FALSE(source.PlayOneShot(clip).IsValid()) << clip->name;
    EXPECT_FALSE(device.IsRegistered(*clip)) << clip->name;
  }
  EXPECT_TRUE(device.History().empty());
}

TEST_F(Audio, OneShotsOverlapAndEndAfterTheirLength) {
  AudioSource sound(&device, "sound");
  const Voice a = sound.PlayOneShot(&coin);
  const Voice b = sound.PlayOneShot(&coin);
  const Voice c = sound.PlayOneShot(&click);
  EXPECT_NE(a.channel, b.channel);
  EXPECT_NE(b.channel, c.channel);
  EXPECT_EQ(sound.PlayingOneShots(), 3);

  device.AdvanceTime(0.1);  // past the click, not the coins
  EXPECT_FALSE(device.IsPlaying(c));
  EXPECT_TRUE(device.IsPlaying(a));
  EXPECT_EQ(sound.PlayingOneShots(), 2);

  // The total is now 0.6 s, past the 0.5 s of both coins.
  device.AdvanceTime(0.5);
  EXPECT_EQ(sound.PlayingOneShots(), 0);
}

TEST_F(Audio, TooManyEffectsCutTheOldestButNeverTheMusic) {
  AudioSource musicSource(&device, "music");
  musicSource.clip = &music;
  musicSource.loop = true;
  musicSource.Play();

  AudioSource sound(&device, "sound");
  std::vector<Voice> voices;
  // Three more plays than there are channels in total forces the device to reuse busy ones,
  // however many are free at first. Each call still returns a valid voice, even though the early
  // ones are cut off later in the loop.
  for (int i = 0; i < AudioDevice::kChannels + 3; ++i) voices.push_back(sound.PlayOneShot(&coin));
  for (const Voice& v : voices) EXPECT_TRUE(v.IsValid());
  EXPECT_TRUE(musicSource.IsPlaying());
  // The music is protected because its source holds a reserved channel, which effects don't take
  // over.
  EXPECT_NE(voices.back().channel, musicSource.MainVoice().channel);
  EXPECT_FALSE(device.IsPlaying(voices[0])) << "the oldest effect gives way";
  EXPECT_TRUE(device.IsPlaying(voices.back()));
}

// A voice identifies one play, not just a channel number. Holding on to an old one must be
// harmless after its channel has gone to another sound.
TEST_F(Audio, StaleVoiceDoesNotTouchTheNextPlayOnItsChannel) {
  AudioSource sound(&device, "sound");
  const Voice old = sound.PlayOneShot(&click);
  device.AdvanceTime(1.0);
  const Voice fresh = sound.PlayOneShot(&coin);
  // If the channel were not reused, the checks below would pass without testing anything, so the
  // test stops here in that case.
  ASSERT_EQ(fresh.channel, old.channel) << "the freed channel is reused";
  device.SetMuted(old, true);
  device.Stop(old);
  EXPECT_TRUE(device.IsPlaying(fresh));
  EXPECT_FALSE(device.IsMuted(fresh));
  EXPECT_EQ(device.ClipOf(fresh), &coin);
  EXPECT_EQ(device.ClipOf(old), nullptr);
}

TEST_F(Audio, PlayRestartsTheSourceAndStopEndsEverything) {
  AudioSource loop(&device, "sound loop");
  loop.clip = &coin;
  loop.loop = true;
  loop.Play();
  const Voice first = loop.MainVoice();
  // Six times the coin's 0.5 s length.
  device.AdvanceTime(3.0);
  EXPECT_TRUE(loop.IsPlaying()) << "a looping source outlives its clip's length";

  loop.clip = &click;
  // Play ends the source's current main voice before starting the new clip, so one source has at
  // most one main voice, and it stays on the same channel.
  loop.Play();
  EXPECT_FALSE(device.IsPlaying(first));
  EXPECT_EQ(device.ClipOf(loop.MainVoice()), &click);
  EXPECT_EQ(loop.MainVoice().channel, first.channel) << "a source keeps its own channel";

  const Voice shot = loop.PlayOneShot(&coin);
  // Stop covers the one-shots as well as the main voice.
  loop.Stop();
  EXPECT_FALSE(loop.IsPlaying());
  EXPECT_FALSE(device.IsPlaying(shot));
}

TEST_F(Audio, VolumeAppliesToPlayingVoicesAndIsClamped) {
  AudioSource sound(&device, "sound");
  const Voice full = sound.PlayOneShot(&coin);
  const Voice half = sound.PlayOneShot(&coin, 0.5f);
  sound.SetVolume(0.4f);
  EXPECT_FLOAT_EQ(device.VolumeOf(full), 0.4f);
  // A voice's volume is the source volume times the scale given at the start: 0.4 x 1.0 = 0.4 for
  // the first and 0.4 x 0.5 = 0.2 for this one. The source volume itself is limited to 0 to 1, so
  // 7 becomes 1 and -1 becomes 0.
  EXPECT_FLOAT_EQ(device.VolumeOf(half), 0.2f) << "a one-shot keeps its own scale";
  sound.SetVolume(7.0f);
  EXPECT_FLOAT_EQ(sound.Volume(), 1.0f);
  sound.SetVolume(-1.0f);
  EXPECT_FLOAT_EQ(device.VolumeOf(full), 0.0f);
}

TEST_F(Audio, PausedDeviceHoldsItsPlace) {
  AudioSource sound(&device, "sound");
  const Voice v = sound.PlayOneShot(&click);
  device.SetPaused(true);
  // Time that passes while paused does not count towards the clip: 5 s would otherwise finish a
  // 0.07 s click many times over. The same step after resuming does end it.
  device.AdvanceTime(5.0);
  EXPECT_TRUE(device.IsPlaying(v));
  device.SetPaused(false);
  device.AdvanceTime(5.0);
  EXPECT_FALSE(device.IsPlaying(v));
}

TEST_F(Audio, UnregisterStopsTheClipsVoices) {
  AudioSource sound(&device, "sound");
  const Voice v = sound.PlayOneShot(&coin);
  ASSERT_TRUE(device.IsRegistered(coin));
  // Unregistering has to end the clip's voices too, since they would otherwise go on playing
  // samples the caller may be about to free.
  device.Unregister(coin);
  EXPECT_FALSE(device.IsPlaying(v));
  EXPECT_FALSE(device.IsRegistered(coin));
}

TEST_F(Audio, ReservedChannelsRunOut) {
  auto device = AudioDevice::CreateNull();
  // Reserved channels are handed out from 0 upwards and run out at kMaxReserved, after which -1 is
  // returned. The shared channels start at kMaxReserved, which is why the late source must land
  // there or higher.
  for (int i = 0; i < AudioDevice::kMaxReserved; ++i) EXPECT_EQ(device->ReserveChannel(), i);
  EXPECT_EQ(device->ReserveChannel(), -1);
  // A source without a channel of its own still plays, on the shared channels.
  AudioClip clip = Tone("late", 0.2);
  AudioSource late(device.get(), "late");
  late.clip = &clip;
  late.Play();
  EXPECT_TRUE(late.IsPlaying());
  EXPECT_GE(late.MainVoice().channel, AudioDevice::kMaxReserved);
}

// ---- SDL2_mixer -------------------------------------------------------------------------------

TEST_F(Audio, SdlDummyDriverPlaysMonoAndStereoClips) {
  // Must come before OpenSdl, because SDL reads the variable when its audio starts up.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  eng::Log log;
  log.SetEcho(false);
  auto device = AudioDevice::OpenSdl(log);
  ASSERT_FALSE(device->IsNull()) << device->Description();
  EXPECT_NE(device->Description().find("dummy"), std::string::npos) << device->Description();

  AudioClip mono = Tone("mono", 0.05, 1);
  AudioClip stereo = Tone("stereo", 2.0, 2, true);
  AudioSource music(device.get(), "music");
  music.clip = &stereo;
  music.loop = true;
  music.Play();
  AudioSource sound(device.get(), "sound");
  sound.SetMute(true);
  const Voice shot = sound.PlayOneShot(&mono);
  EXPECT_TRUE(music.IsPlaying());
  EXPECT_TRUE(device->IsMuted(shot));

  // The short clip ends by itself while the loop goes on (the dummy driver consumes in real time).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (device->IsPlaying(shot) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(device->IsPlaying(shot));
  EXPECT_TRUE(music.IsPlaying());

  // Only one device owns the global mixer; a second open falls back to silence and says so.
  eng::Log second;
  second.SetEcho(false);
  // The first device is still open here, which is what makes this open fail. Its own log keeps the
  // count of one line separate from anything the first open wrote.
  auto other = AudioDevice::OpenSdl(second);
  EXPECT_TRUE(other->IsNull());
  EXPECT_EQ(second.Lines().size(), 1u);

  // Both clips were declared after the device and are destroyed before it, so they are stopped and
  // unregistered while their samples still exist.
  music.Stop();
  device->Unregister(stereo);
  device->Unregister(mono);
}

// A failed open still returns a usable device, so callers need no null check. The same log is used
// throughout, which lets the later count of 1 prove that playing added nothing.
TEST_F(Audio, ImpossibleDriverFallsBackToSilenceAndLogsOnce) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver_anywhere");
  eng::Log log;
  log.SetEcho(false);
  auto device = AudioDevice::OpenSdl(log);
  ASSERT_TRUE(device->IsNull());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("audio"), std::string::npos) << log.Lines()[0];
  EXPECT_NE(device->Description().find("null"), std::string::npos);

  // The game goes on playing into it without a word more in the log.
  AudioClip clip = Tone("sound_Win", 0.3);
  AudioSource sound(device.get(), "sound");
  for (int i = 0; i < 5; ++i) sound.PlayOneShot(&clip);
  EXPECT_EQ(device->History().size(), 5u);
  EXPECT_EQ(log.Lines().size(), 1u);

  // And once the driver exists again, a real device opens.
  ScopedEnv dummy("SDL_AUDIODRIVER", "dummy");
  auto real = AudioDevice::OpenSdl(log);
  EXPECT_FALSE(real->IsNull());
}

}  // namespace
