// The size the software renderer draws a frame at before scaling it up to the output: filling
// pixels is what a software frame costs, so outputs wider than kReduceAboveWidth are drawn at half
// their size in each direction (a quarter of the pixels) and copied up once. Smaller outputs are
// drawn as they are.
#pragma once

#include "engine/math/PixelSpace.h"

namespace eng {

inline constexpr int kReduceAboveWidth = 720;

/// The reduced drawing size for an output, or {0, 0} when the output is drawn at full size.
/// Halves round up, so the picture is never smaller than half the output.
constexpr PixelSize ReducedDrawSize(PixelSize output) {
  if (output.width <= kReduceAboveWidth || output.height <= 0) return {};
  return {(output.width + 1) / 2, (output.height + 1) / 2};
}

}  // namespace eng
