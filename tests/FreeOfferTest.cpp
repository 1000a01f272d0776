// The free offers of the booster shop and the Auto-play panel: one free booster and one free
// Auto-play a level. The first is granted, a second in the same level is refused and spends
// nothing (its button is hidden and the coin button takes the middle), and the next level brings
// both back.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/ui/Ui.h"
#include "game/core/FreeOffers.h"
#include "game/core/GameServices.h"
#include "game/core/Tuning.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/ui/PannelAutoPlay.h"
#include "game/ui/PannelBuyBooster.h"
#include "game/ui/UIManager.h"

namespace {

using game::FreeOffer;
using game::KeySave;

app::HarnessOptions Row(int coins) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("shuffle_row.json");
  o.stored = {{KeySave::valueCoin, coins}};
  return o;
}

bool Shown(eng::GameObject* obj) {
  return obj && obj->ActiveInHierarchy();
}

float X(eng::GameObject* button) {
  return button->GetComponent<eng::RectTransform>()->anchoredPosition.x;
}

// Taps the element through the real input path and lets the tap land.
void Tap(app::Harness& h, eng::GameObject* element) {
  eng::Rect r = element->GetComponent<eng::RectTransform>()->CanvasRect();
  h.TapScreen(eng::UiSystem::Of(h.Engine())->CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}));
  h.Step(3);
}

game::FreeOffers& Record(app::Harness& h) {
  return game::GameServices::Of(h.Engine()).freeOffers;
}

void NextLevelSetUp(app::Harness& h) {
  h.Game().LoadLevel(1.2f);
  const double t = h.Time();
  ASSERT_TRUE(h.StepUntil([&] { return h.Time() - t > 1.6; }, 600)) << "the load is done";
  ASSERT_TRUE(h.WaitUntilPlayable(900));
}

TEST(FreeOffers, TheRecordGrantsEachKindOnceUntilReset) {
  game::FreeOffers r;
  EXPECT_TRUE(r.Take(FreeOffer::Booster));
  EXPECT_FALSE(r.Take(FreeOffer::Booster));
  EXPECT_TRUE(r.Left(FreeOffer::AutoPlay)) << "the kinds are counted apart";
  EXPECT_TRUE(r.Left(FreeOffer::Continue));
  r.Reset();
  EXPECT_TRUE(r.Left(FreeOffer::Booster));
}

TEST(FreeOffers, TheShopGivesOneFreeBoosterALevelThenSellsForCoins) {
  app::Harness h(Row(1000));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  const auto& prices = game::TuningOf(h.Engine()).coinBuyBooster;

  ui->UseBooster(0);  // none owned: the shop opens on Sort
  ASSERT_TRUE(Shown(ui->pannelBuyBooster));
  auto* shop = ui->pannelBuyBooster->GetComponent<game::PannelBuyBooster>();
  ASSERT_TRUE(shop->btnBuyFree && shop->btnBuyCoin);
  EXPECT_TRUE(Shown(shop->btnBuyFree));
  const float coinHome = X(shop->btnBuyCoin);
  EXPECT_LT(coinHome, 0) << "beside the free button";
  Tap(h, shop->btnBuyFree);
  EXPECT_EQ(ui->numberBooster[0], 1);
  EXPECT_EQ(h.Game().valueCoin, 1000) << "free";
  EXPECT_FALSE(Shown(ui->pannelBuyBooster));

  // Another booster in the same level: the free offer is spent for all of them.
  ui->UseBooster(1);
  ASSERT_TRUE(Shown(ui->pannelBuyBooster));
  EXPECT_EQ(shop->indexBooster, 1);
  EXPECT_FALSE(Shown(shop->btnBuyFree)) << "spent";
  EXPECT_TRUE(Shown(shop->btnBuyCoin));
  EXPECT_EQ(X(shop->btnBuyCoin), 0) << "the coin button takes the middle";
  shop->BuyBooster(true);  // a free press that reaches it anyway
  EXPECT_EQ(ui->numberBooster[1], 0) << "refused";
  EXPECT_EQ(h.Game().valueCoin, 1000) << "and nothing spent";
  EXPECT_TRUE(Shown(ui->pannelBuyBooster));
  Tap(h, shop->btnBuyCoin);
  EXPECT_EQ(ui->numberBooster[1], 1) << "coins still buy it";
  EXPECT_EQ(h.Game().valueCoin, 1000 - prices[1]);
  EXPECT_FALSE(Shown(ui->pannelBuyBooster));

  // The next level set-up brings the free booster back.
  NextLevelSetUp(h);
  EXPECT_TRUE(Record(h).Left(FreeOffer::Booster));
  ui->ShowBuyBooster(2);
  ASSERT_TRUE(Shown(ui->pannelBuyBooster));
  EXPECT_TRUE(Shown(shop->btnBuyFree));
  EXPECT_EQ(X(shop->btnBuyCoin), coinHome) << "back beside it";
  const int vip = ui->numberBooster[2];
  shop->BuyBooster(true);
  EXPECT_EQ(ui->numberBooster[2], vip + 1);
  EXPECT_EQ(h.Game().valueCoin, 1000 - prices[1]);
}

TEST(FreeOffers, OneFreeAutoPlayALevelSharedByItsPanelAndTheShop) {
  app::Harness h(Row(0));
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();

  ui->ShowAutoPlay();
  ASSERT_TRUE(Shown(ui->pannelAutoPlay));
  auto* panel = ui->pannelAutoPlay->GetComponent<game::PannelAutoPlay>();
  ASSERT_TRUE(panel->btnBuyFree && panel->btnBuyCoin);
  EXPECT_TRUE(Shown(panel->btnBuyFree));
  Tap(h, panel->btnBuyFree);
  EXPECT_TRUE(h.Board().on_UseBooster_AutoPlay) << "the free start runs";
  EXPECT_FALSE(Shown(ui->pannelAutoPlay));
  EXPECT_FALSE(Record(h).Left(FreeOffer::AutoPlay));
  EXPECT_TRUE(Record(h).Left(FreeOffer::Booster)) << "the shop's free booster is its own";

  // Stopped, then offered again from the shop in the same level: coins only.
  h.Board().Pause_Booster_AutoPlay();
  const int owned = ui->numberBooster[3];
  ui->ShowBuyBooster(3);
  auto* shop = ui->pannelBuyBooster->GetComponent<game::PannelBuyBooster>();
  EXPECT_FALSE(Shown(shop->btnBuyFree));
  shop->BuyBooster(true);
  EXPECT_EQ(ui->numberBooster[3], owned) << "refused";
  EXPECT_FALSE(h.Board().on_UseBooster_AutoPlay);
  EXPECT_EQ(h.Game().valueCoin, 0);
  shop->Close();

  // The next level: the panel offers its free start again, and once taken the shop's is spent.
  NextLevelSetUp(h);
  EXPECT_FALSE(h.Board().on_UseBooster_AutoPlay);
  ui->ShowAutoPlay();
  ASSERT_TRUE(Shown(ui->pannelAutoPlay));
  EXPECT_TRUE(Shown(panel->btnBuyFree));
  EXPECT_LT(X(panel->btnBuyCoin), 0) << "beside the free button again";
  panel->BuyFree();
  EXPECT_TRUE(h.Board().on_UseBooster_AutoPlay);
  EXPECT_FALSE(Record(h).Left(FreeOffer::AutoPlay));
  EXPECT_EQ(h.Game().valueCoin, 0);
}

}  // namespace
