// The settings panel, opened from the HUD during play: the music, sound, vibration and
// colour-blind switches and a restart; home, rate, policy and restore buttons are present and do nothing yet.
// While it is shown the board is frozen for the player, and a running Auto-play is paused.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UIManager;

class PannelSetting : public eng::Component {
 public:
  // --- Set in the template --------------------------------------------------------------------
  eng::GameObject* obj_On_Music = nullptr;
  eng::GameObject* obj_Off_Music = nullptr;
  eng::GameObject* obj_On_Sound = nullptr;
  eng::GameObject* obj_Off_Sound = nullptr;
  eng::GameObject* obj_On_Rung = nullptr;
  eng::GameObject* obj_Off_Rung = nullptr;
  eng::GameObject* obj_On_ColorBlind = nullptr;
  eng::GameObject* obj_Off_ColorBlind = nullptr;

  // --- Run time (stored form: 0 on, anything else off) ------------------------------------------
  int useMusic = 0;
  int useSound = 0;
  int useRung = 0;
  /// Colour-blind mode, in its own stored form: 1 on, 0 off (off by default).
  int useColorBlind = 0;
  UIManager* uiManager = nullptr;

  /// Flip a switch: the panel's state, its faces and the audio manager's setting together.
  void ChangeStateMusic();
  void ChangeStateSound();
  void ChangeStateRung();
  /// Flips colour-blind mode: the switch, the stored key and the marks on the board together.
  void ChangeStateColorBlind();
  /// Redraw one switch from the panel's state.
  void OnOffMusic();
  void OnOffSound();
  void OnOffRung();
  void OnOffColorBlind();
  /// Restarts the level unless it is finished, and closes the panel.
  void Replay();
  void Close();
  void Home();
  void RateUs();
  void Policy();
  void Restore();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
