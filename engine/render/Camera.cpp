/*
 * Converts between world points and output pixels through one scale and offset: WorldToScreen
 * applies PixelTransform and ScreenToWorld inverts it, so drawing and picking agree.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cassert>

namespace eng {

void OrthoCamera::SetViewport(int widthPx, int heightPx) {
  viewport_ = {std::max(1, widthPx), std::max(1, heightPx)};
}

LayerTransform OrthoCamera::PixelTransform() const {
  assert(orthographicSize > 0 && "orthographicSize must be positive");
  float ppu = PixelsPerUnit();
  LayerTransform t;
  t.scaleX = ppu;
  // World y points up and pixel y down, hence the minus. With the camera at (0, 0), size 5 and a
  // 540 x 960 viewport, ppu is 96 and world (1, 1) lands on pixel (366, 384).
  t.scaleY = -ppu;
  t.offsetX = viewport_.width * 0.5f - position.x * ppu;
  t.offsetY = viewport_.height * 0.5f + position.y * ppu;
  return t;
}

Vec2 OrthoCamera::WorldToScreen(Vec3 world) const {
  return PixelTransform().Apply(world.XY());
}

Vec3 OrthoCamera::ScreenToWorld(Vec2 pixel, float depth) const {
  Vec2 p = PixelTransform().Invert(pixel);
  return {p.x, p.y, position.z + depth};
}

CameraRay OrthoCamera::ScreenPointToRay(Vec2 pixel) const {
  return {ScreenToWorld(pixel, nearClip), Vec3{0, 0, 1}};
}

void OrthoCamera::ViewBounds(Vec2& min, Vec2& max) const {
  float hw = ViewWidth() * 0.5f, hh = orthographicSize;
  min = {position.x - hw, position.y - hh};
  max = {position.x + hw, position.y + hh};
}

}  // namespace eng
