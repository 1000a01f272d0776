// Fitting a level to the board: what of the level must be seen (its content box), the board a
// camera size gives on screens from 9:16 to 9:21, the smallest camera size within the boot's
// limits that holds the content with a margin, and spreading a layout that leaves most of the
// board empty over more of it without changing its puzzle.
//
// The camera cannot go below the boot's `minSizeCam`: the slot row spans the whole screen width
// there, and a closer camera would cut the outer slots. So a sparse level is spread instead, and a
// crowded one gets a larger camera (the side and bottom walls follow the camera, the top wall and
// the slots stay).
//
// Header-only (inline) so that the level tool and the tests share it.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "content/LevelMachines.h"
#include "tools/levels/BoardGeometry.h"

namespace tools {

/// The narrowest and the tallest screens the game is laid out for (width / height).
inline constexpr float kAspectWide = 9.0f / 16.0f;
inline constexpr float kAspectTall = 9.0f / 21.0f;

/// An axis-aligned box in world units; empty until something is added.
struct Box {
  float left = std::numeric_limits<float>::infinity(), right = -std::numeric_limits<float>::infinity();
  float bottom = std::numeric_limits<float>::infinity(), top = -std::numeric_limits<float>::infinity();
  bool Empty() const { return left > right || bottom > top; }
  float Width() const { return Empty() ? 0 : right - left; }
  float Height() const { return Empty() ? 0 : top - bottom; }
  Vec2 Centre() const { return {(left + right) / 2, (bottom + top) / 2}; }
  void Add(Vec2 p, float radius = 0) {
    left = std::min(left, p.x - radius);
    right = std::max(right, p.x + radius);
    bottom = std::min(bottom, p.y - radius);
    top = std::max(top, p.y + radius);
  }
  bool Inside(const BoardRect& r, float margin) const {
    return Empty() || (left - margin >= r.left && right + margin <= r.right && bottom - margin >= r.bottom &&
                       top + margin <= r.top);
  }
};

/// Every picture of a snake at rest: the head, each laid-out segment, the tail tip.
inline void AddShape(Box& box, const SnakeShape& s) {
  box.Add(s.head, s.headRadius);
  for (Vec2 p : s.points) box.Add(p, kSegmentRadius);
  box.Add(s.tailTip);
}

/// A conveyor's stretches where its snakes can be tapped (the whole belt when the level names none).
inline std::vector<std::pair<float, float>> TapZones(const content::ConveyorDef& c) {
  std::vector<std::pair<float, float>> zones = c.dontClick;
  if (zones.empty()) zones.push_back({c.start, c.end});
  return zones;
}

/// Every ringed snake's picture as it rides through its conveyor's tap zones (at their two ends).
inline Box RingPictures(const content::LevelData& level, const content::BootConfig& config) {
  Box box;
  for (const content::ConveyorDef& c : level.conveyors)
    for (int id : c.ring)
      if (const content::SnakeDef* def = level.Find(id)) {
        content::SnakeDef placed = content::PlacedSnake(*def, level);
        for (auto [x0, x1] : TapZones(c))
          for (float x : {x0, x1}) {
            placed.position.x = x;
            AddShape(box, ShapeOf(placed, config));
          }
      }
  return box;
}

/// What must be seen of a level on the board: every snake lying on it, every garage's picture and
/// every snake it lets out (at its exit), and the top of each conveyor's belt along its tap zones.
/// A conveyor takes the bottom wall's place and runs along the board's bottom edge by design (a
/// ring also rides off the board's sides), so below its top rail only its riders count, and they
/// are measured against the board's real edge (RingPictures), not the snakes' board.
inline Box ContentBox(const content::LevelData& level, const content::BootConfig& config) {
  Box box;
  for (const content::SnakeDef& s : level.snakes)
    if (s.kind != game::SnakeType::Gara && s.kind != game::SnakeType::DayChuyen)
      AddShape(box, ShapeOf(s, config));
  using G = content::GarageGeometry;
  for (const content::GarageDef& g : level.garages) {
    box.Add(g.position.XY(), G::kPicture / 2);
    for (int id : g.queue)
      if (const content::SnakeDef* def = level.Find(id)) {
        content::SnakeDef out = *def;
        out.position = G::ExitPoint(g, def->size, config);
        out.angle = g.angle;
        AddShape(box, ShapeOf(out, config));
      }
  }
  for (const content::ConveyorDef& c : level.conveyors)
    for (auto [x0, x1] : TapZones(c)) {
      box.Add({x0, c.y + content::ConveyorGeometry::kAbove});
      box.Add({x1, c.y});
    }
  return box;
}

/// The camera size the game gives a level of camera size `levelSize` on a screen of `aspect`: the
/// level's own size, widened on screens narrower than 9:16 so the board keeps its width, up to the
/// boot's `maxSizeCam` (as the board's camera fit does).
inline float CameraSizeAt(float levelSize, float aspect, const content::BootConfig& config) {
  if (aspect >= kAspectWide) return levelSize;
  return std::clamp(levelSize * kAspectWide / aspect, levelSize, std::max(levelSize, config.maxSizeCam));
}

/// The board of a level played at camera size `levelSize` on a screen of `aspect`: the tool's
/// board (BoardFor) at that size, its sides where the side walls stand on that screen. A taller
/// screen only adds board at the bottom, so the 9:16 bottom holds at every aspect.
inline BoardRect BoardAt(const content::LevelData& level, float levelSize, float aspect,
                         const content::BootConfig& config) {
  content::LevelData at = level;
  at.changeSizeCam = true;
  at.sizeCamNew = levelSize;
  BoardRect r = BoardFor(at, config);
  // BoardFor stands this far in from the walls of a 9:16 screen at the default size.
  const float inset = content::kBoardHalfWidth - BoardRect{}.right;
  const float halfView = CameraSizeAt(levelSize, aspect, config) * aspect;
  r.left = std::max(r.left, -halfView + inset - level.deltaX);
  r.right = std::min(r.right, halfView - inset + level.deltaX);
  return r;
}

/// The camera a level needs.
struct CameraFit {
  bool fits = false;
  float size = 0;        ///< the smallest camera size within the boot's limits that holds the content
  bool ownSize = false;  ///< a size of its own (changeSizeCam), i.e. above the boot's minSizeCam
  Box content;           ///< what must be seen
  BoardRect board;       ///< the board at that size, on the narrowest screen it must hold on
  float fillAcross = 0;  ///< the share of the board's width the content takes
  float fillUpDown = 0;  ///< and of its height
};

/// How far the camera sizes the fit tries apart.
inline constexpr float kFitStep = 0.05f;

/// The smallest camera size from the boot's `minSizeCam` to its `maxSizeCam` (in kFitStep steps)
/// whose board holds the level's content `margin` in from every edge, at 9:16 and at 9:21.
inline CameraFit FitCamera(const content::LevelData& level, const content::BootConfig& config, float margin) {
  CameraFit fit;
  fit.content = ContentBox(level, config);
  const float lo = config.minSizeCam, hi = std::max(config.minSizeCam, config.maxSizeCam);
  const int steps = static_cast<int>(std::floor((hi - lo) / kFitStep + 1e-4f));
  for (int k = 0; k <= steps && !fit.fits; ++k) {
    float size = k == steps ? hi : lo + kFitStep * static_cast<float>(k);
    size = std::round(size * 100) / 100;
    BoardRect wide = BoardAt(level, size, kAspectWide, config),
              tall = BoardAt(level, size, kAspectTall, config);
    if (fit.content.Inside(wide, margin) && fit.content.Inside(tall, margin)) {
      fit.fits = true;
      fit.size = size;
      fit.board = tall.right - tall.left < wide.right - wide.left ? tall : wide;
    }
  }
  if (!fit.fits) {
    fit.size = hi;
    fit.board = BoardAt(level, hi, kAspectTall, config);
  }
  fit.ownSize = fit.size > lo + 1e-4f;
  if (!fit.content.Empty()) {
    fit.fillAcross = fit.content.Width() / (fit.board.right - fit.board.left);
    fit.fillUpDown = fit.content.Height() / (fit.board.top - fit.board.bottom);
  }
  return fit;
}

/// A level with its camera set to the fit (the default camera when it needs none of its own).
inline content::LevelData WithCamera(content::LevelData level, const CameraFit& fit,
                                     const content::BootConfig& config) {
  level.changeSizeCam = fit.ownSize;
  level.sizeCamNew = fit.ownSize ? fit.size : config.minSizeCam;
  return level;
}

// --- Spreading a sparse layout -------------------------------------------------------------------

/// The board snakes' shapes (garage and conveyor snakes are not laid on the board).
inline std::vector<SnakeShape> BoardShapes(const content::LevelData& level,
                                           const content::BootConfig& config) {
  std::vector<SnakeShape> out;
  for (const content::SnakeDef& s : level.snakes)
    if (s.kind != game::SnakeType::Gara && s.kind != game::SnakeType::DayChuyen)
      out.push_back(ShapeOf(s, config));
  return out;
}

/// What makes the puzzle: for each snake, the snake that blocks it before anyone moves, the chain
/// depth, and whether the level's own solution order still holds.
struct PuzzleShape {
  std::vector<int> firstBlocker;
  int depth = 0;
  bool orderHolds = false;
  bool operator==(const PuzzleShape& o) const {
    return firstBlocker == o.firstBlocker && depth == o.depth && orderHolds == o.orderHolds;
  }
};

inline PuzzleShape PuzzleOf(const content::LevelData& level, const std::vector<SnakeShape>& shapes) {
  PuzzleShape p;
  std::vector<bool> gone(shapes.size(), false);
  for (size_t i = 0; i < shapes.size(); ++i) {
    int b = QuickBlocker(shapes, i, gone);
    p.firstBlocker.push_back(b < 0 ? 0 : shapes[static_cast<size_t>(b)].id);
  }
  p.depth = QuickSolve(shapes).depth;
  p.orderHolds = true;
  for (int id : level.solution) {
    auto it = std::find_if(shapes.begin(), shapes.end(), [&](const SnakeShape& s) { return s.id == id; });
    if (it == shapes.end()) continue;
    size_t i = static_cast<size_t>(it - shapes.begin());
    if (QuickBlocker(shapes, i, gone) >= 0) p.orderHolds = false;
    gone[i] = true;
  }
  return p;
}

/// Whether any two board snakes' colliders touch, or a slide brushes a snake no ray sees.
inline bool CrowdedOrGrazing(const std::vector<SnakeShape>& shapes, float gap) {
  for (size_t i = 0; i < shapes.size(); ++i)
    for (size_t j = 0; j < shapes.size(); ++j) {
      if (i == j) continue;
      if (j > i && (CapsuleGap(shapes[i].collider, shapes[j].collider) < kTouchTolerance ||
                    CapsuleGap(shapes[i].outline, shapes[j].outline) < gap))
        return true;
      if (Grazes(shapes[i], shapes[j])) return true;
    }
  return false;
}

/// The level with every board snake's head moved to centre + (head - from) * (fx, fy); angles,
/// sizes and bodies stay.
inline content::LevelData Scaled(const content::LevelData& level, Vec2 from, Vec2 centre, float fx,
                                 float fy) {
  content::LevelData out = level;
  for (content::SnakeDef& s : out.snakes) {
    if (s.kind == game::SnakeType::Gara || s.kind == game::SnakeType::DayChuyen) continue;
    Vec2 p = s.position.XY();
    Vec2 q{centre.x + (p.x - from.x) * fx, centre.y + (p.y - from.y) * fy};
    // Keep the layout on the level file's grid of hundredths.
    s.position = {std::round(q.x * 100) / 100, std::round(q.y * 100) / 100, s.position.z};
  }
  return out;
}

struct SpreadResult {
  bool spread = false;
  float across = 1, upDown = 1;  ///< the factors the heads moved apart by
  std::string why;               ///< when not spread
  content::LevelData level;
};

/// Spreads a sparse level over the board: the heads move apart (and the layout to the board's
/// middle) until the content fills `fill` of the board's width and of its height, each by at most
/// `maxFactor` (or less, as far as the puzzle allows),
/// keeping every snake's blocker at the start, the chain depth and the level's solution order, and
/// leaving no two pictures closer than `gap`. Levels with garages or conveyors are left alone (their
/// machines are placed against the board's edges).
inline SpreadResult SpreadLevel(const content::LevelData& level, const content::BootConfig& config,
                                float fill, float maxFactor = 2.0f, float gap = 0.08f) {
  SpreadResult r;
  r.level = level;
  if (!level.garages.empty() || !level.conveyors.empty()) {
    r.why = "it has garages or conveyors";
    return r;
  }
  const BoardRect board =
      BoardAt(level, level.changeSizeCam ? level.sizeCamNew : config.minSizeCam, kAspectTall, config);
  const Box before = ContentBox(level, config);
  if (before.Empty()) {
    r.why = "nothing on the board";
    return r;
  }
  const float boardW = board.right - board.left, boardH = board.top - board.bottom;
  if (before.Width() >= fill * boardW && before.Height() >= fill * boardH) {
    r.why = "it already fills the board";
    return r;
  }
  const PuzzleShape puzzle = PuzzleOf(level, BoardShapes(level, config));
  // The heads move apart about the middle of their own box; the pictures' box then goes to the
  // board's middle (so a mirrored layout stays mirrored about the middle line).
  Box heads;
  for (const content::SnakeDef& s : level.snakes) heads.Add(s.position.XY());
  const Vec2 from = heads.Centre();
  auto attempt = [&](float fx, float fy) -> std::optional<content::LevelData> {
    // Scale, then slide the layout so its pictures sit in the board's middle.
    content::LevelData trial = Scaled(level, from, {0, 0}, fx, fy);
    Box got = ContentBox(trial, config);
    Vec2 shift{(board.left + board.right) / 2 - got.Centre().x,
               (board.bottom + board.top) / 2 - got.Centre().y};
    trial = Scaled(level, from, shift, fx, fy);
    Box placed = ContentBox(trial, config);
    if (!placed.Inside(board, 0.02f)) return std::nullopt;
    std::vector<SnakeShape> shapes = BoardShapes(trial, config);
    if (CrowdedOrGrazing(shapes, gap)) return std::nullopt;
    if (!(PuzzleOf(trial, shapes) == puzzle)) return std::nullopt;
    return trial;
  };
  // The factors that would make the pictures fill `fill` of the board across and up-down (the heads
  // move apart, the pictures round them keep their size); then smaller ones, in twentieths of the
  // way back to 1, until one keeps the puzzle.
  auto factorFor = [&](float heads, float pictures, float room) {
    if (heads <= 1e-3f) return 1.0f;
    return std::clamp((room * fill - (pictures - heads)) / heads, 1.0f, maxFactor);
  };
  const float fx = factorFor(heads.Width(), before.Width(), boardW);
  const float fy = factorFor(heads.Height(), before.Height(), boardH);
  for (float t = 1.0f; t > 0.0f; t -= 0.05f) {
    float ax = 1 + (fx - 1) * t, ay = 1 + (fy - 1) * t;
    if (ax < 1.02f && ay < 1.02f) break;
    if (auto trial = attempt(ax, ay)) {
      r.spread = true;
      r.across = ax;
      r.upDown = ay;
      r.level = *trial;
      return r;
    }
  }
  r.why = "no wider layout keeps its puzzle";
  return r;
}

}  // namespace tools
