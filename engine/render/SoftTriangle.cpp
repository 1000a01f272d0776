#include "engine/render/SoftTriangle.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>

namespace eng {

namespace {

// Twice the signed area of the triangle (a, b, c); the edge function of the edge a-b at c.
int Cross(SoftPoint a, SoftPoint b, int cx, int cy) {
  const int64_t v =
      static_cast<int64_t>(b.x - a.x) * (cy - a.y) - static_cast<int64_t>(b.y - a.y) * (cx - a.x);
  return static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(v)));
}

// Whether the edge a-b is a top or a left edge (pixel centres exactly on it are inside).
bool TopLeft(SoftPoint a, SoftPoint b, bool clockwise) {
  if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
  return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// The overlap of two rectangles; empty (0 x 0) when either is empty.
PixelRect Overlap(PixelRect a, PixelRect b) {
  if (a.Empty() || b.Empty()) return {a.x, a.y, 0, 0};
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

int64_t FloorDiv(int64_t n, int64_t d) {
  int64_t q = n / d;
  if (n % d < 0) --q;
  return q;
}

// A texel coordinate along a row: the quotient of a numerator that grows by a fixed step per pixel
// and the triangle's area, kept as quotient and remainder so no pixel divides.
struct Stepper {
  int64_t q = 0, r = 0, stepQ = 0, stepR = 0, area = 1;
  Stepper(int64_t numerator, int64_t step, int64_t area_) : area(area_) {
    q = FloorDiv(numerator, area);
    r = numerator - q * area;
    stepQ = FloorDiv(step, area);
    stepR = step - stepQ * area;
  }
  // The quotient truncated toward zero, as an integer division gives it.
  int64_t Value() const { return q < 0 && r != 0 ? q + 1 : q; }
  void Next() {
    q += stepQ;
    r += stepR;
    if (r >= area) r -= area, ++q;
  }
};

}  // namespace

void DrawSoftTriangle(const SoftPixels& texture, const SoftTriangle& t, const SoftPixels& target,
                      PixelRect clip, bool blend) {
  const SoftPoint d0 = t.dst[0], d1 = t.dst[1], d2 = t.dst[2];
  SoftPoint s[3] = {t.src[0], t.src[1], t.src[2]};
  int area = Cross(d0, d1, d2.x, d2.y);
  if (area == 0) return;

  // The covered pixels: the corners' bounding box, in whole pixels.
  const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
  const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
  PixelRect box{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};

  // Texel corners on the far edges of the picture's part are moved one texel in, so the
  // interpolation never reaches past the last texel.
  const int sMinX = std::min({s[0].x, s[1].x, s[2].x}), sMaxX = std::max({s[0].x, s[1].x, s[2].x});
  const int sMinY = std::min({s[0].y, s[1].y, s[2].y}), sMaxY = std::max({s[0].y, s[1].y, s[2].y});
  for (SoftPoint& p : s) {
    if (sMaxX > sMinX && p.x == sMaxX) --p.x;
    if (sMaxY > sMinY && p.y == sMaxY) --p.y;
  }

  box = Overlap(box, PixelRect{0, 0, target.width, target.height});
  box = Overlap(box, clip);
  if (box.Empty()) return;

  const bool clockwise = area > 0;
  area = std::abs(area);
  const int sign = clockwise ? 1 : -1;
  // Edge function steps for one pixel right (x) and one down (y); one pixel is two grid units.
  const int w0StepX = sign * ((d1.y - d2.y) * 2), w1StepX = sign * ((d2.y - d0.y) * 2),
            w2StepX = sign * ((d0.y - d1.y) * 2);
  const int w0StepY = sign * ((d2.x - d1.x) * 2), w1StepY = sign * ((d0.x - d2.x) * 2),
            w2StepY = sign * ((d1.x - d0.x) * 2);
  // Edge functions at the centre of the box's first pixel.
  const int px = box.x * 2 + 1, py = box.y * 2 + 1;
  int w0Row = sign * Cross(d1, d2, px, py), w1Row = sign * Cross(d2, d0, px, py),
      w2Row = sign * Cross(d0, d1, px, py);
  const int bias0 = TopLeft(d1, d2, clockwise) ? 0 : -1;
  const int bias1 = TopLeft(d2, d0, clockwise) ? 0 : -1;
  const int bias2 = TopLeft(d0, d1, clockwise) ? 0 : -1;

  // texel = (w0 (s0 - s2) + w1 (s1 - s2) + s2 area) / area; the last term kept in 32 bits.
  auto wrap = [](int64_t v) { return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(v))); };
  const int64_t s2AreaX = wrap(static_cast<int64_t>(s[2].x) * area),
                s2AreaY = wrap(static_cast<int64_t>(s[2].y) * area);
  const int64_t ax = s[0].x - s[2].x, bx = s[1].x - s[2].x, ay = s[0].y - s[2].y, by = s[1].y - s[2].y;

  const bool tintColour = t.r != 255 || t.g != 255 || t.b != 255, tintAlpha = t.a != 255;
  const bool straightCopy = !blend && !tintColour && !tintAlpha && target.alpha;

  for (int y = 0; y < box.height; ++y, w0Row += w0StepY, w1Row += w1StepY, w2Row += w2StepY) {
    // The row's pixels inside all three edges: w + x step + bias >= 0 for each edge, solved for x.
    int64_t first = 0, last = box.width - 1;
    auto limit = [&](int64_t w, int64_t step, int bias) {
      const int64_t c = w + bias;
      if (step > 0) {
        first = std::max(first, -FloorDiv(c, step));  // ceil(-c / step)
      } else if (step < 0) {
        last = std::min(last, FloorDiv(c, -step));
      } else if (c < 0) {
        last = -1;
      }
    };
    limit(w0Row, w0StepX, bias0);
    limit(w1Row, w1StepX, bias1);
    limit(w2Row, w2StepX, bias2);
    if (first > last) continue;
    const int64_t w0 = w0Row + first * w0StepX, w1 = w1Row + first * w1StepX;
    Stepper u(w0 * ax + w1 * bx + s2AreaX, w0StepX * ax + w1StepX * bx, area);
    Stepper v(w0 * ay + w1 * by + s2AreaY, w0StepX * ay + w1StepX * by, area);
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(box.y + y) * target.pitch + box.x + first;
    for (int64_t x = first; x <= last; ++x, ++out, u.Next(), v.Next()) {
      const int64_t tu = u.Value(), tv = v.Value();
      if (tu < 0 || tv < 0 || tu >= texture.width || tv >= texture.height) continue;
      const uint32_t texel = texture.pixels[tv * texture.pitch + tu];
      if (straightCopy) {
        *out = texel;
        continue;
      }
      uint32_t sa = texel >> 24, sr = (texel >> 16) & 255, sg = (texel >> 8) & 255, sb = texel & 255;
      if (tintAlpha) sa = sa * t.a / 255;
      if (blend && sa == 0) continue;  // leaves the pixel as it is
      if (tintColour) sr = sr * t.r / 255, sg = sg * t.g / 255, sb = sb * t.b / 255;
      uint32_t dr = sr, dg = sg, db = sb, da = sa;
      if (blend) {
        if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        const uint32_t d = *out, keep = 255 - sa;
        dr = sr + keep * ((d >> 16) & 255) / 255;
        dg = sg + keep * ((d >> 8) & 255) / 255;
        db = sb + keep * (d & 255) / 255;
        da = sa + keep * (target.alpha ? d >> 24 : 255) / 255;
      }
      *out = (target.alpha ? da << 24 : 0) | dr << 16 | dg << 8 | db;
    }
  }
}

void DrawSoftCopy(const SoftPixels& texture, int x, int y, const SoftPixels& target, PixelRect clip,
                  bool blend, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  PixelRect box =
      Overlap(PixelRect{x, y, texture.width, texture.height}, PixelRect{0, 0, target.width, target.height});
  box = Overlap(box, clip);
  if (box.Empty()) return;
  const bool tintColour = r != 255 || g != 255 || b != 255, tintAlpha = a != 255;
  const bool tinted = tintColour || tintAlpha;
  for (int row = 0; row < box.height; ++row) {
    const uint32_t* in =
        texture.pixels + static_cast<std::ptrdiff_t>(box.y - y + row) * texture.pitch + (box.x - x);
    uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(box.y + row) * target.pitch + box.x;
    if (!blend && !tinted && target.alpha) {
      std::copy(in, in + box.width, out);
      continue;
    }
    for (int i = 0; i < box.width; ++i) {
      const uint32_t texel = in[i];
      uint32_t sa = texel >> 24, sr = (texel >> 16) & 255, sg = (texel >> 8) & 255, sb = texel & 255;
      if (blend && !tinted) {
        // The per-pixel alpha blend of SDL's surface blitter on this machine's instruction set
        // (the renderer checks that it agrees before using it): each part rounded down alone.
        if (sa == 0) continue;
        if (sa == 255) {
          out[i] = target.alpha ? texel : texel & 0xffffff;
          continue;
        }
        const uint32_t d = out[i], keep = 255 - sa;
        const uint32_t dr = (sr * sa >> 8) + (((d >> 16) & 255) * keep >> 8);
        const uint32_t dg = (sg * sa >> 8) + (((d >> 8) & 255) * keep >> 8);
        const uint32_t db = (sb * sa >> 8) + ((d & 255) * keep >> 8);
        const uint32_t da = (sa * sa >> 8) + ((target.alpha ? d >> 24 : 255) * keep >> 8);
        out[i] = (target.alpha ? da << 24 : 0) | dr << 16 | dg << 8 | db;
        continue;
      }
      if (tintAlpha) sa = sa * a / 255;
      if (blend && sa == 0) continue;  // leaves the pixel as it is (most of a text label)
      if (tintColour) sr = sr * r / 255, sg = sg * g / 255, sb = sb * b / 255;
      uint32_t dr = sr, dg = sg, db = sb, da = sa;
      if (blend) {
        if (sa < 255) sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
        const uint32_t d = out[i], keep = 255 - sa;
        dr = sr + keep * ((d >> 16) & 255) / 255;
        dg = sg + keep * ((d >> 8) & 255) / 255;
        db = sb + keep * (d & 255) / 255;
        da = sa + keep * (target.alpha ? d >> 24 : 255) / 255;
      }
      out[i] = (target.alpha ? da << 24 : 0) | dr << 16 | dg << 8 | db;
    }
  }
}

}  // namespace eng
