// Effects (ripple, coin, spark, stone chips, firework), the tutorial hand and the transition pattern.
// Effects that the game tints are drawn white or near white so that a colour multiply shows through.

#include <cmath>
#include <cstdio>

#include "content/art/ArtParts.h"
#include "content/art/Palette.h"

namespace content::art {

// Paints small effect sprites, the hand and the scale pattern with cairo, and hands them over as
// named pictures. AddFxJobs queues the work as two jobs; the builders behind them make a canvas,
// draw around its origin and append the result of Finish to the ArtList. DrawCoin and
// DrawScaleTile instead paint on a context the caller owns. Painting runs back to front, so order
// matters throughout: a wide outline goes first and the fill then hides its inner half. The
// StrokeKeep and gradient fill helpers leave the path in place, so it is cleared before the next
// shape starts.
void DrawCoin(cairo_t* cr, double r, double ppu) {
  const Rgb rim = Hex(0xE09A0E), line = Hex(0x8F5A00);
  SoftShadow(
      cr, [&](cairo_t* k) { Circle(k, 0, 0, r); }, r * 0.1 * ppu, 0, r * 0.08 * ppu, 0.35);
  Circle(cr, 0, 0, r * 0.96);
  // The stroke is centred on 0.96r and 0.08r wide, so its outer edge lands exactly on r.
  StrokeKeep(cr, line, r * 0.08);
  FillVertical(cr, -r, r, Hex(0xFFD54A), rim);
  cairo_new_path(cr);
  Circle(cr, 0, 0, r * 0.74);
  // This gradient runs dark to light, the reverse of the rim's, which makes the inner disc look
  // sunken.
  FillVertical(cr, -r, r, Hex(0xFFC21A), Hex(0xFFE98C));
  StrokeKeep(cr, Darker(rim, 0.15), r * 0.05, 0.8);
  cairo_new_path(cr);
  // An embossed star: dark copy below, light copy on top.
  Star(cr, 0, r * 0.04, r * 0.45, r * 0.2, 5);
  SetRgb(cr, Darker(rim, 0.2), 0.8);
  cairo_fill(cr);
  Star(cr, 0, -r * 0.01, r * 0.45, r * 0.2, 5);
  FillVertical(cr, -r * 0.45, r * 0.45, Hex(0xFFF6C8), Hex(0xFFD54A));
  cairo_new_path(cr);
  Gloss(cr, -r * 0.4, -r * 0.45, r * 0.3, r * 0.14, 0.7, -0.7);
}

void DrawScaleTile(cairo_t* cr, int sizePx, int scalePx) {
  const double s = scalePx, half = s / 2;
  cairo_save(cr);
  // Drops the caller's transform so that everything here is in device pixels; the restore at the
  // end brings it back.
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, 0, 0, sizePx, sizePx);
  SetRgb(cr, kBrandDark);
  cairo_fill(cr);
  // Rows from the top down, each overlapping the one above; the pattern repeats every `s` both ways,
  // and sizePx is a multiple of s, so the tile joins without seams.
  int rows = sizePx / static_cast<int>(half) + 2, cols = sizePx / scalePx + 2;
  // Starts and ends outside the tile so that the edges are fully covered. For 512 and 64, rows run
  // from -2 to 17; row 17 is centred at y = 544, and its outline still reaches just above 512.
  for (int row = -2; row < rows; ++row) {
    double y = row * half;
    for (int col = -1; col < cols; ++col) {
      // Odd rows shift by half a scale. In C++ -1 % 2 is -1, so the extra + 2 and % 2 turn row -1
      // into 1 like the other odd rows.
      double x = col * s + ((row % 2 + 2) % 2) * half;
      Circle(cr, x, y, half);
      cairo_pattern_t* p = cairo_pattern_create_linear(0, y - half, 0, y + half);
      AddStop(p, 0, kBrandDark);
      AddStop(p, 0.55, kBrand);
      AddStop(p, 1, kBrandLight);
      cairo_set_source(cr, p);
      cairo_fill_preserve(cr);
      // The context holds its own reference to the source, so ours can be released here.
      cairo_pattern_destroy(p);
      SetRgb(cr, Darker(kBrandDark, 0.2), 0.7);
      cairo_set_line_width(cr, s * 0.04);
      cairo_stroke(cr);
      cairo_new_sub_path(cr);
      // With y pointing down, 1.2 pi to 1.5 pi is the arc from the upper left to the top, where
      // the highlight sits.
      cairo_arc(cr, x, y, half * 0.72, kPi * 1.2, kPi * 1.5);
      SetRgb(cr, kWhite, 0.3);
      cairo_set_line_width(cr, s * 0.05);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

namespace {

void DrawRipple(ArtList& out) {
  BoardCanvas c(1.0, 1.0);
  cairo_t* cr = c.cr();
  SoftStroke(
      cr, [](cairo_t* k) { Circle(k, 0, 0, 0.4); }, 0.08, 5, 1.0, kWhite);
  Circle(cr, 0, 0, 0.4);
  // A thin line on the same circle gives the soft stroke a crisp core; it reaches 0.415, inside
  // the canvas half-width of 0.5.
  StrokeKeep(cr, kWhite, 0.03, 0.7);
  cairo_new_path(cr);
  out.push_back(c.Finish("fx/ripple"));
}

void DrawSpark(ArtList& out) {
  BoardCanvas c(0.8, 0.8);
  cairo_t* cr = c.cr();
  // The last stop has zero alpha at 0.36, the radius of the disc filled below, so the glow fades
  // out without a visible edge.
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.36);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.9, 0.9);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, 1, 0.95, 0.6, 0.45);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.5, 0);
  cairo_set_source(cr, glow);
  Circle(cr, 0, 0, 0.36);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  // Long rays on the axes, short ones on the diagonals.
  Star(cr, 0, 0, 0.38, 0.05, 4);
  SetRgb(cr, Hex(0xFFF4B0));
  cairo_fill(cr);
  Star(cr, 0, 0, 0.22, 0.04, 4, kPi / 4);
  SetRgb(cr, Hex(0xFFF4B0), 0.85);
  cairo_fill(cr);
  // A smaller white star over the cream one leaves the colour only towards the ray tips.
  Star(cr, 0, 0, 0.24, 0.035, 4);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  Circle(cr, 0, 0, 0.06);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  out.push_back(c.Finish("fx/spark"));
}

void DrawStones(ArtList& out) {
  // The fixed seed gives the same chips on every run. All three share one sequence, each taking
  // one draw for its turn and one per corner, so changing the corner count of one reshapes those
  // after it.
  uint32_t seed = 777;
  auto rnd = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Keeps the upper 24 bits and divides by 2^24, giving a value from 0 up to but not including
    // 1.
    return (seed >> 8) / 16777216.0;
  };
  const Rgb stone = Hex(0x9A928A);
  for (int i = 0; i < 3; ++i) {
    BoardCanvas c(0.25, 0.25);
    cairo_t* cr = c.cr();
    // Gives 6, 7 and 8 corners; the arrays below hold 8, so a fourth chip would need larger ones.
    const int n = 6 + i;
    double px[8], py[8];
    double turn = rnd() * kPi;
    for (int k = 0; k < n; ++k) {
      // Evenly spaced angles keep the corners in order, and the radius varies between 0.075 and
      // 0.105, which with the outline stays inside the canvas half-width of 0.125.
      double a = turn + k * 2 * kPi / n, r = 0.075 + rnd() * 0.03;
      px[k] = std::cos(a) * r;
      py[k] = std::sin(a) * r * 0.85;
    }
    auto chip = [&](cairo_t* k) {
      cairo_new_sub_path(k);
      // With no current point, cairo treats the first line_to as a move_to.
      for (int j = 0; j < n; ++j) cairo_line_to(k, px[j], py[j]);
      cairo_close_path(k);
    };
    chip(cr);
    StrokeKeep(cr, Darker(stone, 0.45), 0.014);
    FillBall(cr, 0, 0, 0.1, stone, 0.3, 0.3);
    cairo_new_path(cr);
    // A lit facet.
    cairo_move_to(cr, px[0] * 0.5, py[0] * 0.5);
    for (int j = 1; j < n / 2; ++j) cairo_line_to(cr, px[j] * 0.8, py[j] * 0.8);
    cairo_line_to(cr, 0, 0);
    cairo_close_path(cr);
    SetRgb(cr, kWhite, 0.25);
    cairo_fill(cr);
    char name[32];
    std::snprintf(name, sizeof name, "fx/stone_%d", i);
    out.push_back(c.Finish(name));
  }
}

void DrawFirework(ArtList& out) {
  BoardCanvas c(1.5, 1.5);
  cairo_t* cr = c.cr();
  cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 0.35);
  cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 0.92, 0.8);
  cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
  cairo_set_source(cr, glow);
  Circle(cr, 0, 0, 0.35);
  cairo_fill(cr);
  cairo_pattern_destroy(glow);
  const int rays = 16;
  const Rgb tint[2] = {kWhite, Hex(0xFFE9A0)};
  for (int i = 0; i < rays; ++i) {
    // Long and short rays alternate. The long one ends in a dot centred at 0.70 with radius 0.04,
    // so it reaches 0.74, just inside the half-width of 0.75.
    double a = i * 2 * kPi / rays + 0.1, len = (i % 2) ? 0.52 : 0.66;
    double ca = std::cos(a), sa = std::sin(a);
    // A tapered streak: a thin triangle from near the centre to its head.
    double w = 0.028;
    // (-sa, ca) is the ray's perpendicular, so adding and subtracting it sets the two sides:
    // 0.0084 either way at the inner end and 0.028 at the head.
    cairo_move_to(cr, ca * 0.16 - sa * w * 0.3, sa * 0.16 + ca * w * 0.3);
    cairo_line_to(cr, ca * len - sa * w, sa * len + ca * w);
    cairo_line_to(cr, ca * len + sa * w, sa * len - ca * w);
    cairo_line_to(cr, ca * 0.16 + sa * w * 0.3, sa * 0.16 - ca * w * 0.3);
    cairo_close_path(cr);
    SetRgb(cr, tint[i % 2], 0.9);
    cairo_fill(cr);
    Circle(cr, ca * (len + 0.04), sa * (len + 0.04), 0.04);
    SetRgb(cr, tint[i % 2]);
    cairo_fill(cr);
    Circle(cr, ca * (len * 0.55), sa * (len * 0.55), 0.018);
    SetRgb(cr, kWhite, 0.9);
    cairo_fill(cr);
  }
  out.push_back(c.Finish("fx/firework"));
}

// The tutorial hand, drawn pointing straight down its own +y from a fingertip at the origin
// (the caller turns it).
void HandShape(cairo_t* cr, bool silhouette) {
  const Rgb skin = Hex(0xFFD9BF), line = Hex(0x8A4B2E), cuff = kButtonBlue;
  auto fist = [](cairo_t* k) { RoundedRect(k, -0.12, 0.34, 0.46, 0.4, 0.15); };
  // The corner radius is half the width, so the finger ends in a half circle whose tip touches the
  // origin.
  auto finger = [](cairo_t* k) { RoundedRect(k, -0.1, 0, 0.2, 0.55, 0.1); };
  auto thumb = [](cairo_t* k) { Ellipse(k, -0.13, 0.55, 0.08, 0.15, 0.35); };
  auto knuckles = [](cairo_t* k) {
    Circle(k, 0.16, 0.38, 0.085);
    Circle(k, 0.27, 0.42, 0.08);
    Circle(k, 0.34, 0.5, 0.07);
  };
  auto sleeve = [](cairo_t* k) { RoundedRect(k, -0.1, 0.7, 0.44, 0.17, 0.05); };
  // Only builds the combined path and paints nothing, leaving the shadow code to use it as one
  // shape.
  if (silhouette) {
    fist(cr);
    finger(cr);
    thumb(cr);
    knuckles(cr);
    sleeve(cr);
    return;
  }
  // Outline pass: every part stroked wide first, so the fills below join into one shape.
  const double ow = 0.05;
  // The unary plus turns each captureless lambda into a plain function pointer; without it the
  // entries would have different types and could not share a list.
  for (auto part : {+fist, +finger, +thumb, +knuckles}) {
    part(cr);
    StrokeKeep(cr, line, ow);
    cairo_new_path(cr);
  }
  // Painted between the skin outlines and the skin fills, so the fist, which ends at 0.74, covers
  // the sleeve's top edge at 0.7.
  sleeve(cr);
  StrokeKeep(cr, OutlineOf(cuff), ow);
  FillVertical(cr, 0.7, 0.87, Lighter(cuff, 0.3), cuff);
  cairo_new_path(cr);
  cairo_move_to(cr, -0.08, 0.76);
  cairo_line_to(cr, 0.32, 0.76);
  StrokeKeep(cr, kWhite, 0.025, 0.7);
  cairo_new_path(cr);
  for (auto part : {+thumb, +fist, +knuckles, +finger}) {
    part(cr);
    // The same 0 to 0.75 span for every part makes the shades match where parts overlap, hiding
    // the joins.
    FillVertical(cr, 0, 0.75, Lighter(skin, 0.3), Darker(skin, 0.06));
    cairo_new_path(cr);
  }
  // Creases between the folded fingers, and the fingernail.
  cairo_arc(cr, 0.27, 0.42, 0.08, kPi * 0.75, kPi * 1.3);
  // Keeps cairo from drawing a line between the two arcs.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0.34, 0.5, 0.07, kPi * 0.75, kPi * 1.3);
  StrokeKeep(cr, line, 0.016, 0.6);
  cairo_new_path(cr);
  cairo_move_to(cr, -0.05, 0.36);
  cairo_line_to(cr, 0.05, 0.36);
  StrokeKeep(cr, line, 0.014, 0.5);
  cairo_new_path(cr);
  RoundedRect(cr, -0.055, 0.03, 0.11, 0.1, 0.045);
  SetRgb(cr, Hex(0xFFF0E6));
  cairo_fill(cr);
  Gloss(cr, -0.03, 0.3, 0.03, 0.12, 0.5);
}

void DrawHand(ArtList& out) {
  const double size = 1.2, tipX = 0.22, tipY = 0.14, turn = -0.62;
  BoardCanvas c(size, size);
  cairo_t* cr = c.cr();
  // Moves the origin from the canvas centre to the fingertip, here (-0.38, -0.46). This must
  // precede the turn and scale, which then pivot on the tip and leave it in place; the negative
  // turn sends the hand down and to the right.
  cairo_translate(cr, tipX - size / 2, tipY - size / 2);
  cairo_rotate(cr, turn);
  cairo_scale(cr, 1.15, 1.15);
  SoftShadow(
      cr, [](cairo_t* k) { HandShape(k, true); }, 4, 3, 4, 0.3);
  HandShape(cr, false);
  // Passes the fingertip as a fraction of the canvas, about (0.18, 0.12), so it must follow tipX
  // and tipY.
  out.push_back(c.Finish("ui/hand", {static_cast<float>(tipX / size), static_cast<float>(tipY / size)}));
}

void DrawTransition(ArtList& out) {
  Canvas c(512, 512);
  DrawScaleTile(c.cr(), 512, 64);
  out.push_back(c.Finish("ui/transition", kBoardPixelsPerUnit));
  // The overlay's leading edge: a last row of scales hanging from it, with a soft shadow, so the
  // cover ends in scallops rather than a ruled line. Repeats every 64 px across.
  Canvas e(512, 64);
  cairo_t* cr = e.cr();
  // Half of the 64 px scale used above. The circles span y = -18 to 46, leaving 18 px below them
  // for the shadow.
  const double half = 32, cy = 14;
  auto row = [&](cairo_t* k) {
    // One extra circle beyond each side lets outlines and shadow spill in from the neighbours, so
    // the strip repeats cleanly.
    for (int i = -1; i <= 8; ++i) {
      cairo_new_sub_path(k);
      cairo_arc(k, 32 + 64.0 * i, cy, half, 0, 2 * kPi);
    }
  };
  SoftShadow(cr, row, 6, 0, 7, 0.35);
  // Neighbouring circles touch only at cy, so this band fills the gaps between them above that
  // line.
  cairo_rectangle(cr, 0, 0, 512, cy);
  SetRgb(cr, kBrandDark);
  cairo_fill(cr);
  // Colours, stops and line proportions repeat those in DrawScaleTile; change both together or the
  // edge will no longer match the cover.
  for (int i = -1; i <= 8; ++i) {
    double x = 32 + 64.0 * i;
    Circle(cr, x, cy, half);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - half, 0, cy + half);
    AddStop(p, 0, kBrandDark);
    AddStop(p, 0.55, kBrand);
    AddStop(p, 1, kBrandLight);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgb(cr, Darker(kBrandDark, 0.2), 0.7);
    cairo_set_line_width(cr, 64 * 0.04);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, cy, half * 0.72, kPi * 1.2, kPi * 1.5);
    SetRgb(cr, kWhite, 0.3);
    cairo_set_line_width(cr, 64 * 0.05);
    cairo_stroke(cr);
  }
  out.push_back(e.Finish("fx/transition_edge", kBoardPixelsPerUnit));
}

}  // namespace

void AddFxJobs(ArtJobs& jobs) {
  jobs.push_back([](ArtList& out) {
    DrawRipple(out);
    BoardCanvas coin(0.56, 0.56);
    // The scale is passed because DrawCoin converts its shadow lengths to pixels itself. The 0.56
    // canvas leaves 0.03 units round the coin for that shadow.
    DrawCoin(coin.cr(), 0.25, kBoardPixelsPerUnit);
    out.push_back(coin.Finish("fx/coin"));
    DrawSpark(out);
    DrawStones(out);
    DrawFirework(out);
    DrawHand(out);
  });
  jobs.push_back(DrawTransition);
}

}  // namespace content::art
