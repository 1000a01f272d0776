// Snake skins: heads, body pieces (first, middle, tail) for the three sizes and ten colours, the
// question-mark look, the tongue, the direction arrow and the big question mark.
//
// The pictures rotate with the snake, so the light is kept symmetric about the spine (highlights run
// along the middle, shadows are centred halos) and nothing looks lit from the wrong side after a turn.

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "content/art/ArtParts.h"
#include "content/art/Palette.h"
#include "content/art/StrokeFont.h"

namespace content::art {

namespace {

constexpr double kOutlineWidth = 0.03;  // world units, ~4 px

// An egg-shaped head, broad at the back (-x), slightly narrower at the snout (+x).
void HeadPath(cairo_t* cr, double R) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -R, 0);
  cairo_curve_to(cr, -R, -0.62 * R, -0.55 * R, -0.93 * R, 0.05 * R, -0.93 * R);
  cairo_curve_to(cr, 0.62 * R, -0.93 * R, R, -0.55 * R, R, 0);
  cairo_curve_to(cr, R, 0.55 * R, 0.62 * R, 0.93 * R, 0.05 * R, 0.93 * R);
  cairo_curve_to(cr, -0.55 * R, 0.93 * R, -R, 0.62 * R, -R, 0);
  cairo_close_path(cr);
}

// A body piece: a disc, or for the tail a teardrop that tapers to -x.
void BodyPath(cairo_t* cr, double r, int piece) {
  if (piece != 2) {
    Circle(cr, 0, 0, r);
    return;
  }
  double rt = 0.86 * r, tip = -1.9 * r;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, tip, 0);
  cairo_curve_to(cr, tip + 0.6 * r, -0.22 * r, -0.8 * r, -rt, 0, -rt);
  cairo_arc(cr, 0, 0, rt, -kPi / 2, kPi / 2);
  cairo_curve_to(cr, -0.8 * r, rt, tip + 0.6 * r, 0.22 * r, tip, 0);
  cairo_close_path(cr);
}

// Fill lit along the spine: lighter on the middle line, darker toward the flanks.
void FillSpine(cairo_t* cr, double cx, double r, Rgb base) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, 0, 0, cx, 0, r * 1.05);
  AddStop(p, 0, Lighter(base, 0.24));
  AddStop(p, 0.55, base);
  AddStop(p, 1, Darker(base, 0.16));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
}

void Eye(cairo_t* cr, double x, double y, double r, Rgb rim) {
  cairo_new_path(cr);
  Circle(cr, x, y, r);
  StrokeKeep(cr, rim, kOutlineWidth * 0.8);
  cairo_pattern_t* p = cairo_pattern_create_radial(x - 0.2 * r, y - 0.2 * r, 0, x, y, r);
  AddStop(p, 0, kWhite);
  AddStop(p, 0.75, kWhite);
  AddStop(p, 1, Hex(0xD9DEEA));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // The pupil looks forward (+x); the glint keeps it alive.
  double px = x + 0.3 * r, pr = 0.56 * r;
  Circle(cr, px, y, pr);
  SetRgb(cr, Hex(0x1B1B2A));
  cairo_fill(cr);
  Circle(cr, px + 0.18 * pr, y - 0.32 * pr, 0.36 * pr);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  Circle(cr, px - 0.35 * pr, y + 0.38 * pr, 0.16 * pr);
  SetRgb(cr, kWhite, 0.8);
  cairo_fill(cr);
}

void QuestionBadge(cairo_t* cr, double x, double y, double r) {
  cairo_new_path(cr);
  Circle(cr, x, y, r);
  StrokeKeep(cr, kWhite, r * 0.22);
  FillVertical(cr, y - r, y + r, Lighter(kQuestionBadge, 0.25), kQuestionBadge);
  cairo_new_path(cr);
  PenTextPath(cr, "?", r * 1.0, x, y);
  StrokeKeep(cr, kWhite, PenWidth(r * 1.0));
  cairo_new_path(cr);
}

// The blurred shadows of one shape, shared by all the colours drawn with it.
struct PieceMasks {
  SoftMask drop;
  std::optional<SoftMask> socket;
};

constexpr double kSocket = 0.58;  // radius of the clean middle of a body piece, over its radius

// Radius of the filled shape: the outline lies outside it, so the inked picture is `diameter` across.
double ShapeRadius(double diameter) {
  return diameter * 0.5 - kOutlineWidth;
}

PieceMasks MakeMasks(cairo_t* like, double diameter, int piece, bool head, double ppu) {
  double r = ShapeRadius(diameter), outer = diameter * 0.5;
  if (head)
    return {SoftMask::Drop(
                like, [&](cairo_t* c) { HeadPath(c, outer); }, 0.035 * ppu),
            {}};
  PieceMasks m{SoftMask::Drop(
                   like, [&](cairo_t* c) { BodyPath(c, outer, piece); }, 0.03 * ppu),
               {}};
  if (piece != 2)
    m.socket = SoftMask::Inner(
        like, [&](cairo_t* c) { Circle(c, 0, 0, kSocket * r); }, 0.012 * ppu, 0, 0.012 * ppu);
  return m;
}

// `mark`: the colour whose mark the piece carries, or -1 for none.
void DrawHead(cairo_t* cr, double diameter, Rgb base, bool question, const PieceMasks& masks, int mark = -1) {
  double R = ShapeRadius(diameter);
  Rgb rim = OutlineOf(base);
  masks.drop.Paint(cr, 0.38);
  cairo_new_path(cr);
  HeadPath(cr, R);
  StrokeKeep(cr, rim, kOutlineWidth * 2);
  FillSpine(cr, -0.15 * R, R, base);
  cairo_new_path(cr);
  // Markings behind the eyes, the same spots as on the body.
  Rgb spot = question ? kQuestionSpot : Mix(base, rim, 0.55);
  Ellipse(cr, -0.72 * R, -0.45 * R, 0.14 * R, 0.09 * R, 0.5);
  Ellipse(cr, -0.72 * R, 0.45 * R, 0.14 * R, 0.09 * R, -0.5);
  SetRgb(cr, spot, 0.75);
  cairo_fill(cr);
  Gloss(cr, -0.25 * R, 0, 0.55 * R, 0.2 * R, 0.38);
  // Eyes and nostrils.
  Eye(cr, 0.3 * R, -0.42 * R, 0.36 * R, rim);
  Eye(cr, 0.3 * R, 0.42 * R, 0.36 * R, rim);
  Ellipse(cr, 0.8 * R, -0.15 * R, 0.055 * R, 0.035 * R, 0.3);
  Ellipse(cr, 0.8 * R, 0.15 * R, 0.055 * R, 0.035 * R, -0.3);
  SetRgb(cr, Darker(rim, 0.3), 0.85);
  cairo_fill(cr);
  if (question) QuestionBadge(cr, -0.5 * R, 0, 0.3 * R);
  // On the neck, where the direction arrow leaves room.
  if (mark >= 0) DrawColorMark(cr, mark, 0.76 * R, -0.6 * R, 0);
}

void DrawBody(cairo_t* cr, double diameter, Rgb base, int piece, bool question, const PieceMasks& masks,
              int mark = -1) {
  double r = ShapeRadius(diameter);
  Rgb rim = OutlineOf(base);
  masks.drop.Paint(cr, 0.34);
  cairo_new_path(cr);
  BodyPath(cr, r, piece);
  StrokeKeep(cr, rim, kOutlineWidth * 2);
  FillSpine(cr, piece == 2 ? -0.3 * r : 0, piece == 2 ? 1.2 * r : r, base);
  cairo_new_path(cr);
  Rgb spot = question ? kQuestionSpot : Mix(base, rim, 0.55);
  Rgb dot = Lighter(base, 0.5);
  if (piece == 2) {
    // The tail: spots that shrink toward the tip.
    Ellipse(cr, -0.05 * r, -0.55 * r, 0.2 * r, 0.1 * r);
    Ellipse(cr, -0.05 * r, 0.55 * r, 0.2 * r, 0.1 * r);
    Ellipse(cr, -0.85 * r, -0.3 * r, 0.12 * r, 0.06 * r, 0.25);
    Ellipse(cr, -0.85 * r, 0.3 * r, 0.12 * r, 0.06 * r, -0.25);
    Circle(cr, -1.35 * r, 0, 0.06 * r);
    SetRgb(cr, spot, 0.85);
    cairo_fill(cr);
    Gloss(cr, -0.4 * r, 0, 1.0 * r, 0.2 * r, 0.35);
    if (mark >= 0) DrawColorMark(cr, mark, 0.8 * r, -0.2 * r, 0);
    return;
  }
  // Scale spots on the flanks (they line up into stripes along the body) and small light dots,
  // around a clean socket in the middle where the food icon sits.
  Ellipse(cr, 0, -0.72 * r, 0.3 * r, 0.14 * r);
  Ellipse(cr, 0, 0.72 * r, 0.3 * r, 0.14 * r);
  SetRgb(cr, spot, 0.85);
  cairo_fill(cr);
  int dots = piece == 0 ? 2 : 4;
  const double angles[4] = {kPi * 0.22, -kPi * 0.22, kPi * 0.78, -kPi * 0.78};
  for (int i = 0; i < dots; ++i)
    Circle(cr, std::cos(angles[i]) * 0.7 * r, std::sin(angles[i]) * 0.7 * r, 0.075 * r);
  SetRgb(cr, dot, 0.8);
  cairo_fill(cr);
  double ri = kSocket * r;
  Circle(cr, 0, 0, ri);
  SetRgb(cr, Lighter(base, question ? 0.3 : 0.2));
  cairo_fill(cr);
  if (masks.socket) masks.socket->Paint(cr, 0.45, rim);
  Circle(cr, 0, 0, ri);
  StrokeKeep(cr, Mix(base, rim, 0.5), 0.012, 0.6);
  cairo_new_path(cr);
  if (question) {
    PenTextPath(cr, "?", ri * 0.8, 0, 0);
    StrokeKeep(cr, kQuestionSpot, PenWidth(ri * 0.8));
    cairo_new_path(cr);
  }
  // In the socket: a food icon, once eaten, covers it with the food of the same colour.
  if (mark >= 0) DrawColorMark(cr, mark, 1.5 * ri, 0, 0);
}

// Canvas size of a snake piece in world units: a margin for the shadow, the tail reaches further.
double PieceWidth(double diameter, int piece, bool head) {
  return !head && piece == 2 ? diameter * 2.2 : diameter * 1.3;
}

// One size and one piece in every colour plus the question look, sharing the blurred shadows.
// `marked`: every colour carries its mark (the question look is left out: it shows no colour).
void DrawPieceFamily(ArtList& out, const SnakeSize& s, int piece, bool head, bool marked = false) {
  const double d = head ? s.head : s.body;
  char name[64];
  std::optional<PieceMasks> masks;
  for (int c = 0; c <= kSnakeColorCount; ++c) {
    bool question = c == kSnakeColorCount;
    if (marked && question) break;
    const int mark = marked ? c : -1;
    BoardCanvas canvas(PieceWidth(d, piece, head), d * 1.3);
    if (!masks) masks = MakeMasks(canvas.cr(), d, piece, head, kBoardPixelsPerUnit);
    Rgb base = question ? kQuestionBody : kSnakeColors[c];
    if (head) {
      DrawHead(canvas.cr(), d, base, question, *masks, mark);
      if (marked)
        std::snprintf(name, sizeof name, "snake/mhead_%d_0_%d", s.foods, c);
      else if (question)
        std::snprintf(name, sizeof name, "snake/qhead_%d", s.foods);
      else
        std::snprintf(name, sizeof name, "snake/head_%d_0_%d", s.foods, c);
    } else {
      DrawBody(canvas.cr(), d, base, piece, question, *masks, mark);
      if (marked)
        std::snprintf(name, sizeof name, "snake/mbody_%d_0_%d_%d", s.foods, c, piece);
      else if (question)
        std::snprintf(name, sizeof name, "snake/qbody_%d_%d", s.foods, piece);
      else
        std::snprintf(name, sizeof name, "snake/body_%d_0_%d_%d", s.foods, c, piece);
    }
    out.push_back(canvas.Finish(name));
  }
}

}  // namespace

void DrawSnakePiece(cairo_t* cr, double diameter, Rgb base, int piece, bool question, bool head,
                    double pxPerUnit) {
  PieceMasks masks = MakeMasks(cr, diameter, piece, head, pxPerUnit);
  if (head)
    DrawHead(cr, diameter, base, question, masks);
  else
    DrawBody(cr, diameter, base, piece, question, masks);
}

namespace {

void DrawSnakeExtras(ArtList& out) {
  const double ppu = kBoardPixelsPerUnit;
  {  // Forked tongue, pivot at its root (left end).
    const double w = 0.32, h = 0.16, margin = 0.025;
    BoardCanvas t(w, h);
    cairo_t* cr = t.cr();
    double x0 = -w / 2 + margin, fork = x0 + 0.16, tip = w / 2 - margin;
    auto path = [&](cairo_t* c) {
      cairo_new_path(c);
      cairo_move_to(c, x0, 0);
      cairo_line_to(c, fork, 0);
      cairo_line_to(c, tip, -0.045);
      cairo_move_to(c, fork, 0);
      cairo_line_to(c, tip, 0.045);
    };
    path(cr);
    StrokeKeep(cr, Hex(0x8E1026), 0.05);
    SetRgb(cr, Hex(0xF0384F));
    cairo_set_line_width(cr, 0.028);
    cairo_stroke(cr);
    cairo_move_to(cr, x0 + 0.02, -0.004);
    cairo_line_to(cr, fork - 0.02, -0.004);
    SetRgb(cr, Hex(0xFF8FA0), 0.8);
    cairo_set_line_width(cr, 0.008);
    cairo_stroke(cr);
    out.push_back(t.Finish("snake/tongue", {static_cast<float>(margin / w), 0.5f}));
  }

  // Direction arrow pointing to +x; in colour-blind mode only its head, so the head's colour mark
  // shows behind it where the shaft would be.
  for (bool shaft : {true, false}) {
    BoardCanvas a(0.58, 0.58);
    cairo_t* cr = a.cr();
    auto path = [shaft](cairo_t* c) {
      cairo_new_path(c);
      // Alone, the head sits a little forward, clear of the mark.
      const double x = shaft ? 0.01 : 0.06;
      cairo_move_to(c, x, -0.15);
      cairo_line_to(c, x + 0.19, 0);
      cairo_line_to(c, x, 0.15);
      if (shaft) {
        cairo_line_to(c, x, 0.055);
        cairo_line_to(c, -0.2, 0.055);
        cairo_line_to(c, -0.2, -0.055);
        cairo_line_to(c, x, -0.055);
      }
      cairo_close_path(c);
    };
    DropShadow(
        cr,
        [&](cairo_t* c) {
          path(c);
          cairo_set_line_width(c, 0.08);
          cairo_stroke_preserve(c);
          cairo_fill(c);
        },
        0.03 * ppu, 0, 0, 0.45);
    path(cr);
    StrokeKeep(cr, kInk, 0.07);
    StrokeKeep(cr, kWhite, 0.03);
    FillVertical(cr, -0.15, 0.15, kWhite, Hex(0xE4E8F2));
    cairo_new_path(cr);
    out.push_back(a.Finish(shaft ? "snake/arrow" : "snake/arrow_head"));
  }

  {  // A big question mark.
    BoardCanvas q(0.62, 0.62);
    cairo_t* cr = q.cr();
    DropShadow(
        cr,
        [](cairo_t* c) {
          PenTextPath(c, "?", 0.4, 0, 0);
          cairo_set_line_width(c, PenWidth(0.4) + 0.08);
          cairo_stroke(c);
        },
        0.03 * ppu, 0, 0.015 * ppu, 0.4);
    BoldText(cr, "?", 0.4, 0, 0, kWhite, kInk, 0.035);
    out.push_back(q.Finish("snake/question_mark"));
  }

  // The size badges of coiled snakes: a white disc in dark ink, the number of foods the snake eats
  // in it, read upright whatever the snake's heading and whatever its colour (colour-blind mode
  // included). A thin ring inside the rim hints at the coil the number stands for.
  for (const SnakeSize& s : kSnakeSizes) {
    const double R = kSizeBadgeDiameter / 2, ink = 0.03;
    BoardCanvas b(kSizeBadgeDiameter * 1.3, kSizeBadgeDiameter * 1.3);
    cairo_t* cr = b.cr();
    DropShadow(
        cr,
        [&](cairo_t* c) {
          Circle(c, 0, 0, R);
          cairo_fill(c);
        },
        0.025 * ppu, 0, 0.012 * ppu, 0.45);
    Circle(cr, 0, 0, R - ink / 2);
    StrokeKeep(cr, kInk, ink);
    FillVertical(cr, -R, R, kWhite, Hex(0xDCE2EE));
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, R - 2.2 * ink, -kPi * 0.35, kPi * 1.45);
    StrokeKeep(cr, Hex(0x8A96B2), 0.014);
    cairo_new_path(cr);
    const std::string digits = std::to_string(s.foods);
    const double cap = R * (digits.size() > 1 ? 0.64 : 0.74);
    PenTextPath(cr, digits.c_str(), cap, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    StrokeKeep(cr, kInk, PenWidth(cap) * 1.2);
    cairo_new_path(cr);
    out.push_back(b.Finish("snake/size_" + digits));
  }
}

}  // namespace

void AddSnakeJobs(ArtJobs& jobs) {
  for (const SnakeSize& s : kSnakeSizes) {
    jobs.push_back([s](ArtList& out) { DrawPieceFamily(out, s, 0, true); });
    for (int piece = 0; piece < 3; ++piece)
      jobs.push_back([s, piece](ArtList& out) { DrawPieceFamily(out, s, piece, false); });
  }
  jobs.push_back(DrawSnakeExtras);
}

void AddMarkedSnakeJobs(ArtJobs& jobs) {
  for (const SnakeSize& s : kSnakeSizes) {
    jobs.push_back([s](ArtList& out) { DrawPieceFamily(out, s, 0, true, true); });
    for (int piece = 0; piece < 3; ++piece)
      jobs.push_back([s, piece](ArtList& out) { DrawPieceFamily(out, s, piece, false, true); });
  }
}

}  // namespace content::art
