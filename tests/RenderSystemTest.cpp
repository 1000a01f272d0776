// The render system on real objects: sprite renderers through the camera component, drawn by an
// offscreen software renderer and read back pixel by pixel. Covers draw order (sorting order, then
// creation order), the world-to-screen mapping at two window sizes, scrolling tiled renderers,
// the overlay camera above the interface, and what must draw nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Ui.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Image;
using eng::SpriteRenderer;
using eng::Vec2;
using eng::Vec3;

constexpr Color kClear{0, 0, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kYellow{1, 1, 0, 1};
constexpr Color kWhite{1, 1, 1, 1};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb At(const Image& img, Vec2 p) {
  int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
  int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
  const uint8_t* px = img.Pixel(x, y);
  return {px[0], px[1], px[2]};
}

bool Near(Rgb a, Color c, int tol = 10) {
  auto ch = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return std::abs(a.r - ch(c.r)) <= tol && std::abs(a.g - ch(c.g)) <= tol && std::abs(a.b - ch(c.b)) <= tol;
}

std::string Show(Rgb a) {
  return "(" + std::to_string(a.r) + "," + std::to_string(a.g) + "," + std::to_string(a.b) + ")";
}

#define EXPECT_COLOR_AT(img, p, color) \
  EXPECT_TRUE(Near(At(img, p), color)) \
      << "pixel (" << (p).x << "," << (p).y << ") is " << Show(At(img, p)) << ", expected " << #color

// A white picture of w x h texels (tinted by the renderer's colour).
Image WhiteImage(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
  return img;
}

// Left half red, right half blue: where a tiled texture's seams fall shows how far it scrolled.
Image HalfRedHalfBlue(int w, int h) {
  Image img = WhiteImage(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.Pixel(x, y);
      bool left = x < w / 2;
      p[0] = left ? 255 : 0, p[1] = 0, p[2] = left ? 0 : 255;
    }
  return img;
}

// An engine with the render system drawing into an offscreen target of the window's size, a main
// camera at (0, 0, -10) showing 10 world units of height, and a few sprites in a library.
class RenderSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(100, 100); }
  void TearDown() override {
    engine.Shutdown();
    render.reset();
    ui.reset();
  }

  void Open(int w, int h) {
    std::string error;
    renderer = eng::Renderer::CreateOffscreen(w, h, &error);
    ASSERT_TRUE(renderer) << error;
    eng::Camera::SetScreenSize(engine, w, h);
    if (!render) render = std::make_unique<eng::RenderSystem>(engine, renderer.get(), &sprites);
    render->SetRenderer(renderer.get());
    if (!camera) {
      GameObject* o = engine.CreateObject("Main Camera");
      o->SetPosition({0, 0, -10});
      camera = o->AddComponent<eng::Camera>();
      camera->orthographicSize = 5;
      camera->clearColor = kClear;
      eng::Camera::SetMain(camera);
    }
    if (!sprites.Find("white")) {
      eng::Sprite s;
      s.name = "white";
      s.pixelWidth = s.pixelHeight = 8;
      s.pixelsPerUnit = 8;  // one world unit square
      s.image = WhiteImage(8, 8);
      sprites.Add(std::move(s));
      eng::Sprite t;
      t.name = "halves";
      t.pixelWidth = 16, t.pixelHeight = 4;
      t.pixelsPerUnit = 16;
      t.image = HalfRedHalfBlue(16, 4);
      sprites.Add(std::move(t));
      eng::Sprite big;
      big.name = "big halves";
      big.pixelWidth = 128, big.pixelHeight = 32;
      big.pixelsPerUnit = 32;
      big.image = HalfRedHalfBlue(128, 32);
      sprites.Add(std::move(big));
    }
  }

  // A square sprite of `size` world units centred on `pos`.
  SpriteRenderer* Square(const std::string& name, Vec3 pos, float size, Color color, int order,
                         GameObject* parent = nullptr) {
    GameObject* o = engine.CreateObject(name, parent);
    o->SetPosition(pos);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprites.Find("white");
    r->size = {size, size};
    r->color = color;
    r->sortingOrder = order;
    return r;
  }

  Image Frame() {
    render->Draw();
    Image img;
    std::string error;
    EXPECT_TRUE(renderer->ReadPixels(img, &error)) << error;
    return img;
  }

  Vec2 Px(Vec3 world) const { return camera->WorldToScreen(world); }

  eng::Engine engine;
  eng::SpriteLibrary sprites;
  std::unique_ptr<eng::Renderer> renderer;
  std::unique_ptr<eng::UiSystem> ui;
  std::unique_ptr<eng::RenderSystem> render;
  eng::Camera* camera = nullptr;
};

// ---- Draw order ---------------------------------------------------------------------------------

TEST_F(RenderSystemTest, HigherSortingOrderOnTopAndEqualOrdersInCreationOrder) {
  // Three squares made in the order A, B, C, all covering the centre.
  struct Case {
    const char* name;
    int a, b, c;
    Color top;
  };
  const Case cases[] = {
      {"all equal: the last made", 0, 0, 0, kBlue},
      {"A and C tie above B: C", 5, 0, 5, kBlue},
      {"A alone on top", 5, 0, 0, kRed},
      {"B alone on top", 0, 9, 0, kGreen},
      {"negative orders", -3, -2, -1, kBlue},
      {"A over C over B", 1, -1, 0, kRed},
  };
  SpriteRenderer* a = Square("A", {0, 0, 0}, 4, kRed, 0);
  SpriteRenderer* b = Square("B", {0, 0, 0}, 4, kGreen, 0);
  SpriteRenderer* c = Square("C", {0, 0, 0}, 4, kBlue, 0);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    a->sortingOrder = k.a, b->sortingOrder = k.b, c->sortingOrder = k.c;
    Image img = Frame();
    EXPECT_COLOR_AT(img, Px({0, 0, 0}), k.top);
  }
}

TEST_F(RenderSystemTest, ABodyDrawsEachSegmentUnderTheOneAhead) {
  // A snake's way: head at order 1, segment i at -2i; the segments are made after the head and
  // from front to back, overlapping by half. Each overlap must show the piece nearer the head.
  const Color colors[] = {kRed, kGreen, kBlue, kYellow};
  SpriteRenderer* head = Square("Head", {-3, 0, 0}, 1.2f, kWhite, 1);
  std::vector<SpriteRenderer*> body;
  for (int i = 0; i < 4; ++i)
    body.push_back(Square("Seg" + std::to_string(i), {-2.4f + 0.6f * i, 0, 0}, 1.2f, colors[i], -2 * i));
  Image img = Frame();
  EXPECT_COLOR_AT(img, Px({-2.55f, 0, 0}), kWhite) << "the head covers segment 0";
  for (int i = 0; i + 1 < 4; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    float overlap = -2.4f + 0.6f * i + 0.45f;  // inside both segment i and i + 1
    EXPECT_COLOR_AT(img, Px({overlap, 0, 0}), colors[i]);
  }
  // A snake lifted above the others (+20 while it flies) covers a resting one whatever was made first.
  SpriteRenderer* other = Square("OtherHead", {-3, 0, 0}, 1.2f, kYellow, 1);
  img = Frame();
  EXPECT_COLOR_AT(img, Px({-3, 0, 0}), kYellow);
  head->sortingOrder += 20;
  img = Frame();
  EXPECT_COLOR_AT(img, Px({-3, 0, 0}), kWhite);
  (void)other;
}

TEST_F(RenderSystemTest, RotationTurnsTheSpriteAboutItsPivot) {
  // A 4 x 1 bar turned a quarter turn stands upright.
  SpriteRenderer* bar = Square("Bar", {0, 0, 0}, 1, kRed, 0);
  bar->size = {4, 1};
  Image flat = Frame();
  EXPECT_COLOR_AT(flat, Px({1.5f, 0, 0}), kRed);
  EXPECT_COLOR_AT(flat, Px({0, 1.5f, 0}), kClear);
  bar->gameObject()->SetEulerAngles({0, 0, 90});
  Image upright = Frame();
  EXPECT_COLOR_AT(upright, Px({1.5f, 0, 0}), kClear);
  EXPECT_COLOR_AT(upright, Px({0, 1.5f, 0}), kRed);
  // Scaling the object scales the picture along its own axes: half as long, still upright.
  bar->gameObject()->SetLocalScale({0.5f, 1, 1});
  Image scaled = Frame();
  EXPECT_COLOR_AT(scaled, Px({0, 0.8f, 0}), kRed);
  EXPECT_COLOR_AT(scaled, Px({0, 1.2f, 0}), kClear);
}

TEST_F(RenderSystemTest, QuarterTurnsShowThePictureTurnedWhicheverWayItIsDrawn) {
  // Left half red, right half blue, 4 x 4 units. The software renderer draws quarter turns from a
  // turned copy of the picture: the result must be the picture turned, every way round.
  SpriteRenderer* r = Square("Halves", {0, 0, 0}, 4, kWhite, 0);
  r->sprite = sprites.Find("halves");
  struct Case {
    float degrees;
    Vec3 red, blue;  // where each half lands
  };
  const Case cases[] = {
      {0, {-1, 0, 0}, {1, 0, 0}},   {90, {0, -1, 0}, {0, 1, 0}},  {180, {1, 0, 0}, {-1, 0, 0}},
      {270, {0, 1, 0}, {0, -1, 0}}, {-90, {0, 1, 0}, {0, -1, 0}}, {450, {0, -1, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("turned " + std::to_string(c.degrees));
    r->gameObject()->SetEulerAngles({0, 0, c.degrees});
    Image img = Frame();
    EXPECT_COLOR_AT(img, Px(c.red), kRed);
    EXPECT_COLOR_AT(img, Px(c.blue), kBlue);
    EXPECT_COLOR_AT(img, Px({2.5f, 2.5f, 0}), kClear);
  }
  // A flipped picture turned a quarter turn as well.
  r->flipX = true;
  r->gameObject()->SetEulerAngles({0, 0, 90});
  Image img = Frame();
  EXPECT_COLOR_AT(img, Px({0, 1, 0}), kRed);
  EXPECT_COLOR_AT(img, Px({0, -1, 0}), kBlue);
}

TEST_F(RenderSystemTest, ASpriteExactlyUnderAnIdenticalOneIsLeftOut) {
  // A coiled body: three identical segments on one spot, and one a hair away.
  for (int i = 0; i < 3; ++i) Square("Stacked", {1, 1, 0}, 1, kRed, -2 * i);
  Square("Apart", {1.01f, 1, 0}, 1, kRed, -8);
  Square("Other colour", {1, 1, 0}, 1, kBlue, -10);
  Image img = Frame();
  EXPECT_EQ(render->HiddenDuplicates(), 2);
  EXPECT_EQ(render->LastList().world.Size(), 3u);
  EXPECT_COLOR_AT(img, Px({1, 1, 0}), kRed) << "the top one still shows";
  // Something drawn between the copies keeps the top copy over it.
  Square("Between", {1, 1, 0}, 1, kGreen, -1);
  img = Frame();
  EXPECT_COLOR_AT(img, Px({1, 1, 0}), kRed);
}

TEST_F(RenderSystemTest, ASpriteHeldAtOneSizeIsDrawnFromACopyOfThatSizeLookingTheSame) {
  // 128 x 32 texels shown 5 x 1.25 units (50 x 12.5 px): shrunk on screen.
  SpriteRenderer* r = Square("Halves", {0, 0, 0}, 1, kWhite, 0);
  r->sprite = sprites.Find("big halves");
  r->size = {5, 1.25f};
  Image first = Frame();
  EXPECT_EQ(render->SizedCopiesDrawn(), 0) << "one frame at a size is not enough for a copy";
  Image second = Frame();
  EXPECT_EQ(render->SizedCopiesDrawn(), 1);
  for (Vec3 p : {Vec3{-2, 0, 0}, Vec3{2, 0, 0}, Vec3{-0.5f, 0.4f, 0}, Vec3{0.5f, -0.4f, 0}, Vec3{0, 2, 0}}) {
    SCOPED_TRACE("at " + std::to_string(p.x) + "," + std::to_string(p.y));
    Rgb a = At(first, Px(p)), b = At(second, Px(p));
    EXPECT_LE(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 12)
        << Show(a) << " then " << Show(b);
  }
  // Turned a quarter turn and held, it is a turned copy at the turned size.
  r->gameObject()->SetEulerAngles({0, 0, 90});
  Frame();
  Image turned = Frame();
  EXPECT_EQ(render->SizedCopiesDrawn(), 1);
  EXPECT_COLOR_AT(turned, Px({0, -2, 0}), kRed);
  EXPECT_COLOR_AT(turned, Px({0, 2, 0}), kBlue);
  // A sprite whose size changes every frame (a swell, a pop) makes no copies.
  for (int i = 1; i <= 10; ++i) {
    r->gameObject()->SetLocalScale({1 + 0.03f * i, 1 + 0.03f * i, 1});
    Frame();
    EXPECT_EQ(render->SizedCopiesDrawn(), 0) << "frame " << i;
  }
}

// ---- World to screen ----------------------------------------------------------------------------

class RenderSystemSizes : public RenderSystemTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override { Open(GetParam().first, GetParam().second); }
};

TEST_P(RenderSystemSizes, SpritesLandWhereTheCameraSaysTheyAre) {
  camera->gameObject()->SetPosition({2, 1, -10});
  camera->orthographicSize = 10;
  const Vec3 points[] = {{2, 1, 0}, {-2, 7, 0}, {6, -8, 0}, {2 - 4.5f, 1 - 9, 0}};
  const Color colors[] = {kRed, kGreen, kBlue, kYellow};
  for (int i = 0; i < 4; ++i) Square("P" + std::to_string(i), points[i], 0.5f, colors[i], 0);
  Image img = Frame();
  ASSERT_EQ(img.width, GetParam().first);
  ASSERT_EQ(img.height, GetParam().second);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    Vec2 p = Px(points[i]);
    EXPECT_COLOR_AT(img, p, colors[i]);
    // The camera's conversions are each other's inverse.
    Vec3 back = camera->ScreenToWorld(p, 10);
    EXPECT_NEAR(back.x, points[i].x, 1e-3);
    EXPECT_NEAR(back.y, points[i].y, 1e-3);
    // Half a unit square is UnitsPerPixel-many pixels across: just outside it is clear.
    float half = 0.25f / camera->UnitsPerPixel();
    EXPECT_COLOR_AT(img, (Vec2{p.x + half + 2, p.y}), kClear);
    EXPECT_COLOR_AT(img, (Vec2{p.x, p.y - half - 2}), kClear);
  }
  // The view is 20 units high whatever the size: the camera centre is the screen centre, and a
  // point 9.5 units above it is 5 % of the height from the top.
  EXPECT_NEAR(Px({2, 1, 0}).x, img.width / 2.0f, 0.5f);
  EXPECT_NEAR(Px({2, 10.5f, 0}).y, img.height * 0.025f, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, RenderSystemSizes,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}, std::pair{960, 540}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// ---- Tiled renderers ----------------------------------------------------------------------------

TEST_F(RenderSystemTest, TiledRendererScrollsWithItsOffsetAtEveryStep) {
  // A belt: 11 tiles over a 10-unit strip, scrolled a frame's worth at a time the way the belt's
  // running state does it. Every step must draw, with each seam where the offset puts it.
  GameObject* o = engine.CreateObject("Track");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = sprites.Find("halves");
  r->size = {10, 2};
  r->color = kWhite;
  r->tiled = true;
  r->tiles = {11, 1};
  for (int step = 0; step <= 60; ++step) {
    float offset = step / 60.0f;
    r->offset = {offset, 0};
    SCOPED_TRACE("offset " + std::to_string(offset));
    Image img = Frame();
    int checked = 0;
    for (int x = 2; x < 98; ++x) {
      float s = (x + 0.5f) / 100;  // across the strip (the whole width), 0 at its left edge
      float u = offset + s * 11;
      float frac = u - std::floor(u);
      if (std::fabs(frac - 0.5f) < 0.15f || frac < 0.15f || frac > 0.85f) continue;  // a seam's pixel
      EXPECT_COLOR_AT(img, (Vec2{x + 0.5f, 50}), frac < 0.5f ? kRed : kBlue);
      ++checked;
    }
    EXPECT_GT(checked, 30);
  }
}

TEST_F(RenderSystemTest, TiledPiecesMeetWithoutCracksAtAnyScroll) {
  // Pieces of a solid strip end at fractional pixels (11 tiles over 100 px); no column between two
  // pieces may stay empty, at any offset the belt passes through.
  GameObject* o = engine.CreateObject("Track");
  auto* r = o->AddComponent<SpriteRenderer>();
  r->sprite = sprites.Find("white");
  r->size = {10, 2};
  r->color = kYellow;
  r->tiled = true;
  r->tiles = {11, 1};
  int gaps = 0;
  for (int step = 0; step < 60; ++step) {
    r->offset = {step / 60.0f, 0};
    Image img = Frame();
    for (int x = 1; x < 99; ++x)
      if (!Near(At(img, Vec2{x + 0.5f, 50}), kYellow)) {
        ++gaps;
        ADD_FAILURE() << "column " << x << " is " << Show(At(img, Vec2{x + 0.5f, 50})) << " at offset "
                      << r->offset.x;
      }
    if (gaps > 5) break;
  }
  EXPECT_EQ(gaps, 0);
}

// ---- Overlay camera and interface ---------------------------------------------------------------

TEST_F(RenderSystemTest, OverlayCameraDrawsAboveTheInterfaceWhichDrawsAboveTheBoard) {
  ui = std::make_unique<eng::UiSystem>(engine);
  ui->SetWindowSize(100, 100);
  // The board: even a very high order stays under the interface.
  Square("Board", {0, 0, 0}, 10, kRed, 10000);
  // The interface: a green panel over the left half of the screen.
  GameObject* canvas = engine.CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>();
  auto* crt = canvas->AddComponent<eng::RectTransform>();
  crt->anchorMin = {0, 0}, crt->anchorMax = {1, 1}, crt->sizeDelta = {0, 0};
  GameObject* panel = engine.CreateObject("Panel", canvas);
  auto* prt = panel->AddComponent<eng::RectTransform>();
  prt->anchorMin = {0, 0}, prt->anchorMax = {0.5f, 1}, prt->sizeDelta = {0, 0};
  auto* img = panel->AddComponent<eng::UiImage>();
  img->sprite = sprites.Find("white");
  img->color = kGreen;
  // The overlay: its own camera far from the board, one blue square over the top half of the
  // screen, at the lowest order there is.
  GameObject* overlay = engine.CreateObject("Overlay");
  overlay->SetPosition({1000, 0, -10});
  auto* oc = overlay->AddComponent<eng::Camera>();
  oc->orthographicSize = 5;
  oc->depth = 10;
  GameObject* cover = engine.CreateObject("Cover", overlay);
  cover->SetLocalPosition({0, 2.5f, 10});
  auto* cr = cover->AddComponent<SpriteRenderer>();
  cr->sprite = sprites.Find("white");
  cr->size = {10, 5};
  cr->color = kBlue;
  cr->sortingOrder = -10000;

  Image pic = Frame();
  EXPECT_COLOR_AT(pic, (Vec2{25, 25}), kBlue) << "overlay over interface";
  EXPECT_COLOR_AT(pic, (Vec2{75, 25}), kBlue) << "overlay over board";
  EXPECT_COLOR_AT(pic, (Vec2{25, 75}), kGreen) << "interface over board";
  EXPECT_COLOR_AT(pic, (Vec2{75, 75}), kRed) << "board";

  // Without its camera the overlay's sprites are just far-off board sprites: out of sight.
  oc->SetEnabled(false);
  pic = Frame();
  EXPECT_COLOR_AT(pic, (Vec2{75, 25}), kRed);
  EXPECT_COLOR_AT(pic, (Vec2{25, 25}), kGreen);
}

// ---- What draws nothing -------------------------------------------------------------------------

TEST_F(RenderSystemTest, HiddenObjectsAndDisabledRenderersDrawNothing) {
  struct Case {
    const char* name;
    std::function<void(SpriteRenderer*, GameObject* parent)> hide;
  };
  const Case cases[] = {
      {"object hidden", [](SpriteRenderer* r, GameObject*) { r->gameObject()->SetActive(false); }},
      {"parent hidden", [](SpriteRenderer*, GameObject* p) { p->SetActive(false); }},
      {"renderer disabled", [](SpriteRenderer* r, GameObject*) { r->SetEnabled(false); }},
      {"fully transparent", [](SpriteRenderer* r, GameObject*) { r->color.a = 0; }},
      {"no sprite", [](SpriteRenderer* r, GameObject*) { r->sprite = nullptr; }},
      {"scaled to nothing",
       [](SpriteRenderer* r, GameObject*) {
         r->gameObject()->SetLocalScale({0, 0, 1});
       }},
  };
  Square("Under", {0, 0, 0}, 2, kGreen, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* parent = engine.CreateObject(std::string("Parent ") + c.name);
    SpriteRenderer* r = Square(c.name, {0, 0, 0}, 4, kRed, 5, parent);
    Image before = Frame();
    EXPECT_COLOR_AT(before, Px({0, 0, 0}), kRed);
    EXPECT_COLOR_AT(before, Px({1.5f, 1.5f, 0}), kRed);
    c.hide(r, parent);
    Image after = Frame();
    EXPECT_COLOR_AT(after, Px({0, 0, 0}), kGreen) << "what lies under it shows";
    EXPECT_COLOR_AT(after, Px({1.5f, 1.5f, 0}), kClear);
    engine.Destroy(parent);
    engine.Frame(1.0f / 60);  // frees it
  }
  // A hidden world text draws nothing either.
  GameObject* t = engine.CreateObject("Label");
  auto* text = t->AddComponent<eng::TextRenderer>();
  text->text = "88";
  text->height = 3;
  text->color = kWhite;
  text->sortingOrder = 9;
  render->Draw();
  EXPECT_EQ(render->LastList().world.Texts().size(), 1u);
  t->SetActive(false);
  render->Draw();
  EXPECT_TRUE(render->LastList().world.Texts().empty());
}

}  // namespace
