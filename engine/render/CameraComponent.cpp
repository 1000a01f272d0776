#include "engine/render/CameraComponent.h"

namespace eng {

namespace {
int gScreenWidth = 540;
int gScreenHeight = 960;
Camera* gMain = nullptr;
}  // namespace

void Camera::SetScreenSize(int width, int height) {
  gScreenWidth = width > 0 ? width : 1;
  gScreenHeight = height > 0 ? height : 1;
}
int Camera::ScreenWidth() {
  return gScreenWidth;
}
int Camera::ScreenHeight() {
  return gScreenHeight;
}

Camera* Camera::Main() {
  return gMain;
}
void Camera::SetMain(Camera* camera) {
  gMain = camera;
}

void Camera::Awake() {
  if (!gMain) gMain = this;
}

Camera::~Camera() {
  if (gMain == this) gMain = nullptr;
}

Vec3 Camera::ScreenToWorld(Vec2 pixel, float depthFromCamera) const {
  Vec3 c = gameObject()->Position();
  float u = UnitsPerPixel();
  return {c.x + (pixel.x - gScreenWidth * 0.5f) * u, c.y - (pixel.y - gScreenHeight * 0.5f) * u,
          c.z + depthFromCamera};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  Vec3 c = gameObject()->Position();
  float u = UnitsPerPixel();
  return {(world.x - c.x) / u + gScreenWidth * 0.5f, -(world.y - c.y) / u + gScreenHeight * 0.5f};
}

}  // namespace eng
