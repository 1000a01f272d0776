#include "tools/levels/Generate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>

namespace tools {

namespace {

// Where a generated garage and conveyor stand, and how high the board snakes must keep above them.
constexpr float kMachineGarageY = -6.2f, kMachineGarageTop = -2.9f;
constexpr float kMachineConveyorY = -5.7f, kMachineConveyorTop = -4.7f;
// The largest camera size a level file takes.
constexpr float kMaxCamera = 100;

constexpr game::SnakeColor kPalette[] = {
    game::SnakeColor::Red,  game::SnakeColor::Blue,   game::SnakeColor::Yellow, game::SnakeColor::Green,
    game::SnakeColor::Pink, game::SnakeColor::Violet, game::SnakeColor::Orange, game::SnakeColor::Sky,
    game::SnakeColor::Gray, game::SnakeColor::Black};

float Snap(float v, float step) {
  return step > 0 ? std::round(v / step) * step : v;
}

float NormalAngle(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360;
  return std::round(a * 1000) / 1000;
}

// One placement: a snake and, under symmetry, its partner.
struct Placement {
  std::vector<content::SnakeDef> defs;
};

class Layout {
 public:
  Layout(const GenerateSettings& s, const content::BootConfig& c, uint64_t seed) : s_(s), c_(c), rng_(seed) {}

  // Grows a layout snake by snake; false when the board filled up first.
  bool Grow() {
    int stalls = 0;
    while (static_cast<int>(defs_.size()) < s_.snakes && stalls < 40) {
      std::optional<Placement> best;
      std::vector<std::vector<int>> bestMeets;
      int bestScore = -1;
      // A crowded board is searched longer for the last free spots.
      const int most = s_.candidates * (dense_ ? 250 : 30);
      for (int k = 0, tries = 0; k < s_.candidates && tries < most; ++tries) {
        auto p = Sample();
        if (!p || !Fits(*p)) continue;
        ++k;
        if (dense_) {
          if (!KeepsOrder(*p, &bestMeets)) continue;
          best = std::move(p);
          break;
        }
        std::vector<SnakeShape> shapes = shapes_;
        for (const auto& d : p->defs) shapes.push_back(ShapeOf(d, c_));
        QuickSolution sol = QuickSolve(shapes);
        if (!sol.Solved()) continue;
        int score = sol.depth;
        if (s_.maxDepth > 0 && score > s_.maxDepth) continue;
        // Deeper chains are better up to the goal; past it, any depth will do.
        score = std::min(score, std::max(s_.minDepth, 1)) * 1000 + static_cast<int>(rng_() % 1000);
        if (score > bestScore) {
          bestScore = score;
          best = std::move(p);
        }
      }
      if (!best) {
        ++stalls;
        continue;
      }
      if (dense_) meets_ = std::move(bestMeets);
      for (auto& d : best->defs) {
        d.id = static_cast<int>(defs_.size()) + 1;
        defs_.push_back(d);
        shapes_.push_back(ShapeOf(d, c_));
        placementOf_.push_back(placements_);
      }
      ++placements_;
    }
    return static_cast<int>(defs_.size()) == s_.snakes;
  }

  const std::vector<content::SnakeDef>& Defs() const { return defs_; }
  /// Which placement each snake came from: a snake and its mirror image share one.
  const std::vector<int>& PlacementOf() const { return placementOf_; }
  int Depth() const { return QuickSolve(shapes_).depth; }

 private:
  std::optional<Placement> Sample() {
    int left = s_.snakes - static_cast<int>(defs_.size());
    content::SnakeDef d;
    d.size = s_.sizes[rng_() % s_.sizes.size()];
    int most = s_.bodyMax > 0 ? std::min(s_.bodyMax, d.size + 1) : d.size + 1;
    int least = std::clamp(s_.bodyMin, 1, most);
    d.bodyStart = least + static_cast<int>(rng_() % static_cast<uint64_t>(most - least + 1));
    float step = s_.directions >= 8 ? 45.0f : 90.0f;
    int turns = s_.directions >= 8 ? 8 : 4;
    d.angle = step * static_cast<float>(rng_() % static_cast<uint64_t>(turns));
    // Over a conveyor nothing stops a snake that slides down.
    if (s_.conveyorSnakes > 0 && std::sin(d.angle * eng::kDeg2Rad) < -0.5f)
      d.angle = NormalAngle(d.angle + 180);
    std::uniform_real_distribution<float> ux(s_.area.left, s_.area.right), uy(s_.area.bottom, s_.area.top);
    d.position = {Snap(ux(rng_), s_.grid), Snap(uy(rng_), s_.grid), 0};
    d.kind = game::SnakeType::Normal;
    Placement p;
    if (s_.symmetry == Symmetry::Mirror) {
      // One snake left to place: only one standing on the axis, facing along it, is its own mirror.
      bool onAxis = left == 1 || rng_() % 8 == 0;
      if (onAxis) {
        d.position.x = 0;
        d.angle = rng_() % 2 ? 90.0f : 270.0f;
        p.defs.push_back(d);
        return p;
      }
      if (std::fabs(d.position.x) < 0.5f * s_.grid) return std::nullopt;
      content::SnakeDef m = d;
      m.position.x = -d.position.x;
      m.angle = NormalAngle(180 - d.angle);
      p.defs = {d, m};
      return p;
    }
    if (s_.symmetry == Symmetry::Turn) {
      if (left < 2) return std::nullopt;
      float cy = (s_.area.top + s_.area.bottom) / 2;
      content::SnakeDef m = d;
      m.position = {-d.position.x, 2 * cy - d.position.y, 0};
      m.angle = NormalAngle(d.angle + 180);
      p.defs = {d, m};
      return p;
    }
    p.defs.push_back(d);
    return p;
  }

  // A snake can leave once none of its rays meets a snake still on the board, so a layout can be
  // solved exactly when "a ray of A meets B" never runs round in a circle. On a crowded board
  // that graph is kept as the snakes are laid out, and a placement is taken when it closes no
  // circle: no solve over the whole board per try.
  bool KeepsOrder(const Placement& p, std::vector<std::vector<int>>* meets) const {
    *meets = meets_;
    std::vector<SnakeShape> shapes = shapes_;
    for (const auto& d : p.defs) shapes.push_back(ShapeOf(d, c_));
    const size_t old = shapes_.size(), n = shapes.size();
    meets->resize(n);
    for (size_t k = old; k < n; ++k)
      for (size_t j = 0; j < n; ++j) {
        if (j == k) continue;
        if (RaysMeet(shapes[k], shapes[j])) (*meets)[k].push_back(static_cast<int>(j));
        if (j < old && RaysMeet(shapes[j], shapes[k])) (*meets)[j].push_back(static_cast<int>(k));
      }
    // Any circle passes through a new snake: search from each for a way back to it.
    for (size_t k = old; k < n; ++k) {
      std::vector<char> seen(n, 0);
      std::vector<int> todo((*meets)[k].begin(), (*meets)[k].end());
      while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        if (static_cast<size_t>(at) == k) return false;
        if (seen[static_cast<size_t>(at)]) continue;
        seen[static_cast<size_t>(at)] = 1;
        for (int next : (*meets)[static_cast<size_t>(at)]) todo.push_back(next);
      }
    }
    return true;
  }

  bool FitsOne(const SnakeShape& a, const SnakeShape& b) const {
    if (CapsuleGap(a.outline, b.outline) < s_.gap) return false;
    if (Grazes(a, b) || Grazes(b, a)) return false;
    if ((a.head - b.head).Length() < a.headRadius + b.headRadius + s_.gap) return false;
    return true;
  }

  bool Fits(const Placement& p) const {
    std::vector<SnakeShape> mine;
    for (const auto& d : p.defs) {
      SnakeShape sh = ShapeOf(d, c_);
      if (!OutsideBoard(sh, s_.area).empty()) return false;
      for (const auto& o : shapes_)
        if (!FitsOne(sh, o)) return false;
      for (const auto& o : mine)
        if (!FitsOne(sh, o)) return false;
      mine.push_back(sh);
    }
    return true;
  }

  const GenerateSettings& s_;
  const content::BootConfig& c_;
  const bool dense_ = s_.snakes > kBoardHolds;
  std::mt19937_64 rng_;
  std::vector<content::SnakeDef> defs_;
  std::vector<SnakeShape> shapes_;
  std::vector<std::vector<int>> meets_;  // on a crowded board: the snakes each one's rays meet
  std::vector<int> placementOf_;
  int placements_ = 0;
};

// The layout moved (in steps of 0.1) so that its pictures sit in the middle of the area; moving
// every snake together changes no ray.
std::vector<content::SnakeDef> Centred(std::vector<content::SnakeDef> defs, const BoardRect& area,
                                       const content::BootConfig& config) {
  float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
  for (const auto& d : defs) {
    SnakeShape s = ShapeOf(d, config);
    auto take = [&](Vec2 p, float r) {
      lo = std::min(lo, p.y - r);
      hi = std::max(hi, p.y + r);
      left = std::min(left, p.x - r);
      right = std::max(right, p.x + r);
    };
    take(s.head, s.headRadius);
    for (Vec2 p : s.points) take(p, kSegmentRadius);
    take(s.tailTip, 0);
  }
  float dy = std::round(((area.top + area.bottom) / 2 - (hi + lo) / 2) * 10) / 10;
  float dx = std::round(((area.left + area.right) / 2 - (right + left) / 2) * 10) / 10;
  for (auto& d : defs) d.position = d.position + eng::Vec3{dx, dy, 0};
  return defs;
}

}  // namespace

void AssignColours(content::LevelData& level, const std::vector<int>& order, int groups, uint64_t seed,
                   const std::map<int, int>& partners) {
  std::mt19937_64 rng(seed * 7919 + 17);
  groups = std::clamp(groups, 1, static_cast<int>(std::size(kPalette)));
  // Which colours, in a drawn order (the game draws the colours players see anyway).
  std::vector<game::SnakeColor> palette(std::begin(kPalette), std::end(kPalette));
  std::shuffle(palette.begin(), palette.end(), rng);
  palette.resize(static_cast<size_t>(groups));
  std::vector<int> used(palette.size(), 0);
  std::vector<int> recent;  // colour indices of the last three snakes of the order
  std::map<int, int> indexOf;
  for (int id : order) {
    int best = -1;
    if (auto p = partners.find(id); p != partners.end())
      if (auto c = indexOf.find(p->second); c != indexOf.end()) best = c->second;
    // Keep clear of the colours of the last three snakes, or as many as the colours allow.
    const size_t window = std::min(recent.size(), static_cast<size_t>(groups - 1));
    const bool fromPartner = best >= 0;
    for (int c = 0; c < groups && !fromPartner; ++c) {
      if (std::find(recent.end() - static_cast<std::ptrdiff_t>(window), recent.end(), c) != recent.end())
        continue;
      size_t uc = static_cast<size_t>(c);
      if (best < 0 || used[uc] < used[static_cast<size_t>(best)] ||
          (used[uc] == used[static_cast<size_t>(best)] && rng() % 2))
        best = c;
    }
    if (best < 0) best = static_cast<int>(rng() % static_cast<uint64_t>(groups));
    ++used[static_cast<size_t>(best)];
    indexOf[id] = best;
    recent.push_back(best);
    if (recent.size() > 3) recent.erase(recent.begin());
  }
  for (auto& s : level.snakes)
    if (auto it = indexOf.find(s.id); it != indexOf.end()) s.color = palette[static_cast<size_t>(it->second)];
}

namespace {

// The level's garage or conveyor and its snakes, appended after the board snakes (ids go on from
// theirs). Sizes are drawn from the settings; queued and ringed bodies are short, to fit the door
// and the belt.
void AddMachines(content::LevelData& level, const GenerateSettings& s, uint64_t seed) {
  std::mt19937_64 rng(seed * 104729 + 3);
  int next = static_cast<int>(level.snakes.size()) + 1;
  auto snake = [&](game::SnakeType kind, int size, int bodyStart) {
    content::SnakeDef d;
    d.id = next++;
    d.angle = 90;
    d.size = size;
    d.kind = kind;
    d.bodyStart = bodyStart;
    level.snakes.push_back(d);
    return d.id;
  };
  if (s.garageSnakes > 0) {
    content::GarageDef g;
    g.id = 1;
    g.position = {0, kMachineGarageY, 0};
    g.angle = 90;
    for (int k = 0; k < s.garageSnakes; ++k)
      g.queue.push_back(snake(game::SnakeType::Gara, s.sizes[rng() % s.sizes.size()], 3));
    level.garages.push_back(g);
  }
  if (s.conveyorSnakes > 0) {
    content::ConveyorDef c;
    c.id = 1;
    c.y = kMachineConveyorY;
    c.start = -5.6f;
    c.end = 5.6f;
    c.countSnakeShow = 4;
    c.dontClick = {{-5.0f, 5.0f}};
    for (int k = 0; k < s.conveyorSnakes; ++k) c.ring.push_back(snake(game::SnakeType::DayChuyen, 4, 2));
    level.conveyors.push_back(c);
  }
}

}  // namespace

float CameraFor(int snakes, float requested, const content::BootConfig& config) {
  if (requested > 0) return requested;
  if (snakes <= kBoardHolds || config.minSizeCam <= 0) return config.minSizeCam;
  // Coiled snakes packed at random fill the board to about 2.5 square units each; the side and
  // bottom walls move out with the camera, the top wall stays. The smallest camera (in half
  // units) whose board has that room.
  const BoardRect board;
  const float need = 2.5f * static_cast<float>(snakes);
  float camera = config.minSizeCam;
  for (; camera < kMaxCamera; camera += 0.5f) {
    const float scale = camera / config.minSizeCam;
    if ((board.right - board.left) * scale * (board.top - board.bottom * scale) >= need) break;
  }
  return camera;
}

std::optional<Generated> Generate(const GenerateSettings& requested, const content::BootConfig& config,
                                  const SolveFn& solve, std::string* why) {
  GenerateSettings settings = requested;
  if (settings.garageSnakes > 0 && settings.conveyorSnakes > 0) {
    if (why) *why = "--garage and --conveyor both want the bottom of the board: choose one";
    return std::nullopt;
  }
  if (settings.snakes > content::kMaxSnakes) {
    if (why)
      *why = "--snakes is at most " + std::to_string(content::kMaxSnakes) + " (the most a level file holds)";
    return std::nullopt;
  }
  const float camera = CameraFor(settings.snakes, settings.camera, config);
  if (camera < config.minSizeCam || camera > kMaxCamera) {
    if (why) {
      std::ostringstream m;
      m << "--camera " << camera << " is outside " << config.minSizeCam << " to " << kMaxCamera
        << " (the board's own camera up to the largest a level file takes)";
      *why = m.str();
    }
    return std::nullopt;
  }
  const bool wider = camera > config.minSizeCam;
  if (wider && (settings.garageSnakes > 0 || settings.conveyorSnakes > 0)) {
    if (why)
      *why = "a garage or a conveyor stands on the board's own camera, which holds at most " +
             std::to_string(kBoardHolds) + " snakes: ask for fewer snakes, or leave the machine out";
    return std::nullopt;
  }
  if (wider && settings.area.left == BoardRect{}.left && settings.area.right == BoardRect{}.right &&
      settings.area.bottom == BoardRect{}.bottom) {
    // The side and bottom walls move out with the camera; the top wall stays.
    const float scale = camera / config.minSizeCam;
    settings.area.left *= scale;
    settings.area.right *= scale;
    settings.area.bottom *= scale;
  }
  if (settings.snakes > kBoardHolds && settings.bodyMin == GenerateSettings{}.bodyMin &&
      settings.bodyMax == GenerateSettings{}.bodyMax) {
    // A crowded board: the snakes lie coiled unless the maker asked otherwise.
    settings.bodyMin = 1;
    settings.bodyMax = 2;
  }
  if (settings.snakes > kBoardHolds && settings.grid == GenerateSettings{}.grid) settings.grid = 0.25f;
  // The board snakes keep above a garage's released snakes, or above the belt.
  if (settings.garageSnakes > 0) settings.area.bottom = std::max(settings.area.bottom, kMachineGarageTop);
  if (settings.conveyorSnakes > 0) settings.area.bottom = std::max(settings.area.bottom, kMachineConveyorTop);
  if (settings.snakes < 1) {
    if (why) *why = "--snakes must be at least 1";
    return std::nullopt;
  }
  if (settings.symmetry == Symmetry::Turn && settings.snakes % 2) {
    if (why) *why = "a half-turn layout pairs its snakes: --snakes must be even";
    return std::nullopt;
  }
  for (int size : settings.sizes)
    if (size != 4 && size != 6 && size != 10) {
      if (why) *why = "--sizes takes 4, 6 and 10 only";
      return std::nullopt;
    }
  int bestCount = 0, bestDepth = 0, shallow = 0, refused = 0;
  std::string lastRefusal;
  for (int attempt = 0; attempt < settings.restarts; ++attempt) {
    Layout layout(settings, config, settings.seed * 1000003ull + static_cast<uint64_t>(attempt));
    bool full = layout.Grow();
    int depth = layout.Depth();
    bestCount = std::max(bestCount, static_cast<int>(layout.Defs().size()));
    if (full) bestDepth = std::max(bestDepth, depth);
    if (full && depth < settings.minDepth) ++shallow;
    if (!full || depth < settings.minDepth) continue;

    content::LevelData level;
    level.name = settings.name;
    const std::vector<content::SnakeDef> made = Centred(layout.Defs(), settings.area, config);
    level.sizeCamNew = camera;
    level.changeSizeCam = wider;
    // File order: top to bottom, then left to right, as a maker would list them.
    std::vector<size_t> byPlace(made.size());
    for (size_t i = 0; i < byPlace.size(); ++i) byPlace[i] = i;
    std::stable_sort(byPlace.begin(), byPlace.end(), [&](size_t a, size_t b) {
      const auto &pa = made[a].position, &pb = made[b].position;
      if (std::fabs(pa.y - pb.y) > 1e-3f) return pa.y > pb.y;
      return pa.x < pb.x;
    });
    std::map<int, std::vector<int>> idsOfPlacement;
    for (size_t k = 0; k < byPlace.size(); ++k) {
      content::SnakeDef d = made[byPlace[k]];
      d.id = static_cast<int>(k) + 1;
      level.snakes.push_back(d);
      level.solution.push_back(d.id);
      idsOfPlacement[layout.PlacementOf()[byPlace[k]]].push_back(d.id);
    }
    std::map<int, int> partners;
    for (const auto& [place, ids] : idsOfPlacement)
      if (ids.size() == 2) {
        partners[ids[0]] = ids[1];
        partners[ids[1]] = ids[0];
      }
    AddMachines(level, settings, settings.seed + static_cast<uint64_t>(attempt));
    auto order = solve(level, &lastRefusal);
    if (!order) {
      ++refused;
      continue;
    }
    level.solution = *order;
    int groups = settings.colours > 0 ? settings.colours : std::clamp(settings.snakes / 3, 3, 10);
    AssignColours(level, level.solution, std::min(groups, settings.snakes), settings.seed, partners);
    Generated out;
    out.level = std::move(level);
    out.depth = depth;
    out.attempts = attempt + 1;
    return out;
  }
  if (why) {
    // Say what stopped the layouts: the board filling up, chains too shallow, or the game's own
    // obstacle test disagreeing with the quick one.
    std::ostringstream m;
    const int filled = settings.restarts - shallow - refused;
    m << "no layout met the settings in " << settings.restarts << " tries: ";
    std::vector<std::string> parts;
    if (filled > 0)
      parts.push_back(std::to_string(filled) + " filled the board first (most snakes placed: " +
                      std::to_string(bestCount) + " of " + std::to_string(settings.snakes) + ")");
    if (shallow > 0)
      parts.push_back(std::to_string(shallow) + " had chains too shallow (deepest " +
                      std::to_string(bestDepth) + ", wanted " + std::to_string(settings.minDepth) + ")");
    if (refused > 0) parts.push_back(std::to_string(refused) + " were refused: " + lastRefusal);
    for (size_t k = 0; k < parts.size(); ++k) m << (k ? "; " : "") << parts[k];
    m << ". Try fewer snakes, a smaller --body, a finer --grid, a larger --camera or a smaller --depth";
    *why = m.str();
  }
  return std::nullopt;
}

}  // namespace tools
