// Using and buying boosters in the whole game: every refusal of a booster button, the shop that
// opens on a count of 0, spending and storing counts, the VIP slot's one use a level, a booster
// that would change nothing, and the three buying panels with exact, short and free payment.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/core/Animator.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/planner/RefreshDataLoadlevel.h"
#include "game/ui/PannelAutoPlay.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/PannelUnlockSlot.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeySave;

// The order matches the booster indices used by the UI: 0 sort, 1 shuffle, 2 VIP slot, 3
// Auto-play. Pointers are kept because an address is valid even before the string it points to has
// been constructed, so the initialization order between source files doesn't matter.
const std::string* kCountKeys[4] = {&KeySave::number_BoosterSort, &KeySave::number_BoosterShuffle,
                                    &KeySave::number_BoosterVipSlot, &KeySave::number_BoosterAutoPlay};

// The given pairs are the saved values the game starts with. A key left out is absent from the
// store, which Stored reports as -1.
app::HarnessOptions Row(std::vector<std::pair<std::string, int>> stored) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("shuffle_row.json");
  o.stored = std::move(stored);
  return o;
}

// Auto-play gets no count here, so tests that start from this set cover indices 0 to 2 only.
std::vector<std::pair<std::string, int>> OneOfEach(int coins = 0) {
  return {{KeySave::number_BoosterSort, 1},
          {KeySave::number_BoosterShuffle, 1},
          {KeySave::number_BoosterVipSlot, 1},
          {KeySave::valueCoin, coins}};
}

int Stored(app::Harness& h, const std::string& key) {
  // The default of -1 tells a key that was never written from a stored count of 0.
  return h.Run().Store().GetInt(key, -1);
}

bool Shown(eng::GameObject* panel) {
  // A null panel counts as hidden, and so does an active one under an inactive parent.
  return panel && panel->ActiveInHierarchy();
}

// --- UseBooster ----------------------------------------------------------------------------------

TEST(UseBooster, EachRefusalChangesNothing) {
  struct Case {
    const char* name;
    int index;
    std::function<void(app::Harness&)> set;
  };
  const Case cases[] = {
      {"the level is over", 0, [](app::Harness& h) { h.Board().onDone = true; }},
      {"a shuffle is running", 0, [](app::Harness& h) { h.Level()->on_UseBooster_Shuffle = true; }},
      {"no snake is left on the board", 1, [](app::Harness& h) { h.Level()->listSnake.clear(); }},
      {"Auto-play runs", 2, [](app::Harness& h) { h.Board().on_UseBooster_AutoPlay = true; }},
      {"the VIP slot waits for its snake", 0, [](app::Harness& h) { h.Board().useVipPark = true; }},
      {"the belt has not settled", 1, [](app::Harness& h) { h.Board().doneMoveFood = false; }},
      {"the VIP slot was used in this level", 2, [](app::Harness& h) { h.Ui()->onUseVipSlot = true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a game of its own, so the state it forces can't leak into the next. Every
    // count starts at 1, which means a refusal can't come from an empty count.
    app::Harness h(Row(OneOfEach()));
    ASSERT_TRUE(h.WaitUntilPlayable());
    // The state is forced only once the level is playable, so that loading can't overwrite it.
    c.set(h);
    // One case sets this flag itself, so the check is that it stays as it was, not that it is
    // false.
    const bool vip = h.Board().useVipPark;
    h.Ui()->UseBooster(c.index);
    // One frame gives a delayed effect the chance to show before the checks.
    h.Step();
    EXPECT_EQ(h.Ui()->numberBooster[static_cast<size_t>(c.index)], 1);
    EXPECT_EQ(Stored(h, *kCountKeys[c.index]), 1);
    EXPECT_FALSE(Shown(h.Ui()->pannelBuyBooster));
    EXPECT_FALSE(h.Ui()->on_Hidden_AutoPlay) << "the Auto-play offer stands";
    EXPECT_EQ(h.Board().useVipPark, vip);
    // An empty list shows that no sort was started.
    EXPECT_TRUE(h.Board().snakeSort.empty());
  }
}

TEST(UseBooster, UsingSpendsOneStoresItAndEndsTheAutoPlayOffer) {
  app::Harness h(Row({{KeySave::number_BoosterSort, 2}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  EXPECT_EQ(ui->txt_ValueBooster[0]->text, "2");
  ui->UseBooster(0);
  // No frame runs after the button, so the count, the store and the label must all change within
  // the call itself.
  EXPECT_EQ(ui->numberBooster[0], 1);
  EXPECT_EQ(Stored(h, KeySave::number_BoosterSort), 1);
  EXPECT_EQ(ui->txt_ValueBooster[0]->text, "1");
  EXPECT_FALSE(h.Board().snakeSort.empty()) << "the sort ran";
  EXPECT_TRUE(ui->on_Hidden_AutoPlay);
  EXPECT_TRUE(ui->btn_AutoPlay->Child(1)->ActiveSelf()) << "the spent face";
  // Using any booster gives up the Auto-play offer for the level, so asking for its panel now must
  // open nothing.
  ui->ShowAutoPlay();
  EXPECT_FALSE(Shown(ui->pannelAutoPlay));
}

TEST(UseBooster, ACountOfZeroOpensTheShopOnThatBoosterAndABoughtOneIsUsedNextTime) {
  app::Harness h(Row({{KeySave::valueCoin, 1000}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  // At a count of 0 the button shows its add sign in place of the number, and the two swap once a
  // booster is bought.
  EXPECT_TRUE(ui->objAdd[1]->ActiveSelf());
  EXPECT_FALSE(ui->objNumber[1]->ActiveSelf());
  ui->UseBooster(1);
  ASSERT_TRUE(Shown(ui->pannelBuyBooster));
  auto* shop = ui->pannelBuyBooster->GetComponent<game::PannelBuyBooster>();
  EXPECT_EQ(shop->indexBooster, 1);
  for (size_t i = 0; i < shop->typeBoosterBuy.size(); ++i)
    EXPECT_EQ(shop->typeBoosterBuy[i]->ActiveSelf(), i == 1) << "face " << i;
  EXPECT_FALSE(h.Level()->on_UseBooster_Shuffle);
  EXPECT_TRUE(h.Game().lockAllSnake) << "the shop freezes the board";
  // False means paying with coins, and the 1000 stored ones cover the price.
  shop->BuyBooster(false);
  EXPECT_FALSE(Shown(ui->pannelBuyBooster));
  EXPECT_FALSE(h.Game().lockAllSnake);
  EXPECT_EQ(ui->numberBooster[1], 1);
  EXPECT_EQ(ui->txt_ValueBooster[1]->text, "1");
  EXPECT_TRUE(ui->objNumber[1]->ActiveSelf());
  EXPECT_FALSE(h.Level()->on_UseBooster_Shuffle) << "bought, not used";
  // Buying only raised the count from 0 to 1. This second press is the one that starts the shuffle
  // and brings it back to 0.
  ui->UseBooster(1);
  EXPECT_TRUE(h.Level()->on_UseBooster_Shuffle);
  EXPECT_EQ(ui->numberBooster[1], 0);
}

TEST(UseBooster, TheVipSlotOpensOnceAndServesOnlyOneSnakeALevel) {
  // Starting with two leaves one after the first use. The second press is then refused because of
  // the level's limit, where an empty count would have opened the shop.
  app::Harness h(Row({{KeySave::number_BoosterVipSlot, 2}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  ui->UseBooster(2);
  // The flag means that the opened slot, park 0, is waiting for the next tapped snake. It clears
  // once that snake has parked.
  EXPECT_TRUE(h.Board().useVipPark);
  EXPECT_TRUE(h.Board().listPark[0]->unlocked);
  EXPECT_EQ(ui->numberBooster[2], 1);
  EXPECT_TRUE(ui->onUseVipSlot);
  EXPECT_EQ(ui->btnBooster[2]->GetComponent<eng::UiImage>()->sprite, ui->sprBtnBooster[1]) << "greyed";
  h.TapSnake(3);
  // Parking takes many frames, so the test waits for it to finish, for at most 200 steps.
  ASSERT_TRUE(h.StepUntil([&] { return h.Snake(3)->doneMovePark(); }, 200));
  EXPECT_EQ(h.Snake(3)->indexParkUse, 0);
  EXPECT_FALSE(h.Board().useVipPark);
  ui->UseBooster(2);
  EXPECT_EQ(ui->numberBooster[2], 1) << "one VIP slot a level, whatever the count";
  EXPECT_FALSE(h.Board().useVipPark);
  EXPECT_FALSE(Shown(ui->pannelBuyBooster));
}

TEST(UseBooster, ABoosterThatWouldChangeNothingKeepsItsCountAndSaysWhy) {
  // question_first: a hidden snake and one blocked behind it. Nothing can leave, nothing is parked.
  app::HarnessOptions o = Row({{KeySave::number_BoosterSort, 1}, {KeySave::number_BoosterShuffle, 1}});
  // Only the level is replaced, so the stored counts of 1 stay and a refusal has to come from the
  // board.
  o.levelFile = app::FixturePath("question_first.json");
  app::Harness h(o);
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  ui->UseBooster(0);
  EXPECT_EQ(ui->numberBooster[0], 1);
  EXPECT_TRUE(ui->objTitle[2]->ActiveSelf()) << "nothing to sort";
  ui->UseBooster(1);  // one snake only can be dealt to: nothing to shuffle
  EXPECT_EQ(ui->numberBooster[1], 1);
  EXPECT_TRUE(ui->objTitle[3]->ActiveSelf());
  // The messages take turns: showing the one for the shuffle hides the one for the sort.
  EXPECT_FALSE(ui->objTitle[2]->ActiveSelf());
  EXPECT_FALSE(h.Level()->on_UseBooster_Shuffle);
  // Nothing was spent, so the Auto-play offer must still stand.
  EXPECT_FALSE(ui->on_Hidden_AutoPlay);
}

// --- The shop --------------------------------------------------------------------------------------

TEST(BoosterShop, ExactPriceLeavesZeroShortOfCoinsSpendsNothingFreeGrants) {
  const int sortPrice = 120;  // data/boot.json
  struct Case {
    const char* name;
    int coins;
    bool free;
    int coinsAfter;
    int countAfter;
    bool open;  // the shop is still open
  };
  const Case cases[] = {
      {"exactly the price", sortPrice, false, 0, 1, false},
      {"one coin short", sortPrice - 1, false, sortPrice - 1, 0, true},
      {"free", 5, true, 5, 1, false},
  };
  // At 120 coins the purchase leaves 0, at 119 it is refused and the shop stays open, and the free
  // grant leaves the 5 coins alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app::Harness h(Row({{KeySave::valueCoin, c.coins}}));
    ASSERT_TRUE(h.WaitUntilPlayable());
    game::UIManager* ui = h.Ui();
    ui->UseBooster(0);
    ASSERT_TRUE(Shown(ui->pannelBuyBooster));
    auto* shop = ui->pannelBuyBooster->GetComponent<game::PannelBuyBooster>();
    // Ties the price written in this test to the loaded tuning, so a change of price fails here
    // and not in the sums below.
    EXPECT_EQ(game::TuningOf(h.Engine()).coinBuyBooster[0], sortPrice);
    EXPECT_EQ(shop->txtValueCoinBuy->text, game::GameManager::Convert_Coin(sortPrice));
    // The number of plays is read before buying, so only a shake caused by the purchase counts.
    const int shakes = ui->anim_LoseCoin->PlayCount("LoseCoin");
    shop->BuyBooster(c.free);
    EXPECT_EQ(h.Game().valueCoin, c.coinsAfter);
    EXPECT_EQ(ui->numberBooster[0], c.countAfter);
    // A refused purchase must not write the key at all, so the store still answers -1 and not 0.
    EXPECT_EQ(Stored(h, KeySave::number_BoosterSort), c.open ? -1 : c.countAfter);
    EXPECT_EQ(Shown(ui->pannelBuyBooster), c.open);
    EXPECT_EQ(ui->anim_LoseCoin->PlayCount("LoseCoin"), shakes + (c.open ? 1 : 0));
    EXPECT_EQ(ui->txt_Value_Coin->text, game::GameManager::Convert_Coin(c.coinsAfter));
  }
}

TEST(BoosterShop, AnAutoPlayFromTheShopStartsItTheWayItsOwnPanelDoes) {
  app::Harness h(Row({}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  ui->ShowBuyBooster(3);
  auto* shop = ui->pannelBuyBooster->GetComponent<game::PannelBuyBooster>();
  shop->BuyBooster(true);
  // The run starts at once but doesn't use up the granted booster, so the count stays at 1.
  EXPECT_EQ(ui->numberBooster[3], 1);
  EXPECT_TRUE(h.Board().on_UseBooster_AutoPlay) << "taps are refused while it plays";
  EXPECT_TRUE(ui->btn_AutoPlay->Child(2)->ActiveSelf()) << "the running face";
  EXPECT_FALSE(ui->parentBooster->ActiveSelf());
  EXPECT_TRUE(ui->titleAutoPlay->ActiveSelf());
  // The flag on the board only refuses taps, so this also asks the planner whether it is really
  // playing.
  EXPECT_TRUE(h.Board().refresData->AutoPlaying());
}

TEST(AutoPlayPanel, BuyViewShortOfCoinsThenThePauseViewEndsItForTheLevel) {
  const int price = 200;  // data/boot.json
  app::Harness h(Row({{KeySave::valueCoin, price - 1}}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  ui->ShowAutoPlay();
  ASSERT_TRUE(Shown(ui->pannelAutoPlay));
  auto* panel = ui->pannelAutoPlay->GetComponent<game::PannelAutoPlay>();
  h.Step();  // its first frame sets the price label
  EXPECT_EQ(panel->txtCoinBuy->text, game::GameManager::Convert_Coin(price));
  EXPECT_TRUE(panel->objBuy->ActiveSelf());
  EXPECT_FALSE(panel->objPause->ActiveSelf());
  EXPECT_EQ(h.Game().speedPauseGame, 0) << "the level pauses under the panel";
  EXPECT_TRUE(h.Game().lockAllSnake);
  // With 199 coins and a price of 200 nothing may change: the coins stay, the panel stays open and
  // Auto-play doesn't start.
  panel->Buy();
  EXPECT_EQ(h.Game().valueCoin, price - 1);
  EXPECT_TRUE(Shown(ui->pannelAutoPlay));
  EXPECT_FALSE(h.Board().on_UseBooster_AutoPlay);

  // One more coin makes exactly 200. The panel is still open, so the same purchase can be tried
  // again.
  h.Game().Change_Value_Coin(1);
  panel->Buy();
  EXPECT_EQ(h.Game().valueCoin, 0);
  EXPECT_FALSE(Shown(ui->pannelAutoPlay));
  EXPECT_EQ(h.Game().speedPauseGame, 1);
  EXPECT_TRUE(h.Board().on_UseBooster_AutoPlay);
  // The run's report has to count the spent coins as well, and the whole report is printed if it
  // doesn't.
  EXPECT_EQ(h.Run().ReportJson().find("\"coinsSpent\": 200") != std::string::npos, true)
      << h.Run().ReportJson();

  ui->ShowAutoPlay();  // while it runs: the pause view
  ASSERT_TRUE(Shown(ui->pannelAutoPlay));
  EXPECT_TRUE(panel->objPause->ActiveSelf());
  EXPECT_FALSE(panel->objBuy->ActiveSelf());
  // Pausing ends the run for good: the booster buttons come back and the offer is marked as spent,
  // so the panel can't be opened again.
  panel->Pause();
  EXPECT_FALSE(h.Board().on_UseBooster_AutoPlay);
  EXPECT_TRUE(ui->on_Hidden_AutoPlay);
  EXPECT_TRUE(ui->parentBooster->ActiveSelf());
  ui->ShowAutoPlay();
  EXPECT_FALSE(Shown(ui->pannelAutoPlay)) << "spent for the rest of the level";
}

TEST(UnlockSlotPanel, ExactCoinsOpenTheTappedSlotShortCoinsOpenNothing) {
  const int price = 150;  // data/boot.json
  for (int coins : {price, price - 1}) {
    SCOPED_TRACE(coins);
    app::Harness h(Row({{KeySave::valueCoin, coins}}));
    ASSERT_TRUE(h.WaitUntilPlayable());
    // Stands in for the tap on a locked slot. It must be set before the panel buys, because this
    // index says which slot is to be opened.
    h.Game().indexSlotUnlock = 6;
    h.Ui()->ShowUnlockSlot();
    ASSERT_TRUE(Shown(h.Ui()->pannelUnlockSlot));
    EXPECT_FALSE(h.Game().lockAllSnake) << "this panel does not freeze the board";
    auto* panel = h.Ui()->pannelUnlockSlot->GetComponent<game::PannelUnlockSlot>();
    EXPECT_EQ(panel->txtCoin->text, game::GameManager::Convert_Coin(price));
    // A slot for sale shows its locked bay until it is bought.
    auto lockedBayShown = [&](int slot) {
      eng::GameObject* bay = h.Board().listPark[slot]->gameObject()->Find("LockedBay");
      // The null check covers a slot without a locked bay, which counts as not shown.
      return bay && bay->ActiveInHierarchy();
    };
    EXPECT_TRUE(lockedBayShown(6));
    panel->UnlockSlot();
    const bool paid = coins >= price;
    EXPECT_EQ(h.Board().listPark[6]->unlocked, paid);
    // Its neighbour must stay locked even when the purchase succeeds, which shows that only the
    // chosen slot is opened.
    EXPECT_FALSE(h.Board().listPark[5]->unlocked);
    EXPECT_EQ(lockedBayShown(6), !paid) << "a bought slot shows its open bay";
    EXPECT_TRUE(lockedBayShown(5));
    EXPECT_EQ(h.Game().valueCoin, paid ? 0 : coins);
    // Paying closes the panel, while being one coin short leaves it open with all 149 coins kept.
    EXPECT_EQ(Shown(h.Ui()->pannelUnlockSlot), !paid);
  }
}

}  // namespace
