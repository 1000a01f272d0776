// Maps the interface's reference canvas (1080 x 1920 px, y down, origin top-left) onto the output.
// The scale is uniform and chosen so the whole reference canvas fits the output ("expand"): on a
// taller phone the canvas grows taller, on a wider window it grows wider, and nothing designed for
// the reference size is ever cut off. Anchoring into the extra room is the UI layout's job.
#pragma once

#include "engine/math/PixelSpace.h"
#include "engine/math/Vec.h"

namespace eng {

class CanvasScaler {
 public:
  Vec2 reference{1080, 1920};  // reference canvas size, canvas px (> 0)

  /// Output size in pixels (the window's drawable size or the offscreen target).
  void SetOutput(int widthPx, int heightPx);
  void SetOutput(PixelSize size) { SetOutput(size.width, size.height); }
  PixelSize Output() const { return output_; }

  /// Output pixels per canvas px: min(output.w / reference.x, output.h / reference.y).
  float Scale() const;
  /// The canvas as the output sees it, canvas px: output / Scale(). Never smaller than the
  /// reference in either axis; one axis equals the reference.
  Vec2 CanvasSize() const;
  /// Canvas px -> output pixels.
  Vec2 CanvasToPixels(Vec2 canvas) const { return canvas * Scale(); }
  /// Output pixels -> canvas px (hit testing a pointer against the interface).
  Vec2 PixelsToCanvas(Vec2 pixel) const { return pixel / Scale(); }
  /// Canvas px -> output pixels, for the renderer's screen layer.
  LayerTransform PixelTransform() const;

 private:
  PixelSize output_{540, 960};
};

}  // namespace eng
