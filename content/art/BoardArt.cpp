// The board and what stands on it: parking slots and their labels, walls and floor tiles, the food belt
// with its running frames and end cap, garages with their colour badges, and the conveyor road.
// Repeating tiles keep every feature clear of their edges (or cut it exactly at a period), so they
// join without seams.

#include <cmath>
#include <cstdio>
#include <memory>

#include "content/art/ArtParts.h"
#include "content/art/Palette.h"

namespace content::art {

namespace {

constexpr double kPx = 1.0 / kBoardPixelsPerUnit;  // one pixel in world units

// ---- Slots ------------------------------------------------------------------------------------

struct SlotLook {
  Rgb rimTop, rimBottom, rimLine, floorTop, floorBottom, shadow, dash;
};

// A parking bay is drawn at the shipped bay's own size (boot.json's slotWidth and slotTop -
// slotBottom), so its rounded corners and markings keep their shape; a bay of another size
// stretches the picture to fit.
constexpr double kSlotW = 1.45, kSlotH = 4.85;

void Crown(cairo_t* cr, double cx, double cy, double w) {
  double h = w * 0.62;
  cairo_new_sub_path(cr);
  cairo_move_to(cr, cx - w * 0.5, cy + h * 0.5);
  cairo_line_to(cr, cx - w * 0.5, cy - h * 0.2);
  cairo_line_to(cr, cx - w * 0.25, cy + h * 0.05);
  cairo_line_to(cr, cx, cy - h * 0.5);
  cairo_line_to(cr, cx + w * 0.25, cy + h * 0.05);
  cairo_line_to(cr, cx + w * 0.5, cy - h * 0.2);
  cairo_line_to(cr, cx + w * 0.5, cy + h * 0.5);
  cairo_close_path(cr);
}

// The bay's sign near its head end, where a parked snake's head will cover it: a blue parking
// sign, or the VIP crown.
void BaySign(cairo_t* cr, double cy, int kind) {
  const double s = 0.5;
  if (kind == 1) {
    Crown(cr, 0, cy, 0.62);
    StrokeKeep(cr, Hex(0xA86E00), 0.035, 0.7);
    SetRgb(cr, kWhite, 0.75);
    cairo_fill(cr);
    return;
  }
  auto plate = [&](cairo_t* k) { RoundedRect(k, -s / 2, cy - s / 2, s, s, 0.11); };
  SoftShadow(cr, plate, 3, 0, 2, 0.3);
  plate(cr);
  StrokeKeep(cr, kWhite, 0.05);
  FillVertical(cr, cy - s / 2, cy + s / 2, Hex(0x4F86F0), Hex(0x2F5FD0));
  cairo_new_path(cr);
  BoldText(cr, "P", 0.27, 0, cy, kWhite, Hex(0x1F3F93), 0.02);
}

// kind: 0 a normal bay, 1 the VIP bay, 2 a locked bay (under its lock label).
void DrawSlot(ArtList& out, const char* name, const SlotLook& look, int kind) {
  BoardCanvas c(kSlotW, kSlotH);
  cairo_t* cr = c.cr();
  const double m = 0.05, w = kSlotW - 2 * m, h = kSlotH - 2 * m;
  auto outer = [&](cairo_t* k) { RoundedRect(k, -w / 2, -h / 2, w, h, 0.26); };
  SoftShadow(cr, outer, 5, 0, 3, 0.3);
  outer(cr);
  StrokeKeep(cr, look.rimLine, 0.035);
  FillVertical(cr, -h / 2, h / 2, look.rimTop, look.rimBottom);
  cairo_new_path(cr);
  // Light edge along the top of the curb.
  RoundedRect(cr, -w / 2 + 0.02, -h / 2 + 0.02, w - 0.04, h - 0.04, 0.24);
  StrokeKeep(cr, kWhite, 0.02, 0.45);
  cairo_new_path(cr);
  // The floor, sunk into the curb.
  const double fi = 0.1, fw = w - 2 * fi, fh = h - 2 * fi, top = -fh / 2, bottom = fh / 2;
  auto floor = [&](cairo_t* k) { RoundedRect(k, -fw / 2, top, fw, fh, 0.18); };
  floor(cr);
  FillVertical(cr, top, bottom, look.floorTop, look.floorBottom);
  cairo_new_path(cr);
  InnerShadow(cr, floor, 7, 0, 5, 0.45, look.shadow);
  if (kind == 2) {  // locked: hazard stripes
    cairo_save(cr);
    floor(cr);
    cairo_clip(cr);
    for (double y = top - 2 * fw; y < bottom; y += 0.28) {
      cairo_move_to(cr, -fw, y);
      cairo_line_to(cr, fw, y + 2 * fw);
    }
    SetRgb(cr, kWhite, 0.06);
    cairo_set_line_width(cr, 0.1);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  // The painted bay: a stop line at the head end and lane lines down both sides, open at the
  // mouth, where the chevrons point the way in.
  const double lane = fw / 2 - 0.1, stop = top + 0.2, mouth = bottom - 0.12;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_move_to(cr, -lane, mouth);
  cairo_line_to(cr, -lane, stop);
  cairo_line_to(cr, lane, stop);
  cairo_line_to(cr, lane, mouth);
  SetRgb(cr, look.dash, kind == 2 ? 0.35 : 0.85);
  cairo_set_line_width(cr, 0.05);
  cairo_stroke(cr);
  if (kind != 2) {
    for (int i = 0; i < 3; ++i) {
      const double y = bottom - 0.45 - 0.32 * i;
      cairo_move_to(cr, -0.26, y + 0.16);
      cairo_line_to(cr, 0, y - 0.04);
      cairo_line_to(cr, 0.26, y + 0.16);
    }
    SetRgb(cr, look.dash, 0.4);
    cairo_set_line_width(cr, 0.075);
    cairo_stroke(cr);
    BaySign(cr, stop + (kind == 1 ? 0.95 : 0.5), kind);  // the VIP label sits over the head end
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  out.push_back(c.Finish(name));
}

void DrawVipLabel(ArtList& out) {
  BoardCanvas c(1.24, 0.5);
  cairo_t* cr = c.cr();
  const Rgb dark = kGoldDark, line = Hex(0x8A5200);
  // Folded tails behind the band.
  auto tails = [](cairo_t* k) {
    for (int s = -1; s <= 1; s += 2) {
      cairo_new_sub_path(k);
      cairo_move_to(k, s * 0.4, -0.08);
      cairo_line_to(k, s * 0.6, -0.08);
      cairo_line_to(k, s * 0.53, 0.04);
      cairo_line_to(k, s * 0.6, 0.16);
      cairo_line_to(k, s * 0.4, 0.16);
      cairo_close_path(k);
    }
  };
  auto band = [](cairo_t* k) {
    cairo_new_sub_path(k);
    cairo_move_to(k, -0.47, -0.15);
    cairo_curve_to(k, -0.2, -0.2, 0.2, -0.2, 0.47, -0.15);
    cairo_line_to(k, 0.47, 0.11);
    cairo_curve_to(k, 0.2, 0.06, -0.2, 0.06, -0.47, 0.11);
    cairo_close_path(k);
  };
  SoftShadow(
      cr,
      [&](cairo_t* k) {
        tails(k);
        band(k);
      },
      3, 0, 2, 0.35);
  tails(cr);
  StrokeKeep(cr, line, 0.03);
  FillVertical(cr, -0.1, 0.16, dark, Darker(dark, 0.15));
  cairo_new_path(cr);
  band(cr);
  StrokeKeep(cr, line, 0.03);
  FillVertical(cr, -0.18, 0.1, Lighter(kGold, 0.35), Mix(kGold, dark, 0.35));
  cairo_new_path(cr);
  cairo_move_to(cr, -0.43, -0.12);
  cairo_curve_to(cr, -0.2, -0.16, 0.2, -0.16, 0.43, -0.12);
  StrokeKeep(cr, kWhite, 0.015, 0.6);
  cairo_new_path(cr);
  BoldText(cr, "VIP", 0.13, 0, -0.045, kWhite, line, 0.02);
  out.push_back(c.Finish("slot/label_vip"));
}

void DrawLockLabel(ArtList& out) {
  BoardCanvas c(0.8, 0.8);
  cairo_t* cr = c.cr();
  auto lock = [](cairo_t* k) {
    RoundedRect(k, -0.22, -0.08, 0.44, 0.34, 0.07);
    cairo_new_sub_path(k);
    cairo_arc(k, 0, -0.08, 0.15, kPi, 2 * kPi);
  };
  DropShadow(
      cr,
      [&](cairo_t* k) {
        lock(k);
        cairo_set_line_width(k, 0.08);
        cairo_stroke_preserve(k);
        cairo_fill(k);
      },
      3, 0, 2, 0.35);
  // Shackle, then the body over it.
  cairo_new_path(cr);
  cairo_arc(cr, 0, -0.08, 0.15, kPi, 2 * kPi);
  StrokeKeep(cr, Hex(0x4A5263), 0.1);
  StrokeKeep(cr, Hex(0xC9D1DE), 0.055);
  cairo_new_path(cr);
  cairo_arc(cr, 0, -0.08, 0.15, kPi * 1.15, kPi * 1.45);
  StrokeKeep(cr, kWhite, 0.018, 0.8);
  cairo_new_path(cr);
  RoundedRect(cr, -0.22, -0.08, 0.44, 0.34, 0.07);
  StrokeKeep(cr, Hex(0x8A5200), 0.04);
  FillVertical(cr, -0.08, 0.26, Lighter(kGold, 0.3), kGoldDark);
  cairo_new_path(cr);
  Gloss(cr, -0.08, -0.02, 0.12, 0.035, 0.6);
  // Keyhole.
  Circle(cr, 0, 0.06, 0.045);
  cairo_move_to(cr, -0.025, 0.07);
  cairo_line_to(cr, 0.025, 0.07);
  cairo_line_to(cr, 0.035, 0.17);
  cairo_line_to(cr, -0.035, 0.17);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0x6B3D00));
  cairo_fill(cr);
  // Watch-an-ad badge: a play button.
  Circle(cr, 0.22, 0.22, 0.13);
  StrokeKeep(cr, kWhite, 0.05);
  FillVertical(cr, 0.09, 0.35, Lighter(kButtonGreen, 0.3), Darker(kButtonGreen, 0.1));
  cairo_new_path(cr);
  cairo_move_to(cr, 0.18, 0.15);
  cairo_line_to(cr, 0.29, 0.22);
  cairo_line_to(cr, 0.18, 0.29);
  cairo_close_path(cr);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  StrokeKeep(cr, kWhite, 0.025);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  out.push_back(c.Finish("slot/label_lock"));
}

void DownArrowPath(cairo_t* cr, double s) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.09 * s, -0.4 * s);
  cairo_line_to(cr, 0.09 * s, -0.4 * s);
  cairo_line_to(cr, 0.09 * s, 0.0);
  cairo_line_to(cr, 0.26 * s, 0.0);
  cairo_line_to(cr, 0, 0.38 * s);
  cairo_line_to(cr, -0.26 * s, 0.0);
  cairo_line_to(cr, -0.09 * s, 0.0);
  cairo_close_path(cr);
}

void DrawVipHint(ArtList& out) {
  BoardCanvas c(0.6, 0.6);
  cairo_t* cr = c.cr();
  const double s = 0.62;
  DropShadow(
      cr,
      [&](cairo_t* k) {
        DownArrowPath(k, s);
        cairo_set_line_width(k, 0.07);
        cairo_stroke_preserve(k);
        cairo_fill(k);
      },
      3, 0, 2, 0.35);
  DownArrowPath(cr, s);
  StrokeKeep(cr, Hex(0x8A5200), 0.07);
  StrokeKeep(cr, kWhite, 0.035);
  FillVertical(cr, -0.25, 0.25, Lighter(kGold, 0.4), kGoldDark);
  cairo_new_path(cr);
  out.push_back(c.Finish("slot/vip_hint"));
}

// ---- Board ------------------------------------------------------------------------------------

// A wall bar along x, `len` long and `thick` across, centred: a rounded tube lit along its middle.
void WallBar(cairo_t* cr, double len, double thick) {
  double h = thick / 2 - kPx;
  cairo_rectangle(cr, -len / 2, -h, len, 2 * h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -h, 0, h);
  AddStop(p, 0, Darker(kWall, 0.15));
  AddStop(p, 0.3, Lighter(kWall, 0.2));
  AddStop(p, 0.5, Lighter(kWall, 0.32));
  AddStop(p, 0.7, Lighter(kWall, 0.12));
  AddStop(p, 1, Darker(kWall, 0.25));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Highlight line and outlines along the length.
  cairo_move_to(cr, -len / 2, -h * 0.35);
  cairo_line_to(cr, len / 2, -h * 0.35);
  SetRgb(cr, kWhite, 0.35);
  cairo_set_line_width(cr, 0.018);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_stroke(cr);
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, -len / 2, s * (h - 0.008));
    cairo_line_to(cr, len / 2, s * (h - 0.008));
  }
  SetRgb(cr, OutlineOf(kWall));
  cairo_set_line_width(cr, 0.022);
  cairo_stroke(cr);
  // Joints at both ends (half of each joint lies on this tile) and a stud in the middle.
  for (int s = -1; s <= 1; s += 2) {
    cairo_move_to(cr, s * len / 2, -h);
    cairo_line_to(cr, s * len / 2, h);
  }
  SetRgb(cr, OutlineOf(kWall), 0.6);
  cairo_set_line_width(cr, 0.02);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  Circle(cr, 0, 0, thick * 0.14);
  StrokeKeep(cr, OutlineOf(kWall), 0.012, 0.7);
  FillBall(cr, 0, 0, thick * 0.14, Lighter(kWall, 0.35));
  cairo_new_path(cr);
}

void DrawBoardTiles(ArtList& out) {
  {
    BoardCanvas c(1.0, 0.3);
    WallBar(c.cr(), 1.0, 0.3);
    out.push_back(c.Finish("board/wall_h"));
  }
  {
    BoardCanvas c(0.3, 1.0);
    cairo_rotate(c.cr(), kPi / 2);
    WallBar(c.cr(), 1.0, 0.3);
    out.push_back(c.Finish("board/wall_v"));
  }
  {
    BoardCanvas c(0.3, 0.3);
    cairo_t* cr = c.cr();
    RoundedRect(cr, -0.15 + kPx, -0.15 + kPx, 0.3 - 2 * kPx, 0.3 - 2 * kPx, 0.08);
    StrokeKeep(cr, OutlineOf(kWall), 0.024);
    FillBall(cr, 0, 0, 0.17, Lighter(kWall, 0.1), 0.35, 0.2);
    cairo_new_path(cr);
    Circle(cr, 0, 0, 0.05);
    StrokeKeep(cr, OutlineOf(kWall), 0.012, 0.7);
    FillBall(cr, 0, 0, 0.05, Lighter(kWall, 0.4));
    cairo_new_path(cr);
    out.push_back(c.Finish("board/frame_corner"));
  }
  {
    // Floor: a 2 x 2 checker of soft squares, each with a faint bevel and a few specks.
    BoardCanvas c(1.0, 1.0);
    cairo_t* cr = c.cr();
    uint32_t seed = 12345;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / 16777216.0;
    };
    for (int q = 0; q < 4; ++q) {
      double x0 = -0.5 + (q % 2) * 0.5, y0 = -0.5 + (q / 2) * 0.5;
      Rgb col = ((q % 2) ^ (q / 2)) ? kFloorB : kFloorA;
      cairo_rectangle(cr, x0, y0, 0.5, 0.5);
      SetRgb(cr, col);
      cairo_fill(cr);
      cairo_move_to(cr, x0 + 0.01, y0 + 0.49);
      cairo_line_to(cr, x0 + 0.01, y0 + 0.01);
      cairo_line_to(cr, x0 + 0.49, y0 + 0.01);
      SetRgb(cr, kWhite, 0.35);
      cairo_set_line_width(cr, 0.012);
      cairo_stroke(cr);
      cairo_move_to(cr, x0 + 0.49, y0 + 0.01);
      cairo_line_to(cr, x0 + 0.49, y0 + 0.49);
      cairo_line_to(cr, x0 + 0.01, y0 + 0.49);
      SetRgb(cr, Darker(col, 0.2), 0.2);
      cairo_stroke(cr);
      for (int i = 0; i < 5; ++i) {
        Circle(cr, x0 + 0.07 + rnd() * 0.36, y0 + 0.07 + rnd() * 0.36, 0.008 + rnd() * 0.01);
        SetRgb(cr, rnd() < 0.5 ? kWhite : Darker(col, 0.25), 0.35);
        cairo_fill(cr);
      }
    }
    out.push_back(c.Finish("board/tile"));
  }
}

// ---- Food belt --------------------------------------------------------------------------------

constexpr double kBeltH = 0.8, kRail = 0.12, kTreadPeriod = 0.25;

// Rails along the top and bottom edges between x0 and x1, bolts at the given x positions.
void Rails(cairo_t* cr, double x0, double x1, const double* bolts, int boltCount) {
  for (int s = -1; s <= 1; s += 2) {
    double yOut = s * (kBeltH / 2 - kPx), yIn = s * (kBeltH / 2 - kRail);
    double top = std::min(yOut, yIn), bottom = std::max(yOut, yIn);
    cairo_rectangle(cr, x0, top, x1 - x0, bottom - top);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, bottom);
    AddStop(p, 0, Lighter(kMetal, 0.3));
    AddStop(p, 0.5, kMetal);
    AddStop(p, 1, Darker(kMetal, 0.25));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (double y : {top + 0.008, bottom - 0.008}) {
      cairo_move_to(cr, x0, y);
      cairo_line_to(cr, x1, y);
    }
    SetRgb(cr, Darker(kMetal, 0.45));
    cairo_set_line_width(cr, 0.016);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int b = 0; b < boltCount; ++b) {
      Circle(cr, bolts[b], (top + bottom) / 2, 0.022);
      StrokeKeep(cr, Darker(kMetal, 0.5), 0.01);
      FillBall(cr, bolts[b], (top + bottom) / 2, 0.022, Lighter(kMetal, 0.2));
      cairo_new_path(cr);
    }
  }
}

// The running surface between the rails with tread ribs shifted by `shift` world units along +x.
void BeltSurface(cairo_t* cr, double x0, double x1, double shift) {
  double h = kBeltH / 2 - kRail;
  cairo_save(cr);
  cairo_rectangle(cr, x0, -h, x1 - x0, 2 * h);
  cairo_clip(cr);
  cairo_rectangle(cr, x0, -h, x1 - x0, 2 * h);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, -h, 0, h);
  AddStop(p, 0, Darker(kBelt, 0.35));
  AddStop(p, 0.2, kBelt);
  AddStop(p, 0.8, kBelt);
  AddStop(p, 1, Darker(kBelt, 0.35));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  const double rib = 0.1;
  for (double x = std::floor((x0 - shift) / kTreadPeriod) * kTreadPeriod + shift - kTreadPeriod;
       x < x1 + kTreadPeriod; x += kTreadPeriod) {
    double cx = x + kTreadPeriod / 2;
    RoundedRect(cr, cx - rib / 2, -h + 0.04, rib, 2 * h - 0.08, 0.03);
    StrokeKeep(cr, Darker(kBelt, 0.45), 0.014);
    FillVertical(cr, -h, h, Lighter(kBelt, 0.3), Lighter(kBelt, 0.08));
    cairo_new_path(cr);
    cairo_move_to(cr, cx - rib / 2 + 0.02, -h + 0.06);
    cairo_line_to(cr, cx - rib / 2 + 0.02, h - 0.06);
    SetRgb(cr, kWhite, 0.18);
    cairo_set_line_width(cr, 0.012);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

void DrawBelt(ArtList& out) {
  const double bolts[2] = {-0.25, 0.25};
  for (int k = -1; k < 4; ++k) {
    BoardCanvas c(1.0, kBeltH);
    BeltSurface(c.cr(), -0.5, 0.5, (k < 0 ? 0 : k) * kTreadPeriod / 4);
    Rails(c.cr(), -0.5, 0.5, bolts, 2);
    char name[32];
    if (k < 0)
      std::snprintf(name, sizeof name, "belt/track");
    else
      std::snprintf(name, sizeof name, "belt/track_frame_%d", k);
    out.push_back(c.Finish(name));
  }
  {
    // End cap: the belt runs in from the left and stops under a round pad where the front food waits
    // (the pivot). Mirror it for a belt that runs the other way.
    BoardCanvas c(1.0, 1.0);
    cairo_t* cr = c.cr();
    const double R = kBeltH / 2 - kPx;
    auto plate = [&](cairo_t* k) {
      cairo_new_sub_path(k);
      cairo_move_to(k, -0.5, -R);
      cairo_line_to(k, 0, -R);
      cairo_arc(k, 0, 0, R, -kPi / 2, kPi / 2);
      cairo_line_to(k, -0.5, R);
      cairo_close_path(k);
    };
    SoftShadow(cr, plate, 4, 0, 3, 0.3);
    plate(cr);
    FillBall(cr, 0, 0, R * 1.2, kMetal, 0.3, 0.25);
    cairo_new_path(cr);
    BeltSurface(cr, -0.5, 0.0, 0);
    const double bolt[1] = {-0.25};
    Rails(cr, -0.5, 0.0, bolt, 1);
    // The pad.
    Circle(cr, 0, 0, 0.3);
    StrokeKeep(cr, Darker(kMetal, 0.45), 0.02);
    FillBall(cr, 0, 0, 0.3, Lighter(kBelt, 0.12), 0.25, 0.2);
    cairo_new_path(cr);
    InnerShadow(
        cr, [](cairo_t* k) { Circle(k, 0, 0, 0.3); }, 4, 0, 3, 0.5);
    SoftStroke(
        cr, [](cairo_t* k) { Circle(k, 0, 0, 0.255); }, 0.03, 3, 0.8, kGold);
    Circle(cr, 0, 0, 0.255);
    StrokeKeep(cr, Lighter(kGold, 0.3), 0.014);
    cairo_new_path(cr);
    plate(cr);
    StrokeKeep(cr, Darker(kMetal, 0.5), 0.02);
    cairo_new_path(cr);
    out.push_back(c.Finish("belt/end"));
  }
}

// ---- Garage -----------------------------------------------------------------------------------

// A garage sign: a white badge with a ball of the colour the garage releases next.
std::unique_ptr<BoardCanvas> GarageBadge(Rgb fill) {
  auto c = std::make_unique<BoardCanvas>(0.56, 0.56);
  cairo_t* cr = c->cr();
  SoftShadow(
      cr, [](cairo_t* k) { Circle(k, 0, 0, 0.245); }, 3, 0, 2, 0.35);
  Circle(cr, 0, 0, 0.24);
  StrokeKeep(cr, Hex(0x5A6275), 0.02);
  FillVertical(cr, -0.24, 0.24, kWhite, Hex(0xDCE2EE));
  cairo_new_path(cr);
  Circle(cr, 0, 0, 0.185);
  StrokeKeep(cr, OutlineOf(fill), 0.025);
  FillBall(cr, 0, 0, 0.185, fill, 0.4, 0.2);
  cairo_new_path(cr);
  Gloss(cr, -0.06, -0.09, 0.1, 0.05, 0.6, -0.4);
  return c;
}

void DrawGarage(ArtList& out) {
  {
    // A little house seen from above: walls, a two-sided roof with shingles, the door on the +x side.
    BoardCanvas c(1.5, 1.5);
    cairo_t* cr = c.cr();
    const double s = 0.62;
    const Rgb wall = Hex(0xFFF1DC), roof = Hex(0x8C6CE6);
    auto base = [&](cairo_t* k) { RoundedRect(k, -s, -s, 2 * s, 2 * s, 0.14); };
    SoftShadow(cr, base, 6, 0, 4, 0.35);
    base(cr);
    StrokeKeep(cr, Hex(0xA88B66), 0.035);
    FillVertical(cr, -s, s, wall, Darker(wall, 0.08));
    cairo_new_path(cr);
    // Door: a wide rolling shutter filling most of the right wall, with a hazard-striped sill
    // in front of it, so the way out reads at a glance.
    const double doorHalf = 0.46;
    RoundedRect(cr, s - 0.26, -doorHalf, 0.28, 2 * doorHalf, 0.05);
    StrokeKeep(cr, Hex(0x3A2E22), 0.035);
    FillVertical(cr, -doorHalf, doorHalf, Hex(0x8A7862), Hex(0x5E4E3E));
    cairo_new_path(cr);
    for (int i = 1; i < 9; ++i) {
      const double y = -doorHalf + i * (2 * doorHalf / 9);
      cairo_move_to(cr, s - 0.23, y);
      cairo_line_to(cr, s - 0.01, y);
    }
    SetRgb(cr, Hex(0xB8A58A));
    cairo_set_line_width(cr, 0.022);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_rectangle(cr, s + 0.005, -doorHalf, 0.1, 2 * doorHalf);
    cairo_clip(cr);
    SetRgb(cr, Hex(0xFFC61A));
    cairo_paint(cr);
    for (double y = -doorHalf - 0.2; y < doorHalf + 0.2; y += 0.12) {
      cairo_move_to(cr, s, y);
      cairo_line_to(cr, s + 0.12, y + 0.06);
      cairo_line_to(cr, s + 0.12, y + 0.12);
      cairo_line_to(cr, s, y + 0.06);
      cairo_close_path(cr);
    }
    SetRgb(cr, Hex(0x2A2A2A));
    cairo_fill(cr);
    cairo_restore(cr);
    // Roof halves meeting at a ridge along x.
    const double r = s - 0.08, rr = r - 0.14;
    for (int half = 0; half < 2; ++half) {
      double y0 = half == 0 ? -r : 0, y1 = half == 0 ? 0 : r;
      cairo_save(cr);
      RoundedRect(cr, -r, -r, 2 * rr, 2 * r, 0.1);
      cairo_clip(cr);
      cairo_rectangle(cr, -r, y0, 2 * rr, y1 - y0);
      cairo_clip(cr);
      RoundedRect(cr, -r, -r, 2 * rr, 2 * r, 0.1);
      Rgb col = half == 0 ? Lighter(roof, 0.15) : Darker(roof, 0.1);
      SetRgb(cr, col);
      cairo_fill(cr);
      // Shingle rows: scallops.
      for (int row = 0; row < 4; ++row) {
        double y = half == 0 ? -r + 0.12 + row * 0.13 : 0.12 + row * 0.13;
        for (double x = -r + 0.06; x < -r + 2 * rr; x += 0.12) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, x + 0.06, y, 0.06, 0, kPi);
        }
      }
      SetRgb(cr, Darker(col, 0.2), 0.6);
      cairo_set_line_width(cr, 0.015);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
    RoundedRect(cr, -r, -r, 2 * rr, 2 * r, 0.1);
    StrokeKeep(cr, OutlineOf(roof), 0.035);
    cairo_new_path(cr);
    cairo_rectangle(cr, -r, -0.035, 2 * rr, 0.07);
    StrokeKeep(cr, OutlineOf(roof), 0.02);
    FillVertical(cr, -0.035, 0.035, Lighter(roof, 0.45), Lighter(roof, 0.1));
    cairo_new_path(cr);
    out.push_back(c.Finish("garage/body"));
  }
  for (int col = 0; col < kSnakeColorCount; ++col) {
    auto c = GarageBadge(kSnakeColors[col]);
    char name[32];
    std::snprintf(name, sizeof name, "garage/sign_%d", col);
    out.push_back(c->Finish(name));
  }
  {
    auto c = GarageBadge(kButtonGreen);
    cairo_t* cr = c->cr();
    cairo_move_to(cr, -0.09, 0.0);
    cairo_line_to(cr, -0.025, 0.075);
    cairo_line_to(cr, 0.1, -0.07);
    StrokeKeep(cr, OutlineOf(kButtonGreen), 0.085);
    StrokeKeep(cr, kWhite, 0.05);
    cairo_new_path(cr);
    out.push_back(c->Finish("garage/done"));
  }
}

// ---- Conveyor ---------------------------------------------------------------------------------

void DrawConveyor(ArtList& out) {
  BoardCanvas c(1.0, 1.0);
  cairo_t* cr = c.cr();
  cairo_rectangle(cr, -0.5, -0.5, 1, 1);
  SetRgb(cr, Hex(0x4C556B));
  cairo_fill(cr);
  // Grooves along x every eighth of a unit: they repeat exactly across both edges.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  for (int i = 0; i < 8; ++i) {
    double y = -0.5 + i * 0.125 + 0.0625;
    cairo_move_to(cr, -0.5, y - 0.012);
    cairo_line_to(cr, 0.5, y - 0.012);
    SetRgb(cr, Hex(0x3A4254));
    cairo_set_line_width(cr, 0.018);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.5, y + 0.006);
    cairo_line_to(cr, 0.5, y + 0.006);
    SetRgb(cr, Hex(0x5E6880));
    cairo_set_line_width(cr, 0.012);
    cairo_stroke(cr);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // A chevron pointing along +x, the way the road runs.
  cairo_move_to(cr, -0.12, -0.22);
  cairo_line_to(cr, 0.1, 0);
  cairo_line_to(cr, -0.12, 0.22);
  StrokeKeep(cr, Hex(0x343B4B), 0.12, 0.8);
  StrokeKeep(cr, Hex(0x8E9AB5), 0.075);
  cairo_new_path(cr);
  out.push_back(c.Finish("conveyor/road"));
}

}  // namespace

void AddBoardJobs(ArtJobs& jobs) {
  jobs.push_back([](ArtList& out) {
    DrawSlot(out, "slot/normal",
             {Hex(0xF7F9FD), Hex(0xDCE3EF), Hex(0x8E9AB3), Hex(0xC3CDE1), Hex(0xAEBAD3), Hex(0x3F4A66),
              Hex(0xFFFFFF)},
             0);
    DrawSlot(out, "slot/vip",
             {Hex(0xFFE48A), Hex(0xF0B020), Hex(0xA86E00), Hex(0xFFEDB5), Hex(0xFFD873), Hex(0x9A5A00),
              Hex(0xFFFFFF)},
             1);
    DrawSlot(out, "slot/locked",
             {Hex(0x8791A6), Hex(0x646D80), Hex(0x3C4352), Hex(0x535B6D), Hex(0x474E5E), Hex(0x1A1E26),
              Hex(0x8A93A6)},
             2);
    DrawVipLabel(out);
    DrawLockLabel(out);
    DrawVipHint(out);
  });
  jobs.push_back(DrawBoardTiles);
  jobs.push_back(DrawBelt);
  jobs.push_back([](ArtList& out) {
    DrawGarage(out);
    DrawConveyor(out);
  });
}

void AddMarkedBoardJobs(ArtJobs& jobs) {
  jobs.push_back([](ArtList& out) {
    for (int col = 0; col < kSnakeColorCount; ++col) {
      auto c = GarageBadge(kSnakeColors[col]);
      DrawColorMark(c->cr(), col, 0.24, 0, 0);
      char name[32];
      std::snprintf(name, sizeof name, "garage/msign_%d", col);
      out.push_back(c->Finish(name));
    }
  });
}

}  // namespace content::art
