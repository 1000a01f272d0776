/*
 * Holds sprites by name, has a source make those not yet held, and works out a sprite's rectangle
 * in the world. Find remembers both hits and misses, while pixels can wait until EnsurePixels. The
 * bounds methods share WorldCorners, so pivot, flip and transform affect them alike.
 */
#include "engine/render/Sprite.h"

namespace eng {

bool Sprite::EnsurePixels() {
  if (image.Empty() && pixelSource) {
    SpriteSource* source = pixelSource;
    // Cleared before the load, so a load that leaves the image empty is not tried again and a
    // nested call cannot start a second one.
    pixelSource = nullptr;
    source->LoadPixels(*this);
  }
  return !image.Empty();
}

void SpriteLibrary::CompletePending() {
  for (auto& [name, sprite] : sprites_)
    if (sprite->sizePending) sprite->EnsurePixels();
}

Sprite* SpriteLibrary::Add(Sprite sprite) {
  auto owned = std::make_unique<Sprite>(std::move(sprite));
  Sprite* raw = owned.get();
  // A sprite already held under this name is destroyed here, so pointers to it dangle.
  sprites_[raw->name] = std::move(owned);
  return raw;
}

Sprite* SpriteLibrary::Find(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second.get();
  if (!source_ || missing_.contains(name)) return nullptr;
  std::optional<Sprite> made = source_->Make(name);
  if (!made) {
    missing_.insert(name);
    return nullptr;
  }
  made->name = name;
  auto owned = std::make_unique<Sprite>(std::move(*made));
  Sprite* raw = owned.get();
  sprites_[name] = std::move(owned);
  return raw;
}

namespace {
uint64_t NextCreationIndex() {
  static uint64_t counter = 0;  // main thread only
  return ++counter;
}
}  // namespace

SpriteRenderer::SpriteRenderer() : creationIndex_(NextCreationIndex()) {}

void SpriteRenderer::WorldCorners(Vec3 out[4]) const {
  Vec2 s = size;
  Vec2 pivot{0.5f, 0.5f};
  if (sprite) {
    // Only a size of zero on both axes falls back to the sprite's own.
    if (s.x == 0 && s.y == 0) s = sprite->Size();
    pivot = sprite->pivot;
  }
  // Local rectangle with the pivot at the origin; y up in the world, pivot measured from the top.
  float left = -pivot.x * s.x, right = (1 - pivot.x) * s.x;
  // With pivot.y 0.25 and height 4, top is 1 and bottom is -3.
  float top = pivot.y * s.y, bottom = -(1 - pivot.y) * s.y;
  if (flipX) std::swap(left, right);
  const GameObject* o = gameObject();
  out[0] = o->TransformPoint({left, top, 0});
  out[1] = o->TransformPoint({right, top, 0});
  out[2] = o->TransformPoint({right, bottom, 0});
  out[3] = o->TransformPoint({left, bottom, 0});
}

Vec3 SpriteRenderer::BoundsCenter() const {
  Vec3 c[4];
  WorldCorners(c);
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

Vec2 SpriteRenderer::BoundsExtents() const {
  Vec3 c[4];
  WorldCorners(c);
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  // Takes the axis-aligned box, so a turned sprite's extents can exceed half its size.
  for (auto& p : c) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  return {(maxX - minX) / 2, (maxY - minY) / 2};
}

}  // namespace eng
