// Foods: one per snake colour, each with its own silhouette so that colour is never the only clue:
// apple (Red), banana (Yellow), grapes (Green), blueberries (Blue), eggplant (Violet), fish (Gray),
// donut (Pink), orange slice (Orange), blackberry (Black), wrapped candy (Sky).

#include <cmath>
#include <cstdio>

#include "content/art/ArtParts.h"
#include "content/art/Palette.h"

namespace content::art {

namespace {

// Paints the foods with cairo and queues the jobs that turn them into named pictures. A job calls
// DrawFoodPicture or DrawIconPicture, which opens a canvas and hands its context to DrawFood; that
// sets the radius and outline width, lays a shadow shaped by Silhouette and calls the one painter
// the colour index picks. Each food thus has two halves, a path for its shadow and sticker and a
// painter that works from back to front. Where the two repeat the same numbers they must change
// together, or shadow and sticker stop matching the fruit.
constexpr double kFoodSize = 0.5;  // world units across
constexpr double kIconSize = 0.3;  // inside a body segment

// Shared by the leaves, the blackberry's star and the eggplant's cap, so a change here recolours
// them all.
constexpr Rgb kLeaf = Hex(0x4CC94A);
constexpr Rgb kStem = Hex(0x7A4A2A);

// Per-food geometry, in units of the food's radius R.
struct Geo {
  // Half the food's size. Shapes are laid out around the origin with y growing downwards, so -R is
  // the top, and stems and leaf tips may reach a little past R.
  double R;
  // The width that stays visible outside the shape, in the same units as R; Outline() strokes
  // twice this.
  double ow;  // outline width
};

// Strokes the current path at double width because a stroke is centred on its path: the fill that
// follows covers the inner half and leaves one outline width showing. Call it before filling, or
// the line eats into the fruit.
void Outline(cairo_t* cr, Rgb base, const Geo& g) {
  StrokeKeep(cr, OutlineOf(base), g.ow * 2);
}

// ---- Apple ----

void AppleBody(cairo_t* cr, double R) {
  // Starts in the dip at the top, runs down the right side, across the shallow dent at the bottom
  // and back up the left. The left curves mirror the right ones, so an edit to one side needs the
  // same edit with x negated on the other.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, -0.58 * R);
  cairo_curve_to(cr, 0.3 * R, -0.92 * R, 0.98 * R, -0.8 * R, 0.98 * R, -0.1 * R);
  cairo_curve_to(cr, 0.98 * R, 0.55 * R, 0.55 * R, 0.98 * R, 0.25 * R, 0.9 * R);
  cairo_curve_to(cr, 0.12 * R, 0.86 * R, -0.12 * R, 0.86 * R, -0.25 * R, 0.9 * R);
  cairo_curve_to(cr, -0.55 * R, 0.98 * R, -0.98 * R, 0.55 * R, -0.98 * R, -0.1 * R);
  cairo_curve_to(cr, -0.98 * R, -0.8 * R, -0.3 * R, -0.92 * R, 0, -0.58 * R);
  cairo_close_path(cr);
}

// A pointed leaf from `(x, y)` toward `angle` (radians), `len` long.
void LeafPath(cairo_t* cr, double x, double y, double len, double angle) {
  // The leaf is built along +x and turned into place. Cairo transforms points as they are added,
  // so the restore at the end undoes the rotation for later drawing but leaves the leaf where it
  // was put.
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angle);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0, 0);
  cairo_curve_to(cr, len * 0.3, -len * 0.42, len * 0.75, -len * 0.38, len, 0);
  cairo_curve_to(cr, len * 0.75, len * 0.38, len * 0.3, len * 0.42, 0, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

// Outlines and fills a leaf, then draws its midrib over the first 70% of its length. The shading
// is centred halfway along the leaf, found with the cosine and sine of the angle because the
// rotation inside LeafPath is over by then.
void Leaf(cairo_t* cr, double x, double y, double len, double angle, const Geo& g) {
  cairo_new_path(cr);
  LeafPath(cr, x, y, len, angle);
  Outline(cr, kLeaf, g);
  FillBall(cr, x + std::cos(angle) * len * 0.5, y + std::sin(angle) * len * 0.5, len * 0.5, kLeaf);
  cairo_new_path(cr);
  cairo_move_to(cr, x, y);
  cairo_line_to(cr, x + std::cos(angle) * len * 0.7, y + std::sin(angle) * len * 0.7);
  StrokeKeep(cr, Darker(kLeaf, 0.25), g.ow * 0.6, 0.7);
  cairo_new_path(cr);
}

void Stem(cairo_t* cr, double x0, double y0, double x1, double y1, double width, const Geo& g) {
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  // Both control points sit at mid-height, one under each end's x, so the stem leaves and arrives
  // vertically and bends in between.
  cairo_curve_to(cr, x0, (y0 + y1) * 0.5, x1, (y0 + y1) * 0.5, x1, y1);
  // The wide dark stroke goes first and the narrower one over the same path, which leaves a rim of
  // one outline width on either side.
  StrokeKeep(cr, Darker(kStem, 0.35), width + g.ow * 2);
  StrokeKeep(cr, kStem, width);
  cairo_new_path(cr);
}

void Apple(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  // The stem's foot at -0.5 R lies below the dip at -0.58 R, so drawing the body afterwards hides
  // it and the stem seems to grow out of the fruit.
  Stem(cr, 0, -0.5 * R, 0.1 * R, -1.0 * R, 0.11 * R, g);
  cairo_new_path(cr);
  AppleBody(cr, R);
  Outline(cr, base, g);
  FillBall(cr, 0, 0.05 * R, R, base, 0.4, 0.22);
  cairo_new_path(cr);
  // Silhouette() repeats these leaf numbers for the shadow and the sticker; keep both the same.
  Leaf(cr, 0.1 * R, -0.86 * R, 0.62 * R, -0.45, g);
  Gloss(cr, -0.48 * R, -0.3 * R, 0.22 * R, 0.13 * R, 0.75, -1.0);
  Gloss(cr, -0.3 * R, 0.5 * R, 0.08 * R, 0.06 * R, 0.4);
}

// ---- Banana ----

void BananaPath(cairo_t* cr, double R) {
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.95 * R, -0.42 * R);
  // The first curve is the outer, lower edge from the left tip to the right one; the second
  // returns along the shallower inner edge, which leaves the crescent.
  cairo_curve_to(cr, -0.8 * R, 0.9 * R, 0.62 * R, 1.02 * R, 0.95 * R, -0.58 * R);
  cairo_curve_to(cr, 0.55 * R, 0.22 * R, -0.5 * R, 0.2 * R, -0.95 * R, -0.42 * R);
  cairo_close_path(cr);
}

void Banana(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  cairo_new_path(cr);
  BananaPath(cr, R);
  // Uses a fixed amber rather than a line derived from the base colour, as the ridge below does
  // with its own.
  Outline(cr, Hex(0xD9A400), g);
  FillVertical(cr, -0.3 * R, 0.8 * R, Lighter(base, 0.35), Mix(base, Hex(0xF0A800), 0.5));
  cairo_new_path(cr);
  // Ridge along the fruit and the two brown ends.
  cairo_move_to(cr, -0.85 * R, -0.3 * R);
  // Runs between the inner and outer edges of BananaPath, so it has to move with them if the fruit
  // is reshaped.
  cairo_curve_to(cr, -0.55 * R, 0.55 * R, 0.5 * R, 0.62 * R, 0.88 * R, -0.5 * R);
  StrokeKeep(cr, Hex(0xE0A000), g.ow * 0.8, 0.6);
  cairo_new_path(cr);
  Stem(cr, 0.92 * R, -0.55 * R, 1.05 * R, -0.88 * R, 0.16 * R, g);
  Circle(cr, -0.94 * R, -0.42 * R, 0.07 * R);
  SetRgb(cr, Darker(kStem, 0.3));
  cairo_fill(cr);
  Gloss(cr, -0.35 * R, 0.2 * R, 0.3 * R, 0.07 * R, 0.7, 0.55);
}

// ---- Grapes, blueberries, blackberry: clusters of balls ----

struct Ball {
  double x, y, r;
};

// Centres and radii in units of R, listed from the bottom grape upwards. That is also the painting
// order, so higher rows overlap lower ones. Neighbours in a row are 0.6 apart, exactly two radii,
// and just touch; rows are 0.48 apart and overlap.
constexpr Ball kGrapes[] = {{0, 0.58, 0.3},     {-0.3, 0.1, 0.3}, {0.3, 0.1, 0.3},
                            {-0.6, -0.38, 0.3}, {0, -0.38, 0.3},  {0.6, -0.38, 0.3}};

void GrapesPath(cairo_t* cr, double R) {
  for (const Ball& b : kGrapes) Circle(cr, b.x * R, b.y * R, b.r * R);
}

void Grapes(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  Stem(cr, 0, -0.62 * R, 0.12 * R, -1.0 * R, 0.1 * R, g);
  // Each grape is outlined and filled before the next, so the outline of a later grape stays
  // visible across the earlier ones and the bunch reads as separate balls.
  for (const Ball& b : kGrapes) {
    cairo_new_path(cr);
    Circle(cr, b.x * R, b.y * R, b.r * R);
    Outline(cr, base, g);
    FillBall(cr, b.x * R, b.y * R, b.r * R, Lighter(base, 0.1), 0.5, 0.2);
    cairo_new_path(cr);
    Gloss(cr, (b.x - 0.1) * R, (b.y - 0.12) * R, 0.09 * R, 0.06 * R, 0.8, -0.7);
  }
  Leaf(cr, 0.02 * R, -0.75 * R, 0.5 * R, -2.6, g);
}

// The second berry is larger and painted last, so it sits in front of the first.
constexpr Ball kBlueberries[] = {{-0.34, -0.28, 0.56}, {0.3, 0.26, 0.62}};

void BlueberriesPath(cairo_t* cr, double R) {
  for (const Ball& b : kBlueberries) Circle(cr, b.x * R, b.y * R, b.r * R);
  LeafPath(cr, -0.3 * R, -0.8 * R, 0.55 * R, -0.5);
}

void Blueberries(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  // Painted before the berries so that the first one covers its base. BlueberriesPath holds the
  // same leaf numbers.
  Leaf(cr, -0.3 * R, -0.8 * R, 0.55 * R, -0.5, g);
  for (const Ball& b : kBlueberries) {
    // From here on everything on the berry is measured in its own radius r, so crown and highlight
    // scale with each berry.
    double x = b.x * R, y = b.y * R, r = b.r * R;
    cairo_new_path(cr);
    Circle(cr, x, y, r);
    Outline(cr, base, g);
    FillBall(cr, x, y, r, base, 0.45, 0.25);
    cairo_new_path(cr);
    // The little crown of the berry.
    Star(cr, x + 0.12 * r, y - 0.28 * r, 0.26 * r, 0.12 * r, 5, 0.3);
    SetRgb(cr, OutlineOf(base), 0.9);
    cairo_fill(cr);
    Circle(cr, x + 0.12 * r, y - 0.28 * r, 0.07 * r);
    SetRgb(cr, Darker(OutlineOf(base), 0.4));
    cairo_fill(cr);
    Gloss(cr, x - 0.42 * r, y - 0.35 * r, 0.2 * r, 0.12 * r, 0.7, -0.8);
  }
}

// Blackberry drupelets on a hexagonal grid inside an oval.
template <typename F>
void ForEachDrupelet(double R, F f) {
  // Odd rows are shifted by 0.17 R, half a column, and only centres inside the oval (half-axes 0.6
  // R and 0.78 R, centred 0.12 R down) are passed on. At row 0, y is -0.5 R, which leaves room for
  // x up to about 0.36 R: the columns at -0.34, 0 and 0.34 R. The first five rows give 3, 4, 3, 4
  // and 3. Columns are 0.34 R apart and each ball is 0.4 R across, so they overlap without gaps.
  const double rd = 0.2 * R;
  for (int row = 0; row < 6; ++row) {
    double y = (-0.5 + row * 0.28) * R;
    double off = (row % 2) ? 0.17 * R : 0.0;
    for (int col = -3; col <= 3; ++col) {
      double x = col * 0.34 * R + off;
      double ex = x / (0.6 * R), ey = (y - 0.12 * R) / (0.78 * R);
      if (ex * ex + ey * ey <= 1.0) f(x, y, rd);
    }
  }
}

void BlackberryPath(cairo_t* cr, double R) {
  // Shares the grid walk with the painter, so the shadow always has the same drupelets as the
  // fruit.
  ForEachDrupelet(R, [&](double x, double y, double r) { Circle(cr, x, y, r); });
  Star(cr, 0, -0.68 * R, 0.42 * R, 0.16 * R, 5);
}

void Blackberry(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  // A purple-tinted base, lightened for the small glints, so the dark drupelets still stand out
  // from one another.
  Rgb shine = Mix(base, Hex(0x7A4FA8), 0.6);
  ForEachDrupelet(R, [&](double x, double y, double r) {
    cairo_new_path(cr);
    Circle(cr, x, y, r);
    StrokeKeep(cr, Hex(0x141219), g.ow * 1.6);
    FillBall(cr, x, y, r, base, 0, 0.3);
    cairo_new_path(cr);
    Gloss(cr, x - 0.3 * r, y - 0.3 * r, 0.45 * r, 0.35 * r, 0.5);
    Circle(cr, x - 0.3 * r, y - 0.35 * r, 0.18 * r);
    SetRgb(cr, Lighter(shine, 0.4), 0.9);
    cairo_fill(cr);
  });
  cairo_new_path(cr);
  // The star comes after the drupelets to cover the top ones, and the stem after the star, so it
  // rises from the middle of it.
  Star(cr, 0, -0.68 * R, 0.42 * R, 0.16 * R, 5);
  Outline(cr, kLeaf, g);
  FillBall(cr, 0, -0.68 * R, 0.42 * R, kLeaf);
  cairo_new_path(cr);
  Stem(cr, 0, -0.7 * R, 0.08 * R, -1.0 * R, 0.1 * R, g);
}

// ---- Eggplant ----

constexpr double kEggplantTilt = -0.7;

void EggplantBody(cairo_t* cr, double R) {
  cairo_save(cr);
  cairo_rotate(cr, kEggplantTilt);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, 0.45 * R, -0.25 * R);
  cairo_curve_to(cr, 0.15 * R, -0.25 * R, 0.0, -0.52 * R, -0.42 * R, -0.52 * R);
  // The negative direction matters: from the top to the bottom of the circle it goes round by the
  // far left, forming the blunt end. A plain cairo_arc would go by the right and cut through the
  // fruit. The second arc below rounds the narrow neck the same way.
  cairo_arc_negative(cr, -0.42 * R, 0, 0.52 * R, -kPi / 2, kPi / 2);
  cairo_curve_to(cr, 0.0, 0.52 * R, 0.15 * R, 0.25 * R, 0.45 * R, 0.25 * R);
  cairo_arc_negative(cr, 0.45 * R, 0, 0.25 * R, kPi / 2, -kPi / 2);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void EggplantCap(cairo_t* cr, double R) {
  cairo_save(cr);
  cairo_rotate(cr, kEggplantTilt);
  cairo_new_sub_path(cr);
  // Drawn in the same tilted frame as the body, around its narrow end. The points at 0.38, 0.12
  // and 0.36 R are the tips of the cap that lie on the fruit.
  cairo_move_to(cr, 0.72 * R, -0.16 * R);
  cairo_line_to(cr, 0.38 * R, -0.36 * R);
  cairo_line_to(cr, 0.42 * R, -0.16 * R);
  cairo_line_to(cr, 0.12 * R, -0.02 * R);
  cairo_line_to(cr, 0.42 * R, 0.14 * R);
  cairo_line_to(cr, 0.36 * R, 0.34 * R);
  cairo_line_to(cr, 0.72 * R, 0.16 * R);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void EggplantPath(cairo_t* cr, double R) {
  EggplantBody(cr, R);
  EggplantCap(cr, R);
}

void Eggplant(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  cairo_new_path(cr);
  EggplantBody(cr, R);
  Outline(cr, base, g);
  FillBall(cr, -0.2 * R, 0.1 * R, 0.9 * R, base, 0.35, 0.25);
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_rotate(cr, kEggplantTilt);
  Gloss(cr, -0.45 * R, -0.25 * R, 0.25 * R, 0.1 * R, 0.7, -0.3);
  cairo_restore(cr);
  // The stalk, then the green cap over it.
  double ca = std::cos(kEggplantTilt), sa = std::sin(kEggplantTilt);
  // Applies the tilt by hand to points given along the fruit's own axis, for drawing done outside
  // the rotated frame. With a tilt of -0.7, (0.6, 0) becomes about (0.46 R, -0.39 R), up and to
  // the right.
  auto rot = [&](double u, double v, double& x, double& y) {
    x = (u * ca - v * sa) * R;
    y = (u * sa + v * ca) * R;
  };
  double x0, y0, x1, y1;
  rot(0.6, 0, x0, y0);
  rot(0.98, -0.06, x1, y1);
  cairo_new_path(cr);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  StrokeKeep(cr, Darker(kLeaf, 0.4), 0.14 * R + g.ow * 2);
  StrokeKeep(cr, Darker(kLeaf, 0.1), 0.14 * R);
  cairo_new_path(cr);
  EggplantCap(cr, R);
  Outline(cr, kLeaf, g);
  rot(0.5, 0, x0, y0);
  FillBall(cr, x0, y0, 0.35 * R, kLeaf);
  cairo_new_path(cr);
}

// ---- Fish ----

void FishPath(cairo_t* cr, double R) {
  // The body, tail and fin overlap here. Fish() repeats the tail and fin curves to fill them in
  // another colour, so change both places together.
  Ellipse(cr, 0.14 * R, 0, 0.72 * R, 0.5 * R);
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.45 * R, 0);
  cairo_curve_to(cr, -0.7 * R, -0.2 * R, -0.9 * R, -0.45 * R, -1.0 * R, -0.5 * R);
  cairo_curve_to(cr, -0.88 * R, -0.15 * R, -0.88 * R, 0.15 * R, -1.0 * R, 0.5 * R);
  cairo_curve_to(cr, -0.9 * R, 0.45 * R, -0.7 * R, 0.2 * R, -0.45 * R, 0);
  cairo_close_path(cr);
  // Back fin.
  cairo_new_sub_path(cr);
  cairo_move_to(cr, -0.2 * R, -0.42 * R);
  cairo_curve_to(cr, -0.1 * R, -0.72 * R, 0.2 * R, -0.72 * R, 0.35 * R, -0.46 * R);
  cairo_close_path(cr);
}

void Fish(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  Rgb fin = Darker(base, 0.12);
  cairo_new_path(cr);
  // The whole fish is outlined once, before any part is filled. The fills then cover the line
  // wherever parts overlap, so no seam shows between body and tail.
  FishPath(cr, R);
  Outline(cr, base, g);
  cairo_new_path(cr);
  // Fins and tail first, the body over them.
  cairo_move_to(cr, -0.45 * R, 0);
  cairo_curve_to(cr, -0.7 * R, -0.2 * R, -0.9 * R, -0.45 * R, -1.0 * R, -0.5 * R);
  cairo_curve_to(cr, -0.88 * R, -0.15 * R, -0.88 * R, 0.15 * R, -1.0 * R, 0.5 * R);
  cairo_curve_to(cr, -0.9 * R, 0.45 * R, -0.7 * R, 0.2 * R, -0.45 * R, 0);
  cairo_move_to(cr, -0.2 * R, -0.42 * R);
  cairo_curve_to(cr, -0.1 * R, -0.72 * R, 0.2 * R, -0.72 * R, 0.35 * R, -0.46 * R);
  cairo_close_path(cr);
  FillVertical(cr, -0.7 * R, 0.5 * R, Lighter(fin, 0.2), fin);
  cairo_new_path(cr);
  Ellipse(cr, 0.14 * R, 0, 0.72 * R, 0.5 * R);
  FillVertical(cr, -0.5 * R, 0.5 * R, Lighter(base, 0.45), Darker(base, 0.1));
  cairo_new_path(cr);
  // Belly, gill, scales, eye.
  Ellipse(cr, 0.2 * R, 0.22 * R, 0.5 * R, 0.2 * R);
  SetRgb(cr, Lighter(base, 0.6), 0.6);
  cairo_fill(cr);
  cairo_arc(cr, 0.3 * R, 0, 0.34 * R, -1.0, 1.0);
  StrokeKeep(cr, OutlineOf(base), g.ow * 0.9, 0.8);
  cairo_new_path(cr);
  for (int i = 0; i < 3; ++i) {
    double x = (-0.25 + i * 0.18) * R;
    // Without a new sub-path cairo would join each scale to the end of the one before with a
    // straight line.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, -0.08 * R, 0.1 * R, -1.2, 1.2);
  }
  StrokeKeep(cr, OutlineOf(base), g.ow * 0.6, 0.5);
  cairo_new_path(cr);
  Circle(cr, 0.52 * R, -0.1 * R, 0.13 * R);
  SetRgb(cr, kWhite);
  cairo_fill(cr);
  // The pupil sits 0.03 R ahead of the white's centre, so the fish looks along +x, the way it
  // faces.
  Circle(cr, 0.55 * R, -0.1 * R, 0.075 * R);
  SetRgb(cr, Hex(0x1B1B2A));
  cairo_fill(cr);
  Gloss(cr, 0.0, -0.28 * R, 0.3 * R, 0.08 * R, 0.7);
}

// ---- Donut ----

void DonutPath(cairo_t* cr, double R) {
  Circle(cr, 0, 0, 0.95 * R);
  cairo_new_sub_path(cr);
  // The hole is wound against the usual direction of cairo_arc, and DrawFood also sets the
  // even-odd rule for this food, so fills leave it open.
  cairo_arc_negative(cr, 0, 0, 0.34 * R, 2 * kPi, 0);
  cairo_close_path(cr);
}

void Donut(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  const Rgb dough = Hex(0xE9B872);
  cairo_new_path(cr);
  DonutPath(cr, R);
  Outline(cr, Hex(0xB07A3A), g);
  FillBall(cr, 0, 0, 0.95 * R, dough, 0.3, 0.2);
  cairo_new_path(cr);
  // Icing with a wavy, dripping outer edge.
  cairo_new_sub_path(cr);
  // Nine waves of eight steps each; the last step lands on the first point again. Over one wave
  // the sine takes 0, 0.71, 1, 0.71, 0 and the same below zero, so only the crest passes 0.85 and
  // gets the extra 0.04: it reaches 0.9 R against 0.74 R in the trough. That stays inside the
  // dough's 0.95 R, so a rim of dough shows.
  const int waves = 9;
  for (int i = 0; i <= waves * 8; ++i) {
    double a = i * 2 * kPi / (waves * 8);
    double rr = (0.8 + 0.06 * std::sin(a * waves) + (std::sin(a * waves) > 0.85 ? 0.04 : 0)) * R;
    if (i == 0)
      cairo_move_to(cr, std::cos(a) * rr, std::sin(a) * rr);
    else
      cairo_line_to(cr, std::cos(a) * rr, std::sin(a) * rr);
  }
  cairo_close_path(cr);
  cairo_new_sub_path(cr);
  // Wider than the dough's hole of 0.34 R, which leaves a ring of bare dough around it.
  cairo_arc_negative(cr, 0, 0, 0.44 * R, 2 * kPi, 0);
  cairo_close_path(cr);
  StrokeKeep(cr, OutlineOf(base), g.ow * 1.2, 0.8);
  FillBall(cr, 0, 0, 0.85 * R, base, 0.35, 0.1);
  cairo_new_path(cr);
  // Sprinkles at fixed spots.
  const Rgb colours[] = {kWhite, Hex(0xFFE14D), Hex(0x5AD1FF), Hex(0x7CE07A), kWhite, Hex(0xFFE14D)};
  for (int i = 0; i < 11; ++i) {
    // Steps of 2.4 radians are close to the golden angle and spread the sprinkles without lining
    // them up. The radius cycles through 0.56, 0.63 and 0.70 R, on the icing between its inner
    // edge and its waves. No random numbers are used, so every drawing comes out alike.
    double a = i * 2.4 + 0.3, rr = (0.56 + 0.14 * ((i * 7) % 3) / 2.0) * R;
    double x = std::cos(a) * rr, y = std::sin(a) * rr, t = a * 1.7;
    cairo_move_to(cr, x - std::cos(t) * 0.07 * R, y - std::sin(t) * 0.07 * R);
    cairo_line_to(cr, x + std::cos(t) * 0.07 * R, y + std::sin(t) * 0.07 * R);
    SetRgb(cr, colours[i % 6]);
    cairo_set_line_width(cr, 0.07 * R);
    cairo_stroke(cr);
  }
  Gloss(cr, -0.45 * R, -0.45 * R, 0.2 * R, 0.1 * R, 0.7, -0.8);
}

// ---- Orange slice ----

constexpr double kSliceTop = -0.42;  // the flat side; the half disc's centroid sits at the origin

void OrangePath(cairo_t* cr, double R) {
  cairo_new_sub_path(cr);
  // With y downwards, 0 to pi is the lower half of the circle; closing the path draws the flat top
  // edge.
  cairo_arc(cr, 0, kSliceTop * R, R, 0, kPi);
  cairo_close_path(cr);
}

void OrangeSlice(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R, cy = kSliceTop * R;
  cairo_new_path(cr);
  OrangePath(cr, R);
  Outline(cr, base, g);
  FillVertical(cr, cy, cy + R, base, Darker(base, 0.1));
  cairo_new_path(cr);
  // Pith, then the segments.
  cairo_arc(cr, 0, cy, 0.84 * R, 0, kPi);
  cairo_close_path(cr);
  SetRgb(cr, Hex(0xFFF1D6));
  cairo_fill(cr);
  const int segments = 5;
  for (int i = 0; i < segments; ++i) {
    // Each segment gets a fifth of the half circle less 0.09 radians at either side, so the first
    // runs from 0.09 to about 0.54 and 0.18 radians of pith show between neighbours. Starting the
    // wedge 0.1 R out from the centre keeps pith at the middle as well.
    double a0 = kPi * i / segments + 0.09, a1 = kPi * (i + 1) / segments - 0.09;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, std::cos((a0 + a1) / 2) * 0.1 * R, cy + std::sin((a0 + a1) / 2) * 0.1 * R);
    cairo_arc(cr, 0, cy, 0.76 * R, a0, a1);
    cairo_close_path(cr);
  }
  // One gradient centred on the flat side colours all segments in a single fill, light at the
  // middle and deeper towards the peel.
  cairo_pattern_t* p = cairo_pattern_create_radial(0, cy, 0, 0, cy, 0.8 * R);
  AddStop(p, 0, Lighter(base, 0.55));
  AddStop(p, 1, Lighter(base, 0.15));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  // Cairo's context keeps its own reference to the source, so only the one made here is released.
  cairo_pattern_destroy(p);
  // Juice glints on the segments.
  for (int i = 0; i < segments; ++i) {
    double a = kPi * (i + 0.5) / segments;
    Gloss(cr, std::cos(a) * 0.5 * R, cy + std::sin(a) * 0.5 * R, 0.08 * R, 0.04 * R, 0.8, a);
  }
}

// ---- Wrapped candy ----

void CandyPath(cairo_t* cr, double R) {
  // The sign of s mirrors one twisted end to the other side. Each starts at 0.4 R, inside the 0.52
  // R oval, so there is no gap where they meet.
  for (int side = -1; side <= 1; side += 2) {
    double s = side;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, s * 0.4 * R, -0.14 * R);
    cairo_curve_to(cr, s * 0.7 * R, -0.3 * R, s * 0.9 * R, -0.55 * R, s * 1.0 * R, -0.52 * R);
    cairo_curve_to(cr, s * 0.9 * R, -0.2 * R, s * 0.9 * R, 0.2 * R, s * 1.0 * R, 0.52 * R);
    cairo_curve_to(cr, s * 0.9 * R, 0.55 * R, s * 0.7 * R, 0.3 * R, s * 0.4 * R, 0.14 * R);
    cairo_close_path(cr);
  }
  Ellipse(cr, 0, 0, 0.52 * R, 0.44 * R);
}

void Candy(cairo_t* cr, Rgb base, const Geo& g) {
  double R = g.R;
  Rgb wrap = Lighter(base, 0.3);
  cairo_new_path(cr);
  CandyPath(cr, R);
  Outline(cr, base, g);
  cairo_new_path(cr);
  for (int side = -1; side <= 1; side += 2) {
    double s = side;
    cairo_move_to(cr, s * 0.4 * R, -0.14 * R);
    // These curves repeat CandyPath's wrapper ends, because here they are filled without the oval;
    // keep the two alike.
    cairo_curve_to(cr, s * 0.7 * R, -0.3 * R, s * 0.9 * R, -0.55 * R, s * 1.0 * R, -0.52 * R);
    cairo_curve_to(cr, s * 0.9 * R, -0.2 * R, s * 0.9 * R, 0.2 * R, s * 1.0 * R, 0.52 * R);
    cairo_curve_to(cr, s * 0.9 * R, 0.55 * R, s * 0.7 * R, 0.3 * R, s * 0.4 * R, 0.14 * R);
    cairo_close_path(cr);
  }
  FillVertical(cr, -0.5 * R, 0.5 * R, Lighter(wrap, 0.3), wrap);
  cairo_new_path(cr);
  // Pleats of the wrapper.
  for (int side = -1; side <= 1; side += 2) {
    for (int k = -1; k <= 1; ++k) {
      cairo_move_to(cr, side * 0.5 * R, k * 0.05 * R);
      cairo_line_to(cr, side * 0.9 * R, k * 0.32 * R);
    }
  }
  StrokeKeep(cr, OutlineOf(base), g.ow * 0.6, 0.5);
  cairo_new_path(cr);
  Ellipse(cr, 0, 0, 0.52 * R, 0.44 * R);
  // The oval gets its own outline on top of the wrapper ends, so the sweet stands out from them
  // and the inner ends of the pleats are covered.
  StrokeKeep(cr, OutlineOf(base), g.ow * 2);
  FillBall(cr, 0, 0, 0.52 * R, base, 0.35, 0.2);
  cairo_save(cr);
  // Clips to the oval still held as the current path. The stripes run from -0.5 R to 0.5 R, past
  // the oval's 0.44 R, so their ends are cut to its edge; the restore lifts the clip again.
  cairo_clip(cr);
  for (int i = -2; i <= 2; ++i) {
    cairo_move_to(cr, (i * 0.3 - 0.3) * R, -0.5 * R);
    cairo_line_to(cr, (i * 0.3 + 0.3) * R, 0.5 * R);
  }
  SetRgb(cr, kWhite, 0.75);
  cairo_set_line_width(cr, 0.1 * R);
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  Gloss(cr, -0.2 * R, -0.22 * R, 0.2 * R, 0.08 * R, 0.8, -0.3);
}

// Only adds the food's shape to the current path; the caller chooses the fill rule and paints. The
// case numbers must match those in DrawFood. Most stems are left out, so they cast no shadow and
// get no sticker edge of their own. Any index outside 0 to 8 gives the candy.
void Silhouette(cairo_t* cr, int color, double R) {
  switch (color) {
    case 0:
      AppleBody(cr, R);
      LeafPath(cr, 0.1 * R, -0.86 * R, 0.62 * R, -0.45);
      break;
    case 1:
      BananaPath(cr, R);
      break;
    case 2:
      GrapesPath(cr, R);
      break;
    case 3:
      BlueberriesPath(cr, R);
      break;
    case 4:
      EggplantPath(cr, R);
      break;
    case 5:
      FishPath(cr, R);
      break;
    case 6:
      DonutPath(cr, R);
      break;
    case 7:
      OrangePath(cr, R);
      break;
    case 8:
      BlackberryPath(cr, R);
      break;
    default:
      CandyPath(cr, R);
      break;
  }
}

void DrawFoodPicture(ArtList& out, int color, double size, const char* name, bool marked = false) {
  // A quarter more than the food's size: for 0.5 the canvas is 0.625 wide, or 1.25 R each way from
  // the centre. The apple's leaf tip, at about 1.13 R up, needs that room along with its outline.
  BoardCanvas canvas(size * 1.25, size * 1.25);
  DrawFood(canvas.cr(), color, size, kBoardPixelsPerUnit);
  // The snake's mark on the middle of the fruit, big enough to read on the belt.
  if (marked) DrawColorMark(canvas.cr(), color, size * 0.5, 0, size * 0.04);
  out.push_back(canvas.Finish(name));
}

// The icon a filled body segment shows: the food on a white sticker, so it reads on a body of its
// own colour (a banana on a yellow snake).
void DrawIconPicture(ArtList& out, int color, double size, const char* name) {
  // For a size of 0.3 the food is 0.258 across and the halo 0.039. The sticker then reaches about
  // 0.168 from the centre for a shape that ends at R, within the canvas's half width of 0.195.
  const double food = size * 0.86, halo = size * 0.13;
  BoardCanvas canvas(size * 1.3, size * 1.3);
  cairo_t* cr = canvas.cr();
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);  // the sticker fills the donut's hole too
  Silhouette(cr, color, food * 0.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // Half the stroke falls inside the shape, so twice the halo is needed to get one halo outside
  // it.
  cairo_set_line_width(cr, 2 * halo);
  SetRgb(cr, Rgb{1, 1, 1}, 0.92);
  cairo_stroke_preserve(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  DrawFood(cr, color, food, kBoardPixelsPerUnit);
  out.push_back(canvas.Finish(name));
}

}  // namespace

void DrawFood(cairo_t* cr, int color, double size, double ppu) {
  // The outline is 3.5% of the size but never thinner than 1.1 pixels; the lower limit takes over
  // when the food is less than about 31 pixels across.
  Geo g{size * 0.5, std::max(size * 0.035, 1.1 / ppu)};
  Rgb base = SnakeRgb(color);
  cairo_save(cr);
  // Even-odd keeps the donut's hole open. Other foods are built of overlapping pieces, such as the
  // grapes, and that rule would leave the overlaps empty.
  cairo_fill_rule_t rule = color == 6 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
  SoftShadow(
      cr,
      [&](cairo_t* c) {
        // Set on the context the shadow helper passes in, so that the shadow is filled by the same
        // rule as the food.
        cairo_set_fill_rule(c, rule);
        Silhouette(c, color, g.R);
      },
      g.R * 0.08 * ppu, 0, g.R * 0.07 * ppu, 0.35);
  cairo_set_fill_rule(cr, rule);
  switch (color) {
    case 0:
      Apple(cr, base, g);
      break;
    case 1:
      Banana(cr, base, g);
      break;
    case 2:
      Grapes(cr, base, g);
      break;
    case 3:
      Blueberries(cr, base, g);
      break;
    case 4:
      Eggplant(cr, base, g);
      break;
    case 5:
      Fish(cr, base, g);
      break;
    case 6:
      Donut(cr, base, g);
      break;
    case 7:
      OrangeSlice(cr, base, g);
      break;
    case 8:
      Blackberry(cr, base, g);
      break;
    default:
      Candy(cr, base, g);
      break;
  }
  cairo_restore(cr);
  // Cairo's save and restore do not cover the current path, so leftovers are dropped here before
  // the caller draws on.
  cairo_new_path(cr);
}

// Queues one job for both sets, so plain foods and icons are drawn together, in colour order, when
// the job runs and not here. The names carry the colour index.
void AddFoodJobs(ArtJobs& jobs) {
  jobs.push_back([](ArtList& out) {
    char name[32];
    for (int c = 0; c < kSnakeColorCount; ++c) {
      std::snprintf(name, sizeof name, "food/%d", c);
      DrawFoodPicture(out, c, kFoodSize, name);
    }
    for (int c = 0; c < kSnakeColorCount; ++c) {
      std::snprintf(name, sizeof name, "food/icon_%d", c);
      DrawIconPicture(out, c, kIconSize, name);
    }
  });
}

// Kept as a job of its own, apart from the plain foods, under names that do not clash with theirs.
void AddMarkedFoodJobs(ArtJobs& jobs) {
  jobs.push_back([](ArtList& out) {
    char name[32];
    for (int c = 0; c < kSnakeColorCount; ++c) {
      std::snprintf(name, sizeof name, "food/mark_%d", c);
      DrawFoodPicture(out, c, kFoodSize, name, true);
    }
  });
}

}  // namespace content::art
