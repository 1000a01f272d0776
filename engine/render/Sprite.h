// Sprite assets and the sprite renderer component. A sprite is a named picture with a size in
// world units (pixels / pixelsPerUnit) and a pivot; it may exist without a texture (headless).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/render/Image.h"

namespace eng {

class SpriteSource;

struct Sprite {
  std::string name;
  int pixelWidth = 0, pixelHeight = 0;
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};  // 0..1 from the top-left
  int sliceBorder = 0;     // 9-slice border in pixels (interface pictures)
  uint32_t texture = 0;    // renderer texture id, 0 until uploaded
  Image image;             // kept until uploaded (freed afterwards by the renderer module)
  /// Set while the pixels are still to be read: they come from here when first needed.
  SpriteSource* pixelSource = nullptr;
  /// The size and placement are not known yet either (the picture is still being made); they come
  /// with the pixels. Only handed out for pictures nobody measures before SpriteLibrary::CompletePending().
  bool sizePending = false;
  /// Size in world units.
  Vec2 Size() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
  /// Reads the pixels from the pixel source if they are still to be read (once). True when the
  /// sprite has pixels now. Main thread only.
  bool EnsurePixels();
};

/// Where a library gets the sprites it was not given: pictures made or read only when first asked
/// for, so a scene waits for its own pictures and no others; their pixels may follow later still,
/// when the picture is first drawn. Main thread only.
class SpriteSource {
 public:
  virtual ~SpriteSource() = default;
  /// The sprite called `name`, or nothing when there is no such picture. Its pixels are either
  /// included or left to LoadPixels() (pixelSource set to this source).
  virtual std::optional<Sprite> Make(const std::string& name) = 0;
  /// Fills `sprite.image` (and, should they differ, its size) for a sprite this source made.
  virtual void LoadPixels(Sprite& sprite) = 0;
};

/// Every sprite by name. Owned by the app; the game finds sprites by name through it.
class SpriteLibrary {
 public:
  Sprite* Add(Sprite sprite);
  /// The sprite called `name`; one the library does not hold yet is asked of its source (once).
  /// nullptr when there is no such sprite. The pointer stays valid as long as the library.
  Sprite* Find(const std::string& name) const;
  /// The sprites held so far (those added, and those found through the source).
  const std::map<std::string, std::unique_ptr<Sprite>>& All() const { return sprites_; }
  /// Fills in every sprite found so far whose size was still pending (waiting for their pictures).
  void CompletePending();
  /// Sprites not held are made by `source` (which must outlive the library, or be unset first).
  void SetSource(SpriteSource* source) { source_ = source; }

 private:
  // Filled on demand by Find(), which is logically const: what it returns never changes.
  mutable std::map<std::string, std::unique_ptr<Sprite>> sprites_;
  mutable std::set<std::string> missing_;  // names the source had no picture for
  SpriteSource* source_ = nullptr;
};

/// Draws a sprite at its object's transform, ordered by sortingOrder (equal orders keep the
/// order in which renderers were created).
class SpriteRenderer final : public Component {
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
