// Colour-blind mode: the simulation of colour-vision deficiencies it is checked with, the marks that
// keep every pair of colours apart under protanopia, deuteranopia and tritanopia, and the settings
// switch that stores the mode and re-skins the board at once.
//
// The measure: a marked picture is laid over the board floor, both pictures of a colour pair are
// run through the simulation, and the CIE76 Delta E of each pixel is taken. A pair counts as
// tellable apart when the mean over the picture is at least kMinMeanDeltaE (three times a
// just-noticeable difference) and at least kMinClearShare of the picture differs by more than
// kClearDeltaE (clearly different at a glance): the mark's own shape, not only a tint.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/Harness.h"
#include "content/art/ArtLibrary.h"
#include "engine/render/ColorVision.h"
#include "engine/render/Sprite.h"
#include "engine/store/Store.h"
#include "game/gameplay/BodySnakeManager.h"
#include "game/gameplay/ColorBlindMode.h"
#include "game/gameplay/FoodManager.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GaraManager.h"
#include "game/gameplay/KeySave.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/SnakeManager.h"
#include "game/ui/PannelSetting.h"
#include "game/ui/UIManager.h"

namespace {

using eng::Rgb8;
using eng::Vision;

constexpr double kMinMeanDeltaE = 7.0;
constexpr double kClearDeltaE = 20.0;
constexpr double kMinClearShare = 0.05;
constexpr Rgb8 kFloor = {0xE3, 0xEA, 0xF7};  // the board's light floor tile

const Vision kDeficiencies[] = {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
const char* kNames[10] = {"Red",  "Yellow", "Green",  "Blue",  "Violet",
                          "Gray", "Pink",   "Orange", "Black", "Sky"};

Rgb8 Rgb(const eng::Color& c) {
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(v * 255)); };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

struct PairDistance {
  double mean = 0;   // mean Delta E over the pixels either picture covers
  double clear = 0;  // share of those pixels that differ by more than kClearDeltaE
};

// A picture laid over the floor and seen with one vision: its CIELAB pixels and which of them the
// picture covers.
struct Seen {
  std::vector<eng::Lab> lab;
  std::vector<bool> covered;
  int width = 0, height = 0;
};

Seen SeeOnFloor(const eng::Image& img, Vision v) {
  Seen s;
  s.width = img.width;
  s.height = img.height;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.Pixel(x, y);
      const double alpha = p[3] / 255.0;
      Rgb8 o{};
      for (size_t k = 0; k < 3; ++k)
        o[k] = static_cast<uint8_t>(std::lround(p[k] * alpha + kFloor[k] * (1 - alpha)));
      s.lab.push_back(eng::ToLab(eng::SimulateVision(o, v)));
      s.covered.push_back(p[3] >= 128);
    }
  return s;
}

PairDistance Distance(const Seen& a, const Seen& b) {
  PairDistance d;
  if (a.width != b.width || a.height != b.height) return {0, 0};
  int n = 0, clear = 0;
  double sum = 0;
  for (size_t i = 0; i < a.lab.size(); ++i) {
    if (!a.covered[i] && !b.covered[i]) continue;
    const double e = eng::DeltaE76(a.lab[i], b.lab[i]);
    sum += e;
    clear += e > kClearDeltaE;
    ++n;
  }
  if (n == 0) return d;
  d.mean = sum / n;
  d.clear = static_cast<double>(clear) / n;
  return d;
}

class MarkedArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    art_ = new std::map<std::string, content::SpriteArt>();
    for (content::SpriteArt& a : content::DrawAllArt()) (*art_)[a.name] = std::move(a);
  }
  static void TearDownTestSuite() {
    delete art_;
    art_ = nullptr;
  }
  static const eng::Image& Picture(const std::string& name) {
    static const eng::Image none;
    auto it = art_->find(name);
    if (it == art_->end()) {
      ADD_FAILURE() << "no picture " << name;
      return none;
    }
    return it->second.image;
  }
  static std::map<std::string, content::SpriteArt>* art_;
};

std::map<std::string, content::SpriteArt>* MarkedArt::art_ = nullptr;

// --- The simulation ------------------------------------------------------------------------------

TEST(ColorVision, GreysStayGreyAndNormalVisionChangesNothing) {
  for (uint8_t g : {0, 64, 128, 200, 255}) {
    for (Vision v : kDeficiencies) {
      Rgb8 s = eng::SimulateVision(Rgb8{g, g, g}, v);
      EXPECT_LT(eng::DeltaE76(s, Rgb8{g, g, g}), 1.0) << eng::VisionName(v) << " grey " << int{g};
    }
  }
  EXPECT_EQ(eng::SimulateVision(Rgb8{232, 49, 58}, Vision::Normal), (Rgb8{232, 49, 58}));
  EXPECT_NEAR(eng::DeltaE76(Rgb8{255, 255, 255}, Rgb8{0, 0, 0}), 100.0, 0.01);
}

TEST(ColorVision, EachDeficiencyCollapsesItsOwnConfusionLine) {
  // Pure red against pure green: far apart normally, much closer without L or M cones; tritanopia
  // keeps them apart. Blue against violet: a protan/deutan confusion; blue against green, tritan.
  struct Case {
    Rgb8 a, b;
    Vision v;
    bool collapses;
  } cases[] = {
      {{255, 0, 0}, {0, 160, 0}, Vision::Protanopia, true},
      {{255, 0, 0}, {0, 160, 0}, Vision::Deuteranopia, true},
      {{255, 0, 0}, {0, 160, 0}, Vision::Tritanopia, false},
      {{0x2A, 0x62, 0xEE}, {0xA9, 0x46, 0xE0}, Vision::Protanopia, true},
      {{0x3C, 0xCB, 0xF7}, {0x3E, 0xC4, 0x3A}, Vision::Tritanopia, true},
  };
  for (const Case& c : cases) {
    const double normal = eng::DeltaE76(c.a, c.b);
    const double seen = eng::DeltaE76(eng::SimulateVision(c.a, c.v), eng::SimulateVision(c.b, c.v));
    if (c.collapses)
      EXPECT_LT(seen, normal * 0.6) << eng::VisionName(c.v);
    else
      EXPECT_GT(seen, normal * 0.6) << eng::VisionName(c.v);
  }
}

TEST(ColorVision, NamesRoundTripAndUnknownNamesAreRefused) {
  for (Vision v : {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
    EXPECT_EQ(eng::VisionFromName(eng::VisionName(v)), v);
  EXPECT_EQ(eng::VisionFromName("deutan"), Vision::Deuteranopia);
  EXPECT_FALSE(eng::VisionFromName("grey").has_value());
}

// --- The marks -----------------------------------------------------------------------------------

TEST(ColorVision, WithoutMarksSomeSnakeColoursRunTogether) {
  // Why the mode exists: under each of protanopia and deuteranopia at least one pair of the game's
  // colours comes closer than the threshold.
  for (Vision v : {Vision::Protanopia, Vision::Deuteranopia}) {
    double closest = 1e9;
    for (int i = 0; i < 10; ++i)
      for (int j = i + 1; j < 10; ++j)
        closest = std::min(closest, eng::DeltaE76(eng::SimulateVision(Rgb(content::SnakeColorRgb(i)), v),
                                                  eng::SimulateVision(Rgb(content::SnakeColorRgb(j)), v)));
    EXPECT_LT(closest, kMinMeanDeltaE) << eng::VisionName(v);
  }
}

TEST_F(MarkedArt, EveryPairOfMarkedPicturesStaysApartUnderEachDeficiency) {
  // Heads and the three body pieces in every size, foods and garage signs; a failure also shows
  // the plain pictures of the same pair for comparison.
  struct Family {
    std::string marked, plain;  // printf-style with the colour last
  };
  std::vector<Family> families;
  for (int s : {4, 6, 10}) {
    const std::string z = std::to_string(s);
    families.push_back({"snake/mhead_" + z + "_0_%d", "snake/head_" + z + "_0_%d"});
    for (int p = 0; p < 3; ++p)
      families.push_back({"snake/mbody_" + z + "_0_%d_" + std::to_string(p),
                          "snake/body_" + z + "_0_%d_" + std::to_string(p)});
  }
  families.push_back({"food/mark_%d", "food/%d"});
  families.push_back({"garage/msign_%d", "garage/sign_%d"});
  auto name = [](const std::string& pattern, int c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern.c_str(), c);
    return std::string(buf);
  };
  for (const Family& f : families)
    for (Vision v : kDeficiencies) {
      std::vector<Seen> seen;
      for (int c = 0; c < 10; ++c) seen.push_back(SeeOnFloor(Picture(name(f.marked, c)), v));
      for (int i = 0; i < 10; ++i)
        for (int j = i + 1; j < 10; ++j) {
          const PairDistance d = Distance(seen[i], seen[j]);
          if (d.mean >= kMinMeanDeltaE && d.clear >= kMinClearShare) continue;
          const PairDistance plain =
              Distance(SeeOnFloor(Picture(name(f.plain, i)), v), SeeOnFloor(Picture(name(f.plain, j)), v));
          ADD_FAILURE() << f.marked << " " << eng::VisionName(v) << " " << kNames[i] << "/" << kNames[j]
                        << ": mean " << d.mean << ", clear " << d.clear << " (plain: " << plain.mean << ", "
                        << plain.clear << ")";
        }
    }
}

TEST_F(MarkedArt, MarksDifferInShapeNotOnlyInTheColourUnderThem) {
  // The bare marks are all white: any two differ by where they cover, at least a tenth of the
  // larger one, so the shape alone tells them apart.
  for (int i = 0; i < 10; ++i)
    for (int j = i + 1; j < 10; ++j) {
      const eng::Image& a = Picture("ui/mark_" + std::to_string(i));
      const eng::Image& b = Picture("ui/mark_" + std::to_string(j));
      ASSERT_EQ(a.width, b.width);
      int onlyOne = 0, areaA = 0, areaB = 0;
      for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
          const bool ia = a.Pixel(x, y)[3] > 128, ib = b.Pixel(x, y)[3] > 128;
          onlyOne += ia != ib;
          areaA += ia;
          areaB += ib;
        }
      EXPECT_GT(onlyOne, std::max(areaA, areaB) / 10) << kNames[i] << "/" << kNames[j];
    }
}

// --- The switch ----------------------------------------------------------------------------------

app::HarnessOptions Fixture(const std::string& file, std::vector<std::pair<std::string, int>> stored = {}) {
  app::HarnessOptions o;
  o.level = 2;
  o.levelFile = app::FixturePath(file);
  o.pictures = true;
  o.stored = std::move(stored);
  return o;
}

// True when every snake head and body piece, every food and every garage sign shows a marked
// picture (`marked`) or every one shows a plain one.
void ExpectBoardMarked(app::Harness& h, bool marked) {
  int checked = 0;
  auto isMarked = [](const eng::Sprite* s) {
    return s && (s->name.rfind("snake/mhead_", 0) == 0 || s->name.rfind("snake/mbody_", 0) == 0 ||
                 s->name.rfind("food/mark_", 0) == 0);
  };
  for (game::SnakeManager* s : h.Engine().FindAll<game::SnakeManager>()) {
    ASSERT_NE(s->head2D, nullptr);
    EXPECT_EQ(isMarked(s->head2D->sprite), marked) << s->gameObject()->Name();
    for (game::BodySnakeManager* b : s->listBody) {
      EXPECT_EQ(isMarked(b->body2D->sprite), marked) << s->gameObject()->Name() << " piece " << b->bodyIndex;
      ++checked;
    }
  }
  for (game::FoodManager* f : h.Engine().FindAll<game::FoodManager>()) {
    EXPECT_EQ(isMarked(f->imgIcon->sprite), marked) << "food";
    ++checked;
  }
  for (game::GaraManager* g : h.Engine().FindAll<game::GaraManager>()) {
    if (g->colorShown < 0) continue;
    ASSERT_NE(g->sprColor->sprite, nullptr);
    EXPECT_EQ(g->sprColor->sprite->name.rfind("garage/msign_", 0) == 0, marked) << "garage sign";
  }
  EXPECT_GT(checked, 10);
}

TEST(ColorBlindMode, OffByDefaultAndAStoredOnStartsMarked) {
  for (int stored : {-1, 0, 1}) {
    SCOPED_TRACE(stored);
    std::vector<std::pair<std::string, int>> s;
    if (stored >= 0) s = {{game::KeySave::colorBlindMode, stored}};
    app::Harness h(Fixture("three_snakes.json", s));
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Step(30);  // every body segment built
    EXPECT_EQ(game::ColorBlindMode::IsOn(h.Engine()), stored == 1);
    ExpectBoardMarked(h, stored == 1);
  }
}

TEST(ColorBlindMode, TheSettingsSwitchStoresTheModeAndReskinsTheBoardAtOnce) {
  for (const char* level : {"three_snakes.json", "garage_three.json"}) {
    SCOPED_TRACE(level);
    app::Harness h(Fixture(level));
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Step(30);
    h.Ui()->ShowSetting();
    h.Step();
    auto* panel = h.Ui()->pannelSetting->GetComponent<game::PannelSetting>();
    EXPECT_EQ(panel->useColorBlind, 0);
    EXPECT_TRUE(panel->obj_Off_ColorBlind->ActiveSelf());
    EXPECT_FALSE(panel->obj_On_ColorBlind->ActiveSelf());
    eng::Store& store = h.Run().Store();
    for (bool on : {true, false}) {
      SCOPED_TRACE(on ? "switched on" : "switched off again");
      panel->ChangeStateColorBlind();
      EXPECT_EQ(panel->useColorBlind, on ? 1 : 0);
      EXPECT_EQ(panel->obj_On_ColorBlind->ActiveSelf(), on);
      EXPECT_EQ(panel->obj_Off_ColorBlind->ActiveSelf(), !on);
      EXPECT_EQ(store.GetInt(game::KeySave::colorBlindMode, -1), on ? 1 : 0);
      ExpectBoardMarked(h, on);
    }
    // Foods laid after the switch follow it too: switch on, replay the level, check the new belt.
    panel->ChangeStateColorBlind();
    panel->Close();
    h.Ui()->Replay(false);
    h.Step(5);
    ASSERT_TRUE(h.WaitUntilPlayable());
    h.Step(30);
    ExpectBoardMarked(h, true);
  }
}

}  // namespace
