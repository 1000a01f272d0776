/*
 * Fits the reference canvas into the output with one uniform scale, recomputed on each call.
 */
#include "engine/render/CanvasScaler.h"

#include <algorithm>

namespace eng {

void CanvasScaler::SetOutput(int widthPx, int heightPx) {
  output_ = {std::max(1, widthPx), std::max(1, heightPx)};
}

float CanvasScaler::Scale() const {
  float sx = output_.width / std::max(1.0f, reference.x);
  float sy = output_.height / std::max(1.0f, reference.y);
  // At 1200 x 1920 the ratios are 1.11 and 1, so the canvas becomes 1200 x 1920.
  return std::min(sx, sy);
}

Vec2 CanvasScaler::CanvasSize() const {
  float s = Scale();
  return {output_.width / s, output_.height / s};
}

LayerTransform CanvasScaler::PixelTransform() const {
  float s = Scale();
  return {s, s, 0, 0};
}

}  // namespace eng
