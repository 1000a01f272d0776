// The families of pictures drawn by DrawAllArt(), one file each, and the drawing routines that more than
// one family reuses (the loading screen draws snakes and foods, the interface draws coins).
// Internal to content/art.
#pragma once

#include <functional>
#include <vector>

#include "content/art/ArtCanvas.h"

namespace content::art {

using ArtList = std::vector<SpriteArt>;

/// One unit of drawing work: appends its pictures, always in the same order, to `out`. Jobs share
/// nothing, so DrawAllArt() runs them on several threads and still gives the same result.
using ArtJob = std::function<void(ArtList& out)>;
using ArtJobs = std::vector<ArtJob>;

void AddSnakeJobs(ArtJobs& jobs);  // snake/...
void AddFoodJobs(ArtJobs& jobs);   // food/...
void AddBoardJobs(ArtJobs& jobs);  // slot/, board/, belt/, garage/, conveyor/
void AddFxJobs(ArtJobs& jobs);     // fx/..., ui/hand, ui/transition
void AddUiJobs(ArtJobs& jobs);     // the rest of ui/...
void AddMarkJobs(ArtJobs& jobs);   // the colour-marked pictures, ui/mark_N, ui/icon_marks

// The marked families, called by AddMarkJobs in this order.
void AddMarkedSnakeJobs(ArtJobs& jobs);  // snake/mhead_..., snake/mbody_...
void AddMarkedFoodJobs(ArtJobs& jobs);   // food/mark_N
void AddMarkedBoardJobs(ArtJobs& jobs);  // garage/msign_N

/// Snake sizes (foods eaten) and their head and body diameters in world units.
struct SnakeSize {
  int foods;
  double head;
  double body;
};
inline constexpr SnakeSize kSnakeSizes[] = {{4, 0.80, 0.66}, {6, 0.74, 0.60}, {10, 0.68, 0.54}};
/// Across the size badge of a coiled snake, in world units (drawn "snake/size_N", N its foods).
inline constexpr double kSizeBadgeDiameter = 0.46;

// Each routine draws centred on the origin of cr's user space, in its units (facing +x for snakes).
/// Draws a snake head or body piece (0 first, 1 middle, 2 tail tapering to -x) of `diameter` on a
/// small canvas of its own.
void DrawSnakePiece(cairo_t* cr, double diameter, Rgb base, int piece, bool question, bool head,
                    double pxPerUnit);
/// A food of colour 0..9 whose body is `size` across (stems and leaves may reach a little further).
void DrawFood(cairo_t* cr, int color, double size, double pxPerUnit);
/// A gold coin of radius `r`.
void DrawCoin(cairo_t* cr, double r, double pxPerUnit);
/// The path of colour `color`'s mark (0..9), `size` across, centred on the origin.
void ColorMarkPath(cairo_t* cr, int color, double size);
/// Colour `color`'s mark, white with a dark edge, `size` across, centred on (x, y).
void DrawColorMark(cairo_t* cr, int color, double size, double x, double y);
/// Snake-scale pattern tile of `sizePx` square in the game's colour; repeats seamlessly.
void DrawScaleTile(cairo_t* cr, int sizePx, int scalePx);

}  // namespace content::art
