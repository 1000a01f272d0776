// The board as the level tool sees it without running the game: each snake's collider capsule
// (exactly the one the level builder gives it), its visible outline (head, laid-out segments, tail
// tip), its three obstacle rays, and a quick solver on that geometry. The generator searches with
// it, thousands of layouts a second; `validate` and `solve` confirm everything with the game's own
// obstacle test (LevelCheck.h).
//
// Header-only (inline) so that the level tool and the tests share it without a library target.
// Units: world units; angles in degrees about z (0 faces +x), as in the level file.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/BootConfig.h"
#include "content/LevelFile.h"
#include "content/Scenes.h"
#include "engine/math/Vec.h"

namespace tools {

using eng::Vec2;

// How the snake art is drawn (measured on the generated sprites): a segment's picture is about
// 0.72 units wide and the tail's point reaches about 0.62 units past the last laid-out point.
inline constexpr float kSegmentRadius = 0.36f;
inline constexpr float kTailReach = 0.62f;
/// Offset of the two side rays from the head's centre line (the level builder puts posRaycast1/2
/// at 0.92 x the collider radius).
inline constexpr float kSideRayFactor = 0.92f;

inline float Dot2(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
inline float Cross2(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

/// A capsule: the points within `radius` of the segment a-b.
struct Capsule {
  Vec2 a, b;
  float radius = 0;
};

/// Distance from p to the segment a-b.
inline float PointSegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = Dot2(ab, ab);
  float t = len2 > 0 ? std::clamp(Dot2(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

/// Distance between two segments (0 when they cross).
inline float SegmentSegmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  Vec2 ab = b - a, cd = d - c;
  float d1 = Cross2(ab, c - a), d2 = Cross2(ab, d - a), d3 = Cross2(cd, a - c), d4 = Cross2(cd, b - c);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0;
  return std::min({PointSegmentDistance(a, c, d), PointSegmentDistance(b, c, d),
                   PointSegmentDistance(c, a, b), PointSegmentDistance(d, a, b)});
}

/// Gap between the surfaces of two capsules; negative when they overlap.
inline float CapsuleGap(const Capsule& p, const Capsule& q) {
  return SegmentSegmentDistance(p.a, p.b, q.a, q.b) - p.radius - q.radius;
}

inline bool CapsuleContains(const Capsule& c, Vec2 p) {
  return PointSegmentDistance(p, c.a, c.b) <= c.radius;
}

/// Where the ray o + t d (d a unit vector) first enters the capsule, or nullopt when it misses
/// or starts inside it (a collider holding the ray's origin is not hit, as in the game's world).
inline std::optional<float> RayCapsule(Vec2 o, Vec2 d, const Capsule& c) {
  if (CapsuleContains(c, o)) return std::nullopt;
  float best = std::numeric_limits<float>::infinity();
  auto circle = [&](Vec2 centre) {
    Vec2 m = o - centre;
    float b = Dot2(m, d), cc = Dot2(m, m) - c.radius * c.radius;
    float disc = b * b - cc;
    if (disc < 0) return;
    float t = -b - std::sqrt(disc);
    if (t >= 0) best = std::min(best, t);
  };
  circle(c.a);
  circle(c.b);
  // The box between the two caps, by the slab method in the capsule's own frame.
  Vec2 ab = c.b - c.a;
  float len = ab.Length();
  if (len > 1e-6f) {
    Vec2 u = ab / len, v{-u.y, u.x};
    Vec2 rel = o - c.a;
    float ou = Dot2(rel, u), ov = Dot2(rel, v), du = Dot2(d, u), dv = Dot2(d, v);
    float t0 = 0, t1 = std::numeric_limits<float>::infinity();
    auto slab = [&](float origin, float dir, float lo, float hi) {
      if (std::fabs(dir) < 1e-9f) return origin >= lo && origin <= hi;
      float ta = (lo - origin) / dir, tb = (hi - origin) / dir;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      return t0 <= t1;
    };
    if (slab(ou, du, 0, len) && slab(ov, dv, -c.radius, c.radius)) best = std::min(best, t0);
  }
  if (!std::isfinite(best)) return std::nullopt;
  return best;
}

/// The play area a snake's visible body must stay inside (the default camera's board, a little in
/// from the walls so no picture touches one).
struct BoardRect {
  float left = -5.2f, right = 5.2f, bottom = -7.1f, top = 2.2f;
  bool Contains(Vec2 p, float radius) const {
    return p.x - radius >= left && p.x + radius <= right && p.y - radius >= bottom && p.y + radius <= top;
  }
};

/// The board of a level: the top wall is fixed; the side and bottom walls follow the camera, so a
/// level with its own camera size gets a board scaled with it.
inline BoardRect BoardFor(const content::LevelData& level, const content::BootConfig& config) {
  BoardRect r;
  r.top = config.topWallY - 0.45f;
  float cam = level.changeSizeCam ? level.sizeCamNew : config.minSizeCam;
  float scale = config.minSizeCam > 0 ? cam / config.minSizeCam : 1;
  r.left *= scale;
  r.right *= scale;
  r.bottom *= scale;
  r.left -= level.deltaX;
  r.right += level.deltaX;
  return r;
}

/// One snake at rest, in world space.
struct SnakeShape {
  int id = 0;
  Vec2 head;          // the snake's position: the head's centre
  Vec2 facing{1, 0};  // unit, the way it slides
  Capsule collider;   // the game's collider
  Capsule outline;    // the visible body, head to tail tip, as wide as a segment
  float headRadius = 0.4f;
  std::vector<Vec2> points;  // visible layout points (segment centres), head side first
  Vec2 tailTip;
  Vec2 rayOrigins[3];  // the obstacle test's three rays start here
};

inline SnakeShape ShapeOf(const content::SnakeDef& def, const content::BootConfig& config) {
  content::SnakeGeometry g = content::GeometryOf(def, config);
  SnakeShape s;
  s.id = def.id;
  s.head = def.position.XY();
  float rad = def.angle * eng::kDeg2Rad;
  s.facing = {std::cos(rad), std::sin(rad)};
  Vec2 side{-s.facing.y, s.facing.x};
  auto world = [&](float localX) { return s.head + s.facing * localX; };
  // The level builder's capsule: centred between front and back, caps included in that span.
  float centre = (g.front + g.back) / 2;
  float half = std::max(0.0f, (g.front - g.back) / 2 - g.radius);
  s.collider = {world(centre - half), world(centre + half), g.radius};
  s.headRadius = g.headRadius;
  auto [x0, dx] = config.BodySpacing(def.size);
  for (int k = 0; k < std::max(1, def.bodyStart); ++k)
    s.points.push_back(world(x0 + dx * static_cast<float>(k)));
  float lastX = x0 + dx * static_cast<float>(std::max(0, def.bodyStart - 1));
  s.tailTip = world(lastX - kTailReach);
  s.outline = {world(lastX - kTailReach + kSegmentRadius), world(0), kSegmentRadius};
  s.rayOrigins[0] = s.head;
  s.rayOrigins[1] = s.head + side * (g.radius * kSideRayFactor);
  s.rayOrigins[2] = s.head - side * (g.radius * kSideRayFactor);
  return s;
}

/// Empty when the whole visible body is on the board, else what sticks out.
inline std::string OutsideBoard(const SnakeShape& s, const BoardRect& board) {
  auto where = [&](Vec2 p, float r) -> std::string {
    if (p.x - r < board.left) return "past the left wall";
    if (p.x + r > board.right) return "past the right wall";
    if (p.y + r > board.top) return "past the top wall";
    if (p.y - r < board.bottom) return "past the bottom wall";
    return "";
  };
  if (auto w = where(s.head, s.headRadius); !w.empty()) return "its head is " + w;
  for (Vec2 p : s.points)
    if (auto w = where(p, kSegmentRadius); !w.empty()) return "its body is " + w;
  if (auto w = where(s.tailTip, 0); !w.empty()) return "its tail is " + w;
  return "";
}

/// The quick obstacle test: index of the snake whose collider is the nearest hit of one of the
/// three rays (the first ray that meets a snake decides), or -1 when the way is clear. Snakes
/// marked in `gone` are off the board.
inline int QuickBlocker(const std::vector<SnakeShape>& shapes, size_t index, const std::vector<bool>& gone) {
  const SnakeShape& me = shapes[index];
  for (Vec2 origin : me.rayOrigins) {
    float nearest = std::numeric_limits<float>::infinity();
    int hit = -1;
    for (size_t j = 0; j < shapes.size(); ++j) {
      if (j == index || gone[j]) continue;
      if (auto t = RayCapsule(origin, me.facing, shapes[j].collider); t && *t < nearest && *t <= 100) {
        nearest = *t;
        hit = static_cast<int>(j);
      }
    }
    if (hit >= 0) return hit;
  }
  return -1;
}

/// Whether one of `a`'s three rays meets `b`'s collider (whatever lies between them).
inline bool RaysMeet(const SnakeShape& a, const SnakeShape& b) {
  for (Vec2 origin : a.rayOrigins)
    if (auto t = RayCapsule(origin, a.facing, b.collider); t && *t <= 100) return true;
  return false;
}

/// How close two colliders may come before the game's contact test counts them as touching.
inline constexpr float kTouchTolerance = 0.02f;

/// Whether `a`, sliding out along its facing, would brush `b`'s collider although none of its rays
/// meets `b`: the obstacle test would call `a` free and the player would see it bounce. The rays
/// sit 0.92 of the collider's radius off the centre line, so a body that reaches just into the
/// outer strip of the path is not seen.
inline bool Grazes(const SnakeShape& a, const SnakeShape& b) {
  Capsule sweep{a.collider.a, a.collider.b + a.facing * 100, a.collider.radius};
  return CapsuleGap(sweep, b.collider) <= kTouchTolerance && !RaysMeet(a, b);
}

/// The solver's result, by index into the shapes (or the level's snakes).
struct QuickSolution {
  std::vector<int> order;  // every snake, when solvable
  std::vector<int> stuck;  // the snakes that can never leave
  /// Rounds of freeing all free snakes at once: the length of the longest blocking chain.
  int depth = 0;
  bool Solved() const { return stuck.empty(); }
};

/// Repeatedly takes the first remaining snake (in list order) whose way is clear. Freeing a snake
/// never blocks another, so this finds an order whenever one exists.
inline QuickSolution QuickSolve(const std::vector<SnakeShape>& shapes) {
  QuickSolution out;
  const size_t n = shapes.size();
  std::vector<bool> gone(n, false);
  for (size_t step = 0; step < n; ++step) {
    bool found = false;
    for (size_t i = 0; i < n && !found; ++i)
      if (!gone[i] && QuickBlocker(shapes, i, gone) < 0) {
        gone[i] = true;
        out.order.push_back(static_cast<int>(i));
        found = true;
      }
    if (!found) break;
  }
  for (size_t i = 0; i < n; ++i)
    if (!gone[i]) out.stuck.push_back(static_cast<int>(i));
  // Depth: free every free snake at once, round after round (stuck snakes stay on the board).
  std::vector<bool> freed(n, false);
  for (;;) {
    std::vector<size_t> now;
    for (size_t i = 0; i < n; ++i)
      if (!freed[i] && QuickBlocker(shapes, i, freed) < 0) now.push_back(i);
    if (now.empty()) break;
    for (size_t i : now) freed[i] = true;
    ++out.depth;
  }
  return out;
}

}  // namespace tools
