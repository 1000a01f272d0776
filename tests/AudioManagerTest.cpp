// The sound manager: switches read from the store at start and applied to the sources, toggles that
// store at once (a stray stored value counts as off and the next toggle stores 0), muting that keeps
// sources playing silently, vibration only while it is on, and missing clips or sources skipped.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/platform/Haptics.h"
#include "engine/store/MemoryStore.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameServices.h"
#include "game/gameplay/KeySave.h"

namespace {

using game::AudioManager;
using game::KeySave;

// Builds a short mono clip: 4410 samples of the constant 100, and with one channel each sample is
// a whole frame. The content doesn't matter to the tests, but the name does, because the null
// device's history reports plays by clip name.
eng::AudioClip MakeClip(const std::string& name) {
  eng::AudioClip clip;
  clip.name = name;
  clip.channels = 1;
  clip.pcm.assign(4410, 100);
  return clip;
}

// One complete setup per test: silent device, recording haptics, in-memory store, engine and a
// started AudioManager. Member order matters. The device comes before the sources built on it, and
// the engine comes after everything its services and manager point to, so it is destroyed first
// while those objects still exist.
struct AudioWorld {
  // `stored` runs before the manager starts (what an earlier run left in the store).
  explicit AudioWorld(int music = -1, int sound = -1, int rung = -1) {
    // The default -1 leaves the key absent, which is not the same as storing 0. That lets a test
    // tell a fresh install from a saved "on".
    if (music >= 0) store.SetInt(KeySave::onOffMusic, music);
    if (sound >= 0) store.SetInt(KeySave::onOffSound, sound);
    if (rung >= 0) store.SetInt(KeySave::onOffRung, rung);
    services.store = &store;
    services.haptics = haptics.get();
    services.audio = device.get();
    engine.AddModule(&services);
    // The sources and clips are assigned before the Frame call that runs Start. Start applies the
    // stored switches to the sources, so a source assigned later would miss its initial mute
    // state.
    engine.BeginBatch();
    audio = engine.CreateObject("AudioManager")->AddComponent<AudioManager>();
    audio->sourceMusic = &music_;
    audio->sourceSound = &sound_;
    audio->sourceSoundLoop = &loop_;
    audio->music_Home = &home;
    audio->music_GamePlay = &play;
    audio->sound_BtnClick = &click;
    audio->sound_Snake_EatFood = &eat;
    engine.EndBatch();
    engine.Frame(1.0f / 60);  // Start
  }

  std::unique_ptr<eng::AudioDevice> device = eng::AudioDevice::CreateNull();
  std::unique_ptr<eng::Haptics> haptics = eng::Haptics::CreateNull();
  eng::AudioClip home = MakeClip("music_Home"), play = MakeClip("music_GamePlay"),
                 click = MakeClip("sound_BtnClick"), eat = MakeClip("sound_Snake_EatFood");
  eng::AudioSource music_{device.get(), "music"}, sound_{device.get(), "sound"},
      loop_{device.get(), "sound loop"};
  eng::MemoryStore store;
  game::GameServices services;
  eng::Engine engine;
  AudioManager* audio = nullptr;
};

// With no arguments the three keys stay absent, so this pins down that a missing key means on.
TEST(AudioManager, AFreshInstallHasEverythingOn) {
  AudioWorld w;
  EXPECT_EQ(AudioManager::Of(w.engine), w.audio);
  EXPECT_TRUE(w.audio->gameObject()->Persistent());
  EXPECT_FALSE(w.music_.Muted());
  EXPECT_FALSE(w.sound_.Muted());
  EXPECT_FALSE(w.loop_.Muted());
  EXPECT_TRUE(w.audio->useRung);
}

TEST(AudioManager, StoredSwitchesApplyAtStart) {
  // A stored 1 means off and 0 means on. Sound gets the opposite value to the other two, so mixing
  // up its key with one of theirs would show.
  AudioWorld w(/*music*/ 1, /*sound*/ 0, /*rung*/ 1);
  EXPECT_TRUE(w.music_.Muted());
  EXPECT_FALSE(w.sound_.Muted());
  EXPECT_FALSE(w.audio->useRung);
}

TEST(AudioManager, ToggleSoundMutesBothEffectSourcesAndStores) {
  AudioWorld w;
  // The loop is started before the toggle so that the later check can tell a muted voice from a
  // stopped one.
  w.audio->PlaySound_Effect_Loop(&w.eat);
  w.audio->ChangeStateSound();
  // The fallback -1 is a value the toggle doesn't store here, so a key that was not written can't
  // pass for 0 or 1.
  EXPECT_EQ(w.store.GetInt(KeySave::onOffSound, -1), 1);
  EXPECT_TRUE(w.sound_.Muted());
  EXPECT_TRUE(w.loop_.Muted());
  EXPECT_FALSE(w.music_.Muted()) << "music has its own switch";
  EXPECT_TRUE(w.loop_.IsPlaying()) << "muting is not stopping";

  // An effect started while muted is silent.
  w.device->ClearHistory();
  // The history was just cleared of the loop's own play, so the single entry expected next can
  // come only from this click.
  w.audio->PlaySound_BtnClick();
  ASSERT_EQ(w.device->History().size(), 1u);
  EXPECT_EQ(w.device->History()[0].clip, "sound_BtnClick");
  EXPECT_TRUE(w.device->History()[0].muted);

  w.audio->ChangeStateSound();
  EXPECT_EQ(w.store.GetInt(KeySave::onOffSound, -1), 0);
  EXPECT_FALSE(w.sound_.Muted());
  EXPECT_FALSE(w.loop_.Muted());
}

TEST(AudioManager, ToggleMusicMutesOnlyTheMusicAndItPlaysOnSilently) {
  AudioWorld w;
  w.audio->PlayMusic(false);
  EXPECT_TRUE(w.audio->IsPlayingMusic(false));
  w.audio->ChangeStateMusic();
  EXPECT_EQ(w.store.GetInt(KeySave::onOffMusic, -1), 1);
  EXPECT_TRUE(w.music_.Muted());
  EXPECT_FALSE(w.sound_.Muted());
  EXPECT_TRUE(w.music_.IsPlaying());
  // Changing the track while muted must still start it. The fixture doesn't touch the loop flag,
  // so the check below covers what the manager leaves on the source.
  w.audio->PlayMusic(true);
  EXPECT_TRUE(w.audio->IsPlayingMusic(true));
  EXPECT_TRUE(w.music_.loop);
}

TEST(AudioManager, AStrayStoredValueCountsAsOffAndTheNextToggleStoresZero) {
  // Pairs a store key with the member function that toggles it, so one loop body can cover the
  // three switches.
  struct Case {
    const std::string* key;
    void (AudioManager::*toggle)();
  };
  for (const Case& c : {Case{&KeySave::onOffMusic, &AudioManager::ChangeStateMusic},
                        Case{&KeySave::onOffSound, &AudioManager::ChangeStateSound},
                        Case{&KeySave::onOffRung, &AudioManager::ChangeStateRung}}) {
    // Only the key under test gets 7; the others get 0. In the music case the store holds 7, 0, 0,
    // so music starts muted while sound and vibration are on. Each pass builds a fresh world, so
    // nothing carries over.
    AudioWorld w(*c.key == KeySave::onOffMusic ? 7 : 0, *c.key == KeySave::onOffSound ? 7 : 0,
                 *c.key == KeySave::onOffRung ? 7 : 0);
    const bool musicOff = *c.key == KeySave::onOffMusic, soundOff = *c.key == KeySave::onOffSound,
               rungOff = *c.key == KeySave::onOffRung;
    EXPECT_EQ(w.music_.Muted(), musicOff) << *c.key;
    EXPECT_EQ(w.sound_.Muted(), soundOff) << *c.key;
    EXPECT_EQ(w.loop_.Muted(), soundOff) << *c.key;
    EXPECT_EQ(w.audio->useRung, !rungOff) << *c.key;
    (w.audio->*c.toggle)();
    // Any non-zero value has to go to 0. A toggle computed as 1 minus the stored value would write
    // -6 here, and the switch would stay off.
    EXPECT_EQ(w.store.GetInt(*c.key, -1), 0) << *c.key;
    EXPECT_FALSE(w.music_.Muted()) << *c.key;
    EXPECT_FALSE(w.sound_.Muted()) << *c.key;
    EXPECT_TRUE(w.audio->useRung) << *c.key;
  }
}

TEST(AudioManager, VibrationOnlyWhileItIsOn) {
  AudioWorld w;
  w.audio->UseRung(eng::HapticKind::Success);
  EXPECT_EQ(w.haptics->Pulses(), std::vector<eng::HapticKind>{eng::HapticKind::Success});
  w.audio->ChangeStateRung();
  EXPECT_EQ(w.store.GetInt(KeySave::onOffRung, -1), 1);
  EXPECT_FALSE(w.audio->useRung);
  w.audio->UseRung(eng::HapticKind::Warning);
  w.audio->UseRung(eng::HapticKind::LightImpact);
  // The count is still 1 from the Success pulse: the two calls made while off are dropped, not
  // queued for later. The Warning seen at the end therefore comes from the call made after
  // switching back on.
  EXPECT_EQ(w.haptics->Pulses().size(), 1u) << "no pulse while vibration is off";
  w.audio->ChangeStateRung();
  w.audio->UseRung(eng::HapticKind::Warning);
  EXPECT_EQ(w.haptics->Pulses().back(), eng::HapticKind::Warning);
}

TEST(AudioManager, MissingClipsAndSourcesAreSkipped) {
  AudioWorld w;
  w.device->ClearHistory();
  // Clearing the manager's pointers after Start imitates fields left unassigned. The clips and
  // sources themselves still belong to the world.
  w.audio->sound_BtnClick = nullptr;
  w.audio->music_Home = nullptr;
  w.audio->PlaySound_BtnClick();
  w.audio->PlaySound_Effect(nullptr);
  w.audio->PlaySound_Effect_Loop(nullptr);
  w.audio->PlayMusic(true);
  EXPECT_TRUE(w.device->History().empty());

  w.audio->sourceSound = nullptr;
  w.audio->sourceSoundLoop = nullptr;
  w.audio->sourceMusic = nullptr;
  w.audio->PlaySound_Effect(&w.eat);
  w.audio->PlaySound_Effect_Loop(&w.eat);
  w.audio->PlayMusic(false);
  // The toggles are called with no sources at all, so they must check each source before muting
  // it.
  w.audio->ChangeStateSound();
  w.audio->ChangeStateMusic();
  EXPECT_TRUE(w.device->History().empty());
}

TEST(AudioManager, EffectsOverlapOnTheEffectSource) {
  AudioWorld w;
  // No time passes between these calls, so the clip length plays no part in the count. The same
  // clip started twice counts as two voices, which shows that a new effect does not cut off the
  // one before it.
  w.audio->PlaySound_Effect(&w.eat);
  w.audio->PlaySound_Effect(&w.eat);
  w.audio->PlaySound_Effect(&w.click);
  EXPECT_EQ(w.sound_.PlayingOneShots(), 3);
}

}  // namespace
