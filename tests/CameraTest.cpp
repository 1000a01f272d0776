// The board camera and the interface canvas: world <-> pixel conversions at two phone sizes, the
// depth rule of ScreenToWorld, view size following the aspect, and the canvas scale and its inverse.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"

namespace {

using eng::CanvasScaler;
using eng::OrthoCamera;
using eng::Vec2;
using eng::Vec3;

struct CameraCase {
  int width, height;
  Vec3 position;
  float size;
};

class CameraSizes : public ::testing::TestWithParam<CameraCase> {
 protected:
  OrthoCamera Make() const {
    OrthoCamera cam;
    cam.position = GetParam().position;
    cam.orthographicSize = GetParam().size;
    cam.SetViewport(GetParam().width, GetParam().height);
    return cam;
  }
};

TEST_P(CameraSizes, ViewEdgesLandOnOutputEdges) {
  const CameraCase& c = GetParam();
  OrthoCamera cam = Make();
  EXPECT_FLOAT_EQ(cam.ViewHeight(), 2 * c.size);
  EXPECT_FLOAT_EQ(cam.Aspect(), static_cast<float>(c.width) / c.height);
  EXPECT_FLOAT_EQ(cam.ViewWidth(), 2 * c.size * c.width / c.height);

  Vec2 centre = cam.WorldToScreen(c.position);
  EXPECT_NEAR(centre.x, c.width / 2.0f, 1e-3);
  EXPECT_NEAR(centre.y, c.height / 2.0f, 1e-3);
  // World y up, pixel y down: the view's top-left world corner is pixel (0, 0).
  Vec3 topLeft = c.position + Vec3{-cam.ViewWidth() / 2, c.size, 5};
  Vec2 p = cam.WorldToScreen(topLeft);
  EXPECT_NEAR(p.x, 0, 1e-3);
  EXPECT_NEAR(p.y, 0, 1e-3);
  Vec3 bottomRight = c.position + Vec3{cam.ViewWidth() / 2, -c.size, 0};
  p = cam.WorldToScreen(bottomRight);
  EXPECT_NEAR(p.x, c.width, 1e-2);
  EXPECT_NEAR(p.y, c.height, 1e-2);

  Vec2 mn, mx;
  cam.ViewBounds(mn, mx);
  EXPECT_NEAR(mn.x, bottomRight.x - cam.ViewWidth(), 1e-4);
  EXPECT_NEAR(mx.y, topLeft.y, 1e-4);
}

TEST_P(CameraSizes, ScreenToWorldInvertsWorldToScreen) {
  const CameraCase& c = GetParam();
  OrthoCamera cam = Make();
  const Vec2 pixels[] = {{0, 0}, {13.5f, 700}, {c.width - 1.0f, c.height - 1.0f}, {c.width / 2.0f, 3}};
  for (Vec2 px : pixels) {
    Vec3 w = cam.ScreenToWorld(px, 9);
    EXPECT_NEAR(w.z, c.position.z + 9, 1e-5);
    Vec2 back = cam.WorldToScreen(w);
    EXPECT_NEAR(back.x, px.x, 1e-2);
    EXPECT_NEAR(back.y, px.y, 1e-2);
    // The transform the renderer uses agrees with the conversion the game uses.
    Vec2 viaTransform = cam.PixelTransform().Apply(w.XY());
    EXPECT_NEAR(viaTransform.x, px.x, 1e-2);
    EXPECT_NEAR(viaTransform.y, px.y, 1e-2);
  }
}

INSTANTIATE_TEST_SUITE_P(Camera, CameraSizes,
                         ::testing::Values(CameraCase{540, 960, {0, 0, -10}, 8},
                                           CameraCase{1080, 2400, {0, 0, -10}, 8},
                                           CameraCase{540, 960, {3.5f, -2, -10}, 5.25f},
                                           CameraCase{1080, 2400, {-1, 4, -20}, 12}));

TEST(Camera, TapAtDepthNineWithCameraAtMinusTenIsOnZMinusOne) {
  OrthoCamera cam;
  cam.position = {0, 0, -10};
  cam.orthographicSize = 10;
  cam.SetViewport(540, 960);
  // 960 px over 20 units: 48 px per unit. A tap 96 px right of and 48 px above the centre.
  Vec3 w = cam.ScreenToWorld({270 + 96, 480 - 48}, 9);
  EXPECT_NEAR(w.x, 2, 1e-5);
  EXPECT_NEAR(w.y, 1, 1e-5);
  EXPECT_NEAR(w.z, -1, 1e-6);
  eng::CameraRay ray = cam.ScreenPointToRay({270 + 96, 480 - 48});
  EXPECT_NEAR(ray.origin.x, 2, 1e-5);
  EXPECT_NEAR(ray.origin.z, -10 + cam.nearClip, 1e-6);
  EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
}

TEST(Camera, ResizingKeepsHeightAndWidensWithAspect) {
  OrthoCamera cam;
  cam.orthographicSize = 6;
  cam.SetViewport(540, 960);
  float narrow = cam.ViewWidth();
  cam.SetViewport(1080, 960);
  EXPECT_FLOAT_EQ(cam.ViewHeight(), 12);
  EXPECT_FLOAT_EQ(cam.ViewWidth(), 2 * narrow);
  cam.SetViewport(0, -5);  // a minimised window must not divide by zero
  EXPECT_EQ(cam.Viewport(), (eng::PixelSize{1, 1}));
  EXPECT_TRUE(std::isfinite(cam.WorldToScreen({1, 1, 0}).x));
}

struct CanvasCase {
  int width, height;
  float scale;
  Vec2 canvas;
};

TEST(Camera, CanvasScalesUniformlyToFitTheReference) {
  const CanvasCase cases[] = {
      {540, 960, 0.5f, {1080, 1920}},           // the default window: exactly half
      {1080, 1920, 1.0f, {1080, 1920}},         // the reference itself
      {1080, 2400, 1.0f, {1080, 2400}},         // a tall phone: width limits, extra height
      {1920, 1080, 0.5625f, {3413.33f, 1920}},  // landscape: height limits, extra width
      {720, 1280, 2.0f / 3.0f, {1080, 1920}},
  };
  for (const CanvasCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    CanvasScaler s;
    s.SetOutput(c.width, c.height);
    EXPECT_NEAR(s.Scale(), c.scale, 1e-5);
    EXPECT_NEAR(s.CanvasSize().x, c.canvas.x, 0.01);
    EXPECT_NEAR(s.CanvasSize().y, c.canvas.y, 0.01);
    EXPECT_GE(s.CanvasSize().x, s.reference.x - 1e-3);
    EXPECT_GE(s.CanvasSize().y, s.reference.y - 1e-3);
    Vec2 px = s.CanvasToPixels({540, 1700});
    EXPECT_NEAR(px.x, 540 * c.scale, 1e-3);
    Vec2 back = s.PixelsToCanvas(px);
    EXPECT_NEAR(back.x, 540, 1e-3);
    EXPECT_NEAR(back.y, 1700, 1e-3);
    EXPECT_FLOAT_EQ(s.PixelTransform().Apply({100, 200}).y, 200 * s.Scale());
  }
}

}  // namespace
