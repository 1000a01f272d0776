/*
 * Paints two pages into in-memory Cairo images and writes each out as a PNG. PlotCurve and
 * DrawSheet are the entry points: each hands over to an internal drawing function, which owns the
 * image and its context, and calls ReleaseFonts once that function has returned. The curve page is
 * a stack of Panel objects that borrow one context and turn level positions and values into
 * pixels. Source colour, line width and dashes live in that shared context, so each drawing helper
 * sets what it needs and the order of calls decides what lies on top.
 */
#include "tools/levels/Pictures.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

namespace tools {

namespace {

struct Rgb {
  double r, g, b;
};

constexpr Rgb kInk{0.15, 0.17, 0.2}, kGrid{0.86, 0.88, 0.9}, kLoss{0.85, 0.25, 0.2}, kAverage{0.3, 0.3, 0.35},
    kBound{0.95, 0.6, 0.2}, kSnakes{0.2, 0.45, 0.8}, kColours{0.55, 0.35, 0.75}, kDepth{0.15, 0.6, 0.45},
    kFree{0.6, 0.7, 0.2}, kBot{0.35, 0.35, 0.4}, kQuestion{0.9, 0.7, 0.1}, kGarage{0.5, 0.3, 0.2},
    kConveyor{0.2, 0.6, 0.75};

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

void SetColour(cairo_t* cr, Rgb c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// `y` is the baseline, not the top of the letters. `alignX` is the share of the text's advance
// width that lies left of `x`: 0 starts there, 0.5 centres, 1 ends there. A text 40 wide at x =
// 100 with 0.5 starts at 80. The context's source colour is left at `c`.
void Text(cairo_t* cr, double x, double y, const std::string& s, double size, Rgb c, bool bold = false,
          double alignX = 0) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, s.c_str(), &e);
  SetColour(cr, c);
  cairo_move_to(cr, x - alignX * e.x_advance, y);
  cairo_show_text(cr, s.c_str());
}

std::string Fixed(double v, int digits) {
  char b[32];
  std::snprintf(b, sizeof b, "%.*f", digits, v);
  return b;
}

// DrawCurve does not test its surface, so a failed creation shows up here: Cairo hands back a
// surface in an error state, and writing that one fails.
bool Save(cairo_surface_t* surface, const std::filesystem::path& png, std::string* error) {
  cairo_surface_flush(surface);
  if (cairo_surface_write_to_png(surface, png.string().c_str()) != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot write " + png.string();
    return false;
  }
  return true;
}

// One panel of the curve plot: a frame, horizontal grid lines and series over the level axis.
class Panel {
 public:
  // `count` and `top` are divisors in X and Y, so an empty sequence counts as one slot and a top
  // of zero or less becomes 1. The context is borrowed and must outlive the panel.
  Panel(cairo_t* cr, double x, double y, double w, double h, size_t count, double top)
      : cr_(cr), x_(x), y_(y), w_(w), h_(h), count_(std::max<size_t>(count, 1)), top_(top > 0 ? top : 1) {}

  // Centre of slot `i`: with 40 levels over 1680 pixels a slot is 42 wide, so level index 0 sits
  // 21 pixels from the left edge.
  double X(size_t i) const { return x_ + (static_cast<double>(i) + 0.5) * w_ / static_cast<double>(count_); }
  // Cairo's y grows downwards, hence the subtraction. Values below zero rest on the base line, and
  // values over the top stick out by at most 5% of the height (11 pixels of 220).
  double Y(double v) const { return y_ + h_ - std::clamp(v / top_, 0.0, 1.05) * h_; }

  // Call this before any series, since its white fill covers what is already there. `gridLines` is
  // a divisor and must be at least 1; a top of 1 with 4 lines labels 0, 0.25, 0.5, 0.75 and 1.
  void Frame(const std::string& title, int gridLines, int digits) {
    SetColour(cr_, {1, 1, 1});
    cairo_rectangle(cr_, x_, y_, w_, h_);
    cairo_fill(cr_);
    cairo_set_line_width(cr_, 1);
    for (int k = 0; k <= gridLines; ++k) {
      double v = top_ * k / gridLines;
      // Set again on each pass, because the label drawn below leaves the ink colour behind.
      SetColour(cr_, kGrid);
      cairo_move_to(cr_, x_, Y(v));
      cairo_line_to(cr_, x_ + w_, Y(v));
      cairo_stroke(cr_);
      Text(cr_, x_ - 8, Y(v) + 4, Fixed(v, digits), 11, kInk, false, 1);
    }
    // Every tenth level.
    for (size_t i = 9; i < count_; i += 10) {
      SetColour(cr_, kGrid);
      cairo_move_to(cr_, X(i), y_);
      cairo_line_to(cr_, X(i), y_ + h_);
      cairo_stroke(cr_);
    }
    SetColour(cr_, kInk);
    cairo_rectangle(cr_, x_, y_, w_, h_);
    cairo_stroke(cr_);
    Text(cr_, x_ + 6, y_ - 8, title, 14, kInk, true);
  }

  void Line(const std::vector<double>& v, Rgb c, double width, bool dashed = false) {
    if (v.empty()) return;
    SetColour(cr_, c);
    cairo_set_line_width(cr_, width);
    if (dashed) {
      double d[] = {6, 4};
      cairo_set_dash(cr_, d, 2, 0);
    }
    for (size_t i = 0; i < v.size(); ++i)
      i ? cairo_line_to(cr_, X(i), Y(v[i])) : cairo_move_to(cr_, X(i), Y(v[i]));
    cairo_stroke(cr_);
    // Dashes stay in the context after the stroke; without this reset, later frames and lines
    // would be dashed too.
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  // Bars fill 0.8 of a slot but stay at least one pixel wide. They form one path with a single
  // fill, so bars that touch or overlap in a long sequence do not blend their alpha twice.
  void Bars(const std::vector<double>& v, Rgb c, double alpha) {
    double bw = std::max(1.0, 0.8 * w_ / static_cast<double>(count_));
    SetColour(cr_, c, alpha);
    for (size_t i = 0; i < v.size(); ++i) cairo_rectangle(cr_, X(i) - bw / 2, Y(v[i]), bw, Y(0) - Y(v[i]));
    cairo_fill(cr_);
  }

  // `at` is the distance from the panel's right edge back to the swatch, so a larger value lies
  // further left. Callers space the entries by hand to fit their labels.
  void Legend(double at, const std::string& label, Rgb c) {
    SetColour(cr_, c);
    cairo_rectangle(cr_, x_ + w_ - at, y_ - 18, 12, 10);
    cairo_fill(cr_);
    Text(cr_, x_ + w_ - at + 16, y_ - 8, label, 12, kInk);
  }

 private:
  cairo_t* cr_;
  double x_, y_, w_, h_;
  size_t count_;
  double top_;
};

}  // namespace

namespace {

bool DrawCurve(const std::vector<LevelStats>& seq, const CurveBounds& bounds,
               const std::filesystem::path& png, std::string* error) {
  const int width = 1800, height = 1300;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  Context ctx(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = ctx.get();
  SetColour(cr, {0.96, 0.97, 0.98});
  cairo_paint(cr);
  Text(cr, 80, 40,
       "Snake Belt levels 1-" + std::to_string(seq.empty() ? 0 : seq.back().level) + ": difficulty curve", 22,
       kInk, true);

  // An unmeasured level gives 0 instead of being left out, so index i in every series still means
  // seq[i].
  auto series = [&](const std::function<double(const LevelStats&)>& f) {
    std::vector<double> v;
    for (const auto& s : seq) v.push_back(s.ok ? f(s) : 0);
    return v;
  };
  std::vector<double> loss = series([](const LevelStats& s) { return s.LossRate(); });
  std::vector<double> average, limit;
  for (size_t i = 0; i < loss.size(); ++i) {
    // Same window as in CheckCurve; change both together or the drawn bound will differ from the
    // checked one. With a window of 5, level index 7 averages indices 2 to 6, index 3 averages 0
    // to 2, and index 0 has none and gets 0.
    size_t from = i >= static_cast<size_t>(bounds.window) ? i - static_cast<size_t>(bounds.window) : 0;
    double sum = 0;
    for (size_t k = from; k < i; ++k) sum += loss[k];
    double a = i > from ? sum / static_cast<double>(i - from) : 0;
    average.push_back(a);
    // A loss rate cannot pass 1, so neither does the bound: an average of 0.8 with a step of 0.35
    // is drawn at 1.
    limit.push_back(std::min(1.0, a + bounds.step));
  }
  auto most = [](const std::vector<double>& v, double least) {
    double m = least;
    for (double x : v) m = std::max(m, x);
    return m;
  };

  const double left = 80, w = width - 120, h = 220, gap = 70;
  double y = 90;
  {
    Panel p(cr, left, y, w, h, seq.size(), 1.0);
    p.Frame("Random-order loss rate (hasty player, seeded runs)", 4, 2);
    p.Bars(loss, kLoss, 0.75);
    p.Line(average, kAverage, 1.5);
    p.Line(limit, kBound, 1.5, true);
    p.Legend(520, "loss rate", kLoss);
    p.Legend(400, "average of the levels before", kAverage);
    p.Legend(160, "bound (average + step)", kBound);
  }
  y += h + gap;
  {
    std::vector<double> snakes = series([](const LevelStats& s) { return s.snakes; });
    std::vector<double> colours = series([](const LevelStats& s) { return s.colours; });
    // Rounded up to a multiple of ten with one grid line per ten: 23 snakes give a top of 30 and 3
    // lines. The floor of 10 keeps the line count at 1 or more.
    double top = std::ceil(most(snakes, 10) / 10) * 10;
    Panel p(cr, left, y, w, h, seq.size(), top);
    p.Frame("Snakes and colour groups", static_cast<int>(top / 10), 0);
    p.Bars(snakes, kSnakes, 0.6);
    p.Line(colours, kColours, 2);
    p.Legend(260, "snakes", kSnakes);
    p.Legend(150, "colour groups", kColours);
  }
  y += h + gap;
  {
    std::vector<double> depth = series([](const LevelStats& s) { return s.depth; });
    std::vector<double> free = series([](const LevelStats& s) { return s.freeAtStart; });
    // A multiple of four, so the four grid steps carry whole numbers: a depth of 9 gives 12,
    // labelled 0, 3, 6, 9, 12.
    double top = std::ceil(std::max(most(depth, 4), most(free, 4)) / 4) * 4;
    Panel p(cr, left, y, w, h, seq.size(), top);
    p.Frame("Longest blocking chain and snakes free at the start", 4, 0);
    p.Bars(depth, kDepth, 0.6);
    p.Line(free, kFree, 2);
    p.Legend(330, "chain depth", kDepth);
    p.Legend(180, "free at start", kFree);
  }
  y += h + gap;
  {
    std::vector<double> bot = series([](const LevelStats& s) { return s.botSeconds; });
    double top = std::ceil(most(bot, 30) / 30) * 30;
    // 40 pixels shorter than the others, to leave room for three rows of marks 14, 26 and 38
    // pixels under the frame.
    Panel p(cr, left, y, w, h - 40, seq.size(), top);
    p.Frame("Solution bot play time (s) and special snakes in play", 3, 0);
    p.Bars(bot, kBot, 0.5);
    // Specials: a row of marks under the panel per kind.
    const double markY = y + h - 40 + 14;
    for (size_t i = 0; i < seq.size(); ++i) {
      const LevelStats& s = seq[i];
      const double x = p.X(i);
      // A dot says only that the kind occurs in the level, not how many there are.
      auto mark = [&](int n, Rgb c, double row) {
        if (n <= 0) return;
        SetColour(cr, c);
        cairo_arc(cr, x, markY + row * 12, 4, 0, 2 * M_PI);
        cairo_fill(cr);
      };
      mark(s.questions, kQuestion, 0);
      mark(s.garages, kGarage, 1);
      mark(s.conveyors, kConveyor, 2);
    }
    p.Legend(480, "question snakes", kQuestion);
    p.Legend(320, "garages", kGarage);
    p.Legend(200, "conveyors", kConveyor);
  }
  // Level numbers under the last panel.
  const double axisY = y + h + 12;
  for (size_t i = 0; i < seq.size(); ++i) {
    if ((seq[i].level % 10) != 0 && i != 0) continue;
    // Repeats the slot centre of Panel::X, as the panel is out of scope here; the two must agree
    // or the numbers drift from the bars.
    double x =
        left + (static_cast<double>(i) + 0.5) * w / static_cast<double>(std::max<size_t>(seq.size(), 1));
    Text(cr, x, axisY + 10, std::to_string(seq[i].level), 11, kInk, false, 0.5);
  }
  Text(cr, left + w / 2, axisY + 30, "level", 12, kInk, false, 0.5);
  return Save(surface.get(), png, error);
}

bool DrawThumbnails(const std::vector<SheetEntry>& entries, int columns, int thumbWidth,
                    const std::filesystem::path& png, std::string* error) {
  columns = std::max(1, columns);
  const int thumbHeight = thumbWidth * 16 / 9, label = 22, pad = 8;
  // Division rounded up: 10 entries in 4 columns give (10 + 3) / 4 = 3 rows.
  const int rows =
      static_cast<int>((entries.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns));
  const int width = pad + columns * (thumbWidth + pad),
            height = pad + std::max(rows, 1) * (thumbHeight + label + pad);
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
  // Cairo reports failure through the status, never a null pointer. The size follows from the
  // caller's numbers, so it can be more than Cairo accepts.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    if (error) *error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " picture";
    return false;
  }
  Context ctx(cairo_create(surface.get()), cairo_destroy);
  cairo_t* cr = ctx.get();
  SetColour(cr, {0.2, 0.22, 0.25});
  cairo_paint(cr);
  for (size_t k = 0; k < entries.size(); ++k) {
    const SheetEntry& e = entries[k];
    const double x = pad + static_cast<double>(k % static_cast<size_t>(columns)) * (thumbWidth + pad);
    const double y =
        pad + static_cast<double>(k / static_cast<size_t>(columns)) * (thumbHeight + label + pad);
    std::string caption = std::to_string(e.level) + (e.name.empty() ? "" : "  " + e.name);
    // The clip cuts a long name at the thumbnail's width; restoring drops it again before the next
    // drawing.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, thumbWidth, label);
    cairo_clip(cr);
    Text(cr, x + 2, y + 15, caption, 13, {0.95, 0.95, 0.95}, true);
    cairo_restore(cr);
    Surface shot(e.shot.empty() ? cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1)
                                : cairo_image_surface_create_from_png(e.shot.string().c_str()),
                 cairo_surface_destroy);
    if (e.shot.empty() || cairo_surface_status(shot.get()) != CAIRO_STATUS_SUCCESS) {
      SetColour(cr, {0.6, 0.1, 0.1});
      cairo_rectangle(cr, x, y + label, thumbWidth, thumbHeight);
      cairo_fill(cr);
      Text(cr, x + thumbWidth / 2.0, y + label + thumbHeight / 2.0, "no picture", 14, {1, 1, 1}, true, 0.5);
      continue;
    }
    const double sw = cairo_image_surface_get_width(shot.get()),
                 sh = cairo_image_surface_get_height(shot.get());
    // The smaller ratio lets the whole shot fit: 1080x2400 into 180x320 gives min(0.167, 0.133),
    // so it is drawn 144x320 with 18 pixels free on each side.
    const double scale = std::min(thumbWidth / sw, thumbHeight / sh);
    cairo_save(cr);
    cairo_rectangle(cr, x, y + label, thumbWidth, thumbHeight);
    cairo_clip(cr);
    // Moved before scaling, because the offset is in sheet pixels and would otherwise shrink with
    // the picture.
    cairo_translate(cr, x + (thumbWidth - sw * scale) / 2, y + label);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, shot.get(), 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the shot has become the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
  }
  return Save(surface.get(), png, error);
}

// Cairo's toy text keeps fonts (and fontconfig its configuration) for the life of the process;
// the tool draws once, so both are let go afterwards (the leak checker sees nothing left).
void ReleaseFonts() {
  // Cairo allows this only when none of its objects are alive, so it must not be called from
  // inside the drawing functions. It comes before FcFini because Cairo's cached fonts hold
  // fontconfig data.
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace

bool PlotCurve(const std::vector<LevelStats>& seq, const CurveBounds& bounds,
               const std::filesystem::path& png, std::string* error) {
  // The result is kept so that the fonts are released after a failed drawing as well.
  bool ok = DrawCurve(seq, bounds, png, error);
  ReleaseFonts();
  return ok;
}

bool DrawSheet(const std::vector<SheetEntry>& entries, int columns, int thumbWidth,
               const std::filesystem::path& png, std::string* error) {
  bool ok = DrawThumbnails(entries, columns, thumbWidth, png, error);
  ReleaseFonts();
  return ok;
}

}  // namespace tools
