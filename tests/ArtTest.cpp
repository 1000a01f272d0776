// The generated art: every name the renderers ask for exists once with sane pixels, sizes and pivots;
// pixels are straight alpha; snake colours and food shapes stay apart; repeating tiles join; the
// start-up cache round-trips and a damaged cache is redrawn, never trusted.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "engine/core/Log.h"
#include "tests/TempFiles.h"

namespace {

namespace fs = std::filesystem;
using content::SpriteArt;

// Drawing takes a while under the sanitizers: draw once for the whole suite.
class ArtLibraryTest : public ::testing::Test {
 protected:
  // The map's values point into *art_, so the vector must not grow, shrink or be reassigned while
  // the suite runs. Tests that need altered pictures copy the vector first and change the copy. If
  // a name came twice, the map would keep the later picture.
  static void SetUpTestSuite() {
    art_ = new std::vector<SpriteArt>(content::DrawAllArt());
    byName_ = new std::map<std::string, const SpriteArt*>();
    for (const SpriteArt& a : *art_) (*byName_)[a.name] = &a;
  }
  static void TearDownTestSuite() {
    // The map owns none of the pictures it points to, so deleting it frees just the index; the
    // pixels go with the vector.
    delete byName_;
    delete art_;
    byName_ = nullptr;
    art_ = nullptr;
  }
  // Looks a name up with find() rather than operator[], which would insert a null pointer for a
  // missing name. A miss is recorded as a non-fatal failure, since gtest's fatal asserts cannot be
  // used in a function that returns a value. The caller then carries on with an empty picture,
  // which is static so that the reference outlives the call.
  static const SpriteArt& Get(const std::string& name) {
    auto it = byName_->find(name);
    if (it == byName_->end()) {
      ADD_FAILURE() << "no picture named " << name;
      static const SpriteArt empty{};
      return empty;
    }
    return *it->second;
  }
  static std::vector<SpriteArt>* art_;
  static std::map<std::string, const SpriteArt*>* byName_;
};

std::vector<SpriteArt>* ArtLibraryTest::art_ = nullptr;
std::map<std::string, const SpriteArt*>* ArtLibraryTest::byName_ = nullptr;

// Every picture another part of the game asks for by name.
std::vector<std::string> RequiredNames() {
  std::vector<std::string> n;
  // Each of the three numbers adds 44 names: ten heads, thirty body pieces, one qhead and three
  // qbody pieces. For s = 6, c = 3, p = 2 the piece is "snake/body_6_0_3_2"; the middle 0 is
  // fixed.
  for (int s : {4, 6, 10}) {
    for (int c = 0; c < 10; ++c) {
      n.push_back("snake/head_" + std::to_string(s) + "_0_" + std::to_string(c));
      for (int p = 0; p < 3; ++p)
        n.push_back("snake/body_" + std::to_string(s) + "_0_" + std::to_string(c) + "_" + std::to_string(p));
    }
    n.push_back("snake/qhead_" + std::to_string(s));
    for (int p = 0; p < 3; ++p) n.push_back("snake/qbody_" + std::to_string(s) + "_" + std::to_string(p));
  }
  for (int c = 0; c < 10; ++c) {
    n.push_back("food/" + std::to_string(c));
    n.push_back("food/icon_" + std::to_string(c));
    n.push_back("garage/sign_" + std::to_string(c));
  }
  for (int k = 0; k < 4; ++k) n.push_back("belt/track_frame_" + std::to_string(k));
  for (int k = 0; k < 3; ++k) n.push_back("fx/stone_" + std::to_string(k));
  for (const char* s : {"snake/tongue",
                        "snake/arrow",
                        "snake/arrow_head",
                        "snake/question_mark",
                        "slot/normal",
                        "slot/vip",
                        "slot/locked",
                        "slot/label_vip",
                        "slot/label_lock",
                        "slot/vip_hint",
                        "board/wall_h",
                        "board/wall_v",
                        "board/tile",
                        "board/frame_corner",
                        "belt/track",
                        "belt/end",
                        "garage/body",
                        "garage/done",
                        "conveyor/road",
                        "fx/ripple",
                        "fx/coin",
                        "fx/spark",
                        "fx/firework",
                        "ui/hand",
                        "ui/transition",
                        "ui/loading_bg",
                        "ui/logo",
                        "ui/bar_bg",
                        "ui/bar_fill",
                        "ui/panel",
                        "ui/panel_header",
                        "ui/button_green",
                        "ui/button_blue",
                        "ui/button_orange",
                        "ui/button_red",
                        "ui/button_grey",
                        "ui/circle_button",
                        "ui/coin",
                        "ui/coin_bar",
                        "ui/level_bar",
                        "ui/booster_sort",
                        "ui/booster_shuffle",
                        "ui/booster_vip",
                        "ui/booster_auto",
                        "ui/booster_disabled",
                        "ui/badge_count",
                        "ui/badge_add",
                        "ui/icon_settings",
                        "ui/icon_music",
                        "ui/icon_sound",
                        "ui/icon_vibration",
                        "ui/icon_home",
                        "ui/icon_replay",
                        "ui/icon_close",
                        "ui/icon_star",
                        "ui/toggle_on",
                        "ui/toggle_off",
                        "ui/title_bg",
                        "ui/ribbon_win",
                        "ui/ribbon_lose",
                        "ui/white"})
    n.push_back(s);
  return n;
}

// rfind with start position 0 can match only at the very beginning, so this is a prefix test. The
// hand and the transition carry the "ui/" prefix but are held to the board's pixels per unit, so
// they are taken out here.
bool IsUiScale(const std::string& name) {
  return name.rfind("ui/", 0) == 0 && name != "ui/hand" && name != "ui/transition";
}

// Box of the pixels whose alpha exceeds `threshold`: {x0, y0, x1, y1}, exclusive ends.
std::array<int, 4> OpaqueBox(const eng::Image& img, int threshold = 128) {
  // The box starts inside out, with its low corner at the far end and its high corner at 0, so the
  // first matching pixel sets all four sides. If no pixel passes the threshold it stays inside
  // out, and callers can detect that as b[0] >= b[2].
  std::array<int, 4> b{img.width, img.height, 0, 0};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.Pixel(x, y)[3] > threshold) {
        b[0] = std::min(b[0], x);
        b[1] = std::min(b[1], y);
        // The + 1 makes the end exclusive, so b[2] - b[0] is the width in pixels. A single pixel
        // at (3, 5) gives {3, 5, 4, 6}, a box of 1 by 1.
        b[2] = std::max(b[2], x + 1);
        b[3] = std::max(b[3], y + 1);
      }
  return b;
}

// ---- CIE76 colour distance ----

struct Lab {
  // A colour in CIELAB: L is lightness from 0 to 100, a runs from green to red and b from blue to
  // yellow.
  double L, a, b;
};

// Goes from sRGB to linear light, then to XYZ divided by the D65 white point, then to Lab. The
// channels must lie in 0..1, and alpha is ignored. White makes X, Y and Z all about 1, which gives
// L = 100 with a and b near 0.
Lab ToLab(eng::Color c) {
  // Undoes the sRGB transfer curve. The matrix below is defined for linear light, so feeding it
  // the stored values would distort the distances.
  auto lin = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  double r = lin(c.r), g = lin(c.g), b = lin(c.b);
  double X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  double Y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  double Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // The cube root is infinitely steep at 0, so very dark values use a straight line that meets it
  // at about 0.008856. For t = 0 the line gives 16/116, which makes L come out as 116 * 16/116 -
  // 16 = 0.
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))};
}

// Straight-line distance in Lab. It is symmetric and 0 for equal colours, and black against white
// gives about 100, which puts the limits of 20, 25 and 40 used below in scale.
double DeltaE(eng::Color p, eng::Color q) {
  Lab a = ToLab(p), b = ToLab(q);
  return std::sqrt((a.L - b.L) * (a.L - b.L) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
}

// Indexed by colour number and used only to make failure messages readable, so the order must
// follow SnakeColorRgb's numbering.
const char* kColorNames[10] = {"Red",  "Yellow", "Green",  "Blue",  "Violet",
                               "Gray", "Pink",   "Orange", "Black", "Sky"};

// ---- The names and the pictures ----

TEST_F(ArtLibraryTest, EveryRequiredNameExistsExactlyOnce) {
  std::map<std::string, int> count;
  for (const SpriteArt& a : *art_) ++count[a.name];
  // operator[] creates a missing name with a count of 0, so an absent picture fails this check
  // just as one drawn twice does.
  for (const std::string& n : RequiredNames()) EXPECT_EQ(count[n], 1) << n;
  for (const auto& [name, c] : count) EXPECT_EQ(c, 1) << "duplicate " << name;
  // The published list is the drawn list, in the same order.
  std::vector<std::string> drawn;
  for (const SpriteArt& a : *art_) drawn.push_back(a.name);
  // Comparing the vectors whole checks the order as well as the set of names.
  EXPECT_EQ(drawn, content::ArtNames());
}

TEST_F(ArtLibraryTest, PicturesAreWholeAndScaled) {
  for (const SpriteArt& a : *art_) {
    SCOPED_TRACE(a.name);
    ASSERT_FALSE(a.image.Empty());
    // Four bytes per pixel with no padding between rows. The loops further down that index rgba
    // directly as k * 4 + 3 rely on this. The cast comes first so that the whole product is worked
    // out in size_t.
    EXPECT_EQ(a.image.rgba.size(), static_cast<size_t>(a.image.width) * a.image.height * 4);
    EXPECT_FLOAT_EQ(a.pixelsPerUnit, IsUiScale(a.name) ? 1.0f : content::kBoardPixelsPerUnit);
    EXPECT_GE(a.pivot.x, 0.0f);
    EXPECT_LE(a.pivot.x, 1.0f);
    EXPECT_GE(a.pivot.y, 0.0f);
    EXPECT_LE(a.pivot.y, 1.0f);
    EXPECT_GE(a.sliceBorder, 0);
    // Both borders together must leave at least one pixel of middle to stretch. A 160 by 120
    // button with a border of 50 passes, as 100 < 120 leaves 20 rows; a border of 60 would fail.
    EXPECT_LT(a.sliceBorder * 2, std::min(a.image.width, a.image.height));
    // Something is drawn (the plain white picture is all opaque).
    auto box = OpaqueBox(a.image, 32);
    // The threshold is lowered to 32 so that a faint picture still counts as drawn. With nothing
    // above it the box stays inside out and this comparison fails.
    EXPECT_LT(box[0], box[2]);
  }
}

TEST_F(ArtLibraryTest, PictureSizesMatchTheirUse) {
  struct Case {
    const char* name;
    int width, height, slice;
  };
  // A slice of 0 states that the picture is not stretched by borders, so it is checked as strictly
  // as the sizes are.
  const Case cases[] = {
      {"board/tile", 128, 128, 0},
      {"board/wall_h", 128, 38, 0},
      {"board/wall_v", 38, 128, 0},
      {"board/frame_corner", 38, 38, 0},
      {"belt/track", 128, 102, 0},
      {"belt/track_frame_2", 128, 102, 0},
      {"conveyor/road", 128, 128, 0},
      {"slot/normal", 186, 621, 0},
      {"ui/transition", 512, 512, 0},
      {"ui/loading_bg", 1080, 1920, 0},
      {"ui/logo", 800, 300, 0},
      {"ui/bar_bg", 800, 60, 0},
      {"ui/bar_fill", 800, 60, 0},
      {"ui/panel", 120, 120, 40},
      {"ui/button_green", 160, 120, 50},
      {"ui/button_grey", 160, 120, 50},
      {"ui/circle_button", 140, 140, 0},
      {"ui/coin", 96, 96, 0},
      {"ui/booster_sort", 180, 180, 0},
      {"ui/booster_disabled", 180, 180, 0},
      {"ui/badge_count", 64, 64, 0},
      {"ui/badge_add", 64, 64, 0},
      {"ui/toggle_on", 200, 90, 0},
      {"ui/ribbon_win", 900, 220, 0},
      {"ui/white", 8, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A name missing from the library is reported by Get() and then fails the size checks too,
    // while the remaining cases still run.
    const SpriteArt& a = Get(c.name);
    EXPECT_EQ(a.image.width, c.width);
    EXPECT_EQ(a.image.height, c.height);
    EXPECT_EQ(a.sliceBorder, c.slice);
  }
  // Sliced pictures other than the fixed ones above.
  for (const char* n : {"ui/panel_header", "ui/coin_bar", "ui/level_bar", "ui/title_bg"})
    EXPECT_GT(Get(n).sliceBorder, 0) << n;
}

// The drawn (opaque) extent of board pictures, in world units.
TEST_F(ArtLibraryTest, BoardPicturesHaveTheirWorldSize) {
  struct Case {
    std::string name;
    double width, tolerance;
  };
  // From 4 to 6 to 10 the snake's pieces get narrower in steps of 0.06 world units, and each body
  // is 0.14 narrower than its head.
  std::vector<Case> cases = {{"snake/head_4_0_3", 0.80, 0.05},
                             {"snake/head_6_0_3", 0.74, 0.05},
                             {"snake/head_10_0_3", 0.68, 0.05},
                             {"snake/body_4_0_3_1", 0.66, 0.04},
                             {"snake/body_6_0_3_1", 0.60, 0.04},
                             {"snake/body_10_0_3_1", 0.54, 0.04},
                             {"snake/arrow", 0.45, 0.05},
                             {"garage/sign_0", 0.5, 0.04},
                             {"fx/coin", 0.5, 0.04},
                             {"slot/normal", 1.45, 0.1}};
  for (int c = 0; c < 10; ++c) {
    cases.push_back({"food/" + std::to_string(c), 0.5, 0.1});
    cases.push_back({"food/icon_" + std::to_string(c), 0.3, 0.07});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SpriteArt& a = Get(c.name);
    // Measures what is seen rather than the canvas: transparent margins and faint shadow or glow
    // with alpha of 128 or less do not widen the box.
    auto box = OpaqueBox(a.image);
    // Pixels become world units here. At 128 pixels per unit, for instance, a box 64 pixels wide
    // is 0.5 units.
    double w = (box[2] - box[0]) / a.pixelsPerUnit, h = (box[3] - box[1]) / a.pixelsPerUnit;
    // Foods may be wider than tall (banana, candy) or the other way round: judge the larger side.
    double size = c.name.rfind("food/", 0) == 0 ? std::max(w, h) : w;
    EXPECT_NEAR(size, c.width, c.tolerance);
  }
}

TEST_F(ArtLibraryTest, SnakesFaceRightAndTailsTaperLeft) {
  for (int s : {4, 6, 10}) {
    for (int c = 0; c < 10; ++c) {
      std::string base = std::to_string(s) + "_0_" + std::to_string(c);
      SCOPED_TRACE(base);
      // The eyes (near-white pixels) sit right of the head's centre.
      const eng::Image& head = Get("snake/head_" + base).image;
      double sumX = 0;
      int n = 0;
      for (int y = 0; y < head.height; ++y)
        for (int x = 0; x < head.width; ++x) {
          const uint8_t* p = head.Pixel(x, y);
          // Nearly opaque and bright in all three channels. The alpha test keeps out soft edge
          // pixels.
          if (p[3] > 250 && p[0] > 235 && p[1] > 235 && p[2] > 235) {
            sumX += x;
            ++n;
          }
        }
      // More than 20 pixels are wanted so that a few stray highlights cannot stand in for the
      // eyes. The fatal assert also keeps the division below from running with n = 0.
      ASSERT_GT(n, 20);
      // The mean x of the white pixels must pass 54% of the width, so on a head 100 pixels wide it
      // must be beyond 54. A head drawn facing left would fall below the middle.
      EXPECT_GT(sumX / n, head.width * 0.54);
      // The tail reaches further left of its pivot than right of it.
      const SpriteArt& tail = Get("snake/body_" + base + "_2");
      auto box = OpaqueBox(tail.image);
      double cx = tail.pivot.x * tail.image.width;
      // Compares the reach on both sides of the pivot. With the pivot at 70 and a box from 10 to
      // 100 the left reach is 60 and the right 30, and 60 > 45 passes; an untapered, centred piece
      // would have equal reaches and fail.
      EXPECT_GT(cx - box[0], 1.5 * (box[2] - cx));
    }
  }
}

TEST_F(ArtLibraryTest, BodyPiecesKeepACleanMiddleForTheFoodIcon) {
  for (int s : {4, 6, 10}) {
    for (int c = 0; c < 10; ++c) {
      // Only pieces 0 and 1 are checked here; piece 2 is the tail, whose shape is tested above.
      for (int p = 0; p < 2; ++p) {
        std::string name =
            "snake/body_" + std::to_string(s) + "_0_" + std::to_string(c) + "_" + std::to_string(p);
        SCOPED_TRACE(name);
        const SpriteArt& a = Get(name);
        // Within 0.1 world units of the pivot no pixel strays far from the middle's colour.
        int cx = static_cast<int>(a.pivot.x * a.image.width),
            cy = static_cast<int>(a.pivot.y * a.image.height);
        // The radius is cut down to whole pixels: at 128 pixels per unit, 12.8 becomes 12.
        int r = static_cast<int>(0.1 * a.pixelsPerUnit);
        const uint8_t* mid = a.image.Pixel(cx, cy);
        int worst = 0;
        for (int y = cy - r; y <= cy + r; ++y)
          for (int x = cx - r; x <= cx + r; ++x) {
            // Skips the corners of the square, so that the area tested is a disc around the pivot.
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
            const uint8_t* q = a.image.Pixel(x, y);
            EXPECT_EQ(q[3], 255);
            // Keeps the largest difference found in any one channel over the whole disc. The bytes
            // are promoted to int before subtracting, so a darker pixel gives a negative number
            // for abs() and does not wrap round.
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(q[k] - mid[k]));
          }
        EXPECT_LT(worst, 40);
      }
    }
  }
}

TEST_F(ArtLibraryTest, PivotsSitWhereTheyAreUsed) {
  // Tongue: pivot at its root, on the left end.
  const SpriteArt& tongue = Get("snake/tongue");
  // Pivots are fractions of the picture's size, with y counted downwards from the top row, so
  // multiplying by width or height gives a pixel position as used below.
  EXPECT_LT(tongue.pivot.x, 0.15f);
  EXPECT_FLOAT_EQ(tongue.pivot.y, 0.5f);
  auto tbox = OpaqueBox(tongue.image);
  EXPECT_NEAR(tbox[0], tongue.pivot.x * tongue.image.width, 4);
  // Hand: pivot on the fingertip, the hand itself below and to the right of it.
  const SpriteArt& hand = Get("ui/hand");
  int px = static_cast<int>(hand.pivot.x * hand.image.width),
      py = static_cast<int>(hand.pivot.y * hand.image.height);
  // Searches a square of 13 by 13 pixels around the pivot instead of the one pixel, as the outline
  // may round off just beside it. The fingertip lies close to the picture's corner, hence the
  // bounds test before each read.
  bool opaqueNear = false;
  for (int y = py - 6; y <= py + 6; ++y)
    for (int x = px - 6; x <= px + 6; ++x)
      if (x >= 0 && y >= 0 && x < hand.image.width && y < hand.image.height &&
          hand.image.Pixel(x, y)[3] > 200)
        opaqueNear = true;
  EXPECT_TRUE(opaqueNear);
  auto hbox = OpaqueBox(hand.image);
  // The hand may start at most 19 pixels left of or above the fingertip, while to the right and
  // below it must reach over more than half the picture.
  EXPECT_LT(px - hbox[0], 20);
  EXPECT_LT(py - hbox[1], 20);
  EXPECT_GT(hbox[2] - px, hand.image.width / 2);
  EXPECT_GT(hbox[3] - py, hand.image.height / 2);
}

// ---- Straight alpha ----

TEST(ArtPixels, PremultipliedPixelsAreUnpremultiplied) {
  // Native-endian ARGB32, as Cairo stores it: a = 255 opaque red, half-covered red, clear, a white glow.
  const uint32_t src[4] = {0xFFE8313Au, 0x80740000u /* red 0xE8 at half coverage */, 0x00000000u,
                           0x40404040u};
  unsigned char bytes[16];
  // Copying the words keeps the machine's own byte order, which is how Cairo lays out ARGB32.
  // Writing the bytes out by hand would fix the test to one kind of processor.
  std::memcpy(bytes, src, sizeof bytes);
  // The arguments are the width, the height and the row length in bytes: 4 pixels in one row of 16
  // bytes.
  eng::Image img = content::ImageFromPremultiplied(bytes, 4, 1, 16);
  ASSERT_EQ(img.rgba.size(), 16u);
  const uint8_t* opaque = img.Pixel(0, 0);
  EXPECT_EQ(opaque[0], 0xE8);
  EXPECT_EQ(opaque[1], 0x31);
  EXPECT_EQ(opaque[2], 0x3A);
  EXPECT_EQ(opaque[3], 255);
  const uint8_t* edge = img.Pixel(1, 0);
  // Dividing the alpha back out gives 0x74 * 255 / 0x80 = 116 * 255 / 128, about 231. The original
  // 0xE8 is 232; the one level lost to 8-bit rounding is the tolerance.
  EXPECT_NEAR(edge[0], 0xE8, 1);  // keeps its red, not darkened to 0x74
  EXPECT_EQ(edge[1], 0);
  EXPECT_EQ(edge[3], 0x80);
  const uint8_t* clear = img.Pixel(2, 0);
  // With alpha 0 there is nothing to divide by, so the result must be plain zero. Or-ing the four
  // bytes gives 0 only if each of them is 0.
  EXPECT_EQ(clear[0] | clear[1] | clear[2] | clear[3], 0);
  const uint8_t* glow = img.Pixel(3, 0);
  // The colour equals the alpha in premultiplied form, so it comes back as full white: 0x40 * 255
  // / 0x40 = 255.
  EXPECT_EQ(glow[0], 255);
  EXPECT_EQ(glow[3], 0x40);
}

TEST_F(ArtLibraryTest, SoftEdgesKeepTheirColour) {
  // The ripple is white with soft edges: straight alpha keeps every visible pixel white.
  const eng::Image& ripple = Get("fx/ripple").image;
  int soft = 0;
  for (int y = 0; y < ripple.height; ++y)
    for (int x = 0; x < ripple.width; ++x) {
      const uint8_t* p = ripple.Pixel(x, y);
      // Nearly clear pixels are left out because too little of their colour survives
      // premultiplying. At alpha 3, one step in the stored value is a jump of 85 in the recovered
      // colour.
      if (p[3] < 8) continue;
      if (p[3] < 200) ++soft;
      ASSERT_GE(std::min({p[0], p[1], p[2]}), 235) << "at " << x << "," << y << " alpha " << int(p[3]);
    }
  // Shows that the loop did meet soft pixels; a ripple with hard edges would pass the whiteness
  // check without testing anything.
  EXPECT_GT(soft, 500);
  // The red snake's half-covered outline pixels stay red rather than going dark.
  const eng::Image& head = Get("snake/head_4_0_0").image;
  int edge = 0, reddish = 0;
  for (int y = 0; y < head.height; ++y)
    for (int x = 0; x < head.width; ++x) {
      const uint8_t* p = head.Pixel(x, y);
      if (p[3] < 140 || p[3] > 220) continue;
      if (p[0] < 60) continue;  // pure shadow
      ++edge;
      // Red must clearly lead green. A pixel with red 232 and green 49 passes, as 2 * 49 + 30 =
      // 128, while a grey of 100 and 100 fails against 230.
      if (p[0] > 2 * p[1] + 30) ++reddish;
    }
  ASSERT_GT(edge, 10);
  // At least about four fifths must be reddish, in integer arithmetic: with 50 edge pixels the
  // limit is 40, so 41 are needed.
  EXPECT_GT(reddish, edge * 8 / 10);
}

// ---- Colours ----

TEST(ArtColors, SnakeColoursArePairwiseFarApart) {
  // Starting j at i + 1 visits each of the 45 pairs once and never compares a colour with itself.
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j)
      EXPECT_GT(DeltaE(content::SnakeColorRgb(i), content::SnakeColorRgb(j)), 25.0)
          << kColorNames[i] << " / " << kColorNames[j];
  // The pairs players confuse most get a wider margin.
  const std::pair<int, int> hard[] = {{8, 5}, {3, 9}, {0, 7}, {0, 6}, {7, 6}};
  // By the names above, the pairs are Black and Gray, Blue and Sky, Red and Orange, Red and Pink,
  // and Orange and Pink.
  for (auto [a, b] : hard)
    EXPECT_GT(DeltaE(content::SnakeColorRgb(a), content::SnakeColorRgb(b)), 40.0)
        << kColorNames[a] << " / " << kColorNames[b];
}

TEST(ArtColors, OutOfRangeColourFallsBackToRed) {
  // 10 is the first number past the end and -1 the first below the start, so both bounds are
  // covered.
  EXPECT_EQ(content::SnakeColorRgb(10), content::SnakeColorRgb(0));
  EXPECT_EQ(content::SnakeColorRgb(-1), content::SnakeColorRgb(0));
  EXPECT_FLOAT_EQ(content::SnakeColorRgb(3).a, 1.0f);
}

TEST_F(ArtLibraryTest, DrawnSnakeBodiesKeepTheirColoursApart) {
  // The average opaque colour of each middle piece: shading must not wash two colours together.
  std::vector<eng::Color> mean;
  for (int c = 0; c < 10; ++c) {
    const eng::Image& img = Get("snake/body_4_0_" + std::to_string(c) + "_1").image;
    double s[3] = {0, 0, 0};
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const uint8_t* p = img.Pixel(x, y);
        // Drops the soft edges and shadow, so the mean describes the body's own surface.
        if (p[3] < 250) continue;
        for (int k = 0; k < 3; ++k) s[k] += p[k];
        ++n;
      }
    // Stops the test before the means are divided by n.
    ASSERT_GT(n, 0);
    // Scales the byte sums to the 0..1 range that ToLab() expects: a sum of 20000 over 100 pixels
    // is a mean of 200, or about 0.78.
    mean.push_back({static_cast<float>(s[0] / n / 255), static_cast<float>(s[1] / n / 255),
                    static_cast<float>(s[2] / n / 255), 1});
  }
  // The limit is 20 here against 25 for the flat colours, because highlights and shadows shared by
  // all bodies pull their means closer together.
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j)
      EXPECT_GT(DeltaE(mean[i], mean[j]), 20.0) << kColorNames[i] << " / " << kColorNames[j];
}

// ---- Food shapes ----

TEST_F(ArtLibraryTest, FoodsDifferInShapeNotOnlyColour) {
  for (const char* prefix : {"food/", "food/icon_"}) {
    std::vector<std::vector<bool>> masks;
    int w = 0, h = 0;
    for (int c = 0; c < 10; ++c) {
      const eng::Image& img = Get(prefix + std::to_string(c)).image;
      if (c == 0) {
        w = img.width;
        h = img.height;
      }
      // The masks are compared index by index, so the ten pictures of a set must share one size;
      // otherwise the same k would mean different places, or run past the end of the smaller mask.
      ASSERT_EQ(img.width, w);
      ASSERT_EQ(img.height, h);
      std::vector<bool> m(static_cast<size_t>(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m[static_cast<size_t>(y) * w + x] = img.Pixel(x, y)[3] > 128;
      masks.push_back(std::move(m));
    }
    for (int i = 0; i < 10; ++i)
      for (int j = i + 1; j < 10; ++j) {
        // Counts the pixels covered by both foods and by at least one of them. Identical outlines
        // give a ratio of 1; an overlap of 900 out of 1000 gives 0.9 and just fails. The masks are
        // compared in place, without being moved to fit.
        int both = 0, either = 0;
        for (size_t k = 0; k < masks[i].size(); ++k) {
          both += masks[i][k] && masks[j][k];
          either += masks[i][k] || masks[j][k];
        }
        ASSERT_GT(either, 0);
        EXPECT_LT(static_cast<double>(both) / either, 0.9) << prefix << i << " vs " << prefix << j;
      }
  }
}

// ---- Repeating tiles ----

// Mean absolute difference between two columns (or rows) of an image.
double LineDiff(const eng::Image& img, bool columns, int a, int b) {
  // For columns, a and b are x positions and i walks down the rows; for rows it is the other way
  // round. The result is averaged over the four channels and lies in 0..255: a difference of 8 in
  // one channel along the whole line gives 2.
  double sum = 0;
  int n = columns ? img.height : img.width;
  for (int i = 0; i < n; ++i) {
    const uint8_t* p = columns ? img.Pixel(a, i) : img.Pixel(i, a);
    const uint8_t* q = columns ? img.Pixel(b, i) : img.Pixel(i, b);
    for (int k = 0; k < 4; ++k) sum += std::abs(p[k] - q[k]);
  }
  return sum / (n * 4);
}

TEST_F(ArtLibraryTest, RepeatingTilesJoinWithoutSeams) {
  struct Case {
    const char* name;
    bool acrossX, acrossY;
  };
  // Walls and belts are strips, so only the direction in which they repeat is checked.
  const Case cases[] = {{"board/tile", true, true},          {"conveyor/road", true, true},
                        {"ui/transition", true, true},       {"board/wall_h", true, false},
                        {"board/wall_v", false, true},       {"belt/track", true, false},
                        {"belt/track_frame_1", true, false}, {"belt/track_frame_3", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const eng::Image& img = Get(c.name).image;
    // Floor-like tiles that repeat both ways cover every pixel (edge strips may fade at their sides).
    if (c.acrossX && c.acrossY) {
      for (int k = 0; k < img.width * img.height; ++k) {
        ASSERT_EQ(img.rgba[k * 4 + 3], 255) << "hole in a tile";
      }
    }
    // The jump across the wrap (last line to first) is no bigger than an ordinary step inside.
    if (c.acrossX) {
      // Two copies laid side by side put the last column next to column 0, so this is the step the
      // player would see at the seam.
      double wrap = LineDiff(img, true, img.width - 1, 0);
      double inside = std::max(LineDiff(img, true, 0, 1), LineDiff(img, true, img.width - 2, img.width - 1));
      // Judging the seam against the steps beside it lets a strongly textured tile jump more than
      // a flat one. The + 3 leaves room for rounding where the inside is perfectly even: an inside
      // step of 2 allows 7, and 0 allows 3.
      EXPECT_LE(wrap, 2 * inside + 3) << "across x";
    }
    if (c.acrossY) {
      double wrap = LineDiff(img, false, img.height - 1, 0);
      double inside =
          std::max(LineDiff(img, false, 0, 1), LineDiff(img, false, img.height - 2, img.height - 1));
      EXPECT_LE(wrap, 2 * inside + 3) << "across y";
    }
  }
}

TEST_F(ArtLibraryTest, BeltFramesShiftTheTreadsByAQuarterPeriod) {
  const eng::Image& f0 = Get("belt/track_frame_0").image;
  // The still picture is exactly frame 0, so changing from one to the other causes no jump.
  EXPECT_EQ(Get("belt/track").image.rgba, f0.rgba);
  // Treads repeat every 0.25 world units (32 px); frame k is frame 0 moved 8k px along +x.
  const int period = 32, y = f0.height / 2;
  for (int k = 1; k < 4; ++k) {
    const eng::Image& fk = Get("belt/track_frame_" + std::to_string(k)).image;
    int worst = 0, unshifted = 0;
    for (int x = 0; x < f0.width; ++x) {
      // C++'s % keeps the sign of a negative left side, so the width is added and the remainder
      // taken again. With k = 1, x = 3 and a width of 128, 3 - 8 = -5 becomes 123. Wrapping is
      // right because 128 holds exactly four periods of 32.
      int from = ((x - k * period / 4) % f0.width + f0.width) % f0.width;
      for (int c = 0; c < 3; ++c) {
        worst = std::max(worst, std::abs(fk.Pixel(x, y)[c] - f0.Pixel(from, y)[c]));
        // Compares with frame 0 unmoved. Without this a belt with no treads, or four equal frames
        // of it, would pass the shift check.
        unshifted = std::max(unshifted, std::abs(fk.Pixel(x, y)[c] - f0.Pixel(x, y)[c]));
      }
    }
    EXPECT_LE(worst, 3) << "frame " << k;
    EXPECT_GT(unshifted, 20) << "frame " << k << " does not move";
  }
}

TEST_F(ArtLibraryTest, SlicedPicturesStretchOnlyTheirMiddle) {
  // Between the left and right borders every row is one colour, so stretching sideways changes
  // nothing; between the top and bottom borders the outline (alpha) is the same on every row, so the
  // rounded corners lie wholly inside the border (a vertical gradient may stretch, that is fine).
  for (const SpriteArt& a : *art_) {
    if (a.sliceBorder == 0) continue;
    SCOPED_TRACE(a.name);
    const eng::Image& img = a.image;
    int b = a.sliceBorder;
    for (int y = 0; y < img.height; ++y) {
      // The first column inside the left border is the reference for its row. For a panel 120 wide
      // with a border of 40, columns 40 to 79 must match it within 2 levels.
      const uint8_t* ref = img.Pixel(b, y);
      for (int x = b; x < img.width - b; ++x)
        for (int k = 0; k < 4; ++k) ASSERT_LE(std::abs(img.Pixel(x, y)[k] - ref[k]), 2) << x << "," << y;
    }
    // Runs over the full width, borders included, and compares alpha only, with row b as the
    // reference.
    for (int x = 0; x < img.width; ++x)
      for (int y = b; y < img.height - b; ++y)
        ASSERT_LE(std::abs(img.Pixel(x, y)[3] - img.Pixel(x, b)[3]), 2) << x << "," << y;
  }
}

// ---- Determinism ----

TEST_F(ArtLibraryTest, DrawingIsDeterministic) {
  // The cache tests below lean on this: they compare pictures drawn again after damage with those
  // drawn at the start of the suite.
  std::vector<SpriteArt> again = content::DrawAllArt();
  ASSERT_EQ(again.size(), art_->size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_EQ(again[i].name, (*art_)[i].name);
    // Compared inside EXPECT_TRUE so that a failure prints the picture's name rather than its
    // pixel bytes.
    EXPECT_TRUE(again[i].image.rgba == (*art_)[i].image.rgba) << again[i].name;
  }
}

// ---- Cache ----

using testfiles::ReadAll;
using testfiles::TempDir;
using testfiles::WriteAll;

// A difference in length ends this helper, not the calling test, and keeps b[i] from being read
// past the end. Scale and pivot are compared exactly, so the cache has to give the floats back
// unrounded.
void ExpectSameArt(const std::vector<SpriteArt>& a, const std::vector<SpriteArt>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].name);
    EXPECT_EQ(a[i].name, b[i].name);
    EXPECT_EQ(a[i].image.width, b[i].image.width);
    EXPECT_EQ(a[i].image.height, b[i].image.height);
    EXPECT_TRUE(a[i].image.rgba == b[i].image.rgba);
    EXPECT_EQ(a[i].pixelsPerUnit, b[i].pixelsPerUnit);
    EXPECT_EQ(a[i].pivot, b[i].pivot);
    EXPECT_EQ(a[i].sliceBorder, b[i].sliceBorder);
  }
}

TEST_F(ArtLibraryTest, CacheRoundTrips) {
  TempDir dir;
  fs::path file = content::ArtCachePath(dir.path());
  ASSERT_TRUE(content::WriteArtCache(file, *art_));
  // No temporary file may stay beside the cache after a successful write.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  std::vector<SpriteArt> back;
  std::string why;
  ASSERT_TRUE(content::ReadArtCache(file, back, why)) << why;
  ExpectSameArt(back, *art_);
}

TEST_F(ArtLibraryTest, LoadUsesAValidCacheInsteadOfDrawing) {
  TempDir dir;
  fs::path file = content::ArtCachePath(dir.path());
  // A valid cache whose pixels differ from what drawing gives: only reading it can return them.
  std::vector<SpriteArt> marked = *art_;
  // XOR with a non-zero value is sure to change the byte, whatever was drawn there.
  marked[0].image.rgba[0] ^= 0x5A;
  ASSERT_TRUE(content::WriteArtCache(file, marked));
  eng::Log log;
  log.SetEcho(false);
  std::vector<SpriteArt> loaded = content::LoadOrDrawArt(dir.path(), &log);
  ExpectSameArt(loaded, marked);
  // A cache that is simply used gives no report; the log is for trouble.
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ArtLibraryTest, DamagedCachesAreRejectedWithAReason) {
  TempDir dir;
  fs::path file = content::ArtCachePath(dir.path());
  ASSERT_TRUE(content::WriteArtCache(file, *art_));
  const std::vector<char> good = ReadAll(file);
  // Keeps the fixed cuts at 20 and 32 bytes, and the edit at byte 8, inside the file.
  ASSERT_GT(good.size(), 1000u);
  struct Case {
    const char* what;
    std::vector<char> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", {}});
  cases.push_back({"header cut short", std::vector<char>(good.begin(), good.begin() + 20)});
  cases.push_back({"header only", std::vector<char>(good.begin(), good.begin() + 32)});
  cases.push_back({"half the file", std::vector<char>(good.begin(), good.begin() + good.size() / 2)});
  cases.push_back({"last byte missing", std::vector<char>(good.begin(), good.end() - 1)});
  std::vector<char> longer = good;
  longer.push_back('x');
  cases.push_back({"one byte too many", longer});
  std::vector<char> flipped = good;
  // The length stays right, so only a check of the contents can notice this one.
  flipped[good.size() / 3] ^= 0x01;
  cases.push_back({"one pixel bit flipped", flipped});
  std::vector<char> version = good;
  version[8] = static_cast<char>(version[8] + 1);
  cases.push_back({"another art version", version});
  std::vector<char> garbage(good.size());
  // Computed from the index, so the bytes are the same on each run, and as long as the good file,
  // so the length alone does not give them away.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
  cases.push_back({"garbage", garbage});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file, c.bytes);
    std::vector<SpriteArt> out;
    std::string why;
    EXPECT_FALSE(content::ReadArtCache(file, out, why));
    // A failed read must hand back no pictures at all, so that a caller cannot go on with half a
    // set, and must say why.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(why.empty());
  }
  std::vector<SpriteArt> out;
  std::string why;
  EXPECT_FALSE(content::ReadArtCache(dir.path() / "missing.bin", out, why));
  // A cache of the right version that lacks a picture is not trusted either.
  std::vector<SpriteArt> fewer(art_->begin(), art_->end() - 1);
  // Writing accepts an incomplete list; it is the reader that compares it with the pictures it
  // expects.
  ASSERT_TRUE(content::WriteArtCache(file, fewer));
  EXPECT_FALSE(content::ReadArtCache(file, out, why));
  EXPECT_NE(why.find("expected"), std::string::npos) << why;
}

TEST_F(ArtLibraryTest, DamagedCacheIsRedrawnAndReplaced) {
  TempDir dir;
  fs::path file = content::ArtCachePath(dir.path());
  ASSERT_TRUE(content::WriteArtCache(file, *art_));
  std::vector<char> bytes = ReadAll(file);
  bytes.resize(bytes.size() / 2);
  WriteAll(file, bytes);
  eng::Log log;
  log.SetEcho(false);
  std::vector<SpriteArt> art = content::LoadOrDrawArt(dir.path(), &log);
  ExpectSameArt(art, *art_);
  // One damaged file gives exactly one line, and that line must name both the file and the reason.
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find(file.string()), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("truncated"), std::string::npos) << log.Lines()[0];
  // The file was rewritten whole.
  std::vector<SpriteArt> back;
  std::string why;
  EXPECT_TRUE(content::ReadArtCache(file, back, why)) << why;
}

TEST(ArtCache, UnwritableCacheFolderStillGivesTheArt) {
  TempDir dir;
  // The cache "folder" is a plain file: nothing can be written under it.
  fs::path notADir = dir.path() / "plain_file";
  WriteAll(notADir, {'x'});
  eng::Log log;
  log.SetEcho(false);
  std::vector<SpriteArt> art = content::LoadOrDrawArt(notADir, &log);
  EXPECT_EQ(art.size(), content::ArtNames().size());
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines().back().find("could not be written"), std::string::npos);
}

}  // namespace
