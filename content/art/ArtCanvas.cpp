/*
 * Draws sprites with Cairo: colour maths, a canvas, blurred masks, path builders and text. Callers
 * draw through a Canvas's context, and Finish copies the pixels out through
 * ImageFromPremultiplied. SoftMask replays a callback on its own A8 surface under the caller's
 * matrix, blurs it with BlurA8 and paints it back pixel for pixel. RoundedRect, Circle, Ellipse
 * and Star append to the current path, which FillVertical, FillBall and StrokeKeep preserve, so
 * one path can be filled and stroked in layers, back to front.
 */
#include "content/art/ArtCanvas.h"

#include "content/art/StrokeFont.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <vector>

namespace content::art {

// ---- Colour -----------------------------------------------------------------------------------

Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Takes 1, 0.5, 0 to 0.58, 0.29, 0: h is 0.5, saturation is capped at 1 and value falls to 0.58,
// so cc = 0.58, x = 0.29 and m = 0.
Rgb OutlineOf(Rgb c) {
  // Work in HSV: keep the hue, push the saturation up a little and the value down.
  double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b});
  double v = mx, s = mx > 0 ? (mx - mn) / mx : 0, h = 0;
  if (mx > mn) {
    double d = mx - mn;
    if (mx == c.r)
      h = std::fmod((c.g - c.b) / d + 6.0, 6.0);
    else if (mx == c.g)
      h = (c.b - c.r) / d + 2.0;
    else
      h = (c.r - c.g) / d + 4.0;
  }
  // The fixed 0.08 is added only above a saturation of 0.05, so that greys stay grey and
  // near-greys do not pick up a visible tint.
  s = std::min(1.0, s * 1.1 + (s > 0.05 ? 0.08 : 0.0));
  v = v * 0.58;
  double cc = v * s, x = cc * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = v - cc;
  Rgb o;
  switch (static_cast<int>(h) % 6) {
    case 0:
      o = {cc, x, 0};
      break;
    case 1:
      o = {x, cc, 0};
      break;
    case 2:
      o = {0, cc, x};
      break;
    case 3:
      o = {0, x, cc};
      break;
    case 4:
      o = {x, 0, cc};
      break;
    default:
      o = {cc, 0, x};
      break;
  }
  return {o.r + m, o.g + m, o.b + m};
}

void SetRgb(cairo_t* cr, Rgb c, double alpha) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha) {
  cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, alpha);
}

// ---- Canvas -----------------------------------------------------------------------------------

Canvas::Canvas(int widthPx, int heightPx)
    : width_(widthPx),
      height_(heightPx),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, widthPx, heightPx)),
      cr_(cairo_create(surface_)) {
  // StrokeKeep and BoldText set no cap of their own, so the open lines they draw end round because
  // of this default.
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// Starts from the identity, so a second call replaces the units instead of multiplying them. The
// translation precedes the scale and is therefore in pixels: on a 256 x 128 canvas at 128 px per
// unit the origin lands on (128, 64) and user point (1, 0) on (256, 64).
void Canvas::CentreUnits(double pxPerUnit) {
  cairo_identity_matrix(cr_);
  cairo_translate(cr_, width_ * 0.5, height_ * 0.5);
  cairo_scale(cr_, pxPerUnit, pxPerUnit);
}

SpriteArt Canvas::Finish(std::string name, float pixelsPerUnit, eng::Vec2 pivot, int sliceBorder) {
  cairo_surface_flush(surface_);
  SpriteArt art;
  art.name = std::move(name);
  art.image = ImageFromPremultiplied(cairo_image_surface_get_data(surface_), width_, height_,
                                     cairo_image_surface_get_stride(surface_));
  art.pixelsPerUnit = pixelsPerUnit;
  art.pivot = pivot;
  art.sliceBorder = sliceBorder;
  return art;
}

BoardCanvas::BoardCanvas(double wUnits, double hUnits)
    : Canvas(static_cast<int>(std::lround(wUnits * kBoardPixelsPerUnit)),
             static_cast<int>(std::lround(hUnits * kBoardPixelsPerUnit))) {
  CentreUnits(kBoardPixelsPerUnit);
}

}  // namespace content::art

namespace content {

// Divides the colours by alpha and drops any row padding. With alpha 128 the reciprocal is 130560,
// so a stored 64 becomes (64 * 130560 + 32768) >> 16 = 128, which is 127.5 rounded up.
eng::Image ImageFromPremultiplied(const unsigned char* argb, int width, int height, int strideBytes) {
  // 16.16 reciprocal of each alpha: colour * 255 / alpha without a division per pixel.
  static const std::array<uint32_t, 256> kInverse = [] {
    std::array<uint32_t, 256> t{};
    // Entry 0 stays 0 and is not used, since transparent pixels are skipped. The largest entry,
    // 16711680 for alpha 1, times 255 still fits in 32 bits with the rounding term added.
    for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
  }();
  eng::Image img;
  img.width = width;
  img.height = height;
  img.rgba.resize(static_cast<size_t>(width) * height * 4);
  uint8_t* out = img.rgba.data();
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = argb + static_cast<size_t>(y) * strideBytes;
    for (int x = 0; x < width; ++x, out += 4) {
      uint32_t p;
      // ARGB32 is a native-endian 32-bit word, so reading it whole and shifting works on any byte
      // order.
      std::memcpy(&p, row + x * 4, 4);
      uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
      if (a == 0) {
        out[0] = out[1] = out[2] = out[3] = 0;
        continue;
      }
      if (a < 255) {
        uint32_t inv = kInverse[a];
        r = std::min<uint32_t>(255, (r * inv + 32768) >> 16);
        g = std::min<uint32_t>(255, (g * inv + 32768) >> 16);
        b = std::min<uint32_t>(255, (b * inv + 32768) >> 16);
      }
      out[0] = static_cast<uint8_t>(r);
      out[1] = static_cast<uint8_t>(g);
      out[2] = static_cast<uint8_t>(b);
      out[3] = static_cast<uint8_t>(a);
    }
  }
  return img;
}

}  // namespace content

namespace content::art {

// ---- Shadows and blur -------------------------------------------------------------------------

namespace {

// Box passes of radius r over one row of n samples (outside samples count as 0), all in `buf`.
void RowPasses(unsigned char* row, int n, int r, int passes, std::vector<int>& a, std::vector<int>& b) {
  a.assign(row, row + n);
  b.resize(n);
  // Dividing by win becomes multiplying by a rounded-down 16.16 reciprocal. For r = 1, win is 3
  // and mul 21845: a lone 255 spreads to 85, 85, 85, and a window full of 255 stays at 255.
  const int win = 2 * r + 1, mul = (1 << 16) / win;
  for (int pass = 0; pass < passes; ++pass) {
    int sum = 0;
    // Primes the sum with samples 0..r-1, so that adding sample r at i = 0 completes the first
    // window. Later steps add one sample and drop one, whatever the radius.
    for (int i = 0; i < std::min(r, n); ++i) sum += a[i];
    for (int i = 0; i < n; ++i) {
      if (i + r < n) sum += a[i + r];
      if (i - r - 1 >= 0) sum -= a[i - r - 1];
      b[i] = (sum * mul + (1 << 15)) >> 16;
    }
    a.swap(b);
  }
  for (int i = 0; i < n; ++i) row[i] = static_cast<unsigned char>(std::min(a[i], 255));
}

// Vertical box passes, a whole row at a time so that memory is read in order.
void ColumnPasses(unsigned char* data, int stride, int x0, int y0, int w, int h, int r, int passes) {
  std::vector<uint16_t> src(static_cast<size_t>(w) * h), dst(src.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      src[static_cast<size_t>(y) * w + x] = data[static_cast<size_t>(y0 + y) * stride + x0 + x];
  std::vector<int> sum(w);
  const int win = 2 * r + 1, mul = (1 << 16) / win;
  for (int pass = 0; pass < passes; ++pass) {
    std::fill(sum.begin(), sum.end(), 0);
    for (int y = 0; y < std::min(r, h); ++y)
      for (int x = 0; x < w; ++x) sum[x] += src[static_cast<size_t>(y) * w + x];
    for (int y = 0; y < h; ++y) {
      if (y + r < h) {
        const uint16_t* in = &src[static_cast<size_t>(y + r) * w];
        for (int x = 0; x < w; ++x) sum[x] += in[x];
      }
      if (y - r - 1 >= 0) {
        const uint16_t* out = &src[static_cast<size_t>(y - r - 1) * w];
        for (int x = 0; x < w; ++x) sum[x] -= out[x];
      }
      uint16_t* d = &dst[static_cast<size_t>(y) * w];
      for (int x = 0; x < w; ++x) d[x] = static_cast<uint16_t>((sum[x] * mul + (1 << 15)) >> 16);
    }
    src.swap(dst);
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      data[static_cast<size_t>(y0 + y) * stride + x0 + x] =
          static_cast<unsigned char>(std::min<int>(src[static_cast<size_t>(y) * w + x], 255));
}

// Device-space box of the current path of `cr` (stroke or fill extents), grown by `grow` px.
void DeviceBox(cairo_t* cr, bool stroke, int grow, int w, int h, int box[4]) {
  // Extents come back in user space. All four corners are mapped, since under a rotated matrix any
  // of them can be the outermost in device space.
  double x0, y0, x1, y1;
  if (stroke)
    cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
  else
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
  double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
  double mnx = 1e9, mny = 1e9, mxx = -1e9, mxy = -1e9;
  for (int i = 0; i < 4; ++i) {
    cairo_user_to_device(cr, &xs[i], &ys[i]);
    mnx = std::min(mnx, xs[i]);
    mny = std::min(mny, ys[i]);
    mxx = std::max(mxx, xs[i]);
    mxy = std::max(mxy, ys[i]);
  }
  box[0] = std::clamp(static_cast<int>(std::floor(mnx)) - grow, 0, w);
  box[1] = std::clamp(static_cast<int>(std::floor(mny)) - grow, 0, h);
  box[2] = std::clamp(static_cast<int>(std::ceil(mxx)) + grow, 0, w);
  box[3] = std::clamp(static_cast<int>(std::ceil(mxy)) + grow, 0, h);
}

int BlurRadius(double blurPx) {
  return std::max(1, static_cast<int>(std::lround(blurPx)));
}

}  // namespace

void BlurA8(unsigned char* data, int width, int height, int stride, int radius, int x0, int y0, int x1,
            int y1) {
  // The region is half-open. Samples beyond it count as 0 and are not written, so a caller should
  // leave a margin of 3 * radius around its content, the distance three passes can spread.
  x0 = std::clamp(x0, 0, width);
  x1 = std::clamp(x1, 0, width);
  y0 = std::clamp(y0, 0, height);
  y1 = std::clamp(y1, 0, height);
  if (radius <= 0 || x1 <= x0 || y1 <= y0) return;
  std::vector<int> a, b;
  for (int y = y0; y < y1; ++y)
    RowPasses(data + static_cast<size_t>(y) * stride + x0, x1 - x0, radius, 3, a, b);
  ColumnPasses(data, stride, x0, y0, x1 - x0, y1 - y0, radius, 3);
}

// Takes over the size and matrix of like, but not its path, line width or source, so a callback
// has to set those itself. The shift goes into the matrix's translation and is thus in device
// pixels.
SoftMask::SoftMask(cairo_t* like, double dxPx, double dyPx) {
  cairo_surface_t* target = cairo_get_target(like);
  assert(cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE);
  w_ = cairo_image_surface_get_width(target);
  h_ = cairo_image_surface_get_height(target);
  surface_ = cairo_image_surface_create(CAIRO_FORMAT_A8, w_, h_);
  cr_ = cairo_create(surface_);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
  cairo_matrix_t mat;
  cairo_get_matrix(like, &mat);
  mat.x0 += dxPx;
  mat.y0 += dyPx;
  cairo_set_matrix(cr_, &mat);
}

SoftMask::SoftMask(SoftMask&& o) noexcept : surface_(o.surface_), cr_(o.cr_), w_(o.w_), h_(o.h_) {
  o.surface_ = nullptr;
  o.cr_ = nullptr;
}

// Swapping hands the old surface and context to o, whose destructor releases them.
SoftMask& SoftMask::operator=(SoftMask&& o) noexcept {
  std::swap(surface_, o.surface_);
  std::swap(cr_, o.cr_);
  std::swap(w_, o.w_);
  std::swap(h_, o.h_);
  return *this;
}

SoftMask::~SoftMask() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

void SoftMask::Blur(int radius, const int box[4]) {
  // Cairo needs the flush before its pixels are touched directly and the mark_dirty after, or it
  // may work with stale contents.
  cairo_surface_flush(surface_);
  BlurA8(cairo_image_surface_get_data(surface_), w_, h_, cairo_image_surface_get_stride(surface_), radius,
         box[0], box[1], box[2], box[3]);
  cairo_surface_mark_dirty(surface_);
}

SoftMask SoftMask::Drop(cairo_t* like, const PathFn& path, double blurPx, double dxPx, double dyPx) {
  SoftMask m(like, dxPx, dyPx);
  int r = BlurRadius(blurPx), box[4];
  path(m.cr_);
  // Measured before the fill, because cairo_fill consumes the path. The blur spreads 3 * r px,
  // which the grown box holds with 2 px to spare.
  DeviceBox(m.cr_, false, 3 * r + 2, m.w_, m.h_, box);
  cairo_set_source_rgba(m.cr_, 0, 0, 0, 1);
  cairo_fill(m.cr_);
  m.Blur(r, box);
  return m;
}

SoftMask SoftMask::Painted(cairo_t* like, const PathFn& paint, double blurPx, double dxPx, double dyPx) {
  SoftMask m(like, dxPx, dyPx);
  int r = BlurRadius(blurPx);
  cairo_set_source_rgba(m.cr_, 0, 0, 0, 1);
  paint(m.cr_);
  // paint may draw any number of paths, so there is no single box to measure and the whole canvas
  // is blurred.
  const int box[4] = {0, 0, m.w_, m.h_};
  m.Blur(r, box);
  return m;
}

// Starts opaque, cuts out the shifted shape, blurs so that the surrounding dark bleeds into the
// hole, then trims to the unshifted shape. With dyPx = 3 the hole sits 3 px lower, which leaves a
// dark band along the top edge. path is called twice and must build the same outline both times.
SoftMask SoftMask::Inner(cairo_t* like, const PathFn& path, double blurPx, double dxPx, double dyPx) {
  SoftMask m(like, dxPx, dyPx);
  int r = BlurRadius(blurPx), box[4];
  cairo_save(m.cr_);
  cairo_identity_matrix(m.cr_);
  cairo_set_source_rgba(m.cr_, 0, 0, 0, 1);
  cairo_paint(m.cr_);
  cairo_restore(m.cr_);
  path(m.cr_);
  // The box comes from the shifted path but the trimmed shape is unshifted, hence the added
  // offsets. The margin also keeps the false fade at the box border away from the shape, unless
  // the canvas edge cuts it short.
  DeviceBox(m.cr_, false, 3 * r + 2 + static_cast<int>(std::fabs(dxPx) + std::fabs(dyPx)), m.w_, m.h_, box);
  cairo_set_operator(m.cr_, CAIRO_OPERATOR_CLEAR);
  cairo_fill(m.cr_);
  m.Blur(r, box);
  // Keep only what lies inside the (unshifted) shape.
  cairo_matrix_t mat;
  cairo_get_matrix(like, &mat);
  cairo_set_matrix(m.cr_, &mat);
  // DEST_IN is unbounded in Cairo: everything outside the filled shape is cleared too.
  cairo_set_operator(m.cr_, CAIRO_OPERATOR_DEST_IN);
  cairo_set_source_rgba(m.cr_, 0, 0, 0, 1);
  path(m.cr_);
  cairo_fill(m.cr_);
  cairo_surface_flush(m.surface_);
  return m;
}

SoftMask SoftMask::Glow(cairo_t* like, const PathFn& path, double lineWidth, double blurPx) {
  SoftMask m(like, 0, 0);
  int r = BlurRadius(blurPx), box[4];
  path(m.cr_);
  cairo_set_line_width(m.cr_, lineWidth);
  DeviceBox(m.cr_, true, 3 * r + 2, m.w_, m.h_, box);
  cairo_set_source_rgba(m.cr_, 0, 0, 0, 1);
  cairo_stroke(m.cr_);
  m.Blur(r, box);
  return m;
}

void SoftMask::Paint(cairo_t* cr, double alpha, Rgb color) const {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  SetRgb(cr, color, alpha);
  cairo_mask_surface(cr, surface_, 0, 0);
  cairo_restore(cr);
}

void SoftShadow(cairo_t* cr, const PathFn& path, double blurPx, double dxPx, double dyPx, double alpha,
                Rgb color) {
  SoftMask::Drop(cr, path, blurPx, dxPx, dyPx).Paint(cr, alpha, color);
}

void DropShadow(cairo_t* cr, const PathFn& paint, double blurPx, double dxPx, double dyPx, double alpha) {
  SoftMask::Painted(cr, paint, blurPx, dxPx, dyPx).Paint(cr, alpha);
}

void InnerShadow(cairo_t* cr, const PathFn& path, double blurPx, double dxPx, double dyPx, double alpha,
                 Rgb color) {
  SoftMask::Inner(cr, path, blurPx, dxPx, dyPx).Paint(cr, alpha, color);
}

void SoftStroke(cairo_t* cr, const PathFn& path, double lineWidth, double blurPx, double alpha, Rgb color) {
  SoftMask::Glow(cr, path, lineWidth, blurPx).Paint(cr, alpha, color);
}

// ---- Shapes -----------------------------------------------------------------------------------

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::min({r, w * 0.5, h * 0.5});
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
  cairo_close_path(cr);
}

void Circle(cairo_t* cr, double cx, double cy, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
  cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_close_path(cr);
  // The path is not part of the state that cairo_restore resets, so the ellipse stays while the
  // stretched matrix goes, and a later stroke has even width all round.
  cairo_restore(cr);
}

void Star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    // Even i are tips, odd i the notches. For 5 points the step is 36 degrees, starting at -90,
    // which is up because y runs down.
    double a = rotation - kPi / 2 + i * kPi / points;
    double r = (i % 2 == 0) ? rOuter : rInner;
    cairo_line_to(cr, cx + std::cos(a) * r, cy + std::sin(a) * r);
  }
  cairo_close_path(cr);
}

void FillRoundStar(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double round,
                   Rgb fill, Rgb outline, double outlineWidth) {
  // Layers one path from back to front: outline stroke, narrower stroke in the fill colour that
  // rounds the tips, then the gradient. The tips are pulled in by round * 0.5, which the stroke
  // gives back: with rOuter 10, round 2 and outlineWidth 1 they sit at 9, the fill reaches 10 and
  // the outline 11.
  cairo_new_path(cr);
  Star(cr, cx, cy, rOuter - round * 0.5, rInner - round * 0.3, points);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  StrokeKeep(cr, outline, round + outlineWidth * 2);
  SetRgb(cr, fill);
  cairo_set_line_width(cr, round);
  cairo_stroke_preserve(cr);
  FillVertical(cr, cy - rOuter, cy + rOuter, Lighter(fill, 0.3), fill);
  cairo_new_path(cr);
}

void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
  AddStop(p, 0, top, alpha);
  AddStop(p, 1, bottom, alpha);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void FillBall(cairo_t* cr, double cx, double cy, double r, Rgb base, double light, double dark) {
  // The bright point lies off centre and the outer circle is wider than the ball, so at the rim
  // the gradient has run about 0.76 of its way on the lit side and 0.91 on the opposite side.
  cairo_pattern_t* p = cairo_pattern_create_radial(cx - 0.35 * r, cy - 0.4 * r, 0, cx, cy, r * 1.15);
  AddStop(p, 0, Lighter(base, light));
  AddStop(p, 0.5, base);
  AddStop(p, 1, Darker(base, dark));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void StrokeKeep(cairo_t* cr, Rgb c, double width, double alpha) {
  SetRgb(cr, c, alpha);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke_preserve(cr);
}

void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha, double angle) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_scale(cr, rx, ry);
  cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
  cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, alpha * 0.6);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
  cairo_set_source(cr, p);
  // Discards the caller's path, unlike FillBall, so nothing is left to fill or stroke afterwards.
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  cairo_restore(cr);
}

// ---- Text -------------------------------------------------------------------------------------

void BoldText(cairo_t* cr, const char* text, double cap, double cx, double cy, Rgb fill, Rgb outline,
              double outlineWidth) {
  // The letters are lines stroked twice: with a pen of 4 and an outlineWidth of 1, first 6 wide in
  // the outline colour, then 4 wide on top, which leaves 1 showing on each side.
  const double pen = PenWidth(cap);
  cairo_new_path(cr);
  PenTextPath(cr, text, cap, cx, cy);
  StrokeKeep(cr, outline, pen + outlineWidth * 2);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - cap * 0.5, 0, cy + cap * 0.5);
  AddStop(p, 0, Lighter(fill, 0.35));
  AddStop(p, 1, fill);
  cairo_set_source(cr, p);
  cairo_set_line_width(cr, pen);
  cairo_stroke(cr);
  cairo_pattern_destroy(p);
}

}  // namespace content::art
