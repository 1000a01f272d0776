// The stored-settings keys and resource paths are the saved file format and the template names: a
// changed literal silently loses every player's progress, so each one is checked against the table.
#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/KeySave.h"

namespace {

using game::KeySave;

// The literals are typed out rather than derived from the constants' names, because the two don't
// follow one pattern: number_BoosterSort is stored as "numberBoosterSort" without the underscore,
// while number_BoosterVipSlot keeps its own.
TEST(KeySave, LiteralsAreTheStoredFormat) {
  const struct {
    const std::string& field;
    const char* literal;
  } table[] = {
      {KeySave::valueCoin, "valueCoin"},
      {KeySave::levelNow, "levelNow"},
      {KeySave::onOffMusic, "OnOffMusic"},
      {KeySave::onOffSound, "OnOffSound"},
      {KeySave::onOffRung, "OnOffRung"},
      {KeySave::number_BoosterSort, "numberBoosterSort"},
      {KeySave::number_BoosterShuffle, "numberBoosterShuffle"},
      {KeySave::number_BoosterVipSlot, "number_BoosterVipSlot"},
      {KeySave::number_BoosterAutoPlay, "number_BoosterAutoPlay"},
      {KeySave::index_Skin, "index_Skin"},
      {KeySave::done_Tut, "done_Tut"},
      {KeySave::park_5_Unlock, "park_5_Unlock"},
      {KeySave::park_6_Unlock, "park_6_Unlock"},
      {KeySave::park_7_Unlock, "park_7_Unlock"},
      {KeySave::path_PannelWin, "UI/PannelWin"},
      {KeySave::path_PannelLose, "UI/PannelLose"},
      {KeySave::path_PannelSetting, "UI/PannelSetting"},
      {KeySave::path_PannelBuyBooster, "UI/PannelBuyBooster"},
      {KeySave::path_PannelUnlockSlot, "UI/PannelUnlockSlot"},
      {KeySave::path_PannelAutoPlay, "UI/PannelAutoPlay"},
      {KeySave::path_PannelCheat, "UI/PannelCheat"},
      {KeySave::path_PannelHome, "UI/PannelHome"},
      {KeySave::path_PannelGamePlay, "UI/PannelGamePlay"},
      {KeySave::path_LoadLevel, "Level/Level"},
      {KeySave::path_Jsonlevel, R"(Assets\COIL_RUSH\Resources\DataLevel\DataLevel)"},
  };
  // A std::string against a C string compares the characters. EXPECT rather than ASSERT lets the
  // loop go on after a mismatch, so one run lists every wrong row, and the printed pair of values
  // shows which row it is.
  for (const auto& row : table) EXPECT_EQ(row.field, row.literal);
  // EXPECT_STREQ compares the text; EXPECT_EQ on two C strings would compare their addresses.
  EXPECT_STREQ(game::kSettingsFileName, "settings.db");
}

}  // namespace
