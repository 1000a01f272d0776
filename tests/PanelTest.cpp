// The result and settings panels in the whole game: made once from their templates, what each
// shows, the claim, the continue offers and their price, the restart, and the switches. Losses
// are real: four snakes of the wrong colours fill the four slots of a seven-snake row.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShippedTuning.h"
#include "app/Harness.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Animator.h"
#include "engine/store/Store.h"
#include "engine/ui/Ui.h"
#include "game/audio/AudioManager.h"
#include "game/core/Tuning.h"
#include "game/gameplay/DataLevel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/PannelLose.h"
#include "game/ui/PannelSetting.h"
#include "game/ui/PannelWin.h"
#include "game/ui/UIManager.h"

namespace {

using game::KeySave;

// Builds the options most tests here start from: level 2 on the row fixture. The stored pairs are
// what the store holds before the game starts, such as a coin balance or a switch; an empty list
// leaves the options' own default of nothing extra. With bot set the level is played without taps
// from the test.
app::HarnessOptions Row(std::vector<std::pair<std::string, int>> stored = {}, bool bot = false) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("panel_lose_row.json");
  o.stored = std::move(stored);
  o.bot = bot;
  return o;
}

// Looks for a panel by its short name, such as "win", "lose" or "setting". The list is held in a
// local so that both iterators and the end they are compared with come from the same vector.
bool Shown(app::Harness& h, const std::string& panel) {
  std::vector<std::string> p = h.Ui()->ShownPanels();
  return std::find(p.begin(), p.end(), panel) != p.end();
}

// Parks snakes 2..5 (none of them eats the front food, which is snake 1's): the level is lost.
void Lose(app::Harness& h) {
  // A failed ASSERT in this helper returns from the helper and not from the test that called it,
  // so callers go on to check what they need, such as the panel pointer.
  ASSERT_TRUE(h.WaitUntilPlayable());
  // The snakes go one at a time, each parked before the next is tapped, so the slots fill in a
  // known order and no tap lands while an earlier snake is still on its way.
  for (int id : {2, 3, 4, 5}) {
    h.TapSnake(id);
    ASSERT_TRUE(h.StepUntil([&] { return h.Snake(id)->doneMovePark(); }, 300)) << "snake " << id;
  }
  // The loss is waited for separately: the last snake being parked does not yet mean that the
  // panel is up.
  ASSERT_TRUE(h.StepUntil([&] { return Shown(h, "lose"); }, 300));
}

// Gives null while no lose panel has been made, so a test can assert on the result before reading
// its views.
game::PannelLose* LosePanel(app::Harness& h) {
  return h.Ui()->pannelLose ? h.Ui()->pannelLose->GetComponent<game::PannelLose>() : nullptr;
}

// --- Opening -------------------------------------------------------------------------------------

TEST(PanelManager, APanelIsMadeOnceAndAfterwardsOnlyShownAndHidden) {
  // The first show makes the object; from then on the same pointer and the same child count must
  // come back, through a close and a reopen.
  app::Harness h(Row());
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  EXPECT_EQ(ui->pannelSetting, nullptr);
  ui->ShowSetting();
  eng::GameObject* first = ui->pannelSetting;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Parent(), ui->gameObject()) << "the settings panel sits on the manager itself";
  // Counted after the first show, so the number already includes the panel and must not grow
  // again.
  const int children = ui->gameObject()->ChildCount();
  first->GetComponent<game::PannelSetting>()->Close();
  EXPECT_FALSE(first->ActiveSelf());
  ui->ShowSetting();
  // Showing a panel that is already open must neither make a second one nor list "setting" twice.
  ui->ShowSetting();
  EXPECT_EQ(ui->pannelSetting, first);
  EXPECT_EQ(ui->gameObject()->ChildCount(), children);
  EXPECT_TRUE(first->ActiveSelf());
  EXPECT_EQ(ui->ShownPanels(), std::vector<std::string>{"setting"});
}

// The end of the level is set by hand through onDone, so no real win or loss has to be played.
// Replay's argument decides whether that flag is looked at: true refuses on a finished level,
// false restarts regardless.
TEST(PanelManager, FinishedLevelsOpenNoSettingsAndReplayWithCheckDoesNothing) {
  app::Harness h(Row());
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::UIManager* ui = h.Ui();
  eng::Animator* transition = h.Game().animTransition;
  ASSERT_NE(transition, nullptr);
  h.Board().onDone = true;  // won or lost
  ui->ShowSetting();
  EXPECT_EQ(ui->pannelSetting, nullptr);
  // Compared as a difference, because the transition may already have played before this point.
  const int plays = transition->PlayCount("transitions1");
  ui->Replay(true);
  EXPECT_EQ(transition->PlayCount("transitions1"), plays);
  ui->Replay(false);
  EXPECT_EQ(transition->PlayCount("transitions1"), plays + 1);
}

// --- Win -----------------------------------------------------------------------------------------

TEST(PanelWin, TheWinShowsTheRewardHidesTheLevelsPanelsAndTheClaimPaysAndLoadsTheNextLevel) {
  // The bot wins the level by itself; the stored 7 coins give the claim a balance to add to that
  // is not zero.
  app::Harness h(Row({{KeySave::valueCoin, 7}}, /*bot=*/true));
  ASSERT_TRUE(h.Ok()) << h.Error();
  // A tiny clip made in memory. The play history records clips by name, so the name is what the
  // check further down matches.
  eng::AudioClip fireworks;
  fireworks.name = "sound_PhaoHoa";
  fireworks.channels = 1;
  fireworks.pcm.assign(441, 100);
  ASSERT_TRUE(h.WaitUntilPlayable());
  game::AudioManager::Of(h.Engine())->sound_PhaoHoa = &fireworks;
  game::UIManager* ui = h.Ui();
  ui->ShowSetting();
  ui->pannelSetting->GetComponent<game::PannelSetting>()->Close();  // made, then put away
  const int levelBefore = h.Game().levelNow;
  // The level number moves on as soon as the level is done, before the win panel appears. Code
  // that reads levelNow while the panel is up therefore sees the next level.
  ASSERT_TRUE(h.StepUntil([&] { return h.Board().onDone; }, 60 * 60));
  EXPECT_EQ(h.Game().levelNow, levelBefore + 1);
  // Panels of the level that was just won, still open when the result comes.
  ui->pannelSetting->SetActive(true);
  // Plain objects without panel components are enough here, since the test reads nothing from them
  // but their active flags.
  ui->pannelBuyBooster = h.Engine().CreateObject("Shop", ui->parentPannel);
  ui->pannelUnlockSlot = h.Engine().CreateObject("Unlock", ui->parentPannel);
  ui->pannelAutoPlay = h.Engine().CreateObject("AutoPlay", ui->parentPannel);
  ui->pannelCheat = h.Engine().CreateObject("Cheat", ui->parentPannel);
  ui->titleAutoPlay->SetActive(true);

  ASSERT_TRUE(h.StepUntil([&] { return Shown(h, "win"); }, 60 * 5));
  // The win puts away the settings, the shop, the slot offer and the Auto-play title, but leaves
  // pannelAutoPlay and pannelCheat as they were. Both halves are pinned, so hiding everything
  // under the parent would fail.
  EXPECT_FALSE(ui->pannelSetting->ActiveSelf());
  EXPECT_FALSE(ui->pannelBuyBooster->ActiveSelf());
  EXPECT_FALSE(ui->pannelUnlockSlot->ActiveSelf());
  EXPECT_TRUE(ui->pannelAutoPlay->ActiveSelf());
  EXPECT_TRUE(ui->pannelCheat->ActiveSelf());
  EXPECT_FALSE(ui->titleAutoPlay->ActiveSelf());
  auto* win = ui->pannelWin->GetComponent<game::PannelWin>();
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(h.Tuning().coinClaim, 20);  // data/boot.json
  EXPECT_EQ(win->txtCoinClaim->text, "20");
  EXPECT_FALSE(win->btnClaimX3->ActiveSelf()) << "no advert service: no triple claim";
  const auto& plays = h.Run().Audio().History();
  EXPECT_TRUE(std::any_of(plays.begin(), plays.end(),
                          [](const eng::PlayRecord& r) { return r.clip == "sound_PhaoHoa"; }));

  // Nothing restarts from the settings once the level is won.
  eng::Animator* transition = h.Game().animTransition;
  const int plays0 = transition->PlayCount("transitions1");
  ui->Replay(true);
  EXPECT_EQ(transition->PlayCount("transitions1"), plays0);

  // The balance is read just before the claim and not assumed to be the stored 7, so the check
  // measures the claim's 20 alone.
  const int coins = h.Game().valueCoin;
  game::DataLevel* wonLevel = h.Level();
  win->Btn_Claim();
  EXPECT_FALSE(ui->pannelWin->ActiveSelf());
  // The payment must reach three places within the call itself, with no step in between: the
  // game's value, the label on the HUD and the store. If one lagged, the shown and the saved
  // balance would differ.
  EXPECT_EQ(h.Game().valueCoin, coins + 20);
  EXPECT_EQ(ui->txt_Value_Coin->text, std::to_string(coins + 20));
  EXPECT_EQ(h.Run().Store().GetInt(KeySave::valueCoin, 0), coins + 20);
  EXPECT_EQ(h.Game().levelNow, levelBefore + 1) << "the win already advanced it";
  // The next level is recognised by a new DataLevel pointer. The null check covers steps at which
  // no level stands, and onDone must have been cleared for the new one.
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() && h.Level() != wonLevel && !h.Board().onDone; }, 600));
  EXPECT_EQ(ui->txtLevel->text, "LEVEL " + std::to_string(levelBefore + 1));
  // The clip is a local declared after the harness, so it is destroyed first. The manager's
  // pointer is cleared here so that it does not outlive the clip.
  game::AudioManager::Of(h.Engine())->sound_PhaoHoa = nullptr;
}

// --- Lose ----------------------------------------------------------------------------------------

TEST(PanelLose, TheOfferFollowsTheSlotsAndThePanelFreezesTheBoard) {
  // Runs the loss twice: with slot 5 still locked the panel offers to open it, and with both extra
  // slots bought there is nothing left to open, so it offers the sort instead.
  for (bool slotsBought : {false, true}) {
    SCOPED_TRACE(slotsBought ? "every slot open" : "slot 5 locked");
    app::Harness h(Row());
    ASSERT_TRUE(h.WaitUntilPlayable());
    if (slotsBought) {
      h.Board().Unlock_Park_Normal(5);
      h.Board().Unlock_Park_Normal(6);
      // Two more snakes to fill the two bought slots.
      for (int id : {6, 7}) {
        // These two must park before Lose is called. With six slots open, the four snakes of Lose
        // fill only four of them and the level would not be lost; 2 + 4 fills all six.
        h.TapSnake(id);
        ASSERT_TRUE(h.StepUntil([&] { return h.Snake(id)->doneMovePark(); }, 300));
      }
    }
    Lose(h);
    game::PannelLose* lose = LosePanel(h);
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->objContinue_Unlock->ActiveSelf(), !slotsBought);
    EXPECT_EQ(lose->objContinue_Sort->ActiveSelf(), slotsBought);
    EXPECT_FALSE(lose->objLose->ActiveSelf());
    // The index of the slot the continue would open, or -1 when no slot is left to offer.
    EXPECT_EQ(h.Board().indexParkContinue, slotsBought ? -1 : 5);
    // Both price labels are filled in, whichever of the two offers is on view.
    EXPECT_EQ(lose->txtCoin_Unlock->text, "100");
    EXPECT_EQ(lose->txtCoin_Sort->text, "100");
    EXPECT_TRUE(h.Game().lockAllSnake);
    EXPECT_FALSE(h.Game().onMoveBangChuyen);
    // Hiding the object is enough to release the board, without going through any button. The
    // freeze follows the panel's active state, so each way of closing it thaws the snakes and the
    // belt flag together.
    lose->gameObject()->SetActive(false);
    EXPECT_FALSE(h.Game().lockAllSnake);
    EXPECT_TRUE(h.Game().onMoveBangChuyen);
  }
}

// One row per outcome at a price of 100. 100 coins pay exactly and leave 0; 99 are one short, so
// nothing is charged and 99 remain; the free continue succeeds with 40 and leaves them at 40.
TEST(PanelLose, ContinuesChargeTheirPriceOrNothing) {
  struct Case {
    const char* name;
    int coins;
    bool free;
    bool continues;
    int coinsAfter;
  };
  for (Case c : {Case{"exactly the price", 100, false, true, 0}, Case{"one short", 99, false, false, 99},
                 Case{"free", 40, true, true, 40}}) {
    SCOPED_TRACE(c.name);
    // A new game for each row, because a continue changes the board and the balance.
    app::Harness h(Row({{KeySave::valueCoin, c.coins}}));
    Lose(h);
    game::PannelLose* lose = LosePanel(h);
    ASSERT_NE(lose, nullptr);
    // Taken before the press, so that the refusal shows up as exactly one more play of the
    // shortage note.
    const int shakes = h.Ui()->anim_LoseCoin->PlayCount("LoseCoin");
    lose->Btn_Continue(c.free);
    EXPECT_EQ(h.Game().valueCoin, c.coinsAfter);
    EXPECT_EQ(h.Ui()->txt_Value_Coin->text, std::to_string(c.coinsAfter));
    // A continue closes the panel, clears onDone, opens slot 5 and unlocks the snakes together. A
    // refusal leaves all four as the loss set them, so the player can still choose something else.
    EXPECT_EQ(lose->gameObject()->ActiveSelf(), !c.continues);
    EXPECT_EQ(h.Board().onDone, !c.continues);
    EXPECT_EQ(h.Board().listPark[5]->unlocked, c.continues) << "the continue opens the offered slot";
    EXPECT_EQ(h.Ui()->anim_LoseCoin->PlayCount("LoseCoin"), shakes + (c.continues ? 0 : 1));
    EXPECT_EQ(h.Game().lockAllSnake, !c.continues);
    if (c.continues) {
      // The level plays on: snake 1 takes the opened slot and eats its foods.
      h.TapSnake(1);
      EXPECT_TRUE(h.StepUntil([&] { return h.Snake(1)->doneMovePark(); }, 300));
    }
  }
}

TEST(PanelLose, DecliningLeavesOnlyTheLoseViewAndReplayRestartsTheLostLevel) {
  app::Harness h(Row());
  Lose(h);
  game::PannelLose* lose = LosePanel(h);
  ASSERT_NE(lose, nullptr);
  // Declining swaps the view inside the panel and does not close it; the restart comes from the
  // button on the view that is left.
  lose->Btn_Close();
  EXPECT_FALSE(lose->objContinue_Unlock->ActiveSelf());
  EXPECT_FALSE(lose->objContinue_Sort->ActiveSelf());
  EXPECT_TRUE(lose->objLose->ActiveSelf());
  EXPECT_TRUE(lose->gameObject()->ActiveSelf());

  // Kept from before the restart, so that the rebuilt level can be told from the lost one by its
  // pointer.
  game::DataLevel* lost = h.Level();
  ASSERT_TRUE(h.Board().onDone);
  lose->Btn_Replay();
  EXPECT_FALSE(lose->gameObject()->ActiveSelf());
  // Rebuilt, and started again (its start comes the frame after the rebuild).
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() && h.Level() != lost && !h.Board().onDone; }, 300));

  // Shown again on the next loss: the offer comes back, the lose view goes.
  Lose(h);
  EXPECT_EQ(h.Ui()->pannelLose, lose->gameObject());
  EXPECT_TRUE(lose->objContinue_Unlock->ActiveSelf());
  EXPECT_FALSE(lose->objLose->ActiveSelf());
}

TEST(PanelLose, TheContinuePriceIsRedOnlyWhileTheCoinsFallShort) {
  // Read from the shipped tuning, so the cases move with the price. They sit around the boundary:
  // at a price of 100 the coins are 0, 99, 100 and 150, and the first two are short while exactly
  // 100 is not.
  const int price = testrig::ShippedTuning().coinContinue;
  for (int coins : {0, price - 1, price, price + 50}) {
    SCOPED_TRACE(coins);
    app::Harness h(Row({{KeySave::valueCoin, coins}}));
    Lose(h);
    game::PannelLose* lose = LosePanel(h);
    ASSERT_NE(lose, nullptr);
    for (eng::UiLabel* label : {lose->txtCoin_Unlock, lose->txtCoin_Sort}) {
      EXPECT_EQ(label->text, game::GameManager::Convert_Coin(price));
      // Red is told by a low green channel: below 0.6 counts as red, anything else as the normal
      // colour. Both labels are checked, including the one on the offer that is not shown.
      EXPECT_EQ(label->color.g < 0.6f, coins < price) << "green channel " << label->color.g;
    }
  }
}

// Goes through a real screen tap instead of calling Btn_Continue, so it also covers the button's
// wiring and anything lying over it. The 150 coins less the price of 100 leave 50.
TEST(PanelLose, TheButtonsAreTappable) {
  app::Harness h(Row({{KeySave::valueCoin, 150}}));
  Lose(h);
  game::PannelLose* lose = LosePanel(h);
  eng::GameObject* coinButton = lose->objContinue_Unlock->Find("BtnContinueCoin");
  ASSERT_NE(coinButton, nullptr);
  eng::UiSystem* sys = eng::UiSystem::Of(h.Engine());
  // The button's position is in canvas units, while a tap is given in window pixels, hence the
  // conversion.
  h.TapScreen(sys->CanvasToWindow(coinButton->GetComponent<eng::RectTransform>()->CanvasPivot()));
  h.Step(3);
  EXPECT_FALSE(lose->gameObject()->ActiveSelf());
  EXPECT_EQ(h.Game().valueCoin, 50);
}

// --- Settings ------------------------------------------------------------------------------------

TEST(PanelSetting, AFreshInstallShowsEverySwitchOnAndStoredOffSwitchesShowOff) {
  // -1 stands for a store without the keys and is never written; 1 is a stored "off". The flags
  // count the opposite way to their look: 0 is on and 1 is off.
  for (int stored : {-1, 1}) {
    std::vector<std::pair<std::string, int>> s;
    // The sound key is left out in both rounds, so its switch must stay on while its neighbours
    // are off. This catches a switch that reads another one's key.
    if (stored >= 0) s = {{KeySave::onOffMusic, stored}, {KeySave::onOffRung, stored}};
    app::Harness h(Row(s));
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Ui()->ShowSetting();
    h.Step();  // its first frame
    auto* p = h.Ui()->pannelSetting->GetComponent<game::PannelSetting>();
    const bool musicOn = stored != 1;
    EXPECT_EQ(p->obj_On_Music->ActiveSelf(), musicOn);
    EXPECT_EQ(p->obj_Off_Music->ActiveSelf(), !musicOn);
    EXPECT_TRUE(p->obj_On_Sound->ActiveSelf());
    EXPECT_FALSE(p->obj_Off_Sound->ActiveSelf());
    EXPECT_EQ(p->obj_On_Rung->ActiveSelf(), musicOn);
    EXPECT_EQ(p->obj_Off_Rung->ActiveSelf(), !musicOn);
  }
}

TEST(PanelSetting, SwitchesFlipThePanelAndTheSoundManagerTogether) {
  app::Harness h(Row());
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.Ui()->ShowSetting();
  h.Step();
  auto* p = h.Ui()->pannelSetting->GetComponent<game::PannelSetting>();
  game::AudioManager* audio = game::AudioManager::Of(h.Engine());
  eng::Store& store = h.Run().Store();
  // Each flag lives in three places: on the panel, in the audio manager and in the store. After
  // every flip all three must agree, or the sound would differ from the switch now or after the
  // next start.
  for (int round = 1; round <= 2; ++round) {
    const int want = round % 2;  // off, then on again
    p->ChangeStateMusic();
    p->ChangeStateSound();
    p->ChangeStateRung();
    EXPECT_EQ(p->useMusic, want);
    EXPECT_EQ(audio->onOffMusic, want);
    EXPECT_EQ(p->useSound, want);
    EXPECT_EQ(audio->onOffSound, want);
    EXPECT_EQ(p->useRung, want);
    EXPECT_EQ(audio->onOffRung, want);
    // The -1 default differs from both valid values, so a flag that was never saved fails here
    // instead of passing as 0.
    EXPECT_EQ(store.GetInt(KeySave::onOffMusic, -1), want);
    EXPECT_EQ(store.GetInt(KeySave::onOffSound, -1), want);
    EXPECT_EQ(store.GetInt(KeySave::onOffRung, -1), want);
    EXPECT_EQ(p->obj_Off_Music->ActiveSelf(), want == 1);
    EXPECT_EQ(p->obj_On_Sound->ActiveSelf(), want == 0);
    // The effects have opposite senses: a flag of 1 means the music source is muted, while useRung
    // is then false.
    EXPECT_EQ(audio->sourceMusic->Muted(), want == 1);
    EXPECT_EQ(audio->useRung, want == 0);
  }
}

TEST(PanelSetting, ShowingFreezesTheBoardAndPausesOnlyARunningAutoPlay) {
  for (bool autoPlay : {false, true}) {
    SCOPED_TRACE(autoPlay ? "Auto-play running" : "no Auto-play");
    app::Harness h(Row());
    ASSERT_TRUE(h.WaitUntilPlayable());
    // The flag is set directly, so the pause can be tested without starting the booster.
    h.Board().on_UseBooster_AutoPlay = autoPlay;
    h.Ui()->ShowSetting();
    EXPECT_TRUE(h.Game().lockAllSnake);
    EXPECT_FALSE(h.Game().onMoveBangChuyen);
    // 0 halts the game's speed and 1 is normal. The speed is stopped only for a running Auto-play;
    // without one the two freeze flags do the work and it stays at 1. Closing must bring it back
    // to 1 in both cases.
    EXPECT_EQ(h.Game().speedPauseGame, autoPlay ? 0 : 1);
    h.Ui()->pannelSetting->GetComponent<game::PannelSetting>()->Close();
    EXPECT_FALSE(h.Game().lockAllSnake);
    EXPECT_TRUE(h.Game().onMoveBangChuyen);
    EXPECT_EQ(h.Game().speedPauseGame, 1);
    h.Board().on_UseBooster_AutoPlay = false;
  }
}

TEST(PanelSetting, TheGearOpensItAndTheMusicSwitchIsTappable) {
  app::Harness h(Row());
  ASSERT_TRUE(h.WaitUntilPlayable());
  eng::UiSystem* sys = eng::UiSystem::Of(h.Engine());
  // A void lambda, because ASSERT needs a void function to return from; a failure leaves the
  // lambda and not the test.
  auto tap = [&](eng::GameObject* o) {
    ASSERT_NE(o, nullptr);
    h.TapScreen(sys->CanvasToWindow(o->GetComponent<eng::RectTransform>()->CanvasPivot()));
    h.Step(3);
  };
  tap(h.Ui()->gameObject()->Find("BtnSetting"));
  ASSERT_TRUE(Shown(h, "setting"));
  auto* p = h.Ui()->pannelSetting->GetComponent<game::PannelSetting>();
  // Looked up inside the Music row first, so that the tap goes to the music switch. One tap takes
  // the flag from 0 to 1, which is off.
  tap(h.Ui()->pannelSetting->Find("Music")->Find("Switch"));
  EXPECT_EQ(p->useMusic, 1);
  EXPECT_EQ(game::AudioManager::Of(h.Engine())->onOffMusic, 1);
  // A tap on the board behind the panel reaches no snake.
  h.TapSnake(1);
  // Some steps go by before the check, so that a tap which did get through would have had time to
  // set the snake moving.
  h.Step(10);
  EXPECT_FALSE(h.Snake(1)->onMove);
  tap(h.Ui()->pannelSetting->Find("BtnClose"));
  EXPECT_FALSE(Shown(h, "setting"));
}

// Every button on the panel answers a tap: the three small ones turn the card over to their note
// (BACK turns it back), Home shows the title screen whose PLAY returns to the level unfrozen.
TEST(PanelSetting, HomeRateUsPrivacyAndRestoreEachShowSomethingAndLeadBack) {
  app::Harness h(Row());
  ASSERT_TRUE(h.WaitUntilPlayable());
  eng::UiSystem* sys = eng::UiSystem::Of(h.Engine());
  auto tap = [&](eng::GameObject* o) {
    ASSERT_NE(o, nullptr);
    // Being found is not enough: a button on the hidden side of the card still has a position, and
    // a tap there would land on whatever is showing.
    ASSERT_TRUE(o->ActiveInHierarchy()) << o->Name();
    h.TapScreen(sys->CanvasToWindow(o->GetComponent<eng::RectTransform>()->CanvasPivot()));
    h.Step(3);
  };
  h.Ui()->ShowSetting();
  h.Step();
  auto* p = h.Ui()->pannelSetting->GetComponent<game::PannelSetting>();
  const struct {
    const char* button;
    const char* title;
    const char* mentions;
  } notes[] = {{"BtnRate", "THANK YOU!", "friend"},
               {"BtnPolicy", "PRIVACY", "settings.db"},
               {"BtnRestore", "RESTORE", "Nothing to restore"}};
  // Each round ends back on the main side, which the next one needs, because its button has to be
  // visible to be tapped.
  for (const auto& n : notes) {
    SCOPED_TRACE(n.button);
    tap(p->obj_Main->Find(n.button));
    EXPECT_FALSE(p->obj_Main->ActiveSelf());
    EXPECT_TRUE(p->obj_Info->ActiveInHierarchy());
    EXPECT_EQ(p->txtInfoTitle->text, n.title);
    EXPECT_NE(p->txtInfoBody->text.find(n.mentions), std::string::npos) << p->txtInfoBody->text;
    EXPECT_TRUE(h.Game().lockAllSnake) << "the board stays frozen under a note";
    tap(p->obj_Info->Find("BtnBack"));
    EXPECT_TRUE(p->obj_Main->ActiveInHierarchy());
    EXPECT_FALSE(p->obj_Info->ActiveSelf());
  }
  // A note left open is gone the next time the panel opens.
  tap(p->obj_Main->Find("BtnPolicy"));
  // Closed without BACK on purpose: the panel object is reused, so showing it has to turn the card
  // back to the main side.
  p->Close();
  h.Ui()->ShowSetting();
  h.Step();
  EXPECT_TRUE(p->obj_Main->ActiveInHierarchy());
  EXPECT_FALSE(p->obj_Info->ActiveSelf());

  tap(p->obj_Main->Find("BtnHome"));
  EXPECT_TRUE(p->obj_Home->ActiveInHierarchy());
  EXPECT_EQ(p->txtHomeLevel->text, "LEVEL " + std::to_string(h.Game().levelNow));
  h.TapSnake(1);  // the title screen covers the board
  h.Step(10);
  EXPECT_FALSE(h.Snake(1)->onMove);
  // PLAY closes the whole panel and not just the title screen, which is what releases the board.
  tap(p->obj_Home->Find("BtnPlay"));
  EXPECT_FALSE(Shown(h, "setting"));
  EXPECT_FALSE(h.Game().lockAllSnake);
  EXPECT_TRUE(h.Game().onMoveBangChuyen);
}

}  // namespace

// Row and Shown can still be used below the closing brace: names from an unnamed namespace stay
// visible in the rest of the same source file.
TEST(PanelSetting, TheBackActionOpensItAndOtherKeysDoNot) {
  app::Harness h(Row());
  ASSERT_TRUE(h.WaitUntilPlayable());
  // The key is scripted for the current game time, so the steps that follow pick it up.
  h.Engine().Script().KeyAt(eng::Key::Space, h.Time());
  h.Step(2);
  EXPECT_FALSE(Shown(h, "setting")) << "space is not bound to back";
  h.Engine().Script().KeyAt(eng::Key::Escape, h.Time());
  h.Step(2);
  EXPECT_TRUE(Shown(h, "setting")) << "Esc is the back action";
  // The panel has to be closed before the last key press, or the final check would see the one
  // opened by the first Esc.
  h.Ui()->pannelSetting->GetComponent<game::PannelSetting>()->Close();
  h.Board().onDone = true;  // a finished level opens no settings, by key or by gear
  h.Engine().Script().KeyAt(eng::Key::Escape, h.Time());
  h.Step(2);
  EXPECT_FALSE(Shown(h, "setting"));
}
