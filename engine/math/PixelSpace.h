// Pixel-space helpers shared by the camera, the canvas scaler and the renderer: an output size in
// pixels and the axis-aligned map from a draw layer's units to output pixels (y down, origin top-left).
#pragma once

#include <cmath>

#include "engine/math/Vec.h"

namespace eng {

/// A size in whole pixels (a window's drawable area, an offscreen target, a texture).
struct PixelSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const PixelSize&) const = default;
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
};

/// A rectangle of whole pixels: its top-left corner and its size.
struct PixelRect {
  int x = 0, y = 0;
  int width = 0, height = 0;
  constexpr bool operator==(const PixelRect&) const = default;
  constexpr PixelSize Size() const { return {width, height}; }
  constexpr bool Empty() const { return width <= 0 || height <= 0; }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= static_cast<float>(x) && p.y >= static_cast<float>(y) &&
           p.x < static_cast<float>(x + width) && p.y < static_cast<float>(y + height);
  }
};

/// The largest rectangle centred in `output` whose shape (width / height) lies within
/// [narrowest, widest]: the whole output when its own shape does, else the nearest allowed shape
/// with bands left and right (too wide) or above and below (too tall). Never empty for a
/// non-empty output.
constexpr PixelRect FitAspect(PixelSize output, float narrowest, float widest) {
  if (output.Empty()) return {};
  const float aspect = static_cast<float>(output.width) / static_cast<float>(output.height);
  PixelRect r{0, 0, output.width, output.height};
  if (aspect > widest) {
    r.width = static_cast<int>(static_cast<float>(output.height) * widest + 0.5f);
    r.width = r.width < 1 ? 1 : r.width;
    r.x = (output.width - r.width) / 2;
  } else if (aspect < narrowest) {
    r.height = static_cast<int>(static_cast<float>(output.width) / narrowest + 0.5f);
    r.height = r.height < 1 ? 1 : r.height;
    r.y = (output.height - r.height) / 2;
  }
  return r;
}

/// pixel = (x * scaleX + offsetX, y * scaleY + offsetY). The world uses a negative scaleY (world y
/// points up, pixel y points down); the interface canvas uses a positive one.
struct LayerTransform {
  float scaleX = 1, scaleY = 1;
  float offsetX = 0, offsetY = 0;

  constexpr Vec2 Apply(Vec2 p) const { return {p.x * scaleX + offsetX, p.y * scaleY + offsetY}; }
  /// Inverse of Apply (the scales are never zero for a valid camera or canvas).
  constexpr Vec2 Invert(Vec2 px) const { return {(px.x - offsetX) / scaleX, (px.y - offsetY) / scaleY}; }
  /// Output pixels per layer unit, used to size text and outlines.
  float PixelsPerUnit() const { return std::fabs(scaleY); }
};

}  // namespace eng
