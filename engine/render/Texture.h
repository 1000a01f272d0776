// Texture handles and regions. A TextureId is a small generation-checked handle issued by the
// renderer's TextureCache: a released texture's id stays invalid forever (it draws nothing and
// reports size 0), even when its slot is reused.
#pragma once

#include <cstdint>

#include "engine/math/Vec.h"

namespace eng {

struct TextureId {
  uint32_t value = 0;  // 0 = no texture (a quad without a texture is a solid colour)
  constexpr bool Valid() const { return value != 0; }
  constexpr explicit operator bool() const { return Valid(); }
  constexpr bool operator==(const TextureId&) const = default;
};

/// Texture coordinates, 0..1 across the texture; (u0, v0) is the top-left texel edge (v grows
/// downward, the Image's first row is v = 0).
struct UvRect {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  constexpr bool operator==(const UvRect&) const = default;
};

/// Edge widths in texels (9-slice borders).
struct Borders {
  float left = 0, top = 0, right = 0, bottom = 0;
};

/// A region of a texture with its size in texels and 9-slice borders: what AddNineSlice draws.
struct TextureRegion {
  TextureId texture;
  UvRect uv;       // the region inside the texture
  Vec2 sizePx;     // the region's size in texels
  Borders border;  // 9-slice borders in texels (zero = plainly stretched)

  /// A whole texture of the given size with the same border on every side.
  static TextureRegion Whole(TextureId tex, int widthPx, int heightPx, float border = 0) {
    TextureRegion r;
    r.texture = tex;
    r.sizePx = {static_cast<float>(widthPx), static_cast<float>(heightPx)};
    r.border = {border, border, border, border};
    return r;
  }
};

}  // namespace eng
