// Interface pictures, in reference pixels of the 1080 x 1920 canvas (pixelsPerUnit 1): panels and
// buttons (9-slice: the corners stay crisp, the middle stretches), booster faces, badges, icons,
// switches, ribbons, the loading screen with its logo and bar.
//
// Index:
//   Glossy bodies ...... GlossyBody (buttons, headers, round buttons)
//   Icon glyphs ........ Gear, Note, Speaker, Phone, House, Replay, Cross; WhiteGlyph
//   Boosters ........... BoosterFace and the four icons
//   Loading screen ..... Stamp (small pictures reused), DrawLoadingBackground, DrawLogo, bars

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "content/art/ArtParts.h"
#include "content/art/Palette.h"
#include "content/art/StrokeFont.h"

namespace content::art {

namespace {

constexpr float kUi = 1.0f;  // pixelsPerUnit of interface art

// ---- Glossy bodies ----------------------------------------------------------------------------

// A rounded button body: a darker lip below, a face with a top-lit gradient, a gloss band.
void GlossyBody(cairo_t* cr, double x, double y, double w, double h, double r, Rgb c, double lip) {
  // The whole shape is taller than the face by lip and is painted first, so its darker colour
  // shows as a strip under the face. The caller's canvas must hold y + h + lip plus the outline
  // and shadow: a Button reaches 6 + 96 + 9 = 111 of its 120 px.
  auto face = [=](cairo_t* k) { RoundedRect(k, x, y, w, h, r); };
  auto whole = [=](cairo_t* k) { RoundedRect(k, x, y, w, h + lip, r); };
  SoftShadow(cr, whole, 4, 0, 4, 0.3);
  whole(cr);
  // The outline is stroked before the fill, which then covers its inner half: of these 4 px, 2
  // remain visible outside the edge. Panels, badges and toggles layer their outlines in the same
  // way.
  StrokeKeep(cr, Darker(c, 0.5), 4);
  SetRgb(cr, Darker(c, 0.28));
  cairo_fill(cr);
  face(cr);
  FillVertical(cr, y, y + h, Lighter(c, 0.28), c);
  cairo_new_path(cr);
  // Gloss: the upper part of the face, fading out.
  double gi = std::max(4.0, r * 0.22);
  // Inset and radius change together, so the gloss follows the body's corners: r = 34 gives an
  // inset of 7.48 and a radius of 26.52. The max calls keep both usable for small radii. The
  // gradient ends at half the face's height, close to where this shape ends.
  RoundedRect(cr, x + gi, y + gi * 0.7, w - 2 * gi, h * 0.45, std::max(2.0, r - gi));
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h * 0.5);
  cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.55);
  cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.05);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // A thin light line just inside the top edge.
  RoundedRect(cr, x + 2, y + 2, w - 4, h - 4, r - 2);
  StrokeKeep(cr, kWhite, 1.5, 0.35);
  cairo_new_path(cr);
}

// Every rounded corner has to lie inside the 50 px slice border, or it is distorted when
// stretched: the sides need 6 + 34 = 40, the bottom 9 + 34 = 43. A larger radius or lip may need a
// larger border.
SpriteArt Button(const char* name, Rgb c) {
  Canvas cv(160, 120);
  GlossyBody(cv.cr(), 6, 6, 148, 96, 34, c, 9);
  return cv.Finish(name, kUi, {0.5f, 0.5f}, 50);
}

// ---- Icon glyphs (drawn in a 96 px box, origin at its top-left) -------------------------------

void Gear(cairo_t* cr) {
  const int teeth = 8;
  const double cx = 48, cy = 48, ro = 38, ri = 29;
  cairo_new_sub_path(cr);
  for (int i = 0; i < teeth; ++i) {
    // hw is a quarter of the 45 degree pitch, 11.25 degrees. Each tooth is wider at its root
    // (15.75 degrees either side) than at its tip (9), and the straight line to the next tooth's
    // root forms the valley. The first line_to acts as a move because the sub-path is still empty.
    double a = i * 2 * kPi / teeth, hw = kPi / teeth * 0.5;
    cairo_line_to(cr, cx + std::cos(a - hw * 1.4) * ri, cy + std::sin(a - hw * 1.4) * ri);
    cairo_line_to(cr, cx + std::cos(a - hw * 0.8) * ro, cy + std::sin(a - hw * 0.8) * ro);
    cairo_line_to(cr, cx + std::cos(a + hw * 0.8) * ro, cy + std::sin(a + hw * 0.8) * ro);
    cairo_line_to(cr, cx + std::cos(a + hw * 1.4) * ri, cy + std::sin(a + hw * 1.4) * ri);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // The hub hole runs against the direction of the teeth, so it stays open under both the winding
  // and the even-odd fill rule.
  cairo_arc_negative(cr, cx, cy, 12, 2 * kPi, 0);
  cairo_close_path(cr);
}

void Note(cairo_t* cr) {
  Ellipse(cr, 30, 70, 13, 10, -0.4);
  Ellipse(cr, 68, 62, 13, 10, -0.4);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 36, 68);
  cairo_line_to(cr, 36, 26);
  cairo_line_to(cr, 78, 16);
  cairo_line_to(cr, 78, 60);
  cairo_line_to(cr, 71, 60);
  cairo_line_to(cr, 71, 30);
  cairo_line_to(cr, 43, 37);
  cairo_line_to(cr, 43, 68);
  cairo_close_path(cr);
}

void Speaker(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 14, 36);
  cairo_line_to(cr, 30, 36);
  cairo_line_to(cr, 50, 18);
  cairo_line_to(cr, 50, 78);
  cairo_line_to(cr, 30, 60);
  cairo_line_to(cr, 14, 60);
  cairo_close_path(cr);
}

// Kept apart from Speaker because the waves are stroked, not filled. Both arcs are centred on the
// middle of the speaker's right edge, (50, 48); each needs its own sub-path, or Cairo would draw a
// line between them.
void SpeakerWaves(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 50, 48, 16, -0.8, 0.8);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 50, 48, 30, -0.8, 0.8);
}

void Phone(cairo_t* cr) {
  RoundedRect(cr, 32, 14, 32, 68, 8);
  cairo_new_sub_path(cr);
  // The inner rectangle becomes the screen opening through the even-odd rule that WhiteGlyph sets.
  // It leaves a frame of 5 px at the sides, 10 above and 16 below.
  cairo_rectangle(cr, 37, 24, 22, 42);
  cairo_close_path(cr);
}

void PhoneShakes(cairo_t* cr) {
  for (int s = -1; s <= 1; s += 2) {
    double x = 48 + s * 26;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, 30);
    cairo_line_to(cr, x + s * 6, 38);
    cairo_line_to(cr, x, 46);
    cairo_line_to(cr, x + s * 6, 54);
    cairo_line_to(cr, x, 62);
  }
}

void House(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 48, 12);
  cairo_line_to(cr, 86, 46);
  cairo_line_to(cr, 76, 46);
  cairo_line_to(cr, 76, 82);
  cairo_line_to(cr, 56, 82);
  cairo_line_to(cr, 56, 60);
  cairo_line_to(cr, 40, 60);
  cairo_line_to(cr, 40, 82);
  cairo_line_to(cr, 20, 82);
  cairo_line_to(cr, 20, 46);
  cairo_line_to(cr, 10, 46);
  cairo_close_path(cr);
}

// Sweeps 297 degrees clockwise and leaves a 63 degree gap at the top. ReplayHead works out the
// arc's starting point again from the same centre, radius and angle, so the two must change
// together.
void ReplayArc(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, 48, 50, 26, -kPi * 0.3, kPi * 1.35);
}

void ReplayHead(cairo_t* cr) {
  double a = -kPi * 0.3, x = 48 + std::cos(a) * 26, y = 50 + std::sin(a) * 26;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, x + 16, y - 14);
  cairo_line_to(cr, x + 8, y + 14);
  cairo_line_to(cr, x - 18, y + 2);
  cairo_close_path(cr);
}

void Cross(cairo_t* cr) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 26, 26);
  cairo_line_to(cr, 70, 70);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 70, 26);
  cairo_line_to(cr, 26, 70);
}

// White glyph with a dark rim: `fill` is filled, `lines` is stroked `lineWidth` wide.
void WhiteGlyph(cairo_t* cr, void (*fill)(cairo_t*), void (*lines)(cairo_t*), double lineWidth) {
  // Order matters: the shadow, then the dark rims of both parts, then both white parts. Finishing
  // one part before the other would draw the second rim across the first part's white. Both kinds
  // of rim show 4 px: the outer half of the 8 px stroke round a fill, and half of the extra 8 px
  // on each side of a line.
  DropShadow(
      cr,
      [&](cairo_t* k) {
        // The shadow uses the same fill rule as the picture, so it keeps the same holes. Either
        // function may be null, as for the icons that are only filled or only stroked.
        cairo_set_fill_rule(k, CAIRO_FILL_RULE_EVEN_ODD);
        if (fill) {
          fill(k);
          cairo_set_line_width(k, 8);
          cairo_stroke_preserve(k);
          cairo_fill(k);
        }
        if (lines) {
          lines(k);
          cairo_set_line_width(k, lineWidth + 8);
          cairo_stroke(k);
        }
      },
      3, 0, 3, 0.35);
  // Confines the fill rule to this call; the caller's own rule returns with the restore at the
  // end.
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (fill) {
    cairo_new_path(cr);
    fill(cr);
    StrokeKeep(cr, kInk, 8, 0.9);
    cairo_new_path(cr);
  }
  if (lines) {
    cairo_new_path(cr);
    lines(cr);
    StrokeKeep(cr, kInk, lineWidth + 8, 0.9);
    cairo_new_path(cr);
  }
  if (fill) {
    fill(cr);
    FillVertical(cr, 10, 86, kWhite, Hex(0xE3EAF6));
    cairo_new_path(cr);
  }
  if (lines) {
    lines(cr);
    StrokeKeep(cr, kWhite, lineWidth);
    cairo_new_path(cr);
  }
  cairo_restore(cr);
}

SpriteArt Icon(const char* name, void (*fill)(cairo_t*), void (*lines)(cairo_t*), double lineWidth) {
  Canvas cv(96, 96);
  WhiteGlyph(cv.cr(), fill, lines, lineWidth);
  return cv.Finish(name, kUi);
}

// ---- Badges, switches, bars -------------------------------------------------------------------

SpriteArt Badge(const char* name, Rgb c, bool plus) {
  Canvas cv(64, 64);
  cairo_t* cr = cv.cr();
  SoftShadow(
      cr, [](cairo_t* k) { Circle(k, 32, 33, 28); }, 2, 0, 2, 0.35);
  Circle(cr, 32, 32, 27);
  StrokeKeep(cr, kWhite, 6);
  FillVertical(cr, 5, 59, Lighter(c, 0.3), Darker(c, 0.1));
  cairo_new_path(cr);
  Gloss(cr, 25, 20, 12, 6, 0.5, -0.4);
  if (plus) {
    cairo_move_to(cr, 32, 19);
    cairo_line_to(cr, 32, 45);
    cairo_move_to(cr, 19, 32);
    cairo_line_to(cr, 45, 32);
    StrokeKeep(cr, Darker(c, 0.45), 11);
    StrokeKeep(cr, kWhite, 7);
    cairo_new_path(cr);
  }
  return cv.Finish(name, kUi);
}

SpriteArt Toggle(const char* name, bool on) {
  Canvas cv(200, 90);
  cairo_t* cr = cv.cr();
  Rgb track = on ? kButtonGreen : Hex(0xB4BAC6);
  auto pill = [](cairo_t* k) { RoundedRect(k, 6, 8, 188, 72, 36); };
  SoftShadow(cr, pill, 3, 0, 3, 0.3);
  pill(cr);
  StrokeKeep(cr, Darker(track, 0.45), 4);
  FillVertical(cr, 8, 80, Darker(track, 0.12), Lighter(track, 0.15));
  cairo_new_path(cr);
  InnerShadow(cr, pill, 4, 0, 3, 0.35);
  // The word sits on the side the knob leaves free. ON is about 42 px wide round x = 70, clear of
  // the knob's left edge at 121; OFF is about 57 px wide round 126, clear of the knob's right edge
  // at 79. A longer word would have to be checked the same way.
  BoldText(cr, on ? "ON" : "OFF", 22, on ? 70 : 126, 44, kWhite, Darker(track, 0.45), 2.5);
  double kx = on ? 152 : 48;
  SoftShadow(
      cr, [=](cairo_t* k) { Circle(k, kx, 46, 31); }, 3, 0, 3, 0.4);
  Circle(cr, kx, 44, 31);
  StrokeKeep(cr, Hex(0x8A93A6), 3);
  FillVertical(cr, 13, 75, kWhite, Hex(0xDDE3EE));
  cairo_new_path(cr);
  Gloss(cr, kx - 8, 32, 14, 8, 0.7);
  return cv.Finish(name, kUi);
}

// A pill bar of 800 x 60: the empty track, or its bright fill.
SpriteArt Bar(const char* name, bool fill) {
  Canvas cv(800, 60);
  cairo_t* cr = cv.cr();
  // Track and fill share one canvas size, so they line up when laid on each other. The fill's pill
  // is inset by 7 px against the track's 2, which leaves 5 px of track visible all round a full
  // bar.
  if (!fill) {
    auto pill = [](cairo_t* k) { RoundedRect(k, 2, 2, 796, 56, 28); };
    pill(cr);
    cairo_set_source_rgba(cr, 0.08, 0.1, 0.2, 0.55);
    cairo_fill(cr);
    InnerShadow(cr, pill, 4, 0, 3, 0.5);
    pill(cr);
    StrokeKeep(cr, kWhite, 3, 0.55);
    cairo_new_path(cr);
    return cv.Finish(name, kUi);
  }
  auto pill = [](cairo_t* k) { RoundedRect(k, 7, 7, 786, 46, 23); };
  pill(cr);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 800, 0);
  AddStop(p, 0, Hex(0xFFC93C));
  AddStop(p, 0.5, Hex(0xB8E045));
  AddStop(p, 1, Hex(0x4CD964));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  cairo_save(cr);
  // cairo_clip uses up the path that fill_preserve kept, which is why the pill is built again for
  // the outline. The clip must be lifted before that stroke, or its outer half would be cut away.
  cairo_clip(cr);
  for (int x = -40; x < 840; x += 44) {
    cairo_move_to(cr, x, 60);
    cairo_line_to(cr, x + 30, 0);
  }
  SetRgb(cr, kWhite, 0.16);
  cairo_set_line_width(cr, 14);
  cairo_stroke(cr);
  RoundedRect(cr, 16, 10, 768, 16, 8);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
  pill(cr);
  StrokeKeep(cr, Hex(0x2E8C3A), 2.5, 0.8);
  cairo_new_path(cr);
  return cv.Finish(name, kUi);
}

// ---- Boosters ---------------------------------------------------------------------------------

void BoosterFace(cairo_t* cr, bool enabled) {
  Rgb rim = enabled ? kButtonBlue : Hex(0x9AA1AD);
  Rgb top = enabled ? kWhite : Hex(0xE4E6EA), bottom = enabled ? Hex(0xD6E4FA) : Hex(0xC3C7CF);
  SoftShadow(
      cr, [](cairo_t* k) { Circle(k, 90, 94, 80); }, 4, 0, 3, 0.35);
  // A disc centred 6 px lower than the face, at 92 against 86, shows as a dark lip beneath it. The
  // inner disc of radius 66 then leaves a rim 14 px wide. The icons are drawn on top in the same
  // 180 px coordinates.
  Circle(cr, 90, 92, 80);
  StrokeKeep(cr, Darker(rim, 0.45), 4);
  SetRgb(cr, Darker(rim, 0.25));
  cairo_fill(cr);
  Circle(cr, 90, 86, 80);
  FillVertical(cr, 6, 166, Lighter(rim, 0.25), rim);
  cairo_new_path(cr);
  Circle(cr, 90, 86, 66);
  FillVertical(cr, 20, 152, top, bottom);
  cairo_new_path(cr);
  InnerShadow(
      cr, [](cairo_t* k) { Circle(k, 90, 86, 66); }, 4, 0, 4, 0.3, Darker(rim, 0.4));
  Gloss(cr, 66, 40, 34, 14, 0.6, -0.3);
}

void ArrowHead(cairo_t* cr, double x, double y, double angle, double size) {
  // The triangle is built in a turned coordinate system and only added to the path; after the
  // restore the caller's stroke width is unaffected. (x, y) lies inside the head: at size 18 and
  // angle 0 the tip is 18 ahead and the base 10.8 behind.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, size, 0);
  cairo_line_to(cr, -size * 0.6, -size * 0.85);
  cairo_line_to(cr, -size * 0.6, size * 0.85);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void SortIcon(cairo_t* cr) {
  const Rgb colours[3] = {kSnakeColors[0], kSnakeColors[1], kSnakeColors[3]};
  for (int i = 0; i < 3; ++i) {
    double y = 56 + i * 24;
    RoundedRect(cr, 44, y, 62, 18, 9);
    StrokeKeep(cr, OutlineOf(colours[i]), 4);
    FillVertical(cr, y, y + 18, Lighter(colours[i], 0.35), colours[i]);
    cairo_new_path(cr);
  }
  cairo_move_to(cr, 126, 54);
  cairo_line_to(cr, 126, 100);
  ArrowHead(cr, 126, 112, kPi / 2, 16);
  StrokeKeep(cr, OutlineOf(kButtonGreen), 16);
  cairo_new_path(cr);
  cairo_move_to(cr, 126, 54);
  cairo_line_to(cr, 126, 100);
  StrokeKeep(cr, kButtonGreen, 9);
  cairo_new_path(cr);
  ArrowHead(cr, 126, 112, kPi / 2, 14);
  SetRgb(cr, kButtonGreen);
  cairo_fill(cr);
}

void ShuffleIcon(cairo_t* cr) {
  struct Way {
    double y0, y1;
    Rgb c;
  };
  const Way ways[2] = {{116, 58, kButtonOrange}, {58, 116, Hex(0x3D8BF2)}};
  for (const Way& w : ways) {
    auto path = [&](cairo_t* k) {
      cairo_move_to(k, 40, w.y0);
      cairo_curve_to(k, 80, w.y0, 88, w.y1, 122, w.y1);
    };
    path(cr);
    StrokeKeep(cr, OutlineOf(w.c), 18);
    cairo_new_path(cr);
    ArrowHead(cr, 128, w.y1, 0, 18);
    StrokeKeep(cr, OutlineOf(w.c), 6);
    SetRgb(cr, w.c);
    cairo_fill(cr);
    // Drawn again after the head: the coloured strand ends at x = 122, inside the head that begins
    // at 117.2, and so covers the dark outline where the two meet.
    path(cr);
    StrokeKeep(cr, w.c, 11);
    cairo_new_path(cr);
  }
}

void VipIcon(cairo_t* cr) {
  // A slot seen from above with a crown over it.
  RoundedRect(cr, 56, 84, 68, 52, 12);
  StrokeKeep(cr, Hex(0xA86E00), 5);
  FillVertical(cr, 84, 136, Hex(0xFFF2C2), Hex(0xFFDF8A));
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_translate(cr, 90, 72);
  // The crown is plotted in units of 80 px round (90, 72), so its peaks fall at y = 46.4 and 60.8,
  // and the balls and the gradient below repeat those heights by hand. The scale must be undone
  // before the stroke, or a width of 5 would become 400.
  cairo_scale(cr, 80, 80);
  cairo_new_path(cr);
  cairo_move_to(cr, -0.5, 0.28);
  cairo_line_to(cr, -0.5, -0.14);
  cairo_line_to(cr, -0.25, 0.04);
  cairo_line_to(cr, 0, -0.32);
  cairo_line_to(cr, 0.25, 0.04);
  cairo_line_to(cr, 0.5, -0.14);
  cairo_line_to(cr, 0.5, 0.28);
  cairo_close_path(cr);
  cairo_restore(cr);
  StrokeKeep(cr, Hex(0x8A5200), 5);
  FillVertical(cr, 46, 95, Lighter(kGold, 0.4), kGoldDark);
  cairo_new_path(cr);
  for (double x : {50.0, 90.0, 130.0}) {
    Circle(cr, x, x == 90.0 ? 44 : 60, 6);
    StrokeKeep(cr, Hex(0x8A5200), 3);
    SetRgb(cr, Hex(0xFF5A7A));
    cairo_fill(cr);
  }
}

void AutoIcon(cairo_t* cr) {
  cairo_new_path(cr);
  cairo_move_to(cr, 68, 50);
  cairo_line_to(cr, 126, 86);
  cairo_line_to(cr, 68, 122);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  StrokeKeep(cr, OutlineOf(kButtonGreen), 18);
  StrokeKeep(cr, kButtonGreen, 8);
  FillVertical(cr, 50, 122, Lighter(kButtonGreen, 0.35), kButtonGreen);
  cairo_new_path(cr);
  Gloss(cr, 80, 72, 10, 6, 0.6);
  // Magic sparkles.
  FillRoundStar(cr, 128, 48, 18, 6, 4, 3, kGold, kGoldDark, 2.5);
  FillRoundStar(cr, 46, 120, 12, 4, 4, 2, kGold, kGoldDark, 2);
  FillRoundStar(cr, 140, 118, 9, 3, 4, 2, kWhite, kGoldDark, 2);
}

SpriteArt Booster(const char* name, void (*icon)(cairo_t*)) {
  Canvas cv(180, 180);
  // A missing icon also selects the grey, disabled face.
  BoosterFace(cv.cr(), icon != nullptr);
  if (icon) icon(cv.cr());
  return cv.Finish(name, kUi);
}

// ---- Ribbons ----------------------------------------------------------------------------------

SpriteArt Ribbon(const char* name, Rgb c) {
  Canvas cv(900, 220);
  cairo_t* cr = cv.cr();
  Rgb dark = Darker(c, 0.3), line = Darker(c, 0.55);
  // s mirrors each tail about x = 450: the left one runs from x = 150 out to 10, with its notch at
  // 50. The inner ends lie under the band, which spans 100 to 800 and so has to be painted after
  // the tails.
  auto tails = [](cairo_t* k) {
    for (int s = -1; s <= 1; s += 2) {
      double x = 450 + s * 300, xe = 450 + s * 440, xn = 450 + s * 400;
      cairo_new_sub_path(k);
      cairo_move_to(k, x, 96);
      cairo_line_to(k, xe, 96);
      cairo_line_to(k, xn, 140);
      cairo_line_to(k, xe, 186);
      cairo_line_to(k, x, 186);
      cairo_close_path(k);
    }
  };
  auto band = [](cairo_t* k) {
    cairo_new_sub_path(k);
    cairo_move_to(k, 100, 72);
    // Control points at 30 lift the middle only three quarters of the way: 0.25 * 72 + 0.75 * 30 =
    // 40.5, which is where the gradient of 40 to 172 begins. The lower edge is the same curve 100
    // px further down.
    cairo_curve_to(k, 300, 30, 600, 30, 800, 72);
    cairo_line_to(k, 800, 172);
    cairo_curve_to(k, 600, 130, 300, 130, 100, 172);
    cairo_close_path(k);
  };
  SoftShadow(
      cr,
      [&](cairo_t* k) {
        tails(k);
        band(k);
      },
      6, 0, 6, 0.35);
  tails(cr);
  StrokeKeep(cr, line, 5);
  FillVertical(cr, 96, 186, dark, Darker(dark, 0.15));
  cairo_new_path(cr);
  // The folds where the band meets its tails.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, 450 + s * 350, 172);
    cairo_line_to(cr, 450 + s * 300, 186);
    cairo_line_to(cr, 450 + s * 300, 160);
    cairo_close_path(cr);
  }
  SetRgb(cr, Darker(dark, 0.35));
  cairo_fill(cr);
  band(cr);
  StrokeKeep(cr, line, 5);
  FillVertical(cr, 40, 172, Lighter(c, 0.4), Mix(c, dark, 0.3));
  cairo_new_path(cr);
  cairo_move_to(cr, 112, 78);
  cairo_curve_to(cr, 305, 40, 595, 40, 788, 78);
  StrokeKeep(cr, kWhite, 4, 0.6);
  cairo_new_path(cr);
  cairo_move_to(cr, 112, 162);
  cairo_curve_to(cr, 305, 124, 595, 124, 788, 162);
  StrokeKeep(cr, dark, 3, 0.5);
  cairo_new_path(cr);
  return cv.Finish(name, kUi);
}

// ---- Loading screen ---------------------------------------------------------------------------

// A small picture drawn once and painted many times (snake pieces and foods on the loading screen).
class Stamp {
 public:
  // Sizes are world units times ppu, rounded to whole pixels: a food's 0.5 * 1.25 at 190 gives
  // 118.75, so 119. CentreUnits then lets the art be drawn round (0, 0) in world units, as
  // DrawSnakePiece does.
  Stamp(double wUnits, double hUnits, double ppu)
      : canvas_(static_cast<int>(std::lround(wUnits * ppu)), static_cast<int>(std::lround(hUnits * ppu))) {
    canvas_.CentreUnits(ppu);
  }
  cairo_t* cr() { return canvas_.cr(); }
  void PaintAt(cairo_t* cr, double x, double y, double angle) {
    cairo_surface_flush(canvas_.surface());
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    // The offset of half the picture puts its centre on (x, y), so the rotation turns it on the
    // spot.
    cairo_set_source_surface(cr, canvas_.surface(), -canvas_.width() * 0.5, -canvas_.height() * 0.5);
    cairo_paint(cr);
    cairo_restore(cr);
  }

 private:
  Canvas canvas_;
};

// A decorative snake lying along a sine wave from (x0, y) to the right.
void WavySnake(cairo_t* cr, int color, double x0, double y, double length, double amp, double phase,
               double ppu) {
  const SnakeSize& s = kSnakeSizes[0];
  // color indexes the table directly, without the range check in SnakeRgb, so it must be 0 to 9.
  Rgb base = kSnakeColors[color];
  Stamp head(s.head * 1.3, s.head * 1.3, ppu), body(s.body * 1.3, s.body * 1.3, ppu),
      tail(s.body * 2.2, s.body * 1.3, ppu);
  // For a head the piece number is ignored; 1 and 2 select the middle and tail shapes. Each piece
  // is rendered once with its blurred shadow, and after that only copied along the wave.
  DrawSnakePiece(head.cr(), s.head, base, 0, false, true, ppu);
  DrawSnakePiece(body.cr(), s.body, base, 1, false, false, ppu);
  DrawSnakePiece(tail.cr(), s.body, base, 2, false, false, ppu);
  // Pieces overlap, as the step is 0.62 of a body's diameter. n rounds down, so the head sits at
  // or before x0 + length, and a length shorter than one step draws only a head.
  const double step = s.body * 0.62 * ppu;
  int n = static_cast<int>(length / step);
  auto at = [&](int i, double& px, double& py, double& ang) {
    double x = x0 + i * step, k = 2 * kPi / 520.0;
    px = x;
    py = y + amp * std::sin(x * k + phase);
    // The angle comes from the slope of the wave at this point, so each piece lies along it. With
    // amp = 40 and a wavelength of 520 px the steepest slope is 0.48, about 26 degrees.
    ang = std::atan(amp * k * std::cos(x * k + phase));
  };
  double px, py, ang;
  // Runs from tail to head, so each piece covers the one behind it, and the head, painted after
  // the loop, lies on top.
  for (int i = 0; i < n; ++i) {
    at(i, px, py, ang);
    (i == 0 ? tail : body).PaintAt(cr, px, py, ang);
  }
  at(n, px, py, ang);
  head.PaintAt(cr, px, py, ang);
}

void DrawLoadingBackground(ArtList& out) {
  Canvas cv(1080, 1920);
  cairo_t* cr = cv.cr();
  {
    // The gradient and the soft light behind the title are smooth, so they are drawn at an eighth of
    // the size and scaled up (Cairo's radial gradients cost ~25 ns a pixel at full size).
    Canvas sky(1080 / 8, 1920 / 8);
    cairo_t* s = sky.cr();
    // Lets the patterns keep full-size coordinates on a canvas of 135 x 240, which has 1/64 of the
    // pixels.
    cairo_scale(s, 1.0 / 8, 1.0 / 8);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1920);
    AddStop(g, 0, Lighter(kBrandLight, 0.2));
    AddStop(g, 0.45, kBrand);
    AddStop(g, 1, kBrandDark);
    cairo_set_source(s, g);
    cairo_paint(s);
    cairo_pattern_destroy(g);
    cairo_pattern_t* light = cairo_pattern_create_radial(540, 560, 0, 540, 560, 620);
    cairo_pattern_add_color_stop_rgba(light, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(light, 1, 1, 1, 1, 0);
    cairo_set_source(s, light);
    cairo_paint(s);
    cairo_pattern_destroy(light);
    cairo_surface_flush(sky.surface());
    cairo_save(cr);
    cairo_scale(cr, 8, 8);
    cairo_set_source_surface(cr, sky.surface(), 0, 0);
    // Both settings belong to the source just installed, so they must follow
    // cairo_set_source_surface. Padding repeats the edge pixels, so smoothing at the borders
    // doesn't blend with transparency.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  // Faint scales over everything.
  {
    Canvas tile(256, 256);
    DrawScaleTile(tile.cr(), 256, 64);
    cairo_surface_flush(tile.surface());
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile.surface());
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, p);
    cairo_paint_with_alpha(cr, 0.12);
    cairo_pattern_destroy(p);
  }
  const double ppu = 150;
  WavySnake(cr, 1, -60, 210, 760, 40, 0.3, ppu);
  WavySnake(cr, 6, 160, 1130, 700, 55, 2.0, ppu);
  WavySnake(cr, 9, -40, 1780, 900, 45, 1.1, ppu);
  struct Spot {
    int color;
    double x, y, angle;
  };
  // Clear of the loading bar (y 1450..1510, x 140..940) and its caption (x 400..680, y 1530..1610).
  const Spot foods[] = {{0, 930, 170, 0.2},    {2, 880, 930, 0.1},  {3, 150, 1000, -0.2}, {7, 240, 1350, 0.3},
                        {6, 985, 1330, -0.1},  {4, 120, 640, 0.25}, {8, 980, 640, -0.2},  {5, 600, 1320, 0.1},
                        {9, 300, 1580, -0.25}, {1, 800, 1580, 0.15}};
  for (const Spot& f : foods) {
    Stamp st(0.5 * 1.25, 0.5 * 1.25, 190);
    DrawFood(st.cr(), f.color, 0.5, 190);
    st.PaintAt(cr, f.x, f.y, f.angle);
  }
  out.push_back(cv.Finish("ui/loading_bg", kUi));
}

void DrawLogo(ArtList& out) {
  Canvas cv(800, 300);
  cairo_t* cr = cv.cr();
  struct Word {
    const char* text;
    Rgb top, bottom;
  };
  const Word words[2] = {{"Snake", Hex(0xB4F27A), Hex(0x22B04A)}, {"Belt", Hex(0xFFEB70), Hex(0xFF8A1A)}};
  const double gap = 44, cy = 118;
  // Widths grow in proportion to cap, so measuring at 1 is enough: 4.18 and 2.70. The limit is
  // then (760 - 44 - 52) / 6.88, about 96.5 px, well under 150. Longer words make the letters
  // smaller instead of overflowing.
  double widths[2] = {PenTextWidth(words[0].text, 1), PenTextWidth(words[1].text, 1)};
  // The largest capital height that fits both words (and their outlines) in 760 px.
  const double cap = std::min(150.0, (760.0 - gap - 2 * 26) / (widths[0] + widths[1]));
  const double pen = PenWidth(cap);
  // Centres the words and their gap together on x = 400: the left end is at about 46 and the right
  // at about 754, and the 26 px outline takes them to 20 and 780.
  double left = 400 - (widths[0] + widths[1]) * cap / 2 - gap / 2;
  double cx[2] = {left + widths[0] * cap / 2, left + widths[0] * cap + gap + widths[1] * cap / 2};
  auto both = [&](cairo_t* k) {
    for (int i = 0; i < 2; ++i) PenTextPath(k, words[i].text, cap, cx[i], cy);
  };
  DropShadow(
      cr,
      [&](cairo_t* k) {
        both(k);
        cairo_set_line_width(k, pen + 52);
        cairo_stroke(k);
      },
      6, 0, 10, 0.45);
  both(cr);
  // Both words are outlined as one path before any colour goes on, so a wide outline can't cover a
  // neighbouring letter's face. The widths leave 11 px of white and then 15 px of ink round the
  // letters.
  StrokeKeep(cr, kInk, pen + 52);
  StrokeKeep(cr, kWhite, pen + 22);
  cairo_new_path(cr);
  for (int i = 0; i < 2; ++i) {
    PenTextPath(cr, words[i].text, cap, cx[i], cy);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - cap * 0.6, 0, cy + cap * 0.6);
    AddStop(g, 0, words[i].top);
    AddStop(g, 1, words[i].bottom);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, pen);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
  }
  // A gloss line along the upper side of every stroke (offset + half width stays inside the stroke).
  cairo_save(cr);
  cairo_translate(cr, 0, -pen * 0.2);
  both(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
  cairo_set_line_width(cr, pen * 0.28);
  cairo_stroke(cr);
  cairo_restore(cr);
  // A little snake wriggling under the title.
  WavySnake(cr, 3, 150, 250, 470, 14, 0.0, 95);
  out.push_back(cv.Finish("ui/logo", kUi));
}

// ---- Panels -----------------------------------------------------------------------------------

SpriteArt Panel() {
  // Corners of radius 26 plus a 3 px blur stay inside the 40 px border, so the middle stretches cleanly.
  Canvas cv(120, 120);
  cairo_t* cr = cv.cr();
  auto body = [](cairo_t* k) { RoundedRect(k, 8, 6, 104, 100, 26); };
  SoftShadow(
      cr, [](cairo_t* k) { RoundedRect(k, 8, 6, 104, 106, 26); }, 3, 0, 3, 0.35);
  // Taller than the body by 6 px, so it shows as a tan edge along the bottom.
  RoundedRect(cr, 8, 6, 104, 106, 26);
  SetRgb(cr, Hex(0xE2CFAE));
  cairo_fill(cr);
  body(cr);
  StrokeKeep(cr, Hex(0xD4BF9C), 3);
  FillVertical(cr, 6, 106, kWhite, kCream);
  cairo_new_path(cr);
  RoundedRect(cr, 12, 10, 96, 92, 22);
  StrokeKeep(cr, kWhite, 2, 0.9);
  cairo_new_path(cr);
  return cv.Finish("ui/panel", kUi, {0.5f, 0.5f}, 40);
}

SpriteArt PanelHeader() {
  Canvas cv(160, 110);
  GlossyBody(cv.cr(), 6, 6, 148, 88, 30, Hex(0x5B6CF0), 8);
  return cv.Finish("ui/panel_header", kUi, {0.5f, 0.5f}, 48);
}

SpriteArt Pill(const char* name, int w, int h, Rgb fill, double alpha, Rgb rim, double rimAlpha, int border) {
  Canvas cv(w, h);
  cairo_t* cr = cv.cr();
  // The radius follows from the border: an inset of 3 plus border - 4 ends 1 px inside it, which
  // keeps the corners out of the stretched part. w and h must be more than twice the border; the
  // coin bar keeps a middle of 60 x 8.
  auto pill = [=](cairo_t* k) { RoundedRect(k, 3, 3, w - 6, h - 6, border - 4); };
  pill(cr);
  SetRgb(cr, fill, alpha);
  cairo_fill(cr);
  InnerShadow(cr, pill, 3, 0, 3, 0.35);
  pill(cr);
  StrokeKeep(cr, rim, 3, rimAlpha);
  cairo_new_path(cr);
  return cv.Finish(name, kUi, {0.5f, 0.5f}, border);
}

SpriteArt LevelBar() {
  Canvas cv(160, 100);
  cairo_t* cr = cv.cr();
  auto pill = [](cairo_t* k) { RoundedRect(k, 4, 4, 152, 88, 30); };
  SoftShadow(cr, pill, 2, 0, 3, 0.35);
  pill(cr);
  StrokeKeep(cr, kGoldDark, 6);
  StrokeKeep(cr, kGold, 3);
  FillVertical(cr, 4, 92, Hex(0x5B6CF0), Hex(0x34409E));
  cairo_new_path(cr);
  // The gloss ends at y = 37, inside the 46 px border, so only its width stretches.
  RoundedRect(cr, 14, 9, 132, 28, 14);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
  cairo_fill(cr);
  return cv.Finish("ui/level_bar", kUi, {0.5f, 0.5f}, 46);
}

SpriteArt TitleBg() {
  Canvas cv(120, 120);
  cairo_t* cr = cv.cr();
  RoundedRect(cr, 0, 0, 120, 120, 44);
  cairo_set_source_rgba(cr, 0.05, 0.06, 0.12, 0.6);
  cairo_fill(cr);
  return cv.Finish("ui/title_bg", kUi, {0.5f, 0.5f}, 50);
}

SpriteArt CircleButton() {
  Canvas cv(140, 140);
  cairo_t* cr = cv.cr();
  GlossyBody(cr, 8, 6, 124, 120, 60, kButtonBlue, 7);
  return cv.Finish("ui/circle_button", kUi);
}

SpriteArt UiCoin() {
  Canvas cv(96, 96);
  cv.CentreUnits(1);
  DrawCoin(cv.cr(), 42, 1);
  return cv.Finish("ui/coin", kUi);
}

SpriteArt StarIcon() {
  Canvas cv(96, 96);
  cairo_t* cr = cv.cr();
  SoftShadow(
      cr, [](cairo_t* k) { Star(k, 48, 52, 42, 18, 5); }, 3, 0, 3, 0.35);
  FillRoundStar(cr, 48, 50, 42, 19, 5, 8, kGold, Hex(0x9A5A00), 3.5);
  Gloss(cr, 40, 36, 10, 6, 0.7, -0.5);
  return cv.Finish("ui/icon_star", kUi);
}

SpriteArt White() {
  Canvas cv(8, 8);
  cairo_set_source_rgba(cv.cr(), 1, 1, 1, 1);
  cairo_paint(cv.cr());
  return cv.Finish("ui/white", kUi);
}

}  // namespace

// Only queues work; nothing is drawn until a job runs with its list. The jobs capture nothing and
// share only constants, so none depends on another having run first. A new picture has to be added
// to one of them, under a name of its own.
void AddUiJobs(ArtJobs& jobs) {
  jobs.push_back(DrawLoadingBackground);
  jobs.push_back([](ArtList& out) {
    DrawLogo(out);
    out.push_back(Bar("ui/bar_bg", false));
    out.push_back(Bar("ui/bar_fill", true));
  });
  jobs.push_back([](ArtList& out) {
    out.push_back(Panel());
    out.push_back(PanelHeader());
    out.push_back(Button("ui/button_green", kButtonGreen));
    out.push_back(Button("ui/button_blue", kButtonBlue));
    out.push_back(Button("ui/button_orange", kButtonOrange));
    out.push_back(Button("ui/button_red", kButtonRed));
    out.push_back(Button("ui/button_grey", kButtonGrey));
    out.push_back(CircleButton());
    out.push_back(UiCoin());
    out.push_back(Pill("ui/coin_bar", 140, 88, Hex(0x0C1022), 0.5, kWhite, 0.3, 40));
    out.push_back(LevelBar());
  });
  jobs.push_back([](ArtList& out) {
    out.push_back(Booster("ui/booster_sort", SortIcon));
    out.push_back(Booster("ui/booster_shuffle", ShuffleIcon));
    out.push_back(Booster("ui/booster_vip", VipIcon));
    out.push_back(Booster("ui/booster_auto", AutoIcon));
    out.push_back(Booster("ui/booster_disabled", nullptr));
    out.push_back(Badge("ui/badge_count", kButtonRed, false));
    out.push_back(Badge("ui/badge_add", kButtonGreen, true));
  });
  jobs.push_back([](ArtList& out) {
    out.push_back(Icon("ui/icon_settings", Gear, nullptr, 0));
    out.push_back(Icon("ui/icon_music", Note, nullptr, 0));
    out.push_back(Icon("ui/icon_sound", Speaker, SpeakerWaves, 8));
    out.push_back(Icon("ui/icon_vibration", Phone, PhoneShakes, 6));
    out.push_back(Icon("ui/icon_home", House, nullptr, 0));
    out.push_back(Icon("ui/icon_replay", ReplayHead, ReplayArc, 12));
    out.push_back(Icon("ui/icon_close", nullptr, Cross, 14));
    out.push_back(StarIcon());
    out.push_back(Toggle("ui/toggle_on", true));
    out.push_back(Toggle("ui/toggle_off", false));
    out.push_back(TitleBg());
    out.push_back(Ribbon("ui/ribbon_win", kGold));
    out.push_back(Ribbon("ui/ribbon_lose", Hex(0x8A9BB8)));
    out.push_back(White());
  });
}

}  // namespace content::art
