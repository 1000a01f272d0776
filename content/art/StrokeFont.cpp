/*
 * Turns a short string into pen strokes on a Cairo path. One pass adds up the letters' widths, and
 * a second starts half that total left of the centre and lays out each letter's lines, curves and
 * arcs, all written for a capital height of 1 and scaled by Pen. GlyphWidth and Glyph are parallel
 * tables that must agree on which characters exist and how wide they are. Nothing here strokes,
 * sets a line width or clears the path, so the text joins whatever path the caller has already
 * begun.
 */
#include "content/art/StrokeFont.h"

#include <cmath>
#include <numbers>

namespace content::art {

namespace {

// Glyph coordinates: cap height 1, baseline at y = 0, y down (capitals span -1..0, lowercase x-height
// 0.72). `width` is the skeleton's width; the pen adds half its width on each side.
constexpr double kPen = 0.24;
constexpr double kGap = 0.1;     // between the inked edges of two letters
constexpr double kSpace = 0.34;  // advance of a space
constexpr double kPi = std::numbers::pi;

// Maps glyph units to the caller's coordinates: with x0 = 10, y0 = 60 and s = 20, the point (0.5,
// -1) lands at (20, 40). It holds no drawing state of its own, so every call acts directly on cr's
// current path.
struct Pen {
  cairo_t* cr;
  double x0, y0, s;  // origin of the glyph and scale
  void Move(double x, double y) const { cairo_move_to(cr, x0 + x * s, y0 + y * s); }
  void Line(double x, double y) const { cairo_line_to(cr, x0 + x * s, y0 + y * s); }
  void Curve(double ax, double ay, double bx, double by, double x, double y) const {
    cairo_curve_to(cr, x0 + ax * s, y0 + ay * s, x0 + bx * s, y0 + by * s, x0 + x * s, y0 + y * s);
  }
  void Dot(double x, double y) const {
    Move(x, y);
    Line(x, y);  // a zero-length segment: round caps draw it as a dot
  }
  // Elliptical arc, angles in radians, y down; negative = counter-clockwise on screen.
  void Arc(double cx, double cy, double rx, double ry, double a0, double a1, bool negative) const {
    // The path survives save and restore, and its points are already transformed when they are
    // added. So the ellipse keeps its shape, while a later stroke uses the restored matrix and an
    // even pen width. Without a NewStroke first, Cairo joins the last point to the arc's start
    // with a line.
    cairo_save(cr);
    cairo_translate(cr, x0 + cx * s, y0 + cy * s);
    cairo_scale(cr, rx * s, ry * s);
    if (negative)
      cairo_arc_negative(cr, 0, 0, 1, a0, a1);
    else
      cairo_arc(cr, 0, 0, 1, a0, a1);
    cairo_restore(cr);
  }
  void NewStroke() const { cairo_new_sub_path(cr); }
};

// Skeleton width of a letter, or a negative number for an unknown one.
double GlyphWidth(char c) {
  switch (c) {
    case 'S':
      return 0.6;
    case 'n':
      return 0.48;
    case 'a':
      return 0.5;
    case 'k':
      return 0.46;
    case 'e':
      return 0.54;
    case 'B':
      return 0.54;
    case 'l':
      return 0.0;
    case 't':
      return 0.36;
    case 'V':
      return 0.66;
    case 'I':
      return 0.0;
    case 'P':
      return 0.5;
    case 'O':
      return 0.74;
    case 'N':
      return 0.6;
    case 'F':
      return 0.46;
    case '?':
      return 0.5;
    case '0':
      return 0.54;
    case '1':
      return 0.18;
    case '7':
      return 0.5;
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '8':
    case '9':
      return 0.52;
    default:
      return -1;
  }
}

void Glyph(const Pen& p, char c) {
  switch (c) {
    case 'S':
      p.NewStroke();
      p.Move(0.58, -0.84);
      p.Curve(0.46, -1.0, 0.04, -1.02, 0.03, -0.76);
      p.Curve(0.02, -0.52, 0.6, -0.54, 0.6, -0.25);
      p.Curve(0.6, 0.03, 0.12, 0.04, 0.0, -0.14);
      break;
    case 'n':
      p.NewStroke();
      p.Move(0, -0.72);
      p.Line(0, 0);
      p.NewStroke();
      p.Move(0, -0.42);
      p.Curve(0.04, -0.68, 0.48, -0.82, 0.48, -0.4);
      p.Line(0.48, 0);
      break;
    case 'a':
      p.NewStroke();
      p.Arc(0.23, -0.36, 0.23, 0.34, 0, 2 * kPi, false);
      p.NewStroke();
      p.Move(0.5, -0.72);
      p.Line(0.5, 0);
      break;
    case 'k':
      p.NewStroke();
      p.Move(0, -1.02);
      p.Line(0, 0);
      p.NewStroke();
      p.Move(0.44, -0.72);
      p.Line(0.02, -0.3);
      p.NewStroke();
      p.Move(0.15, -0.43);
      p.Line(0.46, 0);
      break;
    case 'e':
      p.NewStroke();
      p.Move(0.02, -0.37);
      p.Line(0.54, -0.37);
      // Continues the crossbar without lifting the pen: it starts at (0.54, -0.36), beside the
      // bar's end, runs over the top and round the left, and stops 0.75 radians short of a full
      // turn to leave the mouth open.
      p.Arc(0.28, -0.36, 0.26, 0.35, 0, -2 * kPi + 0.75, true);
      break;
    case 'B':
      p.NewStroke();
      p.Move(0.26, -0.53);
      p.Line(0, -0.53);
      p.Line(0, -1);
      p.Line(0.24, -1);
      p.Curve(0.52, -1, 0.52, -0.53, 0.26, -0.53);
      p.Curve(0.56, -0.53, 0.56, 0, 0.26, 0);
      p.Line(0, 0);
      p.Line(0, -0.53);
      break;
    case 'l':
    case 'I':
      p.NewStroke();
      p.Move(0, c == 'l' ? -1.04 : -1);
      p.Line(0, 0);
      break;
    case 't':
      p.NewStroke();
      p.Move(0.1, -0.96);
      p.Line(0.1, -0.16);
      p.Curve(0.1, 0.02, 0.28, 0.03, 0.38, -0.04);
      p.NewStroke();
      p.Move(-0.02, -0.68);
      p.Line(0.34, -0.68);
      break;
    case 'V':
      p.NewStroke();
      p.Move(0, -1);
      p.Line(0.33, 0);
      p.Line(0.66, -1);
      break;
    case 'P':
      p.NewStroke();
      p.Move(0, 0);
      p.Line(0, -1);
      p.Line(0.24, -1);
      p.Curve(0.54, -1, 0.54, -0.44, 0.24, -0.44);
      p.Line(0, -0.44);
      break;
    case 'O':
      p.NewStroke();
      p.Arc(0.37, -0.5, 0.37, 0.5, 0, 2 * kPi, false);
      cairo_close_path(p.cr);
      break;
    case 'N':
      p.NewStroke();
      p.Move(0, 0);
      p.Line(0, -1);
      p.Line(0.6, 0);
      p.Line(0.6, -1);
      break;
    case 'F':
      p.NewStroke();
      p.Move(0, 0);
      p.Line(0, -1);
      p.Line(0.46, -1);
      p.NewStroke();
      p.Move(0, -0.53);
      p.Line(0.38, -0.53);
      break;
    case '?':
      p.NewStroke();
      p.Move(0.0, -0.72);
      p.Curve(0.0, -1.06, 0.5, -1.08, 0.5, -0.76);
      p.Curve(0.5, -0.54, 0.25, -0.56, 0.25, -0.34);
      // The hook's end and the dot are 0.32 apart, so a pen of 0.24 leaves a gap of 0.08. A stroke
      // of 0.32 times the cap height or more would merge them, and butt caps would drop the dot.
      p.NewStroke();
      p.Dot(0.25, -0.02);
      break;
    // Digits, for the size badges on coiled snakes.
    case '0':
      p.NewStroke();
      p.Arc(0.27, -0.5, 0.27, 0.5, 0, 2 * kPi, false);
      cairo_close_path(p.cr);
      break;
    case '1':
      p.NewStroke();
      p.Move(0, -0.8);
      p.Line(0.18, -1);
      p.Line(0.18, 0);
      break;
    case '2':
      p.NewStroke();
      p.Move(0.02, -0.78);
      p.Curve(0.08, -1.02, 0.5, -1.04, 0.5, -0.72);
      p.Curve(0.5, -0.5, 0.2, -0.3, 0, 0);
      p.Line(0.52, 0);
      break;
    case '3':
      p.NewStroke();
      p.Move(0.02, -0.86);
      p.Curve(0.14, -1.04, 0.5, -1.02, 0.48, -0.76);
      p.Curve(0.46, -0.56, 0.3, -0.54, 0.2, -0.54);
      p.Curve(0.6, -0.54, 0.56, 0, 0.26, 0);
      p.Curve(0.14, 0, 0.04, -0.04, 0, -0.12);
      break;
    case '4':
      p.NewStroke();
      p.Move(0.4, 0);
      p.Line(0.4, -1);
      p.Line(0, -0.34);
      p.Line(0.52, -0.34);
      break;
    case '5':
      p.NewStroke();
      p.Move(0.48, -1);
      p.Line(0.06, -1);
      p.Line(0.03, -0.56);
      p.Curve(0.12, -0.62, 0.52, -0.68, 0.52, -0.3);
      p.Curve(0.52, 0.04, 0.12, 0.04, 0, -0.1);
      break;
    case '6':
      p.NewStroke();
      p.Move(0.46, -0.92);
      p.Curve(0.36, -1.02, 0, -1.02, 0, -0.36);
      p.NewStroke();
      p.Arc(0.26, -0.3, 0.26, 0.3, 0, 2 * kPi, false);
      cairo_close_path(p.cr);
      break;
    case '7':
      p.NewStroke();
      p.Move(0, -1);
      p.Line(0.5, -1);
      p.Line(0.16, 0);
      break;
    case '8':
      p.NewStroke();
      p.Arc(0.26, -0.76, 0.21, 0.24, 0, 2 * kPi, false);
      cairo_close_path(p.cr);
      p.NewStroke();
      p.Arc(0.26, -0.27, 0.26, 0.27, 0, 2 * kPi, false);
      cairo_close_path(p.cr);
      break;
    case '9':
      p.NewStroke();
      p.Arc(0.26, -0.7, 0.26, 0.3, 0, 2 * kPi, false);
      cairo_close_path(p.cr);
      p.NewStroke();
      p.Move(0.52, -0.7);
      p.Curve(0.52, -0.06, 0.2, 0.04, 0.04, -0.1);
      break;
    default:
      break;
  }
}

// Skeleton width of a whole string (advances of letters and spaces, without the outer pen).
double SkeletonWidth(const char* text) {
  double w = 0;
  bool first = true;
  for (const char* c = text; *c; ++c) {
    double g = GlyphWidth(*c);
    if (g < 0) {
      w += kSpace;
      first = true;
      continue;
    }
    // Neighbouring skeletons are a pen and a gap apart, half a pen for each letter. "VIP" comes to
    // 0.66 + 0.34 + 0 + 0.34 + 0.5 = 1.84.
    if (!first) w += kPen + kGap;
    w += g;
    first = false;
  }
  return w;
}

}  // namespace

double PenWidth(double cap) {
  return kPen * cap;
}

double PenTextWidth(const char* text, double cap) {
  // Half a pen sticks out at each end, so one whole pen is added: "ON" gives (1.68 + 0.24) * cap.
  // An empty string still measures one pen.
  return (SkeletonWidth(text) + kPen) * cap;
}

void PenTextPath(cairo_t* cr, const char* text, double cap, double cx, double cy) {
  // y is the baseline, half a capital below the centre: cap 100 at cy 118 spans 68 to 168.
  double x = cx - SkeletonWidth(text) * cap * 0.5, y = cy + 0.5 * cap;
  bool first = true;
  for (const char* c = text; *c; ++c) {
    double g = GlyphWidth(*c);
    if (g < 0) {
      x += kSpace * cap;
      first = true;
      continue;
    }
    // Must step exactly as SkeletonWidth does, or the text drifts off its centre.
    if (!first) x += (kPen + kGap) * cap;
    Glyph(Pen{cr, x, y, cap}, *c);
    x += g * cap;
    first = false;
  }
}

}  // namespace content::art
