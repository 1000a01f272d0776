/*
 * Gathers a layer's quads and texts in one list, breaking tiled and nine-slice shapes into plain
 * quads on the way in. A text is an item whose index points into texts_, a plain quad has index
 * -1, and both are ordered by the same sortingOrder. Adding does not sort, so Sort has to run
 * after the last addition for the list to be in order.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng {

namespace {

// Tile pieces per axis beyond which a tiled quad is clamped (a runaway tiling is a bug upstream,
// and it must not turn into a million quads).
constexpr int kMaxTilePieces = 512;

Vec2 Lerp2(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}

// Break points in [0, 1] where the texture coordinate start + s * tiles crosses a whole number.
void TileBreaks(float start, float tiles, std::vector<float>& out) {
  out.clear();
  out.push_back(0);
  float end = start + tiles;
  // Starts at the first whole number strictly after start, so no break repeats the 0 above. With
  // start 0.25 and tiles 2 the crossings are 1 and 2, giving breaks 0, 0.375, 0.875 and 1.
  float k = std::floor(start) + 1;
  for (int n = 0; k < end && n < kMaxTilePieces; ++n, k += 1) out.push_back((k - start) / tiles);
  out.push_back(1);
}

// Texture coordinates of a piece [a, b] of a tiled axis, moved into 0..1.
void PieceUv(float start, float tiles, float a, float b, float& ua, float& ub) {
  ua = start + a * tiles;
  ub = start + b * tiles;
  // The tile is picked from the middle of the piece, because its edges lie on whole numbers where
  // rounding could select the neighbour. A piece running from 1 to 2 has middle 1.5 and base 1, so
  // it becomes 0..1.
  float base = std::floor((ua + ub) * 0.5f);
  // Rounding can leave a piece's edge a hair outside 0..1 (1.0000005 at a tile seam), and SDL
  // refuses a whole geometry call when any coordinate is out of range.
  ua = std::clamp(ua - base, 0.0f, 1.0f);
  ub = std::clamp(ub - base, 0.0f, 1.0f);
}

}  // namespace

void DrawLayer::Clear() {
  // Both lists go together, since text items hold indexes into texts_.
  items_.clear();
  texts_.clear();
}

void DrawLayer::AddQuad(const Quad& quad) {
  items_.push_back(Item{quad, -1});
}

// Corners run top-left, top-right, bottom-right, bottom-left as seen on screen, whichever way y
// points.
std::array<Vec2, 4> DrawLayer::RectCorners(Rect r) const {
  float top = yUp_ ? r.y + r.h : r.y;
  float bottom = yUp_ ? r.y : r.y + r.h;
  return {Vec2{r.x, top}, Vec2{r.x + r.w, top}, Vec2{r.x + r.w, bottom}, Vec2{r.x, bottom}};
}

void DrawLayer::AddRect(TextureId tex, UvRect uv, Rect rect, Color tint, int order) {
  AddQuad(Quad{tex, uv, RectCorners(rect), tint, order});
}

void DrawLayer::AddTiled(TextureId tex, const std::array<Vec2, 4>& corners, float tilesU, float tilesV,
                         float offsetU, float offsetV, Color tint, int order) {
  assert(tilesU > 0 && tilesV > 0 && "tile counts must be positive");
  // Written as negations so that NaN is refused too, also in builds where assert does nothing.
  if (!(tilesU > 0) || !(tilesV > 0) || !std::isfinite(offsetU) || !std::isfinite(offsetV)) return;
  std::vector<float> breaksU, breaksV;
  TileBreaks(offsetU, tilesU, breaksU);
  TileBreaks(offsetV, tilesV, breaksV);
  const Vec2 tl = corners[0], tr = corners[1], br = corners[2], bl = corners[3];
  // Blends along the top and bottom edges, then between them, so the corners may form a rotated or
  // slanted quad.
  auto at = [&](float s, float t) { return Lerp2(Lerp2(tl, tr, s), Lerp2(bl, br, s), t); };
  for (size_t j = 0; j + 1 < breaksV.size(); ++j) {
    float t0 = breaksV[j], t1 = breaksV[j + 1];
    // Rounding can put two breaks on the same spot; such a piece has no area.
    if (t1 <= t0) continue;
    UvRect uv;
    PieceUv(offsetV, tilesV, t0, t1, uv.v0, uv.v1);
    for (size_t i = 0; i + 1 < breaksU.size(); ++i) {
      float s0 = breaksU[i], s1 = breaksU[i + 1];
      if (s1 <= s0) continue;
      PieceUv(offsetU, tilesU, s0, s1, uv.u0, uv.u1);
      AddQuad(Quad{tex, uv, {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)}, tint, order});
    }
  }
}

void DrawLayer::AddNineSlice(const TextureRegion& region, Rect rect, Color tint, int order,
                             float borderScale) {
  if (rect.w <= 0 || rect.h <= 0) return;
  const Borders& b = region.border;
  float left = b.left * borderScale, right = b.right * borderScale;
  float top = b.top * borderScale, bottom = b.bottom * borderScale;
  // Borders wider than the rectangle shrink in proportion: 30 + 30 in a width of 40 become about
  // 20 each, and the middle column all but vanishes.
  if (left + right > rect.w) {
    float f = rect.w / (left + right);
    left *= f;
    right *= f;
  }
  if (top + bottom > rect.h) {
    float f = rect.h / (top + bottom);
    top *= f;
    bottom *= f;
  }
  // Columns left to right and rows top to bottom, in layer units and in texture coordinates.
  float xs[4] = {rect.x, rect.x + left, rect.x + rect.w - right, rect.x + rect.w};
  float ys[4];
  if (yUp_) {
    float t = rect.y + rect.h;
    // With y up the rows still run from top to bottom, so ys decreases here and row 0 keeps
    // matching the top of the texture.
    ys[0] = t, ys[1] = t - top, ys[2] = rect.y + bottom, ys[3] = rect.y;
  } else {
    ys[0] = rect.y, ys[1] = rect.y + top, ys[2] = rect.y + rect.h - bottom, ys[3] = rect.y + rect.h;
  }
  const UvRect& uv = region.uv;
  float du = region.sizePx.x > 0 ? (uv.u1 - uv.u0) / region.sizePx.x : 0;
  float dv = region.sizePx.y > 0 ? (uv.v1 - uv.v0) / region.sizePx.y : 0;
  // Texture cuts use the unscaled borders, so a scaled or squeezed border still shows its full
  // artwork.
  float us[4] = {uv.u0, uv.u0 + b.left * du, uv.u1 - b.right * du, uv.u1};
  float vs[4] = {uv.v0, uv.v0 + b.top * dv, uv.v1 - b.bottom * dv, uv.v1};
  for (int row = 0; row < 3; ++row) {
    // A border of 0 makes its row or column empty, and no quad is added for it.
    if (ys[row] == ys[row + 1]) continue;
    for (int col = 0; col < 3; ++col) {
      if (xs[col] == xs[col + 1]) continue;
      Quad q{region.texture,
             {us[col], vs[row], us[col + 1], vs[row + 1]},
             {Vec2{xs[col], ys[row]}, Vec2{xs[col + 1], ys[row]}, Vec2{xs[col + 1], ys[row + 1]},
              Vec2{xs[col], ys[row + 1]}},
             tint,
             order};
      AddQuad(q);
    }
  }
}

void DrawLayer::AddFilled(TextureId tex, UvRect uv, Rect rect, float fill, Color tint, int order) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  // Also drops a NaN fill, which clamp lets through.
  if (!(fill > 0)) return;
  rect.w *= fill;
  // Width and texture are cut by the same share, so the picture is cropped from the right and not
  // squashed: a fill of 0.25 on a width of 200 draws 50 units with the first quarter of the
  // texture.
  uv.u1 = uv.u0 + (uv.u1 - uv.u0) * fill;
  AddRect(tex, uv, rect, tint, order);
}

void DrawLayer::AddText(std::string_view text, Rect rect, const TextStyle& style, int order) {
  if (text.empty()) return;
  texts_.push_back(TextItem{std::string(text), rect, style, order});
  Item item;
  item.quad.sortingOrder = order;
  // Refers to the entry just pushed, so the push has to come first.
  item.textIndex = static_cast<int32_t>(texts_.size() - 1);
  items_.push_back(item);
}

void DrawLayer::Sort() {
  // The sort is stable: items of equal order stay in the order they were added.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const Item& a, const Item& b) { return a.quad.sortingOrder < b.quad.sortingOrder; });
}

bool DrawLayer::IsSorted() const {
  return std::is_sorted(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    return a.quad.sortingOrder < b.quad.sortingOrder;
  });
}

}  // namespace eng
