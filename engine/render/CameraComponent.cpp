/*
 * Keeps the engine's main camera pointer current and converts points relative to the screen
 * centre, where the object's position falls.
 */
#include "engine/render/CameraComponent.h"

namespace eng {

void Camera::SetMain(Camera* camera) {
  if (camera) camera->GetEngine().SetMainCamera(camera);
}

void Camera::Awake() {
  // The first camera to wake takes the role; later ones leave it alone.
  if (!GetEngine().MainCamera()) GetEngine().SetMainCamera(this);
}

Camera::~Camera() {
  // Leaves no dangling pointer in the engine; no other camera is promoted.
  if (GetEngine().MainCamera() == this) GetEngine().SetMainCamera(nullptr);
}

Vec3 Camera::ScreenToWorld(Vec2 pixel, float depthFromCamera) const {
  Vec3 c = gameObject()->Position();
  float u = UnitsPerPixel();
  return {c.x + (pixel.x - ScreenWidth() * 0.5f) * u, c.y - (pixel.y - ScreenHeight() * 0.5f) * u,
          c.z + depthFromCamera};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
  Vec3 c = gameObject()->Position();
  float u = UnitsPerPixel();
  return {(world.x - c.x) / u + ScreenWidth() * 0.5f, -(world.y - c.y) / u + ScreenHeight() * 0.5f};
}

}  // namespace eng
