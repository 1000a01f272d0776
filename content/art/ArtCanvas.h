// Drawing helpers shared by the art files: a Cairo canvas that turns into a SpriteArt, colour maths,
// soft shadows (Cairo has no blur, so masks are box-blurred by hand), common shapes and text.
// Internal to content/art.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <numbers>
#include <string>

#include "content/art/ArtLibrary.h"

namespace content::art {

inline constexpr double kPi = std::numbers::pi;

// ---- Colour -----------------------------------------------------------------------------------

/// sRGB colour, channels 0..1.
struct Rgb {
  double r = 1, g = 1, b = 1;
};

constexpr Rgb Hex(uint32_t h) {
  return {((h >> 16) & 0xff) / 255.0, ((h >> 8) & 0xff) / 255.0, (h & 0xff) / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
inline Rgb Lighter(Rgb c, double t) {
  return Mix(c, {1, 1, 1}, t);
}
inline Rgb Darker(Rgb c, double t) {
  return Mix(c, {0, 0, 0}, t);
}
/// A darker, slightly more saturated colour of the same hue: the outline of a filled shape.
Rgb OutlineOf(Rgb c);

void SetRgb(cairo_t* cr, Rgb c, double alpha = 1);
void AddStop(cairo_pattern_t* p, double offset, Rgb c, double alpha = 1);

// ---- Canvas -----------------------------------------------------------------------------------

/// An ARGB32 Cairo surface of a fixed pixel size. Finish() converts it into a SpriteArt.
class Canvas {
 public:
  Canvas(int widthPx, int heightPx);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }
  int width() const { return width_; }
  int height() const { return height_; }

  /// User space: 1 unit = `pxPerUnit` px, origin at the canvas centre, y down.
  void CentreUnits(double pxPerUnit);

  /// Un-premultiplies the pixels into a SpriteArt.
  SpriteArt Finish(std::string name, float pixelsPerUnit, eng::Vec2 pivot = {0.5f, 0.5f},
                   int sliceBorder = 0);

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

/// Canvas for board art of `wUnits` x `hUnits` world units at 128 px per unit, centred units set.
struct BoardCanvas : Canvas {
  BoardCanvas(double wUnits, double hUnits);
  SpriteArt Finish(std::string name, eng::Vec2 pivot = {0.5f, 0.5f}) {
    return Canvas::Finish(std::move(name), kBoardPixelsPerUnit, pivot);
  }
};

using content::ImageFromPremultiplied;

// ---- Shadows and blur -------------------------------------------------------------------------

using PathFn = std::function<void(cairo_t*)>;

/// Three box-blur passes each way (close to a Gaussian of sigma ~ radius) over an A8 region.
void BlurA8(unsigned char* data, int width, int height, int stride, int radius, int x0, int y0, int x1,
            int y1);

/// A blurred A8 mask the size of a canvas, made once and painted as often as needed (the same shadow
/// under ten colours of one shape is blurred once).
class SoftMask {
 public:
  /// Blurred coverage of `path` (built in the user space of `like`), shifted by (dx, dy) device px.
  static SoftMask Drop(cairo_t* like, const PathFn& path, double blurPx, double dxPx = 0, double dyPx = 0);
  /// Darkness inside `path` near its edge, as if the shape were a recess lit from (-dx, -dy).
  static SoftMask Inner(cairo_t* like, const PathFn& path, double blurPx, double dxPx, double dyPx);
  /// Blurred copy of whatever `paint` draws (fills and strokes, any colour: only coverage counts).
  static SoftMask Painted(cairo_t* like, const PathFn& paint, double blurPx, double dxPx = 0,
                          double dyPx = 0);
  /// Blurred stroke of `path`: soft rings and glowing lines.
  static SoftMask Glow(cairo_t* like, const PathFn& path, double lineWidth, double blurPx);

  SoftMask(SoftMask&& o) noexcept;
  SoftMask(const SoftMask&) = delete;
  SoftMask& operator=(const SoftMask&) = delete;
  SoftMask& operator=(SoftMask&& o) noexcept;
  ~SoftMask();

  /// Paints `color` at `alpha` through the mask onto `cr`'s canvas (same size as the one it was made for).
  void Paint(cairo_t* cr, double alpha, Rgb color = {0, 0, 0}) const;

 private:
  SoftMask(cairo_t* like, double dxPx, double dyPx);
  void Blur(int radius, const int box[4]);
  cairo_surface_t* surface_;
  cairo_t* cr_;
  int w_, h_;
};

/// One-off shorthands: make the mask and paint it. Call before drawing the shape itself.
/// SoftShadow fills `path`; DropShadow runs `paint`, which fills or strokes as it likes.
void DropShadow(cairo_t* cr, const PathFn& paint, double blurPx, double dxPx, double dyPx, double alpha);
void SoftShadow(cairo_t* cr, const PathFn& path, double blurPx, double dxPx, double dyPx, double alpha,
                Rgb color = {0, 0, 0});

void InnerShadow(cairo_t* cr, const PathFn& path, double blurPx, double dxPx, double dyPx, double alpha,
                 Rgb color = {0, 0, 0});

void SoftStroke(cairo_t* cr, const PathFn& path, double lineWidth, double blurPx, double alpha, Rgb color);

// ---- Shapes -----------------------------------------------------------------------------------

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void Circle(cairo_t* cr, double cx, double cy, double r);
void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0);
/// A star with `points` tips; `rotation` in radians (0 puts a tip straight up).
void Star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
/// Star with rounded tips (line join round of width `round`) filled: used for friendly icons.
void FillRoundStar(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double round,
                   Rgb fill, Rgb outline, double outlineWidth);

/// Fills the current path with a vertical gradient from `top` to `bottom` over [y0, y1], keeping it.
void FillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1);
/// Fills the current path with a radial gradient lit from the upper left, keeping the path.
void FillBall(cairo_t* cr, double cx, double cy, double r, Rgb base, double light = 0.35, double dark = 0.18);
/// Strokes the current path (kept) with round joins.
void StrokeKeep(cairo_t* cr, Rgb c, double width, double alpha = 1);
/// A soft white gloss ellipse (highlight).
void Gloss(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha, double angle = 0);

// ---- Text -------------------------------------------------------------------------------------

/// Text in the pen font (see StrokeFont.h) with a thick outline and a top-lit fill: titles, labels
/// on ribbons and badges. `cap` is the capital height; the ink box is centred on (cx, cy).
void BoldText(cairo_t* cr, const char* text, double cap, double cx, double cy, Rgb fill, Rgb outline,
              double outlineWidth);

}  // namespace content::art
