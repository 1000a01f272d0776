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
