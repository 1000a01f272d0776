// The scene builders: the boot scene's pieces are the ones the game's services publish and they
// outlive the level scenes; the layout steps put a moved board back where the boot values say, follow
// changed boot values without rebuilding anything, and refit the board to a new screen size.
#include <gtest/gtest.h>

#include "app/Harness.h"
#include "content/Scenes.h"
#include "content/scene/SceneBuilders.h"
#include "tests/BoardRig.h"

namespace {

using boardtest::BoardRig;
using boardtest::RigOptions;
namespace scene = content::scene;

void ExpectNear(eng::Vec3 a, eng::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// Every point of the slots and the belt, in a fixed order.
std::vector<eng::Vec3> LayoutPoints(const BoardRig& rig) {
  std::vector<eng::Vec3> out;
  for (game::ParkManager* p : rig.parks) {
    out.push_back(p->gameObject()->Position());
    out.push_back(p->namePark->Position());
    for (eng::GameObject* o : p->posMovePark) out.push_back(o->Position());
    for (eng::GameObject* o : p->posDonePark) out.push_back(o->Position());
  }
  out.push_back(rig.slots.vipHint->Position());
  out.push_back(rig.belt.belt->Position());
  out.push_back(rig.belt.endCap->Position());
  out.push_back(rig.posInsFood->Position());
  for (eng::GameObject* o : rig.beltPoints) out.push_back(o->Position());
  for (game::WallController* w : {rig.wallTop, rig.wallBottom}) out.push_back(w->gameObject()->Position());
  out.push_back(rig.wallLeft->Position());
  out.push_back(rig.wallRight->Position());
  out.push_back(rig.board.floor->Position());
  return out;
}

TEST(SceneBuilders, TheBootPiecesAreTheGamesManagersAndOutliveTheLevelScene) {
  app::HarnessOptions options;
  options.level = 2;
  app::Harness h(options);
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  const scene::BootParts& boot = h.Run().Scenes().Boot();
  EXPECT_EQ(boot.gameManager, &h.Game());
  EXPECT_EQ(boot.board.levelManager, &h.Board());
  EXPECT_EQ(boot.ui, h.Ui());
  EXPECT_EQ(boot.camera, eng::Camera::Main(h.Engine()));
  EXPECT_EQ(boot.slots.parks, h.Board().listPark);
  EXPECT_EQ(boot.slots.parks.size(), h.Tuning().slots.size());
  EXPECT_EQ(boot.belt.path, h.Board().posFoodMove);
  EXPECT_EQ(boot.belt.counter, h.Board().txtSumFood);
  EXPECT_NE(h.Engine().FindObject("Tidewave_Api"), nullptr);
  // A second level load replaces the level scene; the boot pieces stay the same objects.
  game::DataLevel* first = h.Level();
  h.Game().LoadLevel(1.2f);
  ASSERT_TRUE(h.StepUntil([&] { return h.Level() && h.Level() != first; }, 300));
  EXPECT_EQ(boot.board.levelManager, &h.Board());
  EXPECT_EQ(boot.slots.parks, h.Board().listPark);
  EXPECT_TRUE(boot.belt.belt->ActiveInHierarchy());
}

TEST(SceneBuilders, PlacingAgainPutsAMovedBoardBackWhereItWasBuilt) {
  BoardRig rig;
  const std::vector<eng::Vec3> built = LayoutPoints(rig);
  for (game::ParkManager* p : rig.parks) p->gameObject()->SetPosition({20, 20, 0});
  for (eng::GameObject* o : rig.parks[3]->posMovePark) o->SetPosition({-9, -9, 0});
  rig.parks[0]->namePark->SetLocalPosition({});
  rig.slots.vipHint->SetPosition({});
  rig.belt.belt->SetPosition({3, -3, 0});
  rig.belt.endCap->SetLocalPosition({});
  rig.beltPoints[0]->SetPosition({7, 7, 0});
  rig.wallLeft->SetPosition({-30, 0, 0});
  rig.wallTop->gameObject()->SetPosition({0, 30, 0});
  rig.board.floor->SetPosition({});

  scene::PlaceWalls(rig.board, rig.tuning);
  scene::PlaceSlots(rig.slots, rig.tuning);
  scene::PlaceBelt(rig.belt, rig.tuning);

  const std::vector<eng::Vec3> placed = LayoutPoints(rig);
  ASSERT_EQ(placed.size(), built.size());
  for (size_t i = 0; i < built.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(placed[i], built[i]);
  }
}

TEST(SceneBuilders, PlacingFollowsChangedBootValuesWithoutRebuilding) {
  // A board built from the shipped values is placed again for values that moved every slot, the
  // belt, the route and the top wall; it lands where a board built from those values stands.
  auto shifted = [](game::Tuning& t) {
    for (content::SlotDef& s : t.slots) s.x += 0.25f;
    t.slotTop += 0.5f;
    t.slotBottom += 0.5f;
    t.routeY += 0.5f;
    t.parkY += 0.5f;
    t.exitY += 1;
    t.beltY -= 0.3f;
    t.posInsFood.y -= 0.3f;
    for (eng::Vec3& p : t.posFoodMove) p.y -= 0.3f;
    t.topWallY += 0.2f;
  };
  BoardRig moved;
  const size_t objectsBefore = moved.engine.Roots().size();
  eng::GameObject* firstSlot = moved.parks[0]->gameObject();
  shifted(moved.tuning);
  scene::PlaceWalls(moved.board, moved.tuning);
  scene::PlaceSlots(moved.slots, moved.tuning);
  scene::PlaceBelt(moved.belt, moved.tuning);
  EXPECT_EQ(moved.engine.Roots().size(), objectsBefore) << "nothing built";
  EXPECT_EQ(moved.parks[0]->gameObject(), firstSlot);

  BoardRig built(RigOptions{.tune = shifted});
  const std::vector<eng::Vec3> want = LayoutPoints(built), got = LayoutPoints(moved);
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(got[i], want[i]);
  }
}

TEST(SceneBuilders, FittingTheBoardAgainFollowsANewScreenSize) {
  BoardRig rig(RigOptions{.withUi = true});
  rig.lm->LoadLevel(0);
  ASSERT_NEAR(rig.wallRight->Position().x, content::kBoardHalfWidth, 1e-4) << "9:16 at the boot view";

  // A narrower window (9:20): the view widens to keep the board's width, and the side walls and the
  // corner points of the top and bottom walls follow the screen's new edges.
  eng::Camera::SetScreenSize(rig.engine, 450, 1000);
  rig.uiSystem->SetWindowSize(450, 1000);
  scene::FitBoard(rig.engine, rig.tuning.minSizeCam, 0.25f);

  EXPECT_FLOAT_EQ(rig.cam->orthographicSize, rig.tuning.minSizeCam * 0.5625f / 0.45f);
  const float half = rig.cam->ViewWidth() / 2;
  EXPECT_NEAR(rig.wallLeft->Position().x, -half - 0.25f, 1e-4);
  EXPECT_NEAR(rig.wallRight->Position().x, half + 0.25f, 1e-4);
  EXPECT_NEAR(rig.wallBottom->gameObject()->Position().y, rig.ui->posBottom->Position().y, 1e-4);
  for (game::WallController* w : {rig.wallTop, rig.wallBottom}) {
    EXPECT_NEAR(w->posMove[0]->LocalPosition().x, -half - 0.25f, 1e-4);
    EXPECT_NEAR(w->posMove[1]->LocalPosition().x, half + 0.25f, 1e-4);
  }
  ASSERT_EQ(rig.lm->posMove.size(), rig.beltPoints.size());
  for (size_t i = 0; i < rig.beltPoints.size(); ++i)
    ExpectNear(rig.lm->posMove[i], rig.beltPoints[i]->Position());
}

}  // namespace
