/*
 * Keeps three switches, 0 for on and 1 for off, and applies them to the audio sources and the
 * haptics. Start loads them from the store; each ChangeState method flips one, stores it and
 * applies it at once. The music and sound switches act by muting, so the Play methods never look
 * at them, while vibration is checked in UseRung before each pulse. A missing source or clip makes
 * playback a silent no-op.
 */
#include "game/audio/AudioManager.h"

#include "game/core/StoredValue.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/store/Store.h"
#include "game/core/GameServices.h"
#include "game/gameplay/KeySave.h"

namespace game {

AudioManager* AudioManager::Of(eng::Engine& engine) {
  GameServices* services = GameServices::Find(engine);
  return services ? services->audioManager : nullptr;
}

namespace {

eng::Store* StoreOf(eng::Engine& engine) {
  GameServices* services = GameServices::Find(engine);
  return services ? services->store : nullptr;
}

// 0 (on) becomes 1 (off); anything else, a stray stored value included, becomes 0.
int Toggled(int value) {
  return value == 0 ? 1 : 0;
}

}  // namespace

void AudioManager::Awake() {
  if (GameServices* services = GameServices::Find(GetEngine())) services->audioManager = this;
  GetEngine().DontDestroyOnLoad(gameObject());
}

AudioManager::~AudioManager() {
  // A later instance overwrites the pointer in Awake, so an older one destroyed afterwards must
  // leave the newer one's entry alone.
  if (GameServices* services = GameServices::Find(GetEngine()); services && services->audioManager == this)
    services->audioManager = nullptr;
}

void AudioManager::Start() {
  // Out-of-range values are clamped to the nearer bound and written back: a stored 7 becomes 1
  // (off), a stored -3 becomes 0 (on). With no store the fields keep their current values.
  if (eng::Store* store = StoreOf(GetEngine())) {
    eng::Log* log = &GetEngine().GetLog();
    onOffMusic = ReadStored(*store, KeySave::onOffMusic, 0, 0, 1, log);
    onOffSound = ReadStored(*store, KeySave::onOffSound, 0, 0, 1, log);
    onOffRung = ReadStored(*store, KeySave::onOffRung, 0, 0, 1, log);
  }
  useRung = onOffRung == 0;
  // Loading only sets the fields; these two calls carry the values over to the sources.
  OnOffMusic();
  OnOffSound();
}

void AudioManager::ChangeStateMusic() {
  onOffMusic = Toggled(onOffMusic);
  if (eng::Store* store = StoreOf(GetEngine())) store->SetInt(KeySave::onOffMusic, onOffMusic);
  OnOffMusic();
}

void AudioManager::ChangeStateSound() {
  onOffSound = Toggled(onOffSound);
  if (eng::Store* store = StoreOf(GetEngine())) store->SetInt(KeySave::onOffSound, onOffSound);
  OnOffSound();
}

void AudioManager::ChangeStateRung() {
  onOffRung = Toggled(onOffRung);
  if (eng::Store* store = StoreOf(GetEngine())) store->SetInt(KeySave::onOffRung, onOffRung);
  useRung = onOffRung == 0;
}

void AudioManager::OnOffMusic() {
  if (sourceMusic) sourceMusic->SetMute(onOffMusic != 0);
}

void AudioManager::OnOffSound() {
  if (sourceSound) sourceSound->SetMute(onOffSound != 0);
  if (sourceSoundLoop) sourceSoundLoop->SetMute(onOffSound != 0);
}

void AudioManager::OnOffRung() {
  useRung = onOffRung == 0;
}

void AudioManager::PlayMusic(bool home) {
  const eng::AudioClip* clip = home ? music_Home : music_GamePlay;
  // Returning before the source is touched leaves the current music as it is when the wanted clip
  // is missing.
  if (!clip || !sourceMusic) return;
  sourceMusic->clip = clip;
  sourceMusic->loop = true;  // music always repeats
  sourceMusic->Play();
}

bool AudioManager::IsPlayingMusic(bool home) const {
  const eng::AudioClip* clip = home ? music_Home : music_GamePlay;
  // Home and play music share one source, so the clip has to match as well as the source be
  // playing.
  return clip && sourceMusic && sourceMusic->clip == clip && sourceMusic->IsPlaying();
}

void AudioManager::PlaySound_BtnClick() {
  PlaySound_Effect(sound_BtnClick);
}

void AudioManager::PlaySound_Effect(const eng::AudioClip* clip) {
  if (clip && sourceSound) sourceSound->PlayOneShot(clip);
}

void AudioManager::PlaySound_Effect_Loop(const eng::AudioClip* clip) {
  if (!clip || !sourceSoundLoop) return;
  sourceSoundLoop->clip = clip;
  sourceSoundLoop->loop = true;  // the looping-effect source
  sourceSoundLoop->Play();
}

void AudioManager::UseRung(eng::HapticKind kind) {
  if (!useRung) return;
  GameServices* services = GameServices::Find(GetEngine());
  if (services && services->haptics) services->haptics->Pulse(kind);
}

}  // namespace game
