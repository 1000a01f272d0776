// Plays the music and sound effects, fires haptic pulses, and keeps the music, sound and
// vibration switches in the stored settings (0 = on, 1 = off; any other stored value counts as
// off). The switches mute the sources, so a muted effect is silent and muted music runs on silently.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/platform/Haptics.h"

namespace eng {
struct AudioClip;
}

namespace game {

class AudioManager : public eng::Component {
 public:
  /// The AudioManager of the game `engine` runs (its services publish it when it is created), or null.
  static AudioManager* Of(eng::Engine& engine);

  eng::AudioSource* sourceMusic = nullptr;
  eng::AudioSource* sourceSound = nullptr;
  eng::AudioSource* sourceSoundLoop = nullptr;
  const eng::AudioClip* music_Home = nullptr;
  const eng::AudioClip* music_GamePlay = nullptr;
  const eng::AudioClip* sound_BtnClick = nullptr;
  const eng::AudioClip* sound_Eff_Coin = nullptr;
  const eng::AudioClip* sound_Snake_DoneMove = nullptr;
  const eng::AudioClip* sound_Snake_EatFood = nullptr;
  const eng::AudioClip* sound_PhaoHoa = nullptr;
  const eng::AudioClip* sound_Win = nullptr;

  int onOffMusic = 0, onOffSound = 0, onOffRung = 0;
  bool useRung = true;

  void ChangeStateMusic();
  void ChangeStateSound();
  void ChangeStateRung();
  void OnOffMusic();
  void OnOffSound();
  void OnOffRung();
  void PlayMusic(bool home);
  /// True while sourceMusic plays the home (or play) music.
  bool IsPlayingMusic(bool home) const;
  void PlaySound_BtnClick();
  void PlaySound_Effect(const eng::AudioClip* clip);
  void PlaySound_Effect_Loop(const eng::AudioClip* clip);
  void UseRung(eng::HapticKind kind);

  void Awake() override;
  void Start() override;
  ~AudioManager() override;
};

}  // namespace game
