// Colour marks: one symbol per snake colour, so that a player who cannot tell two colours apart still
// can. Heart (Red), star (Yellow), triangle (Green), square (Blue), crescent (Violet), ring (Gray),
// plus (Pink), two dots (Orange), bolt (Black), drop (Sky). The shapes were chosen to stay tellable
// apart at any rotation (snakes turn) and at about a dozen pixels across: no square next to a
// diamond, no plus next to an x.
//
// The marked pictures ("snake/mhead_...", "snake/mbody_...", "food/mark_N", "garage/msign_N") are
// the plain ones with the mark drawn on; "ui/mark_N" is the bare symbol and "ui/icon_marks" the
// settings icon of the mode.

#include <cmath>
#include <cstdio>

#include "content/art/ArtParts.h"
#include "content/art/Palette.h"

namespace content::art {

namespace {

void Heart(cairo_t* cr, double s) {
  cairo_move_to(cr, 0, 0.9 * s);
  cairo_curve_to(cr, -0.35 * s, 0.6 * s, -1.0 * s, 0.2 * s, -1.0 * s, -0.3 * s);
  cairo_curve_to(cr, -1.0 * s, -0.85 * s, -0.35 * s, -1.05 * s, 0, -0.5 * s);
  cairo_curve_to(cr, 0.35 * s, -1.05 * s, 1.0 * s, -0.85 * s, 1.0 * s, -0.3 * s);
  cairo_curve_to(cr, 1.0 * s, 0.2 * s, 0.35 * s, 0.6 * s, 0, 0.9 * s);
  cairo_close_path(cr);
}

void Star(cairo_t* cr, double s) {
  for (int i = 0; i < 10; ++i) {
    double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 0.45 * s : 1.05 * s;
    double x = std::cos(a) * r, y = std::sin(a) * r + 0.08 * s;
    i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void Polygon(cairo_t* cr, int corners, double r, double start, double dy = 0) {
  for (int i = 0; i < corners; ++i) {
    double a = start + i * 2 * kPi / corners;
    double x = std::cos(a) * r, y = std::sin(a) * r + dy;
    i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
  }
  cairo_close_path(cr);
}

// A crescent opening to the upper right: the outer disc less a disc shifted that way.
void Crescent(cairo_t* cr, double s) {
  const double R = 0.95 * s, r = 0.78 * s, d = 0.5 * s;
  const double x = (R * R - r * r + d * d) / (2 * d), y = std::sqrt(std::max(0.0, R * R - x * x));
  const double ao = std::atan2(y, x), ai = std::atan2(y, x - d);
  cairo_save(cr);
  cairo_rotate(cr, -kPi / 4);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, R, ao, 2 * kPi - ao);
  cairo_arc_negative(cr, d, 0, r, -ai, ai);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void Ring(cairo_t* cr, double s) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.92 * s, 0, 2 * kPi);
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 0.45 * s, 2 * kPi, 0);
  cairo_close_path(cr);
}

void Plus(cairo_t* cr, double s) {
  const double a = 0.32 * s, b = 0.95 * s;
  cairo_move_to(cr, -a, -b);
  cairo_line_to(cr, a, -b);
  cairo_line_to(cr, a, -a);
  cairo_line_to(cr, b, -a);
  cairo_line_to(cr, b, a);
  cairo_line_to(cr, a, a);
  cairo_line_to(cr, a, b);
  cairo_line_to(cr, -a, b);
  cairo_line_to(cr, -a, a);
  cairo_line_to(cr, -b, a);
  cairo_line_to(cr, -b, -a);
  cairo_line_to(cr, -a, -a);
  cairo_close_path(cr);
}

void TwoDots(cairo_t* cr, double s) {
  Circle(cr, -0.5 * s, 0, 0.45 * s);
  Circle(cr, 0.5 * s, 0, 0.45 * s);
}

void Bolt(cairo_t* cr, double s) {
  const double pts[][2] = {{0.25, -1.0}, {-0.6, 0.15}, {-0.05, 0.15}, {-0.3, 1.0}, {0.6, -0.2}, {0.05, -0.2}};
  for (size_t i = 0; i < std::size(pts); ++i) {
    double x = pts[i][0] * s, y = pts[i][1] * s;
    i ? cairo_line_to(cr, x, y) : cairo_move_to(cr, x, y);
  }
  cairo_close_path(cr);
}

void Drop(cairo_t* cr, double s) {
  const double r = 0.6 * s, cy = 0.35 * s;
  cairo_move_to(cr, 0, -1.0 * s);
  cairo_curve_to(cr, 0.25 * s, -0.55 * s, r, -0.2 * s, r, cy);
  cairo_arc(cr, 0, cy, r, 0, kPi);
  cairo_curve_to(cr, -r, -0.2 * s, -0.25 * s, -0.55 * s, 0, -1.0 * s);
  cairo_close_path(cr);
}

}  // namespace

void ColorMarkPath(cairo_t* cr, int color, double size) {
  const double s = size * 0.5;
  cairo_new_path(cr);
  switch (color) {
    case 0:
      Heart(cr, s);
      break;
    case 1:
      Star(cr, s);
      break;
    case 2:
      Polygon(cr, 3, 1.05 * s, -kPi / 2, 0.15 * s);
      break;
    case 3:
      Polygon(cr, 4, 1.0 * s, kPi / 4);
      break;
    case 4:
      Crescent(cr, s);
      break;
    case 5:
      Ring(cr, s);
      break;
    case 6:
      Plus(cr, s);
      break;
    case 7:
      TwoDots(cr, s);
      break;
    case 8:
      Bolt(cr, s);
      break;
    default:
      Drop(cr, s);
      break;
  }
}

void DrawColorMark(cairo_t* cr, int color, double size, double x, double y) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  ColorMarkPath(cr, color, size);
  // A dark edge keeps the white symbol readable on the light colours (yellow, sky, pink).
  StrokeKeep(cr, kInk, size * 0.16);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
}

namespace {

void DrawBareMarks(ArtList& out) {
  char name[32];
  for (int c = 0; c < kSnakeColorCount; ++c) {
    Canvas canvas(96, 96);
    canvas.CentreUnits(1);
    DrawColorMark(canvas.cr(), c, 76, 0, 0);
    std::snprintf(name, sizeof name, "ui/mark_%d", c);
    out.push_back(canvas.Finish(name, 1));
  }
  // The settings icon of colour-blind mode: three marks together.
  Canvas icon(96, 96);
  icon.CentreUnits(1);
  DrawColorMark(icon.cr(), 0, 46, -22, -20);
  DrawColorMark(icon.cr(), 1, 46, 22, -20);
  DrawColorMark(icon.cr(), 2, 46, 0, 20);
  out.push_back(icon.Finish("ui/icon_marks", 1));
}

// The keyboard and pad cursor: four bright corners over a snake's head, and a ring round a focused
// interface button (sliced, so it fits any button).
void DrawCursorArt(ArtList& out) {
  {
    BoardCanvas c(1.25, 1.25);
    cairo_t* cr = c.cr();
    const double h = 0.5, arm = 0.2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        cairo_move_to(cr, sx * h, sy * (h - arm));
        cairo_line_to(cr, sx * h, sy * h);
        cairo_line_to(cr, sx * (h - arm), sy * h);
      }
    StrokeKeep(cr, kInk, 0.11);
    StrokeKeep(cr, kGold, 0.06);
    cairo_new_path(cr);
    out.push_back(c.Finish("fx/cursor"));
  }
  {
    Canvas c(160, 160);
    c.CentreUnits(1);
    cairo_t* cr = c.cr();
    RoundedRect(cr, -70, -70, 140, 140, 36);
    StrokeKeep(cr, kInk, 18);
    StrokeKeep(cr, kGold, 10);
    cairo_new_path(cr);
    out.push_back(c.Finish("ui/focus_ring", 1, {0.5f, 0.5f}, 56));
  }
}

}  // namespace

void AddMarkJobs(ArtJobs& jobs) {
  AddMarkedSnakeJobs(jobs);
  AddMarkedFoodJobs(jobs);
  AddMarkedBoardJobs(jobs);
  jobs.push_back(DrawBareMarks);
  jobs.push_back(DrawCursorArt);
}

}  // namespace content::art
