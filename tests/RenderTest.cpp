// The renderer, drawn offscreen with SDL's software renderer and read back pixel by pixel: draw
// order (sorting order, then submission order, across batches), rotated quads, tiled and scrolled
// textures, 9-slices and fills, the screen layer over the world, text and its outline, texture
// handles going stale, PNG out and back, the null backend and a window under the dummy driver.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageUtil.h"
#include "engine/render/ReducedSize.h"
#include "engine/render/Renderer.h"

namespace {

using eng::CanvasScaler;
using eng::Color;
using eng::DrawList;
using eng::Image;
using eng::LayerTransform;
using eng::OrthoCamera;
using eng::PixelSize;
using eng::Quad;
using eng::Rect;
using eng::ReducedDrawSize;
using eng::Renderer;
using eng::TextAlign;
using eng::TextStyle;
using eng::TextureId;
using eng::UvRect;
using eng::Vec2;

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

struct Rgb {
  int r, g, b;
};

Rgb At(const Image& img, int x, int y) {
  const uint8_t* p = img.Pixel(x, y);
  return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Color c, int tol = 8) {
  return std::abs(a.r - static_cast<int>(c.r * 255)) <= tol &&
         std::abs(a.g - static_cast<int>(c.g * 255)) <= tol &&
         std::abs(a.b - static_cast<int>(c.b * 255)) <= tol;
}

std::string Show(Rgb a) {
  return "(" + std::to_string(a.r) + "," + std::to_string(a.g) + "," + std::to_string(a.b) + ")";
}

#define EXPECT_PIXEL(img, x, y, color) \
  EXPECT_TRUE(Near(At(img, x, y), color)) << "pixel (" << (x) << "," << (y) << ") is " << Show(At(img, x, y))

Image Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = a;
  }
  return img;
}

// A 100 x 100 offscreen target with a camera of 10 x 10 world units (10 px per unit, the world
// origin at the centre) and a canvas whose reference is the target itself (1 px per canvas px).
class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    renderer = Renderer::CreateOffscreen(100, 100, &error);
    ASSERT_TRUE(renderer) << error;
    camera.position = {0, 0, -10};
    camera.orthographicSize = 5;
    camera.clearColor = kBlack;
    camera.SetViewport(100, 100);
    canvas.reference = {100, 100};
    canvas.SetOutput(100, 100);
  }

  Image Draw() {
    renderer->Render(list, camera, canvas);
    Image img;
    std::string error;
    EXPECT_TRUE(renderer->ReadPixels(img, &error)) << error;
    return img;
  }

  // World-space axis-aligned box from (x0, y0) to (x1, y1).
  static Rect Box(float x0, float y0, float x1, float y1) { return {x0, y0, x1 - x0, y1 - y0}; }

  std::unique_ptr<Renderer> renderer;
  OrthoCamera camera;
  CanvasScaler canvas;
  DrawList list;
};

// ---- Draw order ---------------------------------------------------------------------------------

TEST_F(Render, HigherSortingOrderDrawsOnTopAndEqualOrdersKeepSubmissionOrder) {
  struct Case {
    const char* name;
    int firstOrder, secondOrder;
    Color expected;  // the first quad is red, the second blue
  };
  const Case cases[] = {
      {"second higher", 0, 1, kBlue},
      {"first higher", 5, -3, kRed},
      {"equal: later wins", 2, 2, kBlue},
      {"equal negative: later wins", -31, -31, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.Clear();
    list.world.AddRect({}, {}, Box(-3, -3, 1, 1), kRed, c.firstOrder);
    list.world.AddRect({}, {}, Box(-1, -1, 3, 3), kBlue, c.secondOrder);
    Image img = Draw();
    EXPECT_PIXEL(img, 50, 50, c.expected);  // overlap
    EXPECT_PIXEL(img, 25, 75, kRed);        // red alone (world (-2.5, -2.5))
    EXPECT_PIXEL(img, 75, 25, kBlue);       // blue alone
  }
}

TEST_F(Render, ManyEqualOrdersStillKeepSubmissionOrder) {
  // Enough items that an unstable sort would shuffle equal keys.
  for (int i = 0; i < 60; ++i) {
    Color c = i == 58 ? kBlue : (i % 2 ? kRed : kGreen);
    list.world.AddRect({}, {}, Box(-5, -5, 5, 5), c, (i * 7) % 3 == 1 ? 9 : -(i % 5));
  }
  list.world.AddRect({}, {}, Box(-5, -5, 5, 5), kRed, 8);  // later, but lower
  Image img = Draw();
  // Order 9 holds i = 1, 4, 7, ..., 58: the last of them is blue.
  EXPECT_PIXEL(img, 50, 50, kBlue);
}

TEST_F(Render, BatchedQuadsOfOneTextureKeepTheirOrder) {
  TextureId white = renderer->Upload(Solid(4, 4, 255, 255, 255));
  ASSERT_TRUE(white.Valid());
  // Added out of order; after sorting the three share a texture and go out as one batch.
  list.world.AddRect(white, {}, Box(-2, -2, 2, 2), kGreen, 3);
  list.world.AddRect(white, {}, Box(-4, -4, 0, 0), kRed, 1);
  list.world.AddRect(white, {}, Box(-3, -3, 1, 1), kBlue, 2);
  Image img = Draw();
  EXPECT_EQ(renderer->Stats().drawCalls, 1);
  EXPECT_EQ(renderer->Stats().quadsDrawn, 3);
  EXPECT_PIXEL(img, 45, 55, kGreen);  // world (-0.5, -0.5): all three overlap
  EXPECT_PIXEL(img, 25, 75, kBlue);   // world (-2.5, -2.5): red and blue
  EXPECT_PIXEL(img, 15, 85, kRed);    // world (-3.5, -3.5): red only
}

TEST_F(Render, LayerSortIsStable) {
  eng::DrawLayer layer(true);
  const int orders[] = {3, 1, 3, 0, 1, 3};
  for (int i = 0; i < 6; ++i) layer.AddRect({}, {}, {static_cast<float>(i), 0, 1, 1}, kWhite, orders[i]);
  EXPECT_FALSE(layer.IsSorted());
  layer.Sort();
  EXPECT_TRUE(layer.IsSorted());
  // Original indices, told apart by their x position.
  std::vector<int> got;
  for (const auto& item : layer.Items()) got.push_back(static_cast<int>(item.quad.corners[0].x));
  EXPECT_EQ(got, (std::vector<int>{3, 1, 4, 0, 2, 5}));
}

TEST_F(Render, ScreenLayerCoversTheWorldWhateverTheOrders) {
  list.world.AddRect({}, {}, Box(-5, -5, 5, 5), kRed, 30000);
  list.screen.AddRect({}, {}, {40, 40, 20, 20}, kBlue, -30000);
  Image img = Draw();
  EXPECT_PIXEL(img, 50, 50, kBlue);
  EXPECT_PIXEL(img, 10, 10, kRed);
}

TEST_F(Render, ClearsWithTheCameraColour) {
  camera.clearColor = Color::Rgb(0x336699);
  Image img = Draw();
  EXPECT_PIXEL(img, 0, 0, camera.clearColor);
  EXPECT_PIXEL(img, 99, 99, camera.clearColor);
}

// ---- Large frames drawn reduced -----------------------------------------------------------------

TEST(ReducedDraw, OnlyOutputsWiderThanAPhoneAreHalved) {
  struct Case {
    PixelSize output, drawn;
  } cases[] = {
      {{540, 960}, {}},            // drawn as it is
      {{720, 1280}, {}},           // the widest drawn as it is
      {{721, 1282}, {361, 641}},   // halves round up
      {{1080, 1920}, {540, 960}},  // the big phone: a quarter of the pixels
      {{1920, 1080}, {960, 540}},  // on its side
      {{1440, 0}, {}},             // nothing to draw
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReducedDrawSize(c.output), c.drawn) << c.output.width << "x" << c.output.height;
}

TEST(ReducedDraw, TheReducedPictureIsScaledOverTheWholeOutput) {
  std::string error;
  auto renderer = Renderer::CreateOffscreen(800, 400, &error);
  ASSERT_TRUE(renderer) << error;
  ASSERT_TRUE(renderer->BeginReducedFrame({400, 200}));
  EXPECT_EQ(renderer->OutputSize(), (PixelSize{400, 200}));  // what the frame is laid out for
  EXPECT_FALSE(renderer->BeginReducedFrame({400, 200}));     // one at a time
  renderer->BeginFrame(kBlack);
  TextureId white = renderer->Upload(Solid(4, 4, 255, 255, 255));
  DrawList list;
  list.screen.AddRect(white, {}, Rect{0, 0, 200, 200}, kRed, 0);  // the left half of the reduced picture
  renderer->Draw(list.screen, LayerTransform{});
  renderer->EndReducedFrame();
  EXPECT_EQ(renderer->OutputSize(), (PixelSize{800, 400}));
  Image img;
  ASSERT_TRUE(renderer->ReadPixels(img, &error)) << error;
  ASSERT_EQ(img.width, 800);
  ASSERT_EQ(img.height, 400);
  EXPECT_PIXEL(img, 10, 10, kRed);
  EXPECT_PIXEL(img, 390, 390, kRed);
  EXPECT_PIXEL(img, 410, 10, kBlack);
  EXPECT_PIXEL(img, 790, 390, kBlack);
  // A second frame at full size after a reduced one draws straight to the output.
  renderer->BeginFrame(kBlue);
  Image full;
  ASSERT_TRUE(renderer->ReadPixels(full, &error)) << error;
  EXPECT_PIXEL(full, 790, 390, kBlue);
}

TEST(ReducedDraw, OtherBackendsDrawAtFullSize) {
  auto null = Renderer::CreateNull(1080, 1920);
  EXPECT_FALSE(null->BeginReducedFrame({540, 960}));
  EXPECT_EQ(null->OutputSize(), (PixelSize{1080, 1920}));
}

// ---- Geometry -----------------------------------------------------------------------------------

TEST_F(Render, RotatedQuadCoversADiamond) {
  // A 4 x 4 world square turned 45 degrees about the origin: corners on the axes, 2.83 out.
  float r = 2 * std::sqrt(2.0f);
  list.world.AddQuad(Quad{{}, {}, {Vec2{0, r}, Vec2{r, 0}, Vec2{0, -r}, Vec2{-r, 0}}, kGreen, 0});
  Image img = Draw();
  EXPECT_PIXEL(img, 50, 50, kGreen);
  EXPECT_PIXEL(img, 50, 25, kGreen);  // towards the top tip (world y 2.5)
  EXPECT_PIXEL(img, 75, 50, kGreen);  // towards the right tip
  // The corners of the unrotated square (world (+-1.8, +-1.8)) are outside the diamond.
  EXPECT_PIXEL(img, 32, 32, kBlack);
  EXPECT_PIXEL(img, 68, 68, kBlack);
  EXPECT_PIXEL(img, 68, 32, kBlack);
}

TEST_F(Render, EdgeOnAndOffscreenQuadsAreSkipped) {
  list.world.AddQuad(Quad{{}, {}, {Vec2{-2, 1}, Vec2{2, 1}, Vec2{2, 1}, Vec2{-2, 1}}, kRed, 0});  // no height
  list.world.AddRect({}, {}, Box(20, 20, 30, 30), kRed, 0);                                       // off view
  list.world.AddRect({}, {}, Box(-1, -1, 1, 1), {1, 0, 0, 0}, 0);                                 // invisible
  list.world.AddRect({}, {}, Box(-1, -1, 1, 1), kBlue, 0);
  Image img = Draw();
  EXPECT_EQ(renderer->Stats().quadsDrawn, 1);
  EXPECT_EQ(renderer->Stats().quadsCulled, 3);
  EXPECT_PIXEL(img, 50, 50, kBlue);
}

TEST_F(Render, StaleCameraViewportIsRefittedToTheOutput) {
  camera.SetViewport(37, 500);  // not what the target is
  list.world.AddRect({}, {}, Box(-1, -1, 1, 1), kBlue, 0);
  Image img = Draw();
  EXPECT_PIXEL(img, 50, 50, kBlue);
  EXPECT_PIXEL(img, 50, 35, kBlack);
}

// ---- Textures -----------------------------------------------------------------------------------

// 8 x 1 texels: the left half red, the right half blue.
Image HalfRedHalfBlue() {
  Image img = Solid(8, 1, 255, 0, 0);
  for (int x = 4; x < 8; ++x) {
    uint8_t* p = img.Pixel(x, 0);
    p[0] = 0, p[2] = 255;
  }
  return img;
}

TEST_F(Render, TiledTextureRepeatsAndShiftsWithTheOffset) {
  TextureId tex = renderer->Upload(HalfRedHalfBlue());
  // The quad spans the whole view; sample at the middle of each eighth of the width.
  const std::array<Vec2, 4> corners{Vec2{-5, 5}, Vec2{5, 5}, Vec2{5, -5}, Vec2{-5, -5}};
  struct Case {
    const char* name;
    float tiles, offset;
    const char* expected;  // colour of each eighth: r or b
  };
  const Case cases[] = {
      {"one tile", 1, 0, "rrrrbbbb"},
      {"half a tile scrolled", 1, 0.5f, "bbbbrrrr"},
      {"quarter scrolled", 1, 0.25f, "rrbbbbrr"},
      {"negative offset wraps", 1, -0.25f, "bbrrrrbb"},
      {"two tiles", 2, 0, "rrbbrrbb"},
      {"two tiles, scrolled 3.25", 2, 3.25f, "rbbrrbbr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.Clear();
    list.world.AddTiled(tex, corners, c.tiles, 1, c.offset, 0, kWhite, 0);
    Image img = Draw();
    for (int i = 0; i < 8; ++i) {
      int x = static_cast<int>(100 * (i + 0.5f) / 8);
      EXPECT_PIXEL(img, x, 50, c.expected[i] == 'r' ? kRed : kBlue) << " eighth " << i;
    }
  }
}

TEST_F(Render, TiledPiecesStayInsideTheQuadAndTheTexture) {
  eng::DrawLayer layer(true);
  layer.AddTiled({}, {Vec2{0, 2}, Vec2{6, 2}, Vec2{6, 0}, Vec2{0, 0}}, 2.5f, 1.5f, 0.7f, -0.2f, kWhite, 4);
  // u runs 0.7 .. 3.2 (pieces 0.3, 1, 1, 0.2), v runs -0.2 .. 1.3 (pieces 0.2, 1, 0.3).
  ASSERT_EQ(layer.Size(), 12u);
  float area = 0;
  for (const auto& item : layer.Items()) {
    const Quad& q = item.quad;
    EXPECT_EQ(q.sortingOrder, 4);
    for (float t : {q.uv.u0, q.uv.u1, q.uv.v0, q.uv.v1}) {
      EXPECT_GE(t, -1e-5f);
      EXPECT_LE(t, 1 + 1e-5f);
    }
    area += (q.corners[1].x - q.corners[0].x) * (q.corners[0].y - q.corners[3].y);
    // Texel span matches world span: 6 world units hold 2.5 tiles.
    EXPECT_NEAR((q.uv.u1 - q.uv.u0) * 6 / 2.5f, q.corners[1].x - q.corners[0].x, 1e-4);
  }
  EXPECT_NEAR(area, 12, 1e-3);
}

TEST_F(Render, NineSliceKeepsBordersAndStretchesTheMiddle) {
  // 12 x 12: a 4-texel red frame round a green centre.
  Image panel = Solid(12, 12, 255, 0, 0);
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) {
      uint8_t* p = panel.Pixel(x, y);
      p[0] = 0, p[1] = 255;
    }
  TextureId tex = renderer->Upload(panel);
  list.screen.AddNineSlice(eng::TextureRegion::Whole(tex, 12, 12, 4), {0, 20, 100, 60}, kWhite, 0);
  Image img = Draw();
  EXPECT_EQ(renderer->Stats().quadsDrawn, 9);
  EXPECT_PIXEL(img, 1, 50, kRed);     // left border, 4 px wide
  EXPECT_PIXEL(img, 10, 50, kGreen);  // a stretched picture would still be red here (33 px border)
  EXPECT_PIXEL(img, 50, 50, kGreen);
  EXPECT_PIXEL(img, 98, 50, kRed);
  EXPECT_PIXEL(img, 50, 21, kRed);  // top border
  EXPECT_PIXEL(img, 50, 30, kGreen);
  EXPECT_PIXEL(img, 50, 10, kBlack);  // outside the panel

  // Too small for its borders: they shrink evenly and nothing spills outside the rect.
  eng::DrawLayer small(false);
  small.AddNineSlice(eng::TextureRegion::Whole(tex, 12, 12, 4), {0, 0, 6, 20}, kWhite, 0);
  for (const auto& item : small.Items())
    for (Vec2 c : item.quad.corners) {
      EXPECT_GE(c.x, 0);
      EXPECT_LE(c.x, 6);
    }
}

TEST_F(Render, FilledImageShowsTheLeftFraction) {
  TextureId tex = renderer->Upload(HalfRedHalfBlue());
  struct Case {
    float fill;
    const char* expected;  // colour of each eighth: r, b or . (not drawn)
  };
  const Case cases[] = {
      {1, "rrrrbbbb"}, {0.5f, "rrrr...."}, {0.75f, "rrrrbb.."}, {0, "........"}, {3, "rrrrbbbb"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill);
    list.Clear();
    list.screen.AddFilled(tex, {}, {0, 0, 100, 100}, c.fill, kWhite, 0);
    Image img = Draw();
    for (int i = 0; i < 8; ++i) {
      int x = static_cast<int>(100 * (i + 0.5f) / 8);
      Color want = c.expected[i] == 'r' ? kRed : c.expected[i] == 'b' ? kBlue : kBlack;
      EXPECT_PIXEL(img, x, 50, want) << " eighth " << i;
    }
  }
}

// Tall pictures are uploaded a band of rows at a time: every band must land at its own rows, for a
// new texture and for new pixels in an old one. Fourteen stripes of 100 rows, squeezed onto the 100
// pixel target, each show their colour in the middle of their 7 pixels.
TEST_F(Render, TallPicturesArriveWholeRowByRow) {
  const Color colours[3] = {kRed, kGreen, kBlue};
  auto striped = [&](int shift) {
    Image img = Solid(100, 1400, 0, 0, 0);
    for (int y = 0; y < img.height; ++y) {
      const Color c = colours[(y / 100 + shift) % 3];
      for (int x = 0; x < img.width; ++x) {
        uint8_t* p = img.rgba.data() + (static_cast<size_t>(y) * img.width + x) * 4;
        p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
        p[2] = static_cast<uint8_t>(c.b * 255);
      }
    }
    return img;
  };
  TextureId tall = renderer->Upload(striped(0));
  ASSERT_TRUE(tall.Valid());
  for (int shift : {0, 1}) {
    SCOPED_TRACE(shift ? "updated" : "uploaded");
    if (shift) ASSERT_TRUE(renderer->Update(tall, striped(shift)));
    list.Clear();
    list.world.AddRect(tall, {}, Box(-5, -5, 5, 5), kWhite, 0);
    Image img = Draw();
    for (int stripe = 0; stripe < 14; ++stripe) {
      const int y = static_cast<int>((stripe + 0.5f) * 100.0f / 14.0f);
      EXPECT_PIXEL(img, 50, y, colours[(stripe + shift) % 3]) << "stripe " << stripe;
    }
  }
}

TEST_F(Render, ReleasedTexturesDrawNothingAndTheirIdsStayStale) {
  TextureId a = renderer->Upload(Solid(2, 3, 0, 0, 255), "panel");
  EXPECT_EQ(renderer->TextureSize(a), (eng::PixelSize{2, 3}));
  EXPECT_EQ(renderer->FindTexture("panel"), a);
  renderer->Release(a);
  EXPECT_EQ(renderer->TextureSize(a), (eng::PixelSize{}));
  EXPECT_FALSE(renderer->FindTexture("panel").Valid());
  TextureId b = renderer->Upload(Solid(2, 2, 255, 0, 0));  // reuses the slot
  EXPECT_NE(a, b);
  renderer->Release(a);  // stale: must not free b
  EXPECT_EQ(renderer->TextureSize(b), (eng::PixelSize{2, 2}));

  list.world.AddRect(a, {}, Box(-5, -5, 5, 5), kWhite, 0);
  Image img = Draw();
  EXPECT_PIXEL(img, 50, 50, kBlack);
  EXPECT_EQ(renderer->Stats().quadsCulled, 1);

  EXPECT_FALSE(renderer->Upload(Image{}).Valid());
  EXPECT_FALSE(renderer->Update(b, Solid(3, 3, 0, 0, 0)));  // wrong size
  EXPECT_TRUE(renderer->Update(b, Solid(2, 2, 0, 255, 0)));
  list.Clear();
  list.world.AddRect(b, {}, Box(-5, -5, 5, 5), kWhite, 0);
  img = Draw();
  EXPECT_PIXEL(img, 50, 50, kGreen);
}

TEST_F(Render, TintMultipliesAndAlphaBlendsStraight) {
  TextureId white = renderer->Upload(Solid(2, 2, 255, 255, 255));
  list.world.AddRect({}, {}, Box(-5, -5, 5, 5), kBlue, 0);
  list.world.AddRect(white, {}, Box(-5, -5, 5, 5), {1, 0, 0, 0.5f}, 1);
  TextureId halfRed = renderer->Upload(Solid(2, 2, 255, 0, 0, 128));
  list.screen.AddRect(halfRed, {}, {0, 0, 20, 20}, kWhite, 0);
  Image img = Draw();
  EXPECT_PIXEL(img, 50, 50, (Color{0.5f, 0, 0.5f, 1}));    // half red tint over blue
  EXPECT_PIXEL(img, 10, 10, (Color{0.75f, 0, 0.25f, 1}));  // then a half-transparent texel over that
}

TEST_F(Render, BleedGivesTransparentEdgesTheirNeighbourColour) {
  Image img = Solid(5, 1, 0, 0, 0, 0);
  uint8_t* p = img.Pixel(0, 0);
  p[0] = 200, p[1] = 100, p[3] = 255;
  eng::BleedTransparentEdges(img, 2);
  EXPECT_EQ(img.Pixel(1, 0)[0], 200);
  EXPECT_EQ(img.Pixel(2, 0)[1], 100);
  EXPECT_EQ(img.Pixel(1, 0)[3], 0);  // still invisible
  EXPECT_EQ(img.Pixel(3, 0)[0], 0);  // beyond two passes
}

// ---- Text ---------------------------------------------------------------------------------------

// Bounding box of pixels that differ from the background.
struct Ink {
  int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};
Ink FindInk(const Image& img, Color background) {
  Ink ink;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (!Near(At(img, x, y), background, 40)) {
        ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
        ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        ++ink.count;
      }
  return ink;
}

TEST_F(Render, TextDrawsInsideItsAlignedBox) {
  ASSERT_NE(renderer->GetFont(), nullptr) << "no font: install fonts-dejavu-core";
  struct Case {
    TextAlign align;
    bool left, top;  // the ink should sit in this half of the rect
  };
  const Case cases[] = {{TextAlign::UpperLeft, true, true},
                        {TextAlign::LowerRight, false, false},
                        {TextAlign::UpperRight, false, true},
                        {TextAlign::LowerLeft, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.align));
    list.Clear();
    list.screen.AddText("42", {0, 0, 100, 100}, TextStyle{20, kWhite, c.align}, 0);
    Image img = Draw();
    Ink ink = FindInk(img, kBlack);
    ASSERT_GT(ink.count, 20);
    EXPECT_EQ(ink.maxX < 50, c.left);
    EXPECT_EQ(ink.minX > 50, !c.left);
    EXPECT_EQ(ink.maxY < 50, c.top);
    EXPECT_EQ(ink.minY > 50, !c.top);
  }
  // Centred text is centred.
  list.Clear();
  list.screen.AddText("88", {0, 0, 100, 100}, TextStyle{30, kWhite, TextAlign::MiddleCenter}, 0);
  Ink ink = FindInk(Draw(), kBlack);
  EXPECT_NEAR((ink.minX + ink.maxX) / 2.0, 50, 3);
  EXPECT_NEAR((ink.minY + ink.maxY) / 2.0, 50, 4);
}

TEST_F(Render, TextScalesWithTheCanvasAndInTheWorld) {
  ASSERT_NE(renderer->GetFont(), nullptr);
  list.screen.AddText("WW", {0, 0, 100, 100}, TextStyle{20, kWhite, TextAlign::UpperLeft}, 0);
  Ink small = FindInk(Draw(), kBlack);
  canvas.reference = {50, 50};  // two output pixels per canvas px
  Ink big = FindInk(Draw(), kBlack);
  EXPECT_NEAR(big.maxX - big.minX, 2 * (small.maxX - small.minX), 3);

  // World text: 2 world units high = 20 px at 10 px per unit, centred on the world rect.
  list.Clear();
  list.world.AddText("WW", Box(-5, -5, 5, 5), TextStyle{2, kWhite}, 0);
  Ink world = FindInk(Draw(), kBlack);
  EXPECT_NEAR(world.maxX - world.minX, small.maxX - small.minX, 2);
  EXPECT_NEAR((world.minY + world.maxY) / 2.0, 50, 4);
}

TEST_F(Render, OutlineDarkensAroundTheGlyphs) {
  ASSERT_NE(renderer->GetFont(), nullptr);
  camera.clearColor = kWhite;
  list.screen.AddText("Oo", {0, 0, 100, 100}, TextStyle{40, kWhite, TextAlign::MiddleCenter}, 0);
  EXPECT_EQ(FindInk(Draw(), kWhite).count, 0);  // white on white: invisible
  list.Clear();
  list.screen.AddText("Oo", {0, 0, 100, 100}, TextStyle{40, kWhite, TextAlign::MiddleCenter, 3, kBlack}, 0);
  Ink ink = FindInk(Draw(), kWhite);
  EXPECT_GT(ink.count, 100);
  EXPECT_EQ(renderer->Stats().quadsDrawn, 2);  // outline, then glyphs
}

TEST_F(Render, MeasureAndWrap) {
  eng::Font* font = renderer->GetFont();
  ASSERT_NE(font, nullptr);
  Vec2 wide = renderer->MeasureText("WWWW", 40);
  Vec2 narrow = renderer->MeasureText("iiii", 40);
  EXPECT_GT(wide.x, 2 * narrow.x);
  EXPECT_GT(wide.y, 40 * 0.9f);
  EXPECT_LT(wide.y, 40 * 1.5f);
  Vec2 twice = renderer->MeasureText("WWWW", 80);
  EXPECT_NEAR(twice.x, 2 * wide.x, 0.1f * wide.x);
  Vec2 twoLines = renderer->MeasureText("WWWW\nii", 40);
  EXPECT_FLOAT_EQ(twoLines.x, wide.x);
  EXPECT_NEAR(twoLines.y, wide.y + font->LineHeight(40), 1);
  EXPECT_EQ(renderer->MeasureText("", 40).x, 0);

  std::string wrapped = font->Wrap("Not enough coins to buy this booster", 40, 300);
  ASSERT_NE(wrapped.find('\n'), std::string::npos);
  size_t start = 0;
  while (start <= wrapped.size()) {
    size_t nl = wrapped.find('\n', start);
    std::string line = wrapped.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    EXPECT_LE(font->Measure(line, 40).x, 300) << line;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  EXPECT_EQ(font->Wrap("Supercalifragilistic", 40, 10), "Supercalifragilistic");  // one word stays whole
}

TEST_F(Render, ChangingTextDoesNotPileUpTextures) {
  ASSERT_NE(renderer->GetFont(), nullptr);
  int before = renderer->TextureCount();
  for (int frame = 0; frame < 400; ++frame) {
    list.Clear();
    list.screen.AddText(std::to_string(1000 + frame), {0, 0, 100, 30}, TextStyle{20, kWhite}, 0);
    list.screen.AddText("Level 3", {0, 50, 100, 30}, TextStyle{20, kWhite, TextAlign::MiddleCenter, 2}, 0);
    renderer->Render(list, camera, canvas);
  }
  // The steady label stays cached; old counter values are dropped after a few seconds.
  EXPECT_LE(renderer->TextureCount() - before, 2 + 130);
  EXPECT_LE(renderer->Stats().textsRasterized, 1);
}

TEST_F(Render, MissingOrBrokenFontFilesAreReported) {
  std::string error;
  EXPECT_EQ(eng::Font::OpenFile("/no/such/font.ttf", &error), nullptr);
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos) << error;

  std::string notFont = (std::filesystem::temp_directory_path() / "sb_render_not_a_font.ttf").string();
  {
    std::FILE* f = std::fopen(notFont.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a font", f);
    std::fclose(f);
  }
  error.clear();
  EXPECT_EQ(eng::Font::OpenFile(notFont, &error), nullptr);
  EXPECT_NE(error.find("not a usable font"), std::string::npos) << error;
  std::filesystem::remove(notFont);

  std::string path = eng::Font::FindFile(eng::Font::kDefaultPattern, &error);
  ASSERT_FALSE(path.empty()) << error;
  EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

// ---- Read back ----------------------------------------------------------------------------------

TEST_F(Render, SavePngWritesWhatWasDrawn) {
  list.world.AddRect({}, {}, Box(-5, 0, 0, 5), kRed, 0);
  list.screen.AddRect({}, {}, {50, 50, 50, 50}, kGreen, 0);
  Image drawn = Draw();
  std::string path = (std::filesystem::temp_directory_path() / "sb_render_test.png").string();
  std::string error;
  ASSERT_TRUE(renderer->SavePng(path, &error)) << error;

  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  EXPECT_EQ(loaded->w, 100);
  EXPECT_EQ(loaded->h, 100);
  SDL_FreeSurface(loaded);

  Image back;
  ASSERT_TRUE(eng::LoadImageFile(path, back, &error)) << error;
  EXPECT_EQ(back.rgba, drawn.rgba);
  EXPECT_PIXEL(back, 25, 25, kRed);
  EXPECT_PIXEL(back, 75, 75, kGreen);
  EXPECT_PIXEL(back, 75, 25, kBlack);
  std::filesystem::remove(path);

  EXPECT_FALSE(renderer->SavePng("/no/such/dir/shot.png", &error));
  EXPECT_NE(error.find("/no/such/dir/shot.png"), std::string::npos) << error;
}

TEST_F(Render, OffscreenRejectsBadSizes) {
  std::string error;
  EXPECT_EQ(Renderer::CreateOffscreen(100, -1, &error), nullptr);
  EXPECT_EQ(Renderer::CreateOffscreen(0, 100, &error), nullptr);
  EXPECT_NE(error.find("0 x 100"), std::string::npos) << error;
}

TEST_F(Render, NullRendererCountsButDrawsNothing) {
  auto r = Renderer::CreateNull(540, 960);
  EXPECT_EQ(r->BackendName(), "null");
  EXPECT_EQ(r->OutputSize(), (eng::PixelSize{540, 960}));
  TextureId t = r->Upload(Solid(8, 4, 1, 2, 3));
  EXPECT_EQ(r->TextureSize(t), (eng::PixelSize{8, 4}));
  for (int i = 0; i < 10; ++i) list.world.AddRect(t, {}, {0, 0, 1, 1}, kWhite, i % 3);
  list.screen.AddText("Level 1", {0, 0, 100, 20}, TextStyle{}, 0);
  r->Render(list, camera, canvas);
  EXPECT_EQ(r->Stats().quadsDrawn, 10);
  EXPECT_EQ(r->Stats().textsDrawn, 1);
  EXPECT_EQ(r->Stats().textsRasterized, 0);
  Image img;
  std::string error;
  EXPECT_FALSE(r->ReadPixels(img, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(r->SavePng("/tmp/never.png", &error));
}

TEST_F(Render, WindowRendererUnderTheDummyDriver) {
  std::string why;
  if (!eng::Window::IsAvailable(&why)) GTEST_SKIP() << why;
  eng::WindowDef def;
  def.hidden = true;
  auto window = eng::Window::Create(def, &why);
  ASSERT_TRUE(window) << why;
  EXPECT_GT(window->Size().width, 0);
  EXPECT_LT(window->Size().width, window->Size().height);  // portrait
  eng::RendererOptions options;
  options.forceSoftware = true;
  auto r = Renderer::CreateForWindow(*window, options, &why);
  ASSERT_TRUE(r) << why;
  EXPECT_EQ(r->OutputSize(), window->DrawableSize());
  camera.clearColor = kBlue;
  r->Render(list, camera, canvas);
  Image img;
  ASSERT_TRUE(r->ReadPixels(img, &why)) << why;
  EXPECT_PIXEL(img, img.width / 2, img.height / 2, kBlue);
  r->Present();
}

}  // namespace
