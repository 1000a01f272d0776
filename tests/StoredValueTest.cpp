// Stored values the game never writes read as the nearest sound value, with one warning each; coin
// and level arithmetic saturates, so a full wallet or the last level number never wraps.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "app/Options.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/core/StoredValue.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeySave;

// The closing quote is part of the search, so a key that is only the start of a longer key is not
// counted for it.
int Warnings(app::Harness& h, const std::string& key) {
  int n = 0;
  for (const auto& line : h.Engine().GetLog().Lines())
    n += line.find("stored \"" + key + "\"") != std::string::npos;
  return n;
}

TEST(StoredValues, OutOfRangeValuesReadAsTheNearestSoundOneWithOneWarning) {
  struct Case {
    const std::string& key;
    int stored;
    int read;  // what the game holds after boot
  };
  // Rows go past both ends of a range: a value below reads as the lower bound and one above as the
  // upper, so onOffMusic 7 gives 1 and onOffSound -1 gives 0.
  const Case cases[] = {
      {KeySave::valueCoin, -50, 0},
      {KeySave::levelNow, 0, 1},
      {KeySave::levelNow, INT_MIN, 1},
      {KeySave::index_Skin, -3, 0},
      {KeySave::index_Skin, 1000000, game::kMaxSkin},
      {KeySave::onOffMusic, 7, 1},
      {KeySave::onOffSound, -1, 0},
      {KeySave::number_BoosterSort, -4, 0},
      {KeySave::number_BoosterAutoPlay, INT_MAX, game::kMaxBoosters},
  };
  for (const Case& c : cases) {
    // A new harness for each row keeps one row's store and log lines out of the next row's count.
    app::Harness h({.level = 2, .stored = {{c.key, c.stored}, {KeySave::done_Tut, 1}}});
    ASSERT_TRUE(h.Ok()) << h.Error();
    ASSERT_TRUE(h.WaitUntilPlayable()) << c.key;
    // The extra steps give later reads a chance to log again before the warnings are counted.
    h.Step(5);
    // The fallback -12345 matches no expected value, so a missing key fails instead of passing as
    // 0.
    EXPECT_EQ(h.Run().Store().GetInt(c.key, -12345), c.read) << c.key << " " << c.stored;
    EXPECT_EQ(Warnings(h, c.key), 1) << c.key << " " << c.stored << ": one warning, not one per read";
    game::GameManager& gm = h.Game();
    EXPECT_GE(gm.valueCoin, 0);
    EXPECT_GE(gm.levelNow, 1);
  }
}

TEST(StoredValues, SoundValuesAreReadAsTheyAreWithoutAWord) {
  app::Harness h({.level = 2, .stored = {{KeySave::valueCoin, 250}, {KeySave::done_Tut, 1}}});
  ASSERT_TRUE(h.WaitUntilPlayable());
  EXPECT_EQ(h.Game().valueCoin, 250);
  // The search names no key, so a warning about any stored value fails the test.
  for (const auto& line : h.Engine().GetLog().Lines())
    EXPECT_EQ(line.find("stored \""), std::string::npos) << line;
}

TEST(StoredValues, CoinsAndLevelsSaturate) {
  // Starting 10 below the cap, the gain of 20 would overshoot by 10 and must stop at kMaxCoins.
  app::Harness h(
      {.level = 2, .stored = {{KeySave::valueCoin, game::kMaxCoins - 10}, {KeySave::done_Tut, 1}}});
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::GameManager& gm = h.Game();
  ASSERT_NE(h.Ui(), nullptr);
  h.Ui()->Change_Value_Coin(20, true, {0, 0, 0});
  h.Step(120);
  EXPECT_EQ(gm.valueCoin, game::kMaxCoins);
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::valueCoin, 0), game::kMaxCoins);
  EXPECT_EQ(h.Ui()->txt_Value_Coin->text, game::GameManager::Convert_Coin(game::kMaxCoins));
  // The wallet is already full here, so a plain int sum would overflow before any clamp could see
  // it.
  gm.Change_Value_Coin(INT_MAX);
  EXPECT_EQ(gm.valueCoin, game::kMaxCoins);
  gm.Change_Value_Coin(INT_MIN);
  EXPECT_EQ(gm.valueCoin, 0);

  // One more than INT_MAX does not fit an int, so SaveLevel must leave both the field and the
  // stored value there.
  gm.levelNow = INT_MAX;
  gm.SaveLevel();
  EXPECT_EQ(gm.levelNow, INT_MAX) << "the last level number stays the last";
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::levelNow, 0), INT_MAX);
  EXPECT_EQ(game::SaturatingAdd(INT_MIN, -1, INT_MIN, INT_MAX), INT_MIN);
}

TEST(StoredValues, LevelOptionTooBigSaysSo) {
  struct Case {
    const char* value;
    const char* message;  // empty: accepted
  };
  // 2147483648 is one past INT_MAX, while the row of nines does not fit 64 bits either, so
  // widening the integer alone would not catch it.
  const Case cases[] = {
      {"2147483647", ""},
      {"2147483648", "--level 2147483648 is too big (the highest level is 2147483647)"},
      {"99999999999999999999999", "is too big"},
      {"0", "--level needs a level number of 1 or more"},
      {"-3", "--level needs a level number of 1 or more"},
      {"seven", "--level needs a level number of 1 or more"},
  };
  for (const Case& c : cases) {
    const char* argv[] = {"snakebelt", "--level", c.value};
    std::string error;
    auto o = app::ParseOptions(3, argv, &error);
    // Accepted rows are all compared with INT_MAX; a row accepting another number would need its
    // own expected value.
    if (*c.message == 0) {
      ASSERT_TRUE(o) << c.value << ": " << error;
      EXPECT_EQ(*o->level, INT_MAX);
    } else {
      EXPECT_FALSE(o) << c.value;
      // This is a substring match, so a row may give just part of the message.
      EXPECT_NE(error.find(c.message), std::string::npos) << c.value << ": " << error;
    }
  }
}

}  // namespace
