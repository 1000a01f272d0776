// Sprite assets and the sprite renderer component. A sprite is a named picture with a size in
// world units (pixels / pixelsPerUnit) and a pivot; it may exist without a texture (headless).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Image.h"

namespace eng {

struct Sprite {
  std::string name;
  int pixelWidth = 0, pixelHeight = 0;
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the top-left
  int sliceBorder = 0;     // 9-slice border in pixels (interface pictures)
  uint32_t texture = 0;    // renderer texture id, 0 until uploaded
  Image image;             // kept until uploaded (freed afterwards by the renderer module)
  /// Size in world units.
  Vec2 Size() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
};

/// Every sprite by name. Owned by the app; the game finds sprites by name through it.
class SpriteLibrary {
 public:
  Sprite* Add(Sprite sprite);
  Sprite* Find(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<Sprite>>& All() const { return sprites_; }

 private:
  std::map<std::string, std::unique_ptr<Sprite>> sprites_;
};

/// Draws a sprite at its object's transform, ordered by sortingOrder (equal orders keep the
/// order in which renderers were created).
class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  const Sprite* sprite = nullptr;
  int sortingOrder = 0;
  Color color{};
  bool flipX = false;
  /// Draw size in world units; zero means the sprite's own size.
  Vec2 size{};
  /// Scrolling-texture renderers: the picture repeats `tiles` times over `size`, shifted by `offset`.
  bool tiled = false;
  Vec2 tiles{1, 1};
  Vec2 offset{};

  /// World-space centre and half extents of the drawn rectangle (axis-aligned, rotation ignored).
  Vec3 BoundsCenter() const;
  Vec2 BoundsExtents() const;
  /// Corners of the drawn quad in world space: top-left, top-right, bottom-right, bottom-left.
  void WorldCorners(Vec3 out[4]) const;
  uint64_t CreationIndex() const { return creationIndex_; }

 private:
  uint64_t creationIndex_;
};

}  // namespace eng
