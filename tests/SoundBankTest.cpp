// The synthesised clips: every one exists under its name, has sound in it, never reaches full
// scale, lasts about as long as it should, starts and ends without a click, and the music loops
// join seamlessly. Then every clip goes through the real mixer (dummy driver).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/sound/SoundBank.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace {

using eng::AudioClip;

// Measures the clips of one content::SoundBank that is built once for the suite and shared by the
// tests, which look at it without changing it. The kClips table gives the expected name, length
// range and loop flag of each clip, and the first test ties that table to the bank. The tests
// after it work on the raw 16-bit samples, with limits that depend on the loop flag: effects must
// begin and end near zero, while loops are judged at the seam from last frame to first. The last
// test hands the same clips to an SDL audio device.
class SoundBank : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bank = new content::SoundBank(); }
  static void TearDownTestSuite() {
    delete bank;
    bank = nullptr;
  }
  static content::SoundBank* bank;
};
content::SoundBank* SoundBank::bank = nullptr;

struct Expected {
  const char* name;
  double minSeconds, maxSeconds;
  bool loop;
};
// The number of rows is also the expected size of the bank, so a clip added to the bank needs a
// row here.
constexpr Expected kClips[] = {
    {"sound_BtnClick", 0.03, 0.15, false},     {"sound_Eff_Coin", 0.3, 0.8, false},
    {"sound_Snake_DoneMove", 0.2, 0.6, false}, {"sound_Snake_EatFood", 0.08, 0.3, false},
    {"sound_PhaoHoa", 1.2, 1.8, false},        {"sound_Win", 0.9, 1.5, false},
    {"music_Home", 8.0, 16.0, true},           {"music_GamePlay", 8.0, 16.0, true},
};

int Peak(const AudioClip& clip) {
  int peak = 0;
  // The absolute value is taken as int because -32768 has no positive twin in 16 bits. Such a
  // sample gives 32768 and so fails the full-scale limit of 32767.
  for (int16_t s : clip.pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

// Takes the samples of all channels together. An empty clip gives 0 / 0, which is NaN, and NaN
// fails the loudness check too.
double Rms(const AudioClip& clip) {
  double sum = 0;
  for (int16_t s : clip.pcm) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / static_cast<double>(clip.pcm.size()));
}

TEST_F(SoundBank, EveryClipExistsWithItsNameLengthAndLoopFlag) {
  std::set<std::string> names;
  for (const Expected& e : kClips) {
    SCOPED_TRACE(e.name);
    const AudioClip* clip = bank->Find(e.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, e.name);
    EXPECT_TRUE(clip->IsValid());
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_GE(clip->Seconds(), e.minSeconds);
    EXPECT_LE(clip->Seconds(), e.maxSeconds);
    EXPECT_EQ(clip->loop, e.loop);
    names.insert(clip->name);
  }
  // Each row was found above, so equal counts here and distinct names below mean that the bank
  // holds no clip missing from the table.
  EXPECT_EQ(bank->All().size(), std::size(kClips));
  EXPECT_EQ(names.size(), std::size(kClips));
  EXPECT_EQ(bank->Find("sound_Nope"), nullptr);
  EXPECT_EQ(bank->Find(""), nullptr);
  // Comparing addresses shows that Find hands out the bank's own member and not a copy of it.
  EXPECT_EQ(bank->Find("music_Home"), &bank->music_Home);
  EXPECT_EQ(bank->Find("sound_Snake_EatFood"), &bank->sound_Snake_EatFood);
}

TEST_F(SoundBank, EveryClipIsAudibleAndNeverClips) {
  for (const AudioClip* clip : bank->All()) {
    SCOPED_TRACE(clip->name);
    EXPECT_LT(Peak(*clip), 32767);
    // Effects leave headroom to overlap; the music sits under them.
    EXPECT_LE(Peak(*clip), clip->loop ? 16000 : 26000);
    // 1000 / 32768 is about 0.031, which is roughly -30 dB.
    EXPECT_GT(Rms(*clip), 1000.0) << "about -30 dB full scale or louder";
    // A whole clip of silence at the start would read as lag.
    const std::size_t firstSound = static_cast<std::size_t>(
        std::find_if(clip->pcm.begin(), clip->pcm.end(), [](int16_t s) { return std::abs(s) > 300; }) -
        clip->pcm.begin());
    // The index counts interleaved samples, so dividing by the channel count gives frames. The
    // limit is 0.03 * 44100 = 1323 frames; a clip with nothing above 300 yields its full length
    // instead.
    EXPECT_LT(firstSound / static_cast<std::size_t>(clip->channels), static_cast<std::size_t>(0.03 * 44100));
  }
}

TEST_F(SoundBank, EffectsStartAndEndAtSilence) {
  for (const AudioClip* clip : bank->All()) {
    if (clip->loop) continue;
    SCOPED_TRACE(clip->name);
    const std::size_t n = clip->pcm.size(), ch = static_cast<std::size_t>(clip->channels);
    for (std::size_t c = 0; c < ch; ++c) {
      EXPECT_LE(std::abs(clip->pcm[c]), 64);
      // The last frame starts at n - ch: with two channels and 1000 samples it is samples 998 and
      // 999.
      EXPECT_LE(std::abs(clip->pcm[n - ch + c]), 64);
    }
  }
}

TEST_F(SoundBank, MusicLoopsJoinWithoutAClick) {
  for (const AudioClip* clip : {&bank->music_Home, &bank->music_GamePlay}) {
    SCOPED_TRACE(clip->name);
    const std::size_t n = clip->Frames(), ch = static_cast<std::size_t>(clip->channels);
    auto at = [&](std::size_t frame, std::size_t c) { return static_cast<int>(clip->pcm[frame * ch + c]); };
    for (std::size_t c = 0; c < ch; ++c) {
      const int seam = std::abs(at(0, c) - at(n - 1, c));
      // The step across the seam is no bigger than the steps just beside it.
      int nearby = 0;
      // Looks at 63 steps on each side of the seam. With f = 1 these are frames 0 to 1 and n - 2
      // to n - 1, so the seam itself stays out of the comparison.
      for (std::size_t f = 1; f < 64; ++f)
        nearby =
            std::max({nearby, std::abs(at(f, c) - at(f - 1, c)), std::abs(at(n - f, c) - at(n - f - 1, c))});
      EXPECT_LE(seam, 400) << "channel " << c;
      // The extra 16 leaves room when the music is nearly still at the seam. With a nearby step of
      // 100 the seam may be up to 216.
      EXPECT_LE(seam, 2 * nearby + 16) << "channel " << c;
    }
  }
}

TEST_F(SoundBank, EveryClipPlaysThroughTheMixer) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    eng::Log log;
    log.SetEcho(false);
    auto device = eng::AudioDevice::OpenSdl(log);
    ASSERT_FALSE(device->IsNull()) << device->Description();
    // Declared after the device it points to, so it is destroyed first.
    eng::AudioSource source(device.get(), "sound");
    for (const AudioClip* clip : bank->All()) {
      EXPECT_TRUE(device->Register(*clip)) << clip->name;
      EXPECT_TRUE(device->IsPlaying(source.PlayOneShot(clip))) << clip->name;
    }
    source.Stop();
    for (const AudioClip* clip : bank->All()) device->Unregister(*clip);
  }
  if (old)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
