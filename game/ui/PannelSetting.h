// The settings panel, opened from the HUD during play: the music, sound, vibration and
// colour-blind switches and a restart. Home shows the title screen over the paused level (its PLAY
// goes back to the level); Rate us, Privacy and Restore turn the card over to a short note with a
// BACK button.
// While it is shown the board is frozen for the player, and a running Auto-play is paused.
#pragma once

#include "engine/core/Component.h"

#include <string>

namespace eng {
class UiLabel;
}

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
  /// The switches' card, the note card that replaces it, and the title screen over both.
  eng::GameObject* obj_Main = nullptr;
  eng::GameObject* obj_Info = nullptr;
  eng::GameObject* obj_Home = nullptr;
  eng::UiLabel* txtInfoTitle = nullptr;
  eng::UiLabel* txtInfoBody = nullptr;
  eng::UiLabel* txtHomeLevel = nullptr;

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
  /// Shows the title screen (the level's number and PLAY) over the paused level.
  void Home();
  /// PLAY on the title screen: back to the level where it was left.
  void Play();
  /// Each turns the card over to its note: a thank-you, what is kept where, nothing to restore.
  void RateUs();
  void Policy();
  void Restore();
  /// BACK on a note: the switches' card again.
  void InfoBack();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
