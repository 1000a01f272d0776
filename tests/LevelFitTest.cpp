// Fitting levels to the board: the level tool's camera fit on small fixtures (a level that needs
// no camera of its own, one whose snake reaches past the default board's side, one that cannot fit
// at all), the game placing its walls where the fit said, spreading a sparse layout without
// changing its puzzle, and every shipped level's content inside the board the game really gives
// it, at 9:16 and at 9:21.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/Harness.h"
#include "engine/render/CameraComponent.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelManager.h"
#include "game/gameplay/WallController.h"
#include "tools/levels/Fit.h"
#include "tools/levels/LevelCheck.h"

namespace {

namespace fs = std::filesystem;

const tools::Environment& Env() {
  static const tools::Environment env = [] {
    std::string error;
    auto e = tools::LoadEnvironment({}, &error);
    EXPECT_TRUE(e) << error;
    return e ? *e : tools::Environment{};
  }();
  return env;
}

const fs::path kDataDir = SNAKEBELT_DATA_DIR;

content::LevelData Load(const fs::path& file) {
  std::string error;
  const content::BoardArea area = Env().Board();
  auto level = content::LoadLevelFile(file, Env().ColourPool(), &error, &area);
  EXPECT_TRUE(level) << error;
  return level ? *level : content::LevelData{};
}

fs::path Scratch(const std::string& name) {
  return fs::temp_directory_path() / ("sb_levelfit_" + std::to_string(::getpid()) + "_" + name);
}

content::LevelData Fixture(const std::string& name) {
  return Load(app::FixturePath(name));
}

/// The board the game gives a level once it has set it up: between its walls, inside the view.
struct GameBoardRect {
  bool ok = false;
  float left = 0, right = 0, bottom = 0, top = 0;
  float cameraSize = 0;
  std::string Describe() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "x %.2f..%.2f, y %.2f..%.2f (camera %.2f)", left, right, bottom, top,
                  cameraSize);
    return buf;
  }
};

GameBoardRect MeasureBoard(const fs::path& file, int levelNumber, int width, int height) {
  app::HarnessOptions o;
  o.levelFile = file;
  o.level = levelNumber;
  o.width = width;
  o.height = height;
  o.stored = {{"done_Tut", 1}};
  app::Harness h(o);
  GameBoardRect r;
  if (!h.Ok()) {
    ADD_FAILURE() << h.Error();
    return r;
  }
  h.Engine().GetLog().SetEcho(false);
  if (!h.WaitUntilPlayable(900)) {
    ADD_FAILURE() << file << ": the level did not become playable";
    return r;
  }
  game::LevelManager& lm = h.Board();
  eng::Camera* cam = eng::Camera::Main(h.Engine());
  if (!cam || !lm.wallLeft || !lm.wallRight || !lm.wallBottom || !lm.wallTop) {
    ADD_FAILURE() << "no camera or walls";
    return r;
  }
  const eng::Vec3 c = cam->gameObject()->Position();
  const float halfW = cam->ViewWidth() / 2, halfH = cam->ViewHeight() / 2;
  r.cameraSize = cam->orthographicSize;
  r.left = std::max(lm.wallLeft->Position().x, c.x - halfW);
  r.right = std::min(lm.wallRight->Position().x, c.x + halfW);
  r.bottom = std::max(lm.wallBottom->gameObject()->Position().y, c.y - halfH);
  r.top = std::min(lm.wallTop->gameObject()->Position().y, c.y + halfH);
  r.ok = true;
  return r;
}

bool Inside(const tools::Box& box, const GameBoardRect& r) {
  return box.left >= r.left && box.right <= r.right && box.bottom >= r.bottom && box.top <= r.top;
}

std::string Describe(const tools::Box& b) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "x %.2f..%.2f, y %.2f..%.2f", b.left, b.right, b.bottom, b.top);
  return buf;
}

// --- The camera fit ------------------------------------------------------------------------------

TEST(LevelFit, ChoosesTheSmallestCameraThatHoldsTheContent) {
  const content::BootConfig& config = Env().config;
  content::LevelData three = Fixture("fit_three.json");
  // A snake standing against the right wall, its head past the default board's edge.
  content::LevelData wide = three;
  wide.snakes[2].position = {4.9f, -3, 0};
  wide.snakes[2].angle = 90;
  wide.snakes[2].bodyStart = 3;
  // A snake whose head reaches over the top wall: the top wall never moves, no camera holds it.
  content::LevelData high = three;
  high.snakes[0].position = {0, 2.6f, 0};

  struct Case {
    const char* what;
    const content::LevelData* level;
    bool fits;
    bool ownSize;
  };
  const Case cases[] = {
      {"three snakes in the middle", &three, true, false},
      {"a snake against the right wall", &wide, true, true},
      {"a head over the top wall", &high, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tools::CameraFit fit = tools::FitCamera(*c.level, config, 0);
    EXPECT_EQ(fit.fits, c.fits);
    EXPECT_EQ(fit.ownSize, c.ownSize);
    EXPECT_GE(fit.size, config.minSizeCam);
    EXPECT_LE(fit.size, config.maxSizeCam);
    if (!fit.fits) continue;
    // Smallest: one step less would not hold it (unless it is the boot's own size).
    if (fit.ownSize) {
      content::LevelData less = tools::WithCamera(*c.level, fit, config);
      less.sizeCamNew = fit.size - tools::kFitStep;
      EXPECT_FALSE(fit.content.Inside(tools::BoardAt(less, less.sizeCamNew, tools::kAspectWide, config), 0) &&
                   fit.content.Inside(tools::BoardAt(less, less.sizeCamNew, tools::kAspectTall, config), 0))
          << "camera " << fit.size << " is not the smallest";
    } else {
      EXPECT_FLOAT_EQ(fit.size, config.minSizeCam);
    }
  }
}

TEST(LevelFit, TheGamePutsItsWallsOutsideTheFittedContentAtBothAspects) {
  const content::BootConfig& config = Env().config;
  content::LevelData wide = Fixture("fit_three.json");
  wide.snakes[2].position = {4.9f, -3, 0};
  wide.snakes[2].angle = 90;
  wide.snakes[2].bodyStart = 3;
  // Past the board at the default camera (the board keeps pictures a little in from the walls)...
  const tools::Box content = tools::ContentBox(wide, config);
  EXPECT_GT(content.right, tools::BoardFor(wide, config).right)
      << "the fixture should crowd the default board";
  const fs::path plain = Scratch("wide_default.json");
  std::string error;
  ASSERT_TRUE(tools::WriteLevelFile(plain, wide, &error)) << error;
  GameBoardRect atDefault = MeasureBoard(plain, 2, 540, 960);
  ASSERT_TRUE(atDefault.ok);
  const float clearance = atDefault.right - tools::BoardFor(wide, config).right;
  // ...and with the fitted camera as far from the game's walls as the board keeps, on both screens.
  tools::CameraFit fit = tools::FitCamera(wide, config, 0);
  ASSERT_TRUE(fit.fits);
  EXPECT_TRUE(fit.ownSize);
  const fs::path fitted = Scratch("wide_fitted.json");
  ASSERT_TRUE(tools::WriteLevelFile(fitted, tools::WithCamera(wide, fit, config), &error)) << error;
  for (auto [w, h] : {std::pair{540, 960}, std::pair{540, 1260}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    GameBoardRect r = MeasureBoard(fitted, 2, w, h);
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(Inside(content, r)) << Describe(content) << " on the board " << r.Describe();
    EXPECT_GE(r.right - content.right, clearance - 0.01f)
        << Describe(content) << " on the board " << r.Describe();
  }
  fs::remove(plain);
  fs::remove(fitted);
}

// A level's own camera whose board is wider than a 9:21 screen shows (the view there widens only up
// to maxSizeCam): validate says which snake loses its side there.
TEST(LevelFit, ValidateNotesASnakeCutOnA921Screen) {
  content::LevelData wide = Fixture("fit_three.json");
  wide.changeSizeCam = true;
  wide.sizeCamNew = 11;
  wide.snakes[2].position = {5.1f, -3, 0};
  wide.snakes[2].angle = 90;
  wide.snakes[2].bodyStart = 3;
  const fs::path file = Scratch("cut_tall.json");
  std::string error;
  ASSERT_TRUE(tools::WriteLevelFile(file, wide, &error)) << error;
  tools::ToolSettings noBot;
  noBot.play = false;
  noBot.level = 2;
  tools::LevelCheck c = tools::ValidateLevel(file, Env(), noBot);
  bool noted = false;
  for (const auto& w : c.warnings)
    noted = noted || (w.snake == 3 && w.message.find("9:21") != std::string::npos);
  EXPECT_TRUE(noted) << "no note on snake 3";
  // The fit would not choose that camera: no size within the limits holds it at 9:21.
  EXPECT_FALSE(tools::FitCamera(wide, Env().config, 0).fits);
  fs::remove(file);
}

// --- Spreading -----------------------------------------------------------------------------------

TEST(LevelFit, SpreadingASparseLayoutKeepsItsPuzzleAndStaysOnTheBoard) {
  const content::BootConfig& config = Env().config;
  content::LevelData three = Fixture("fit_three.json");
  tools::SpreadResult r = tools::SpreadLevel(three, config, 0.85f);
  ASSERT_TRUE(r.spread) << r.why;
  EXPECT_GT(std::max(r.across, r.upDown), 1.05f);
  const tools::Box before = tools::ContentBox(three, config), after = tools::ContentBox(r.level, config);
  EXPECT_GT(after.Width() * after.Height(), before.Width() * before.Height() * 1.1f);
  EXPECT_TRUE(after.Inside(tools::BoardFor(r.level, config), 0)) << Describe(after);
  EXPECT_TRUE(tools::PuzzleOf(r.level, tools::BoardShapes(r.level, config)) ==
              tools::PuzzleOf(three, tools::BoardShapes(three, config)));
  // Only positions move: sizes, angles, bodies and the solution stay.
  ASSERT_EQ(r.level.snakes.size(), three.snakes.size());
  for (size_t i = 0; i < three.snakes.size(); ++i) {
    EXPECT_EQ(r.level.snakes[i].angle, three.snakes[i].angle);
    EXPECT_EQ(r.level.snakes[i].bodyStart, three.snakes[i].bodyStart);
    EXPECT_EQ(r.level.snakes[i].size, three.snakes[i].size);
  }
  EXPECT_EQ(r.level.solution, three.solution);
  // And the game agrees: the written level is sound and won.
  const fs::path file = Scratch("spread.json");
  std::string error;
  ASSERT_TRUE(tools::WriteLevelFile(file, r.level, &error)) << error;
  tools::ToolSettings one;
  one.seeds = {1};
  one.level = 2;
  tools::LevelCheck check = tools::ValidateLevel(file, Env(), one);
  for (const auto& p : check.problems) ADD_FAILURE() << p.check << " snake " << p.snake << ": " << p.message;
  fs::remove(file);
}

TEST(LevelFit, ALevelThatFillsTheBoardOrHasMachinesIsNotSpread) {
  const content::BootConfig& config = Env().config;
  struct Case {
    const char* fixture;
    const char* why;
  };
  const Case cases[] = {
      {"garage_three.json", "garages or conveyors"},
      {"conveyor_eight.json", "garages or conveyors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    tools::SpreadResult r = tools::SpreadLevel(Fixture(c.fixture), config, 0.85f);
    EXPECT_FALSE(r.spread);
    EXPECT_NE(r.why.find(c.why), std::string::npos) << r.why;
  }
  // A level already spread over the board stays as it is.
  tools::SpreadResult full = tools::SpreadLevel(Load(content::LevelPath(kDataDir, 5)), config, 0.6f);
  EXPECT_FALSE(full.spread);
}

// --- The command line ------------------------------------------------------------------------------

struct Ran {
  int status = -1;
  std::string out;
};

Ran RunTool(const std::string& args) {
  fs::path tool = fs::path(SNAKEBELT_TEST_BINARY_DIR) / "tools" / "snakebelt-levels";
  Ran r;
  if (!fs::exists(tool)) {
    ADD_FAILURE() << tool << " is missing: build the snakebelt-levels target";
    return r;
  }
  std::string cmd = tool.string() + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) r.out.append(buf, n);
  int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// `fit` checks without --write (exit 1 while a file's camera or layout is not the fit), stores the
// fit with --write (then the check passes), and refuses bad options with exit 2.
TEST(LevelFitTool, ChecksWritesAndRefusesBadOptions) {
  const content::BootConfig& config = Env().config;
  content::LevelData wide = Fixture("fit_three.json");
  wide.snakes[2].position = {4.9f, -3, 0};
  wide.snakes[2].angle = 90;
  wide.snakes[2].bodyStart = 3;
  const fs::path file = Scratch("tool_wide.json");
  std::string error;
  ASSERT_TRUE(tools::WriteLevelFile(file, wide, &error)) << error;

  Ran check = RunTool("fit " + file.string());
  EXPECT_EQ(check.status, 1) << check.out;
  EXPECT_NE(check.out.find("(its own)"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("differs from the file"), std::string::npos) << check.out;

  Ran write = RunTool("fit --write " + file.string());
  EXPECT_EQ(write.status, 0) << write.out;
  content::LevelData stored = Load(file);
  tools::CameraFit fit = tools::FitCamera(wide, config, 0);
  EXPECT_TRUE(stored.changeSizeCam);
  EXPECT_NEAR(stored.sizeCamNew, fit.size, 1e-3);
  EXPECT_EQ(RunTool("fit " + file.string()).status, 0);

  // The spread, written, keeps the level sound; a second spread finds nothing more to do.
  const fs::path sparse = Scratch("tool_sparse.json");
  ASSERT_TRUE(tools::WriteLevelFile(sparse, Fixture("fit_three.json"), &error)) << error;
  Ran spread = RunTool("fit --spread 0.85 --write " + sparse.string());
  EXPECT_EQ(spread.status, 0) << spread.out;
  EXPECT_NE(spread.out.find("spread"), std::string::npos) << spread.out;
  Ran again = RunTool("fit --spread 0.85 " + sparse.string());
  EXPECT_EQ(again.status, 0) << again.out;
  tools::ToolSettings noBot;
  noBot.play = false;
  noBot.level = 2;
  EXPECT_TRUE(tools::ValidateLevel(sparse, Env(), noBot).Ok());

  struct Bad {
    const char* args;
    const char* says;
  };
  const Bad bad[] = {
      {"fit", "needs at least one level file"},          {"fit --margin -1 x.json", "--margin wants"},
      {"fit --spread 1.5 x.json", "--spread wants"},     {"fit --spread", "needs a value"},
      {"fit --bogus 1 x.json", "does not take --bogus"},
  };
  for (const Bad& b : bad) {
    Ran r = RunTool(b.args);
    EXPECT_EQ(r.status, 2) << b.args << ": " << r.out;
    EXPECT_NE(r.out.find(b.says), std::string::npos) << b.args << ": " << r.out;
  }
  // A file that does not load is named and fails.
  Ran missing = RunTool("fit " + Scratch("no_such_level.json").string());
  EXPECT_EQ(missing.status, 1) << missing.out;
  EXPECT_NE(missing.out.find("no_such_level.json"), std::string::npos) << missing.out;
  fs::remove(file);
  fs::remove(sparse);
}

// --- Shipped levels ------------------------------------------------------------------------------

// Every shipped level's content (snakes, garages and the snakes they let out, conveyors and the
// snakes riding through their tap zones) lies inside the board the game sets up for it: between its walls and
// inside the camera's view, on a 9:16 and a 9:21 screen. The board depends only on the level's camera, so it
// is measured in the game once per camera size and aspect.
TEST(ShippedLevelFit, EveryLevelsContentIsInsideItsBoardAt916And921) {
  const content::BootConfig& config = Env().config;
  const int files = content::CountLevelFiles(kDataDir);
  ASSERT_GE(files, 1);
  std::map<float, std::vector<int>> byCamera;
  std::map<int, content::LevelData> levels;
  for (int n = 1; n <= files; ++n) {
    levels[n] = Load(content::LevelPath(kDataDir, n));
    const content::LevelData& l = levels[n];
    byCamera[l.changeSizeCam ? l.sizeCamNew : config.minSizeCam].push_back(n);
  }
  for (const auto& [camera, numbers] : byCamera) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{540, 1260}}) {
      SCOPED_TRACE("camera " + std::to_string(camera) + " at " + std::to_string(w) + "x" + std::to_string(h));
      // Any level of that camera without a conveyor (which hides the bottom wall but keeps its place).
      GameBoardRect board =
          MeasureBoard(content::LevelPath(kDataDir, numbers.front()), numbers.front(), w, h);
      ASSERT_TRUE(board.ok);
      for (int n : numbers) {
        tools::Box box = tools::ContentBox(levels[n], config);
        const tools::Box riders = tools::RingPictures(levels[n], config);
        if (!riders.Empty()) {
          box.Add({riders.left, riders.bottom});
          box.Add({riders.right, riders.top});
        }
        EXPECT_TRUE(Inside(box, board))
            << "level " << n << ": " << Describe(box) << " is not inside the board " << board.Describe();
      }
    }
  }
}

TEST(ShippedLevelFit, EveryLevelHasTheCameraTheFitGivesIt) {
  const content::BootConfig& config = Env().config;
  const int files = content::CountLevelFiles(kDataDir);
  for (int n = 1; n <= files; ++n) {
    content::LevelData l = Load(content::LevelPath(kDataDir, n));
    tools::CameraFit fit = tools::FitCamera(l, config, 0);
    EXPECT_TRUE(fit.fits) << "level " << n << ": " << Describe(fit.content);
    EXPECT_EQ(l.changeSizeCam, fit.ownSize) << "level " << n;
    if (fit.ownSize) {
      EXPECT_NEAR(l.sizeCamNew, fit.size, 1e-3) << "level " << n;
    }
  }
}

// A layout as a player sees it: the board snakes' places, ways, sizes and laid-out lengths, moved
// so its lowest-left head is at the origin (colours, ids and kinds left out: a level that only
// recolours or hides another's snakes repeats it).
using Layout = std::vector<std::tuple<int, int, int, int, int>>;

Layout LayoutOf(const content::LevelData& level, float sx, float sy) {
  std::vector<std::tuple<float, float, int, int, int>> snakes;
  for (const content::SnakeDef& s : level.snakes) {
    if (s.kind == game::SnakeType::Gara || s.kind == game::SnakeType::DayChuyen) continue;
    // Mirrored across (sx = -1) a snake's way turns to 180 - a; mirrored up-down (sy = -1) to -a.
    float a = s.angle;
    if (sx < 0) a = 180 - a;
    if (sy < 0) a = -a;
    int way = ((static_cast<int>(std::lround(a)) % 360) + 360) % 360;
    snakes.emplace_back(s.position.x * sx, s.position.y * sy, way, s.size, s.bodyStart);
  }
  float minX = 1e9f, minY = 1e9f;
  for (auto& [x, y, a, size, body] : snakes) {
    minX = std::min(minX, x);
    minY = std::min(minY, y);
  }
  Layout out;
  for (auto& [x, y, a, size, body] : snakes)
    out.emplace_back(static_cast<int>(std::lround((x - minX) * 10)),
                     static_cast<int>(std::lround((y - minY) * 10)), a, size, body);
  std::sort(out.begin(), out.end());
  return out;
}

// No two shipped levels share a layout, not even moved, mirrored or turned half round.
TEST(ShippedLevelFit, NoTwoLevelsRepeatALayout) {
  const int files = content::CountLevelFiles(kDataDir);
  std::map<Layout, int> first;
  for (int n = 1; n <= files; ++n) {
    content::LevelData l = Load(content::LevelPath(kDataDir, n));
    std::set<Layout> forms;
    for (auto [sx, sy] : {std::pair{1.f, 1.f}, {-1.f, 1.f}, {1.f, -1.f}, {-1.f, -1.f}})
      forms.insert(LayoutOf(l, sx, sy));
    for (const Layout& form : forms) {
      if (form.empty()) continue;
      auto [it, fresh] = first.emplace(form, n);
      if (!fresh && it->second != n)
        ADD_FAILURE() << "level " << n << " repeats the layout of level " << it->second;
    }
  }
}

// The check itself: a copy that only recolours and hides snakes, and one mirrored, are caught.
TEST(ShippedLevelFit, ALayoutRepeatedRecolouredOrMirroredIsTheSame) {
  content::LevelData three = Fixture("fit_three.json");
  content::LevelData recoloured = three;
  for (auto& s : recoloured.snakes) s.color = game::SnakeColor::Sky;
  recoloured.snakes[1].kind = game::SnakeType::Question;
  content::LevelData moved = three;
  for (auto& s : moved.snakes) s.position.y -= 0.5f;
  content::LevelData mirrored = three;
  for (auto& s : mirrored.snakes) {
    s.position.x = -s.position.x;
    s.angle = 180 - s.angle;
  }
  content::LevelData other = three;
  other.snakes[2].position.x -= 0.3f;
  EXPECT_EQ(LayoutOf(recoloured, 1, 1), LayoutOf(three, 1, 1));
  EXPECT_EQ(LayoutOf(moved, 1, 1), LayoutOf(three, 1, 1));
  EXPECT_EQ(LayoutOf(mirrored, -1, 1), LayoutOf(three, 1, 1));
  EXPECT_NE(LayoutOf(other, 1, 1), LayoutOf(three, 1, 1));
}

}  // namespace
