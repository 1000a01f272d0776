// Textured triangles drawn straight into 32-bit pixels, giving exactly the pixels SDL's software
// renderer gives for the same triangle (its rules, step for step: corners on a half-pixel grid,
// pixel centres tested against the three edges with the top-left rule, the nearest texel found by
// whole-number interpolation, then its per-pixel blend of straight alpha), at a fraction of the
// cost: SDL takes its general pixel path for every covered pixel, with two 64-bit divisions each;
// here the texel steps along a row are added, and only the blend that is asked for is done.
//
// The software renderer sends quads that are neither upright nor turned a quarter turn (a snake
// crossing the board at an angle) here, and upright ones of the picture's own size (the sized
// copies of sprites, text), which SDL would copy with its rectangle blitters, one call each.
#pragma once

#include <cstdint>

#include "engine/math/PixelSpace.h"

namespace eng {

/// 32-bit pixels, 0xAARRGGBB as words (alpha ignored and left 0 when `alpha` is false: 0x00RRGGBB).
struct SoftPixels {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int width = 0, height = 0;
  bool alpha = true;
};

struct SoftPoint {
  int x = 0, y = 0;
};

struct SoftTriangle {
  SoftPoint src[3];  // texels, as SDL takes them: (int)(u * width), (int)(v * height)
  SoftPoint dst[3];  // half pixels: whole output pixels (truncated) times two, viewport included
  uint8_t r = 255, g = 255, b = 255, a = 255;  // the corners' colour (one for all three)
};

/// Draws `t` from `texture` (straight-alpha ARGB) into `target`, inside `clip` (output pixels).
/// `blend`: alpha blending; otherwise the texel (tinted) replaces the pixel.
void DrawSoftTriangle(const SoftPixels& texture, const SoftTriangle& t, const SoftPixels& target,
                      PixelRect clip, bool blend);

/// The whole of `texture` copied texel for texel with its top-left at (x, y), inside `clip`, as
/// SDL's surface blitters copy an upright quad of the picture's own size: a plain copy, a tinted
/// copy, or a blend (its per-pixel alpha blend untinted, its general one tinted).
void DrawSoftCopy(const SoftPixels& texture, int x, int y, const SoftPixels& target, PixelRect clip,
                  bool blend, uint8_t r, uint8_t g, uint8_t b, uint8_t a);

}  // namespace eng
