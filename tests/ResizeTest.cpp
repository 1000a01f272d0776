// A window that resizes: the game's screen within any window (the whole window from 9:16 to 9:21,
// the nearest of those shapes in the middle otherwise), the window's pointer measured from that
// screen with taps on the bands dropped, and a level resized while it is played laid out exactly
// as a level started at the new size: camera, screen anchors, walls, slots, belt, every interface
// rectangle of the HUD and of an open panel, and the picture itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/math/PixelSpace.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/Image.h"
#include "engine/render/ImageUtil.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/core/ScreenShapes.h"
#include "game/core/Tuning.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/ParkManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/gameplay/WallController.h"
#include "game/ui/UIManager.h"

namespace {

// --- The game's screen within the window ----------------------------------------------------------

TEST(Resize, TheGameFillsWindowsFrom9x16To9x21AndSitsInTheMiddleOfOthers) {
  struct Case {
    eng::PixelSize window;
    eng::PixelRect screen;
  } cases[] = {
      {{540, 960}, {0, 0, 540, 960}},      // 9:16, the design shape
      {{1080, 1920}, {0, 0, 1080, 1920}},  // 9:16, larger
      {{540, 1260}, {0, 0, 540, 1260}},    // 9:21, the tallest that fills
      {{540, 1100}, {0, 0, 540, 1100}},    // in between
      {{540, 1400}, {0, 70, 540, 1260}},   // taller than 9:21: bands above and below
      {{900, 600}, {281, 0, 338, 600}},    // landscape: 9:16 in the middle
      {{600, 600}, {131, 0, 338, 600}},    // square
      {{541, 960}, {0, 0, 540, 960}},      // a pixel too wide: rounds to 540, band of 1 on the right
      {{64, 64}, {14, 0, 36, 64}},         // the smallest --size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
    eng::PixelRect r = eng::FitAspect(c.window, game::kNarrowestAspect, game::kWidestAspect);
    EXPECT_EQ(r, c.screen) << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
}

TEST(Resize, TheWindowsPointerIsMeasuredFromTheGameAndTapsOnTheBandsAreDropped) {
  eng::Input in;
  in.SetArea({281, 0, 338, 600});
  struct Step {
    bool down;
    eng::Vec2 window;
    bool wentDown, wentUp;
    eng::Vec2 pointer;  // when delivered
  } steps[] = {
      {true, {300, 100}, true, false, {19, 100}},    // inside: measured from the area's corner
      {false, {310, 120}, false, true, {29, 120}},   // its release
      {true, {100, 100}, false, false, {29, 120}},   // on the left band: dropped
      {false, {300, 100}, false, false, {29, 120}},  // the release of a dropped press: dropped too
      {true, {618, 599}, true, false, {337, 599}},   // the last pixel of the area
      {false, {700, 599}, false, true, {419, 599}},  // released over the band: delivered, ends the press
      {true, {619, 10}, false, false, {419, 599}},   // the first pixel past it
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.window.x) + "," + std::to_string(s.window.y));
    in.BeginFrame();
    in.WindowPointerButton(s.down, s.window);
    EXPECT_EQ(in.PointerWentDown(), s.wentDown);
    EXPECT_EQ(in.PointerWentUp(), s.wentUp);
    EXPECT_FLOAT_EQ(in.PointerPosition().x, s.pointer.x);
    EXPECT_FLOAT_EQ(in.PointerPosition().y, s.pointer.y);
  }
  in.WindowPointerMoved({400, 50});
  EXPECT_FLOAT_EQ(in.PointerPosition().x, 119);
}

app::HarnessOptions ThreeSnakes(eng::PixelSize size, bool pictures = false) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath("three_snakes.json");
  o.width = size.width;
  o.height = size.height;
  o.pictures = pictures;
  return o;
}

// A tap through the window's pointer, as the SDL platform delivers one (press, then release).
void WindowTap(app::Harness& h, eng::Vec2 window) {
  h.Engine().GetInput().WindowPointerButton(true, window);
  h.Step();
  h.Engine().GetInput().WindowPointerButton(false, window);
  h.Step();
}

TEST(Resize, InALandscapeWindowATapOnTheGameHitsWhatIsDrawnThereAndOneOnTheBandsDoesNothing) {
  app::Harness h(ThreeSnakes({900, 600}));
  ASSERT_TRUE(h.Ok()) << h.Error();
  ASSERT_TRUE(h.WaitUntilPlayable());
  const eng::PixelRect area = h.Engine().ScreenArea();
  ASSERT_EQ(area, (eng::PixelRect{281, 0, 338, 600}));
  EXPECT_EQ(h.Engine().ScreenWidth(), 338);
  eng::GameObject* gear = h.Engine().FindObject("BtnSetting");
  ASSERT_NE(gear, nullptr);
  const eng::Rect r = gear->GetComponent<eng::RectTransform>()->CanvasRect();
  const eng::Vec2 onScreen = eng::UiSystem::Of(h.Engine())->CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2});
  // Where the button would be if the window's pointer were taken as the game's: on the band.
  ASSERT_LT(onScreen.x, area.x);
  WindowTap(h, onScreen);
  h.Step(5);
  EXPECT_EQ(h.Ui()->pannelSetting, nullptr) << "a tap on the band reached the game";
  WindowTap(h, {onScreen.x + static_cast<float>(area.x), onScreen.y});
  h.Step(5);
  ASSERT_NE(h.Ui()->pannelSetting, nullptr);
  EXPECT_TRUE(h.Ui()->pannelSetting->ActiveInHierarchy());
}

// --- A resized level equals a level started at that size --------------------------------------

struct Layout {
  std::vector<std::string> names;
  std::vector<float> numbers;
};

void Add(Layout& l, const std::string& name, eng::Vec3 v) {
  l.names.push_back(name);
  l.numbers.insert(l.numbers.end(), {v.x, v.y, v.z});
}

std::string PathOf(eng::GameObject* o) {
  std::string p;
  for (; o; o = o->Parent()) p = "/" + o->Name() + p;
  return p;
}

// Everything the screen's size decides, in numbers.
Layout LayoutOf(app::Harness& h) {
  Layout l;
  eng::Engine& e = h.Engine();
  const eng::PixelRect area = e.ScreenArea();
  Add(l, "screen", {static_cast<float>(area.x), static_cast<float>(area.y), 0});
  Add(l, "screen size", {static_cast<float>(area.width), static_cast<float>(area.height), 0});
  eng::Camera* cam = eng::Camera::Main(e);
  Add(l, "camera", cam->gameObject()->Position());
  Add(l, "camera size", {cam->orthographicSize, 0, 0});
  game::UIManager* ui = h.Ui();
  Add(l, "posLeft", ui->posLeft->Position());
  Add(l, "posRight", ui->posRight->Position());
  Add(l, "posBottom", ui->posBottom->Position());
  game::LevelManager& lm = h.Board();
  Add(l, "wallLeft", lm.wallLeft->Position());
  Add(l, "wallRight", lm.wallRight->Position());
  Add(l, "wallTop", lm.wallTop->gameObject()->Position());
  Add(l, "wallBottom", lm.wallBottom->gameObject()->Position());
  for (game::WallController* w : {lm.wallTop, lm.wallBottom})
    for (eng::GameObject* p : w->posMove) Add(l, PathOf(p), p->Position());
  for (game::ParkManager* p : lm.listPark) {
    Add(l, PathOf(p->gameObject()), p->gameObject()->Position());
    for (eng::GameObject* q : p->posMovePark) Add(l, PathOf(q), q->Position());
    for (eng::GameObject* q : p->posDonePark) Add(l, PathOf(q), q->Position());
  }
  for (size_t i = 0; i < lm.posMove.size(); ++i) Add(l, "belt path " + std::to_string(i), lm.posMove[i]);
  Add(l, "food start", lm.posInsFood->Position());
  Add(l, "board top", {lm.topShift, lm.parkFloorY, 0});
  if (auto* floor = lm.boardFloor->GetComponent<eng::SpriteRenderer>()) {
    Add(l, "floor", lm.boardFloor->Position());
    Add(l, "floor size", {floor->size.x, floor->size.y, floor->tiles.y});
  }
  for (eng::RectTransform* rt : e.All<eng::RectTransform>()) {
    if (!rt->gameObject()->ActiveInHierarchy()) continue;
    const eng::Rect r = rt->CanvasRect();
    Add(l, PathOf(rt->gameObject()), {r.x, r.y, 0});
    Add(l, PathOf(rt->gameObject()) + " size", {r.w, r.h, 0});
  }
  return l;
}

void ExpectSameLayout(const Layout& resized, const Layout& fresh) {
  ASSERT_EQ(resized.names, fresh.names);
  for (size_t i = 0; i < resized.numbers.size(); ++i)
    EXPECT_NEAR(resized.numbers[i], fresh.numbers[i], 1e-3f) << resized.names[i / 3] << " [" << i % 3 << "]";
}

struct SizeChange {
  eng::PixelSize from, to;
};
const SizeChange kChanges[] = {
    {{540, 960}, {540, 1260}},    // to 9:21
    {{540, 1260}, {540, 960}},    // back to 9:16
    {{540, 960}, {900, 600}},     // to landscape (letterboxed)
    {{540, 1260}, {1080, 1920}},  // to a larger 9:16
    {{540, 960}, {600, 1150}},    // between the two shapes
};

std::string Name(const SizeChange& c) {
  auto s = [](eng::PixelSize p) { return std::to_string(p.width) + "x" + std::to_string(p.height); };
  return s(c.from) + " -> " + s(c.to);
}

TEST(Resize, LayoutAtANewSizeEqualsAFreshLayoutAtThatSize) {
  for (const SizeChange& c : kChanges) {
    SCOPED_TRACE(Name(c));
    app::Harness resized(ThreeSnakes(c.from)), fresh(ThreeSnakes(c.to));
    ASSERT_TRUE(resized.Ok() && fresh.Ok());
    ASSERT_TRUE(resized.WaitUntilPlayable());
    ASSERT_TRUE(fresh.WaitUntilPlayable());
    // Mid-level: the window changes, the board and the HUD follow on the next frame.
    resized.Run().RequestResize(c.to);
    resized.Step(2);
    fresh.Step(2);
    ExpectSameLayout(LayoutOf(resized), LayoutOf(fresh));
    // With a panel open.
    resized.Ui()->ShowSetting();
    fresh.Ui()->ShowSetting();
    resized.Step(30);
    fresh.Step(30);
    ExpectSameLayout(LayoutOf(resized), LayoutOf(fresh));
  }
}

TEST(Resize, AResizeDuringTheLoadingScreenGivesTheLevelTheNewSizesLayout) {
  app::HarnessOptions o = ThreeSnakes({540, 960});
  o.resizes = {{540, 1260, 0.5}};
  app::Harness resized(o), fresh(ThreeSnakes({540, 1260}));
  ASSERT_TRUE(resized.WaitUntilPlayable());
  ASSERT_TRUE(fresh.WaitUntilPlayable());
  resized.Step();
  fresh.Step();
  ExpectSameLayout(LayoutOf(resized), LayoutOf(fresh));
}

// --- Tall screens: the slots stay under the top bar, the board grows ---------------------------

// The slots' top, in interface pixels below the top of the visible canvas.
float SlotTopBelowScreenTop(app::Harness& h) {
  game::LevelManager& lm = h.Board();
  eng::UiSystem* ui = eng::UiSystem::Of(h.Engine());
  const float top = lm.Tune().slotTop + lm.topShift;
  const eng::Vec2 px = eng::Camera::Main(h.Engine())->WorldToScreen({0, top, 0});
  return ui->WindowToCanvas(px).y - ui->VisibleCanvas().y;
}

TEST(Resize, OnTallScreensTheSlotsStayUnderTheTopBarAndTheBoardBetweenGrows) {
  app::Harness design(ThreeSnakes({540, 960}));
  ASSERT_TRUE(design.WaitUntilPlayable());
  const float underBar = SlotTopBelowScreenTop(design);
  game::LevelManager& d = design.Board();
  // At 9:16 everything stands where the boot values put it.
  EXPECT_EQ(d.topShift, 0);
  EXPECT_FLOAT_EQ(d.wallTop->gameObject()->Position().y, d.Tune().topWallY);
  EXPECT_FLOAT_EQ(d.listPark[1]->posMovePark[1]->Position().y, d.Tune().parkY);
  EXPECT_FLOAT_EQ(d.posInsFood->Position().y, d.Tune().beltY);
  const float designBoard = d.wallTop->gameObject()->Position().y - d.wallBottom->gameObject()->Position().y;
  float lastBoard = designBoard;
  for (eng::PixelSize size : {eng::PixelSize{1080, 1920}, {540, 1100}, {540, 1260}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    app::Harness h(ThreeSnakes(size));
    ASSERT_TRUE(h.WaitUntilPlayable());
    game::LevelManager& lm = h.Board();
    EXPECT_NEAR(SlotTopBelowScreenTop(h), underBar, 0.5f);
    const float wallTop = lm.wallTop->gameObject()->Position().y;
    EXPECT_NEAR(wallTop, lm.Tune().topWallY + lm.topShift, 1e-4f);
    EXPECT_NEAR(lm.posInsFood->Position().y, lm.Tune().beltY + lm.topShift, 1e-4f);
    EXPECT_NEAR(lm.listPark[1]->posMovePark[1]->Position().y, lm.Tune().parkY + lm.topShift, 1e-4f);
    EXPECT_NEAR(lm.parkFloorY - lm.topShift, d.parkFloorY, 1e-4f);
    const float board = wallTop - lm.wallBottom->gameObject()->Position().y;
    if (size.width * 16 == size.height * 9) {
      EXPECT_EQ(lm.topShift, 0);
      EXPECT_NEAR(board, designBoard, 1e-3f);
    } else {
      EXPECT_GT(lm.topShift, 0);
      EXPECT_GT(board, lastBoard + 1) << "a taller screen gives the board the room";
      lastBoard = board;
    }
    // The floor reaches the top wall.
    auto* floor = lm.boardFloor->GetComponent<eng::SpriteRenderer>();
    EXPECT_NEAR(lm.boardFloor->Position().y + floor->size.y / 2, wallTop, 1e-3f);
  }
}

TEST(Resize, AParkedSnakeAndTheBeltsFoodsMoveWithTheirSlotAndTheLevelPlaysOn) {
  app::Harness h(ThreeSnakes({540, 960}));
  ASSERT_TRUE(h.WaitUntilPlayable());
  h.TapSnake(1);
  ASSERT_TRUE(h.StepUntil([&] { return h.Snake(1)->doneMovePark(); }, 600));
  game::LevelManager& lm = h.Board();
  game::ParkManager* slot = lm.listPark[static_cast<size_t>(h.Snake(1)->indexParkUse)];
  const eng::Vec3 inSlot = h.Snake(1)->gameObject()->Position() - slot->gameObject()->Position();
  ASSERT_FALSE(lm.listFood.empty());
  const float foodOverBelt = lm.listFood.back()->gameObject()->Position().y - lm.posInsFood->Position().y;
  h.Run().RequestResize({540, 1260});
  h.Step();
  ASSERT_GT(lm.topShift, 1);
  const eng::Vec3 now = h.Snake(1)->gameObject()->Position() - slot->gameObject()->Position();
  EXPECT_NEAR(now.x, inSlot.x, 1e-4f);
  EXPECT_NEAR(now.y, inSlot.y, 1e-4f);
  EXPECT_NEAR(lm.listFood.back()->gameObject()->Position().y - lm.posInsFood->Position().y, foodOverBelt,
              1e-4f);
  for (game::BodySnakeManager* b : h.Snake(1)->listBody)
    EXPECT_GE(b->gameObject()->Position().y, lm.parkFloorY - 0.5f) << "a parked piece left behind";
  // The rest of the level is played at the new size to a win.
  for (int id : {2, 3}) {
    h.TapSnake(id);
    ASSERT_TRUE(h.StepUntil([&] { return h.Snake(id)->doneMovePark() || h.Snake(id)->fullFood(); }, 900)) << id;
  }
  EXPECT_TRUE(h.StepUntil([&] { return lm.levelWon; }, 1800));
}

// The picture of a resized game at rest equals the picture of one started at that size.
eng::Image Picture(app::Harness& h, const std::string& name) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("sb_resize_" + name + "_" + std::to_string(::getpid()) + ".png");
  std::string error;
  EXPECT_TRUE(h.Run().Screenshot(file, &error)) << error;
  eng::Image image;
  EXPECT_TRUE(eng::LoadImageFile(file.string(), image, &error)) << error;
  std::filesystem::remove(file);
  return image;
}

TEST(Resize, AResizedGameAtRestLooksLikeOneStartedAtThatSize) {
  for (const SizeChange& c : {kChanges[0], kChanges[2]}) {
    SCOPED_TRACE(Name(c));
    // Scripted, as --resize: the screenshot's picture is made with room for the new size.
    constexpr double kAt = 6;
    app::HarnessOptions o = ThreeSnakes(c.from, true);
    o.resizes = {{c.to.width, c.to.height, kAt}};
    app::Harness resized(o), fresh(ThreeSnakes(c.to, true));
    ASSERT_TRUE(resized.WaitUntilPlayable());
    ASSERT_TRUE(fresh.WaitUntilPlayable());
    ASSERT_LT(resized.Engine().RunTime(), kAt) << "the resize comes while the level is played";
    ASSERT_EQ(resized.Engine().ScreenHeight(), c.from.height);
    while (resized.Engine().RunTime() < kAt + 1) {
      resized.Step();
      fresh.Step();
    }
    const eng::Image a = Picture(resized, "a"), b = Picture(fresh, "b");
    ASSERT_EQ(a.width, c.to.width);
    ASSERT_EQ(a.height, c.to.height);
    ASSERT_EQ(b.width, a.width);
    ASSERT_EQ(b.height, a.height);
    int differing = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x)
        for (int k = 0; k < 3; ++k)
          if (std::abs(a.Pixel(x, y)[k] - b.Pixel(x, y)[k]) > 8) {
            ++differing;
            break;
          }
    EXPECT_EQ(differing, 0);
    // Landscape: the bands keep the board's background colour.
    if (c.to.width > c.to.height) {
      const uint8_t* band = a.Pixel(10, a.height / 2);
      const eng::Color bg = eng::Camera::Main(resized.Engine())->clearColor;
      EXPECT_NEAR(band[0], bg.r * 255, 1.5);
      EXPECT_NEAR(band[1], bg.g * 255, 1.5);
      EXPECT_NEAR(band[2], bg.b * 255, 1.5);
    }
  }
}

}  // namespace
