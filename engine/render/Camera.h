// The board camera: orthographic, looking along +z at the x-y board, world y up. Converts between
// world points and output pixels (y down, origin top-left) and gives the transform the renderer
// draws the world layer with.
#pragma once

#include "engine/math/PixelSpace.h"
#include "engine/math/Vec.h"

namespace eng {

/// A ray in world space (the camera's ray through a screen point).
struct CameraRay {
  Vec3 origin;
  Vec3 direction{0, 0, 1};  // unit length
};

class OrthoCamera {
 public:
  Vec3 position{0, 0, -10};    // world units; the camera looks along +z from here
  float orthographicSize = 5;  // half the view height, world units (> 0)
  Color clearColor = Color::Rgb(0x1e2a3a);
  float nearClip = 0.3f;  // distance along the view axis where rays start, world units

  /// Sets the output size the camera projects onto, in pixels (a window's drawable size or an
  /// offscreen target). Call whenever the window is resized; sizes below 1 are raised to 1.
  void SetViewport(int widthPx, int heightPx);
  void SetViewport(PixelSize size) { SetViewport(size.width, size.height); }
  PixelSize Viewport() const { return viewport_; }

  /// Viewport width / height (1 for a square).
  float Aspect() const { return static_cast<float>(viewport_.width) / static_cast<float>(viewport_.height); }
  /// Height of the view in world units: 2 * orthographicSize.
  float ViewHeight() const { return 2.0f * orthographicSize; }
  /// Width of the view in world units: ViewHeight() * Aspect().
  float ViewWidth() const { return ViewHeight() * Aspect(); }
  /// Output pixels per world unit.
  float PixelsPerUnit() const { return static_cast<float>(viewport_.height) / ViewHeight(); }

  /// World point -> pixel (y down, origin top-left). z is ignored (orthographic).
  Vec2 WorldToScreen(Vec3 world) const;
  /// Pixel -> world point `depth` world units in front of the camera: z = position.z + depth.
  Vec3 ScreenToWorld(Vec2 pixel, float depth) const;
  /// The ray through a pixel: starts nearClip in front of the camera and points along +z.
  CameraRay ScreenPointToRay(Vec2 pixel) const;
  /// The world x-y rectangle the camera sees: min corner (bottom-left) and max corner (top-right).
  void ViewBounds(Vec2& min, Vec2& max) const;

  /// World x-y units -> output pixels, for the renderer's world layer.
  LayerTransform PixelTransform() const;

 private:
  PixelSize viewport_{540, 960};
};

}  // namespace eng
