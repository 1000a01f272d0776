// The one table of the keys under which the player's progress is stored (32-bit integers in the
// settings store) and of the resource paths the interface loads its panel templates from. Every
// reader and writer of the store names its key through KeySave; the literals are the saved format.
#pragma once

#include <string>

namespace game {

/// The settings file the game keeps in the save folder.
inline constexpr const char* kSettingsFileName = "settings.db";

class KeySave {
 public:
  KeySave() = delete;

  // Stored-settings keys, with the default every reader passes.
  static inline const std::string valueCoin = "valueCoin";                            // coins, 0
  static inline const std::string levelNow = "levelNow";                              // level, 1-based, 1
  static inline const std::string onOffMusic = "OnOffMusic";                          // 0 on, 1 off; 0
  static inline const std::string onOffSound = "OnOffSound";                          // 0 on, 1 off; 0
  static inline const std::string onOffRung = "OnOffRung";                            // vibration; 0
  static inline const std::string number_BoosterSort = "numberBoosterSort";           // owned, 0
  static inline const std::string number_BoosterShuffle = "numberBoosterShuffle";     // owned, 0
  static inline const std::string number_BoosterVipSlot = "number_BoosterVipSlot";    // owned, 0
  static inline const std::string number_BoosterAutoPlay = "number_BoosterAutoPlay";  // owned, 0
  static inline const std::string index_Skin = "index_Skin";                          // skin, 0
  static inline const std::string done_Tut = "done_Tut";                              // 1 when done, 0
  static inline const std::string colorBlindMode = "colorBlindMode";  // 1 on (every colour marked), 0 off; 0
  // Reserved: a slot bought during a level stays bought for that level only, so these are never stored.
  static inline const std::string park_5_Unlock = "park_5_Unlock";
  static inline const std::string park_6_Unlock = "park_6_Unlock";
  static inline const std::string park_7_Unlock = "park_7_Unlock";

  // Panel templates in the resource store, loaded by path.
  static inline const std::string path_PannelWin = "UI/PannelWin";
  static inline const std::string path_PannelLose = "UI/PannelLose";
  static inline const std::string path_PannelSetting = "UI/PannelSetting";
  static inline const std::string path_PannelBuyBooster = "UI/PannelBuyBooster";
  static inline const std::string path_PannelUnlockSlot = "UI/PannelUnlockSlot";
  static inline const std::string path_PannelAutoPlay = "UI/PannelAutoPlay";
  static inline const std::string path_PannelCheat = "UI/PannelCheat";
  static inline const std::string path_UIExportLevel = "UI/UIExportLevel";    // the makers' level jump
  static inline const std::string path_PannelHome = "UI/PannelHome";          // not loaded
  static inline const std::string path_PannelGamePlay = "UI/PannelGamePlay";  // not loaded
  static inline const std::string path_LoadLevel = "Level/Level";             // not loaded
  // The level data's asset-folder path, with backslashes (not loaded).
  static inline const std::string path_Jsonlevel = "Assets\\COIL_RUSH\\Resources\\DataLevel\\DataLevel";
};

}  // namespace game
