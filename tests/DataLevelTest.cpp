// The level content: registration, grouping by level colour and the random recolouring (draw
// order, one draw per group, NoColor untouched, stored pool entries in front, too few colours),
// the camera fit, the level start sequence, the bottom wall, DoneLevel, and the conveyor's road.
#include <functional>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "game/gameplay/BangChuyenManager.h"
#include "tests/BoardRig.h"

namespace {

using boardtest::BoardRig;
using boardtest::RigOptions;
using game::ColorChange;
using game::DataLevel;
using game::SnakeColor;
using game::SnakeManager;

// The order in which groups get their new colours.
const SnakeColor kVisitOrder[] = {
    SnakeColor::Red,  SnakeColor::Yellow, SnakeColor::Green,  SnakeColor::Blue,  SnakeColor::Violet,
    SnakeColor::Pink, SnakeColor::Gray,   SnakeColor::Orange, SnakeColor::Black, SnakeColor::Sky};

// Batching holds back the level's creation steps until EndBatch, so setup can fill the lists and
// flags before registration, recolouring and the camera fit read them. Without the batch they
// would run on an empty level. On return those steps are over, but the start sequence still needs
// frames to run.
DataLevel* MakeLevel(BoardRig& rig, const std::function<void(DataLevel&)>& setup) {
  rig.engine.BeginBatch();
  auto* level = rig.engine.CreateObject("Level")->AddComponent<DataLevel>();
  setup(*level);
  rig.engine.EndBatch();  // creation steps run here
  return level;
}

// The result keeps the order of the colours given, so index i in a test means the same snake in
// the colour list, in this vector and in listSnake. The snakes belong to no level until a setup
// function lists them.
std::vector<SnakeManager*> Snakes(BoardRig& rig, const std::vector<SnakeColor>& colours) {
  std::vector<SnakeManager*> out;
  for (SnakeColor c : colours) out.push_back(rig.Snake(c));
  return out;
}

// --- Recolouring ---------------------------------------------------------------------------------

TEST(LevelColours, EachGroupDrawsOneColourFromThePoolInVisitingOrder) {
  // One deal to check. Expected colours are not written out, because the test works them out by
  // replaying the same random sequence.
  struct Case {
    const char* name;
    std::vector<SnakeColor> levelColours;  // one per snake, in listSnake order
    std::vector<SnakeColor> stored;        // entries the level keeps in its pool
  };
  using C = SnakeColor;
  // Most rows list the snakes in a different order from kVisitOrder, so a deal that followed
  // listSnake would fail. In "Red and Sky" the first snake is Sky, yet Red must draw first. The
  // two stored Blacks also check that repeated entries count as separate ones.
  const Case cases[] = {
      {"one group", {C::Yellow, C::Yellow, C::Yellow}, {}},
      {"Red and Sky", {C::Sky, C::Red, C::Sky, C::Red}, {}},
      {"Pink before Gray", {C::Gray, C::Pink, C::Gray}, {}},
      {"NoColor untouched", {C::NoColor, C::Blue, C::NoColor}, {}},
      {"stored entries stay in front", {C::Green, C::Orange}, {C::Black, C::Black}},
      {"every colour",
       {C::Sky, C::Black, C::Orange, C::Pink, C::Gray, C::Violet, C::Blue, C::Green, C::Yellow, C::Red},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRig rig;
    std::vector<SnakeManager*> snakes = Snakes(rig, c.levelColours);
    // Seeding comes after the snakes are made and just before the level, so the deal starts from
    // the first number of the sequence whatever the set-up has drawn. The replay below starts from
    // the same seed.
    rig.engine.Rng().Seed(2024);
    DataLevel* level = MakeLevel(rig, [&](DataLevel& d) {
      d.listSnake = snakes;
      d.listColorRandom = c.stored;
    });

    // What the deal must have been: the pool (stored entries, then the game's list), one draw
    // for each non-empty group in visiting order, the drawn entry taken out.
    std::vector<SnakeColor> pool = c.stored;
    // Order matters, since a draw is an index into this list. With two stored Blacks, indexes 0
    // and 1 are Black and the game's own list begins at index 2.
    pool.insert(pool.end(), rig.tuning.listAllColor.begin(), rig.tuning.listAllColor.end());
    eng::Random replay(2024);
    std::map<SnakeColor, SnakeColor> dealt;
    std::vector<ColorChange> changes;
    for (SnakeColor group : kVisitOrder) {
      // A colour no snake has is skipped before the draw. Drawing for it would shift the colour of
      // every later group.
      if (std::find(c.levelColours.begin(), c.levelColours.end(), group) == c.levelColours.end()) continue;
      // The upper bound is the current pool size, so it falls by one after each group. The value
      // drawn is used directly as an index.
      int k = replay.Range(0, static_cast<int>(pool.size()));
      dealt[group] = pool[static_cast<size_t>(k)];
      changes.push_back({group, pool[static_cast<size_t>(k)]});
      // Erasing keeps the remaining entries in order, which the next index relies on. Only the
      // drawn entry goes, so a second copy of the same colour can still be dealt.
      pool.erase(pool.begin() + k);
    }

    for (size_t i = 0; i < snakes.size(); ++i) {
      // NoColor has to be handled before the lookup: it is not in kVisitOrder, so dealt has no
      // entry for it and operator[] would make one with a default value.
      SnakeColor want = c.levelColours[i] == C::NoColor ? C::NoColor : dealt[c.levelColours[i]];
      EXPECT_EQ(snakes[i]->snakeColor, want) << "snake " << i;
    }
    ASSERT_EQ(level->listColorChange.size(), changes.size());
    for (size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(level->listColorChange[i].colorOld, changes[i].colorOld) << i;
      EXPECT_EQ(level->listColorChange[i].colorNew, changes[i].colorNew) << i;
    }
    // What is left over must match in order as well as in content, so a deal that removed entries
    // by swapping in the last one would fail here.
    EXPECT_EQ(level->listColorRandom, pool);
    // Exactly one random number per group: the engine's next draw is the replay's next one.
    EXPECT_EQ(rig.engine.Rng().Value(), replay.Value());
  }
}

// Five snakes form four groups, as snakes 0 and 2 are both Red. Taking each drawn entry out of a
// pool without repeats is what keeps the groups apart, and twenty seeds make a lucky pass
// unlikely.
TEST(LevelColours, GroupsFromADistinctPoolGetDistinctColours) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    BoardRig rig(RigOptions{.seed = seed});
    std::vector<SnakeManager*> snakes =
        Snakes(rig, {SnakeColor::Red, SnakeColor::Sky, SnakeColor::Red, SnakeColor::Pink, SnakeColor::Gray});
    MakeLevel(rig, [&](DataLevel& d) { d.listSnake = snakes; });
    EXPECT_EQ(snakes[0]->snakeColor, snakes[2]->snakeColor);
    std::set<SnakeColor> distinct = {snakes[0]->snakeColor, snakes[1]->snakeColor, snakes[3]->snakeColor,
                                     snakes[4]->snakeColor};
    EXPECT_EQ(distinct.size(), 4u) << "seed " << seed;
  }
}

// Groups are filed under the colour the level gave them, not the one dealt. Snakes 0 and 3 stay in
// listSnake_Blue whatever colour they now show.
TEST(LevelColours, GroupsKeepTheLevelsGroupingAfterTheDeal) {
  BoardRig rig;
  std::vector<SnakeManager*> s = Snakes(
      rig, {SnakeColor::Blue, SnakeColor::NoColor, SnakeColor::Red, SnakeColor::Blue, SnakeColor::Gray});
  DataLevel* level = MakeLevel(rig, [&](DataLevel& d) {
    d.listSnake = s;
    d.listSnake_Red = {s[4]};  // stale content is cleared first
  });
  EXPECT_EQ(level->listSnake_Blue, (std::vector<SnakeManager*>{s[0], s[3]}));
  EXPECT_EQ(level->listSnake_Red, (std::vector<SnakeManager*>{s[2]}));
  EXPECT_EQ(level->listSnake_Gray, (std::vector<SnakeManager*>{s[4]}));
  for (SnakeColor c : kVisitOrder) {
    const auto& group = *level->ListOfColor(c);
    EXPECT_EQ(std::count(group.begin(), group.end(), s[1]), 0) << "NoColor is in no group";
  }
  // The other ten colours each give a list that can be dereferenced, but NoColor gives null, so a
  // caller passing a snake's colour must check for it.
  EXPECT_EQ(level->ListOfColor(SnakeColor::NoColor), nullptr);
}

// One colour for three groups: Red is visited first and takes Orange, then Blue and Sky find the
// pool empty. They keep their colours and add no entry to listColorChange.
TEST(LevelColours, TooFewColoursLeaveTheLastGroupsAsTheyAreAndSaySoOnce) {
  BoardRig rig;
  rig.tuning.listAllColor = {SnakeColor::Orange};
  std::vector<SnakeManager*> s = Snakes(rig, {SnakeColor::Blue, SnakeColor::Red, SnakeColor::Sky});
  // Clearing here limits the count below to lines logged while the level is made. Two groups go
  // without a colour, yet a single warning is expected.
  rig.engine.GetLog().ClearLines();
  DataLevel* level = MakeLevel(rig, [&](DataLevel& d) { d.listSnake = s; });
  EXPECT_EQ(s[1]->snakeColor, SnakeColor::Orange);  // Red is dealt first
  EXPECT_EQ(s[0]->snakeColor, SnakeColor::Blue);
  EXPECT_EQ(s[2]->snakeColor, SnakeColor::Sky);
  EXPECT_EQ(level->listColorChange.size(), 1u);
  EXPECT_TRUE(level->listColorRandom.empty());
  int warnings = 0;
  for (const std::string& l : rig.engine.GetLog().Lines())
    warnings += l.find("colour groups") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// --- Registration and camera ---------------------------------------------------------------------

TEST(LevelCreation, RegistersWithTheGameAndTheBoardAndMakesAFoodParentWhenNoneIsGiven) {
  BoardRig rig;
  DataLevel* level = MakeLevel(rig, [](DataLevel&) {});
  EXPECT_EQ(rig.gm->dataLevel, level);
  EXPECT_EQ(level->gameManager, rig.gm);
  EXPECT_EQ(level->levelManager, rig.lm);
  ASSERT_NE(level->parentFood, nullptr);
  EXPECT_EQ(level->parentFood->Name(), "ParrentFood");
  EXPECT_EQ(rig.lm->parentFood.Get(), level->parentFood);

  eng::GameObject* own = rig.engine.CreateObject("OwnParent");
  DataLevel* second = MakeLevel(rig, [&](DataLevel& d) { d.parentFood = own; });
  EXPECT_EQ(second->parentFood, own);
  EXPECT_EQ(rig.lm->parentFood.Get(), own);

  // The first level is still alive at this point, but the game does not go back to it: its level
  // pointer becomes null once the newer one is freed.
  rig.engine.Destroy(second->gameObject());
  rig.Frames(1);  // freed at the end of the frame
  EXPECT_EQ(rig.gm->dataLevel, nullptr);
}

// Both sides of the cap are covered. The level's own 9 becomes 9 x 1.25 = 11.25, under the limit,
// while the default 11 would become 13.75 and is held at 12.5. The screen size must be set before
// the level is made, as no frame runs before the check.
TEST(LevelCreation, FitsTheCameraToTheLevelsOwnSizeOrTheBoardsDefault) {
  for (bool own : {false, true}) {
    BoardRig rig;
    rig.tuning.minSizeCam = 11;
    rig.tuning.maxSizeCam = 12.5f;
    eng::Camera::SetScreenSize(rig.engine, 450, 1000);  // 9:20: the fit widens by 1.25, capped at 12.5
    MakeLevel(rig, [&](DataLevel& d) {
      d.changeSizeCam = own;
      d.sizeCamNew = 9;
    });
    EXPECT_FLOAT_EQ(rig.cam->orthographicSize, own ? 11.25f : 12.5f) << own;
  }
}

// --- Level start ---------------------------------------------------------------------------------

TEST(LevelStart, ResetsTheBoardAndTheFlagsThenLaysTheBeltATenthOfASecondLater) {
  BoardRig rig(RigOptions{.withUi = true});
  std::vector<SnakeManager*> s = Snakes(rig, {SnakeColor::Red, SnakeColor::Blue});
  eng::ObjectRef leftover(rig.engine.Pool().Spawn("Food", {0, 0, 0}));
  // From here to the hidden wall, each value is set to the opposite of what the start must leave
  // behind, so a reset that did nothing could not pass.
  rig.gm->onMoveBangChuyen = false;
  rig.gm->startGame = true;
  rig.gm->lockAllSnake = false;
  rig.lm->ParkUsed(1);
  rig.lm->onDone = true;
  rig.ui->objTitle[0]->SetActive(true);
  rig.wallBottom->gameObject()->SetActive(false);
  DataLevel* level = MakeLevel(rig, [&](DataLevel& d) {
    d.listSnake = s;
    // Foods are laid for the snakes in this list. Two snakes give the 8 foods expected below, four
    // for each.
    d.Lst_CoilRushs_Succes = s;
    d.on_UseBooster_Shuffle = true;
  });

  rig.Frames(1);           // the level's first frame: the start sequence runs up to its wait
  EXPECT_FALSE(leftover);  // every pooled object went back
  EXPECT_TRUE(rig.gm->onMoveBangChuyen);
  EXPECT_FALSE(rig.gm->startGame);
  EXPECT_TRUE(rig.gm->lockAllSnake);
  EXPECT_FALSE(rig.lm->onDone);
  EXPECT_TRUE(rig.parks[1]->canUse);
  EXPECT_EQ(rig.counter->text, "0");
  EXPECT_FALSE(rig.ui->objTitle[0]->ActiveSelf());  // the interface was reset for the level
  EXPECT_TRUE(rig.lm->listFood.empty());

  rig.Frames(4);  // 0.083 s
  EXPECT_TRUE(rig.lm->listFood.empty());
  // The shuffle flag stays up through the wait and drops only once the belt has been laid.
  EXPECT_TRUE(level->on_UseBooster_Shuffle);
  rig.Frames(3);  // past 0.1 s
  EXPECT_EQ(rig.lm->listFood.size(), 8u);
  EXPECT_EQ(rig.counter->text, "8");
  EXPECT_FALSE(level->on_UseBooster_Shuffle);
  EXPECT_TRUE(rig.lm->onMoveBangChuyen_Food);
  EXPECT_TRUE(rig.wallBottom->gameObject()->ActiveSelf());
  for (game::FoodManager* f : rig.lm->listFood) EXPECT_EQ(f->gameObject()->Parent(), level->parentFood);

  // The first food reaching the end opens the board to taps.
  ASSERT_TRUE(rig.RunUntil([&] { return rig.lm->doneMoveFood; }));
  EXPECT_FALSE(rig.gm->lockAllSnake);
}

TEST(LevelStart, TheBottomWallGivesWayToConveyorsAndIsLeftAloneWithoutABelt) {
  struct Case {
    const char* name;
    bool levelEatFood, conveyor, wallShownBefore;
    bool wallShownAfter;
    size_t foods;
  };
  // In the first two rows the wall starts in the opposite state to the one expected, so the level
  // must change it. In the last two levelEatFood is off and the wall must keep its state, even
  // with a conveyor listed in the third.
  const Case cases[] = {
      {"no conveyor: shown", true, false, false, true, 4},
      {"a conveyor: hidden", true, true, true, false, 4},
      {"no belt: no foods, wall as the level had it (hidden)", false, true, false, false, 0},
      {"no belt: no foods, wall as the level had it (shown)", false, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRig rig;
    rig.tuning.levelEatFood = c.levelEatFood;
    rig.wallBottom->gameObject()->SetActive(c.wallShownBefore);
    std::vector<SnakeManager*> s = Snakes(rig, {SnakeColor::Green});
    eng::GameObject* conveyorObj = rig.engine.CreateObject("Conveyor");
    // The conveyor stays inactive and none of its fields are filled in. The case only needs an
    // entry in listBangChuyen.
    conveyorObj->SetActive(false);
    auto* conveyor = conveyorObj->AddComponent<game::BangChuyenManager>();
    MakeLevel(rig, [&](DataLevel& d) {
      d.listSnake = s;
      d.Lst_CoilRushs_Succes = s;
      if (c.conveyor) d.listBangChuyen = {conveyor};
    });
    // Twelve frames are 0.2 s, well past the 0.1 s wait, so zero foods means none were laid rather
    // than not yet.
    rig.Frames(12);
    EXPECT_EQ(rig.wallBottom->gameObject()->ActiveSelf(), c.wallShownAfter);
    EXPECT_EQ(rig.lm->listFood.size(), c.foods);
  }
}

TEST(LevelStart, DoneLevelWhenEveryListedSnakeIsDone) {
  BoardRig rig;
  DataLevel* empty = MakeLevel(rig, [](DataLevel&) {});
  // With no snakes listed there is nothing left to wait for, so an empty level counts as done.
  EXPECT_TRUE(empty->DoneLevel());

  std::vector<SnakeManager*> s = Snakes(rig, {SnakeColor::Red, SnakeColor::Blue, SnakeColor::Green});
  DataLevel* level = MakeLevel(rig, [&](DataLevel& d) { d.listSnake = s; });
  EXPECT_FALSE(level->DoneLevel());
  // Stages are set directly, without playing the level. The middle snake is left until last, so a
  // check of only the first or last entry would report done too early.
  s[0]->stage.Put(game::Stage::Gone);
  s[2]->stage.Put(game::Stage::Gone);
  EXPECT_FALSE(level->DoneLevel());
  s[1]->stage.Put(game::Stage::Gone);
  EXPECT_TRUE(level->DoneLevel());
}

// --- Conveyor road -------------------------------------------------------------------------------

TEST(ConveyorRoad, ScrollsWhileTheConveyorsRunAndHoldsOtherwise) {
  BoardRig rig;
  eng::GameObject* obj = rig.engine.CreateObject("Conveyor");
  auto* road = obj->AddComponent<eng::SpriteRenderer>();
  auto* conveyor = obj->AddComponent<game::BangChuyenManager>();
  conveyor->matRoad = road;
  conveyor->speedOffset = 0.3f;
  // No level is made in this test, so nothing else here turns the conveyors on.
  rig.gm->onMoveBangChuyen = true;
  rig.Frames(1);  // the conveyor's first frame
  // The start value is read after the first frame, so whatever that frame adds is left out of the
  // measured distance.
  const float start = road->offset.x;
  rig.Frames(60);
  EXPECT_NEAR(road->offset.x - start, 0.3f, 1e-4);
  rig.gm->onMoveBangChuyen = false;
  rig.Frames(30);
  EXPECT_NEAR(road->offset.x - start, 0.3f, 1e-4);
  rig.gm->onMoveBangChuyen = true;
  rig.Frames(30);
  // At 0.3 per second, 60 running frames give 0.3 and the last 30 add 0.15. Had the half second of
  // pause been caught up, the total would be 0.6.
  EXPECT_NEAR(road->offset.x - start, 0.45f, 1e-4);
  EXPECT_EQ(road->offset.y, 0);
}

}  // namespace
