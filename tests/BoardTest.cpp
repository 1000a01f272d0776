// The board: camera fit, board set-up (slots, walls, food path), handing out and freeing slots,
// buying slots, the slot click, the win test and win display, the loss, the VIP-slot and
// Auto-play boosters and the slot warning.
#include <gtest/gtest.h>

#include "tests/BoardRig.h"

namespace {

using boardtest::BoardRig;
using boardtest::RigOptions;
using game::SnakeColor;

// --- Camera fit ----------------------------------------------------------------------------------

TEST(BoardCamera, FitKeepsTheBoardWidthOnNarrowScreens) {
  // On a screen narrower than 9:16 the size asked for is multiplied by 0.5625 / (width / height)
  // and then capped, which holds size times aspect constant. For 450x1000 the aspect is 0.45, so 9
  // becomes 9 * 1.25 = 11.25, and 9 * 0.5625 equals 11.25 * 0.45. For 300x1000 the factor is
  // 1.875, and 10 would become 18.75, past the cap.
  struct Case {
    int width, height;
    float minsize, expected;
  };
  // The shipped cap (maxSizeCam) is 13.5; kCap stands for it.
  constexpr float kCap = -1;
  // Expected sizes are written out, not computed, so the test does not share the formula it
  // checks. kCap marks the rows that end at the cap, whatever value the tuning holds.
  const Case cases[] = {
      {540, 960, 10, 10},      // exactly 9:16 keeps the size
      {1080, 1920, 9, 9},      // 9:16 at another resolution
      {900, 1000, 10, 10},     // wider than 9:16 keeps the size
      {450, 1000, 9, 11.25f},  // 9:20 asks for 1.25 times
      {450, 1000, 12, kCap},   // ... which is capped at maxSizeCam
      {300, 1000, 10, kCap},   // far narrower: capped
      {450, 1000, 14, kCap},   // the cap holds even below the size asked for
  };
  for (const Case& c : cases) {
    BoardRig rig;
    // These two bounds keep the table meaningful if the tuning changes. With a cap of 11.25 or
    // less the uncapped 9:20 row could no longer be told from a capped one, and with a cap of 14
    // or more the last row would not show the cap going below the size asked for.
    ASSERT_LT(rig.tuning.maxSizeCam, 14) << "the cases above need a cap below 14";
    ASSERT_GT(rig.tuning.maxSizeCam, 11.25f);
    eng::Camera::SetScreenSize(rig.engine, c.width, c.height);
    rig.lm->ChangeSizeCam(c.minsize);
    EXPECT_FLOAT_EQ(rig.cam->orthographicSize, c.expected == kCap ? rig.tuning.maxSizeCam : c.expected)
        << c.width << "x" << c.height << " min " << c.minsize;
  }
}

// Nothing but the rig's constructor has run here: no level is loaded, so the board must register
// itself and set the clear colour while it is being created.
TEST(BoardCamera, CreationPublishesTheBoardAndPaintsTheBackground) {
  BoardRig rig;
  EXPECT_EQ(game::LevelManager::Of(rig.engine), rig.lm);
  EXPECT_EQ(rig.cam->clearColor, rig.tuning.backGroundColor);
  EXPECT_TRUE(rig.lm->gameObject()->Persistent());
}

// --- Board set-up and slots ----------------------------------------------------------------------

TEST(BoardSlots, SetUpOpensTheNormalSlotsOnly) {
  // Every flag, counter and list that a previous level could leave behind is first put in its
  // wrong state, because on a fresh board the checks after LoadLevel would pass even if it reset
  // nothing.
  BoardRig rig;
  rig.tutVip->SetActive(true);
  rig.lm->onDone = true;
  rig.lm->useVipPark = rig.lm->on_UseBooster_Sort = rig.lm->on_UseBooster_AutoPlay = true;
  rig.lm->onMoveBangChuyen_Food = rig.lm->doneMoveFood = true;
  rig.lm->countFoodNew = 3;
  rig.lm->listSnake.push_back(rig.Snake(SnakeColor::Red));

  rig.lm->LoadLevel(0);

  EXPECT_FALSE(rig.lm->onDone);
  EXPECT_FALSE(rig.lm->useVipPark || rig.lm->on_UseBooster_Sort || rig.lm->on_UseBooster_AutoPlay);
  EXPECT_FALSE(rig.lm->onMoveBangChuyen_Food || rig.lm->doneMoveFood);
  EXPECT_EQ(rig.lm->countFoodNew, 0);
  EXPECT_TRUE(rig.lm->listSnake.empty());
  EXPECT_TRUE(rig.lm->listFood.empty());
  EXPECT_FALSE(rig.tutVip->ActiveSelf());
  EXPECT_EQ(rig.counter->text, "0");

  // canUse says a slot can be handed out now, while unlocked says it has been opened in this
  // level. Both start false for the VIP slot, whose picture and label are hidden as well; the
  // slots for sale are just as closed but keep their label showing.
  game::ParkManager* vip = rig.parks[0];
  EXPECT_FALSE(vip->canUse);
  EXPECT_FALSE(vip->unlocked);
  EXPECT_FALSE(vip->sprite->Enabled());
  EXPECT_FALSE(vip->namePark->ActiveSelf());
  for (int i = 1; i <= 4; ++i) {
    EXPECT_TRUE(rig.parks[i]->canUse) << i;
    EXPECT_TRUE(rig.parks[i]->unlocked) << i;
  }
  ASSERT_EQ(rig.parks.size(), 7u);
  for (int i = 5; i <= 6; ++i) {
    game::ParkManager* forSale = rig.parks[static_cast<size_t>(i)];
    EXPECT_FALSE(forSale->canUse) << i;
    EXPECT_FALSE(forSale->unlocked) << i;
    EXPECT_TRUE(forSale->namePark->ActiveSelf()) << i;
  }
  // Only a slot for sale takes clicks (to open the shop); it takes them again after set-up.
  for (game::ParkManager* p : rig.parks) {
    if (p->parkVideo)
      EXPECT_TRUE(p->box && p->box->Enabled()) << p->indexPark;
    else
      EXPECT_EQ(p->box, nullptr) << p->indexPark;
  }
}

TEST(BoardSlots, IndexParkUseOverReserveAndFree) {
  BoardRig rig;
  rig.lm->LoadLevel(0);
  EXPECT_EQ(rig.lm->Get_IndexPark_Use(), 1);
  // Asking for a slot does not reserve it: slot 1 is returned twice in a row, and only ParkUsed
  // moves the answer on to the next number. A caller must therefore reserve the slot it was given
  // before anyone asks again.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(rig.lm->Get_IndexPark_Use(), i);
    rig.lm->ParkUsed(i);
  }
  EXPECT_EQ(rig.lm->Get_IndexPark_Use(), -1);  // the VIP slot and the slots for sale stay closed

  // Slots 1, 2 and 4 are still taken, so the freed slot 3 is the one possible answer. It is taken
  // again at once so that the VIP slot is the sole candidate in the next step.
  rig.lm->Unlock_Park_Normal(3);
  EXPECT_EQ(rig.lm->Get_IndexPark_Use(), 3);
  rig.lm->ParkUsed(3);

  rig.lm->UseBooster_VipSlot();
  EXPECT_EQ(rig.lm->Get_IndexPark_Use(), 0);

  // Slot 0 is still usable here, so the -1 comes from onDone and not from a full board.
  rig.lm->onDone = true;  // a finished level hands out nothing
  EXPECT_EQ(rig.lm->Get_IndexPark_Use(), -1);
}

TEST(BoardSlots, VipSlotOpensOnceAndItsLabelGoesBackUnderTheBoardWhenTaken) {
  BoardRig rig;
  rig.lm->LoadLevel(0);
  auto* label = rig.parks[0]->namePark->GetComponent<eng::SpriteRenderer>();

  rig.lm->UseBooster_VipSlot();
  EXPECT_TRUE(rig.lm->useVipPark);
  EXPECT_TRUE(rig.parks[0]->canUse);
  EXPECT_TRUE(rig.parks[0]->unlocked);
  EXPECT_TRUE(rig.parks[0]->sprite->Enabled());
  EXPECT_TRUE(rig.parks[0]->namePark->ActiveSelf());
  // Sorting order 1200 is the raised label while the VIP slot waits for its snake; ParkUsed(0)
  // puts it back to -31 and hides the hint.
  EXPECT_EQ(label->sortingOrder, 1200);
  EXPECT_TRUE(rig.tutVip->ActiveSelf());

  rig.lm->ParkUsed(0);  // the next tapped snake takes it
  EXPECT_FALSE(rig.parks[0]->canUse);
  EXPECT_EQ(label->sortingOrder, -31);
  EXPECT_FALSE(rig.tutVip->ActiveSelf());

  rig.lm->UseBooster_VipSlot();  // still waiting for the tap to clear the flag: nothing
  EXPECT_FALSE(rig.parks[0]->canUse);
  EXPECT_EQ(label->sortingOrder, -31);
  EXPECT_FALSE(rig.tutVip->ActiveSelf());
}

TEST(BoardSlots, ParkUsedOfANormalSlotLeavesTheVipLabelAlone) {
  // Reserving any slot goes through ParkUsed, so its label and hint handling has to be limited to
  // index 0. Otherwise a snake going to slot 2 would take down the hint while the VIP slot is
  // still free.
  BoardRig rig;
  rig.lm->LoadLevel(0);
  rig.lm->UseBooster_VipSlot();
  rig.lm->ParkUsed(2);
  EXPECT_EQ(rig.parks[0]->namePark->GetComponent<eng::SpriteRenderer>()->sortingOrder, 1200);
  EXPECT_TRUE(rig.tutVip->ActiveSelf());
  EXPECT_TRUE(rig.parks[0]->canUse);
}

TEST(BoardSlots, SlotForSaleIsChosenForTheContinueAndOpenedOnce) {
  BoardRig rig;
  rig.lm->LoadLevel(0);
  // Get_IndexPark_Unlock does more than answer: it also stores its choice in indexParkContinue,
  // and Unlock_Park_Continue opens the stored slot. The query must therefore run before each
  // continue.
  EXPECT_EQ(rig.lm->Get_IndexPark_Unlock(), 5);
  EXPECT_EQ(rig.lm->indexParkContinue, 5);

  rig.lm->Unlock_Park_Continue();
  game::ParkManager* p = rig.parks[5];
  EXPECT_TRUE(p->canUse);
  EXPECT_TRUE(p->unlocked);
  // A slot for sale loses its label on opening, the reverse of the VIP slot, whose label appears
  // then.
  EXPECT_FALSE(p->namePark->ActiveSelf());
  EXPECT_FALSE(p->box->Enabled());  // an opened slot takes no more clicks
  for (int i = 1; i <= 4; ++i) rig.lm->ParkUsed(i);
  EXPECT_EQ(rig.lm->Get_IndexPark_Use(), 5);

  // The next slot for sale is chosen next; once every one is open there is nothing left to choose,
  // and the continue does nothing.
  EXPECT_EQ(rig.lm->Get_IndexPark_Unlock(), 6);
  rig.lm->Unlock_Park_Continue();
  EXPECT_TRUE(rig.parks[6]->unlocked);
  EXPECT_EQ(rig.lm->Get_IndexPark_Unlock(), -1);
  EXPECT_EQ(rig.lm->indexParkContinue, -1);
  // Taking slot 5 sets its canUse to false, so a continue that wrongly reopened it would show up.
  // With -1 stored, the call must not use the value as an index.
  rig.lm->ParkUsed(5);
  rig.lm->Unlock_Park_Continue();
  EXPECT_FALSE(p->canUse);
}

TEST(BoardSlots, FreeingASlotKeepsANormalSlotsLookAndOpensTheVipSlotsLabel) {
  BoardRig rig;
  rig.lm->LoadLevel(0);
  // Unlock_Park_Normal serves both for giving back a slot a snake has left and for opening a
  // closed one; the unlocked flag tells the two apart.
  rig.lm->ParkUsed(1);
  rig.lm->Unlock_Park_Normal(1);
  EXPECT_TRUE(rig.parks[1]->canUse);
  EXPECT_TRUE(rig.parks[1]->sprite->Enabled());
  EXPECT_EQ(rig.parks[1]->box, nullptr) << "a normal slot takes no clicks";

  // A second free of the VIP slot after it was opened does not show its label again.
  rig.lm->Unlock_Park_Normal(0);
  EXPECT_TRUE(rig.parks[0]->namePark->ActiveSelf());
  // The label is hidden by hand because it is already showing after the first call; only then can
  // a second call that shows it again be noticed.
  rig.parks[0]->namePark->SetActive(false);
  rig.lm->Unlock_Park_Normal(0);
  EXPECT_FALSE(rig.parks[0]->namePark->ActiveSelf());
}

// --- The click on a slot -------------------------------------------------------------------------

TEST(BoardSlots, ClickOnASlotForSaleOpensTheUnlockPanelOnlyWhenEveryGuardPasses) {
  // Each refused row breaks a single guard and leaves the others satisfied, so a failure names the
  // guard that is missing.
  struct Case {
    const char* name;
    int slot;
    bool beltMoving, vipWaiting, opened;
    bool opens;
  };
  const Case cases[] = {
      {"closed slot for sale", 5, false, false, false, true},
      {"belt moving", 5, true, false, false, false},
      {"normal slot", 2, false, false, false, false},
      {"slot for sale already open", 5, false, false, true, false},
      {"VIP slot waiting for a snake", 5, false, true, false, false},
  };
  for (const Case& c : cases) {
    BoardRig rig(RigOptions{.withUi = true});
    rig.lm->LoadLevel(0);
    if (c.opened) rig.lm->Unlock_Park_Normal(5);
    if (c.slot == 2) rig.lm->ParkUsed(2);  // a normal slot that is taken is still no shop
    rig.lm->onMoveBangChuyen_Food = c.beltMoving;
    rig.lm->useVipPark = c.vipWaiting;
    // No slot has index -7, so finding it unchanged proves that a refused click wrote nothing.
    rig.gm->indexSlotUnlock = -7;

    // The handler is called directly, without going through the click box. An opened slot has its
    // box disabled, so this checks the handler's own guard rather than the box.
    rig.parks[static_cast<size_t>(c.slot)]->OnPointerClick();

    EXPECT_EQ(rig.gm->indexSlotUnlock, c.opens ? c.slot : -7) << c.name;
    EXPECT_EQ(rig.PanelShown("unlockSlot"), c.opens) << c.name;
  }
}

// --- Walls and the food path ---------------------------------------------------------------------

TEST(BoardWalls, WallsStandOnTheScreenAnchorsAndTheFoodPathFollowsThem) {
  // The shipped belt with two more path points before its end, so that one can sit on a wall.
  BoardRig rig(RigOptions{.withUi = true, .tune = [](game::Tuning& t) {
                            // The path keeps its shipped last point, since that is where the front
                            // food stops; the added points lie 2 and 1 units to its right.
                            const eng::Vec3 end = t.posFoodMove.back();
                            t.posFoodMove = {end + eng::Vec3{2, 0, 0}, end + eng::Vec3{1, 0, 0}, end};
                          }});
  ASSERT_EQ(rig.beltPoints.size(), 3u);
  // A belt point that sits on the right wall: it must be read after the wall moved.
  rig.beltPoints[0]->SetParent(rig.wallRight);
  rig.beltPoints[0]->SetLocalPosition({-0.5f, 9.5f, 0});
  eng::Camera::SetScreenSize(rig.engine, 450, 1000);
  rig.lm->ChangeSizeCam(9);  // 11.25: the view widens

  // The argument pushes the side walls outwards from the screen anchors: 0.4 further left on the
  // left side, 0.4 further right on the right.
  rig.lm->LoadLevel(0.4f);

  const float left = rig.ui->posLeft->Position().x, right = rig.ui->posRight->Position().x;
  const float viewHalfWidth = rig.cam->ViewWidth() / 2;
  EXPECT_NEAR(left, -viewHalfWidth, 1e-4);
  EXPECT_NEAR(right, viewHalfWidth, 1e-4);
  EXPECT_FLOAT_EQ(rig.wallLeft->Position().x, left - 0.4f);
  EXPECT_FLOAT_EQ(rig.wallRight->Position().x, right + 0.4f);
  EXPECT_EQ(rig.wallLeft->Position().y, 0);
  EXPECT_EQ(rig.wallBottom->gameObject()->Position(), (eng::Vec3{0, rig.ui->posBottom->Position().y, 0}));
  // These posMove entries are the end points of the top and bottom walls, not the food path of the
  // same name on the board. They must meet the side walls, so they carry the same 0.4 offset.
  for (game::WallController* w : {rig.wallTop, rig.wallBottom}) {
    EXPECT_EQ(w->posMove[0]->LocalPosition(), (eng::Vec3{left - 0.4f, 0, 0}));
    EXPECT_EQ(w->posMove[1]->LocalPosition(), (eng::Vec3{right + 0.4f, 0, 0}));
  }
  ASSERT_EQ(rig.lm->posMove.size(), 3u);
  EXPECT_FLOAT_EQ(rig.lm->posMove[0].x, right + 0.4f - 0.5f);
  EXPECT_EQ(rig.lm->posMove[1], rig.beltPoints[1]->Position());
  EXPECT_EQ(rig.lm->posMove[2], rig.beltPoints[2]->Position());
}

TEST(BoardWalls, WithoutAnInterfaceTheWallsStayWhereTheSceneHasThem) {
  BoardRig rig;
  // The same 0.4 is passed as in the test above, but with no anchors to measure from it must have
  // no effect.
  rig.lm->LoadLevel(0.4f);
  const float half = content::kBoardHalfWidth;
  EXPECT_EQ(rig.wallLeft->Position(), (eng::Vec3{-half, 0, 0}));
  EXPECT_EQ(rig.wallRight->Position(), (eng::Vec3{half, 0, 0}));
  EXPECT_EQ(rig.wallBottom->gameObject()->Position(), (eng::Vec3{0, content::kBoardBottomY, 0}));
  EXPECT_EQ(rig.wallTop->posMove[0]->LocalPosition(), (eng::Vec3{-half, 0, 0}));
  EXPECT_EQ(rig.wallBottom->posMove[1]->LocalPosition(), (eng::Vec3{half, 0, 0}));
  EXPECT_EQ(rig.lm->posMove.size(), rig.tuning.posFoodMove.size());
}

// --- Win ------------------------------------------------------------------------------------------

TEST(BoardWin, CheckWinNeedsAnEmptyBeltAndEveryListedSnakeDone) {
  struct Case {
    const char* name;
    bool levelEatFood, foodLeft, snakeDone, alreadyDone;
    bool wins;
  };
  const Case cases[] = {
      {"belt empty, snakes done", true, false, true, false, true},
      {"a food still on the belt", true, true, true, false, false},
      {"a snake not done", true, false, false, false, false},
      {"no belt in this game: foods do not count", false, true, true, false, true},
      {"already decided", true, false, true, true, false},
  };
  for (const Case& c : cases) {
    BoardRig rig;
    game::SnakeManager* s = rig.Snake(SnakeColor::Red);
    rig.LayBelt({s});
    // The switch is changed after the belt is laid, so the foods are there even in the row that
    // ignores them. The rig's services point at this tuning object, not at a copy.
    rig.tuning.levelEatFood = c.levelEatFood;
    if (!c.foodLeft) rig.lm->listFood.clear();
    if (c.snakeDone) s->stage.Put(game::Stage::Gone);
    rig.lm->onDone = c.alreadyDone;
    rig.gm->levelNow = 5;

    rig.lm->CheckWin();

    EXPECT_EQ(rig.gm->levelNow, c.wins ? 6 : 5) << c.name;
    // Only the field was set to 5 above, so the store is still empty and gives the default -1
    // unless the win itself saved the new level.
    EXPECT_EQ(rig.store.GetInt(game::KeySave::levelNow, -1), c.wins ? 6 : -1) << c.name;
    EXPECT_EQ(rig.lm->onDone, c.wins || c.alreadyDone) << c.name;
  }
}

TEST(BoardWin, ASecondCheckAfterTheWinDoesNotAdvanceTheLevelAgain) {
  BoardRig rig;
  // An empty solution order leaves no food and no snake to wait for, so the first check wins at
  // once: 3 becomes 4, and a repeated win would give 5.
  rig.Content({});
  rig.gm->levelNow = 3;
  rig.lm->CheckWin();
  rig.lm->CheckWin();
  EXPECT_EQ(rig.gm->levelNow, 4);
}

TEST(BoardWin, WinDisplayStopsTheBeltPlaysTheWinSoundAndShowsThePanelOneSecondLater) {
  BoardRig rig(RigOptions{.withUi = true, .withAudio = true});
  rig.Frames(1);
  rig.Content({});
  rig.lm->onMoveBangChuyen_Food = true;
  rig.beltAnim->SetEnabled(true);
  rig.gm->levelNow = 4;
  // The level must be decided first, because the win display does nothing while onDone is false.
  rig.lm->CheckWin();

  rig.lm->OnWin();
  EXPECT_FALSE(rig.beltAnim->Enabled());
  EXPECT_FALSE(rig.lm->onMoveBangChuyen_Food);
  EXPECT_EQ(rig.CountPlays("sound_Win"), 1);
  // The checks sit on both sides of the one-second delay: 57 frames are 0.95 s, and 4 more make 61
  // frames, about 1.02 s.
  rig.Frames(57);  // 0.95 s
  EXPECT_FALSE(rig.PanelShown("win"));
  rig.Frames(4);
  EXPECT_TRUE(rig.PanelShown("win"));
  EXPECT_EQ(rig.gm->levelNow, 5);  // advanced before the panel came
}

TEST(BoardWin, WinDisplayBeforeTheLevelIsDecidedDoesNothing) {
  BoardRig rig(RigOptions{.withUi = true, .withAudio = true});
  rig.lm->onMoveBangChuyen_Food = true;
  rig.beltAnim->SetEnabled(true);
  // The display sequence is started directly, with no CheckWin before it. The 90 frames are 1.5 s,
  // long enough for a panel to have appeared.
  rig.lm->StartSequence(rig.lm->Delay_Show_Win());
  rig.Frames(90);
  EXPECT_TRUE(rig.beltAnim->Enabled());
  EXPECT_TRUE(rig.lm->onMoveBangChuyen_Food);
  EXPECT_EQ(rig.CountPlays("sound_Win"), 0);
  EXPECT_FALSE(rig.PanelShown("win"));
}

// --- Loss -----------------------------------------------------------------------------------------

TEST(BoardLose, LoseShowsThePanelOneSecondLaterAndOnlyOnce) {
  BoardRig rig(RigOptions{.withUi = true});
  rig.Frames(1);
  rig.lm->OnLose();
  rig.lm->OnLose();
  EXPECT_TRUE(rig.lm->onDone);
  // The first call sets onDone at once, not when the panel appears, so the second finds the level
  // decided and starts no second sequence.
  EXPECT_EQ(rig.engine.Sequences().CountOwnedBy(rig.lm), 1u);
  rig.Frames(57);
  EXPECT_FALSE(rig.PanelShown("lose"));
  rig.Frames(4);
  EXPECT_TRUE(rig.PanelShown("lose"));
  EXPECT_EQ(rig.engine.Sequences().CountOwnedBy(rig.lm), 0u);
}

TEST(BoardLose, AWonLevelIsNotLost) {
  BoardRig rig(RigOptions{.withUi = true});
  rig.lm->onDone = true;
  rig.lm->OnLose();
  rig.Frames(90);
  EXPECT_FALSE(rig.PanelShown("lose"));
}

TEST(BoardLose, ANewLevelSetUpDropsAResultStillWaitingFromTheLastOne) {
  BoardRig rig(RigOptions{.withUi = true});
  rig.lm->OnLose();
  // Clearing onDone is not enough here: the set-up must also stop the waiting sequence, or the
  // lose panel would open over the new level a second later.
  rig.lm->LoadLevel(0);
  rig.Frames(90);
  EXPECT_FALSE(rig.PanelShown("lose"));
  EXPECT_FALSE(rig.lm->onDone);
}

// --- Boosters -------------------------------------------------------------------------------------

TEST(BoardBoosters, SlotWarningCountsOpenSlotsAgainstArrivedSnakes) {
  struct Case {
    const char* name;
    int arrived;
    bool vipOpen;
    int oneOnTheWay;  // reserved but not arrived
    int title;        // -1 none
  };
  // The title follows opened slots minus arrived snakes: 0 left gives title 1, 1 left gives title
  // 0, more gives none. With the VIP slot open there are 5 slots, so 4 arrived snakes leave 1. A
  // slot reserved by a travelling snake still counts as open, hence 4 - 3 = 1 in the fourth row.
  const Case cases[] = {
      {"four arrived: no open slot left", 4, false, 0, 1},
      {"three arrived: one open slot left", 3, false, 0, 0},
      {"two arrived", 2, false, 0, -1},
      {"three arrived and one on its way", 3, false, 1, 0},
      {"four arrived, VIP slot open", 4, true, 0, 0},
  };
  for (const Case& c : cases) {
    BoardRig rig(RigOptions{.withUi = true});
    rig.lm->LoadLevel(0);
    if (c.vipOpen) rig.lm->UseBooster_VipSlot();
    for (int i = 0; i < c.arrived; ++i) rig.ParkedSnake(SnakeColor::Red, i + 1);
    for (int i = 0; i < c.oneOnTheWay; ++i)
      rig.ParkedSnake(SnakeColor::Red, c.arrived + 1 + i)->stage.Put(game::Stage::Travelling);

    rig.lm->Count_Slot_CanUse();

    for (int t = 0; t < 2; ++t)
      EXPECT_EQ(rig.ui->objTitle[static_cast<size_t>(t)]->ActiveSelf(), t == c.title) << c.name;
  }
}

TEST(BoardBoosters, AutoPlayStartsOnceAndPausesThroughTheInterface) {
  BoardRig rig(RigOptions{.withUi = true});
  rig.lm->LoadLevel(0);
  rig.lm->UseBooster_AutoPlay();
  EXPECT_TRUE(rig.lm->on_UseBooster_AutoPlay);
  EXPECT_TRUE(rig.planner->AutoPlaying());

  // This unrelated five-second sequence shows that pausing stops everything the planner runs, not
  // just the auto-play. The lambda must stay without captures: it is destroyed at the end of this
  // statement, while its coroutine lives on.
  rig.planner->StartSequence([]() -> eng::Sequence { co_await eng::Seconds(5); }());
  rig.lm->Pause_Booster_AutoPlay();
  EXPECT_FALSE(rig.lm->on_UseBooster_AutoPlay);
  EXPECT_TRUE(rig.ui->on_Hidden_AutoPlay);
  EXPECT_EQ(rig.engine.Sequences().CountOwnedBy(rig.planner), 0u);

  // The flag is cleared by hand so that a second pause setting it again would be seen.
  rig.ui->on_Hidden_AutoPlay = false;
  rig.lm->Pause_Booster_AutoPlay();  // not running: nothing
  EXPECT_FALSE(rig.ui->on_Hidden_AutoPlay);
}

}  // namespace
