// The orthographic camera as a component: it looks along +z from its object's position. The
// screen size in pixels is the window's (or the offscreen target's), set by the app.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Vec.h"

namespace eng {

class Camera final : public Component {
 public:
  /// Half the view height in world units.
  float orthographicSize = 10;
  Color clearColor = Color::Rgb(0x20, 1);
  /// Draw order among cameras (the overlay camera draws after the main one).
  int depth = 0;

  /// The screen every camera of `engine` draws to, in pixels. Set by the app when the window
  /// changes size.
  static void SetScreenSize(Engine& engine, int width, int height) { engine.SetScreenSize(width, height); }
  int ScreenWidth() const { return GetEngine().ScreenWidth(); }
  int ScreenHeight() const { return GetEngine().ScreenHeight(); }

  float ViewHeight() const { return 2 * orthographicSize; }
  float ViewWidth() const { return ViewHeight() * ScreenWidth() / static_cast<float>(ScreenHeight()); }
  /// Pixel (origin top-left, y down) to world point `depth` units in front of the camera.
  Vec3 ScreenToWorld(Vec2 pixel, float depthFromCamera) const;
  /// World point to pixel.
  Vec2 WorldToScreen(Vec3 world) const;
  /// World units per pixel.
  float UnitsPerPixel() const { return ViewHeight() / static_cast<float>(ScreenHeight()); }

  /// The main camera of `engine` (the first one made there, unless another is set), or null.
  static Camera* Main(Engine& engine) { return static_cast<Camera*>(engine.MainCamera()); }
  static void SetMain(Camera* camera);

  void Awake() override;
  ~Camera() override;
};

}  // namespace eng
