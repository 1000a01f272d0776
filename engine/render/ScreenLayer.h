// A layer drawn in screen space between the world and the overlay camera: the interface canvas.
// The render system knows it only through this interface, so the interface toolkit depends on
// rendering and rendering knows nothing of the interface.
#pragma once

#include <string>

#include "engine/math/PixelSpace.h"
#include "engine/render/DrawList.h"

namespace eng {

struct Sprite;

class ScreenLayerSource {
 public:
  /// What a source may ask of the renderer while it collects a frame.
  class Resources {
   public:
    virtual ~Resources() = default;
    /// The sprite's texture, uploaded on first use (invalid for null or an empty picture).
    virtual TextureId TextureOf(const Sprite* sprite) = 0;
    /// Size in output pixels of `text` drawn at `pixelSize`.
    virtual Vec2 MeasureText(const std::string& text, float pixelSize) = 0;
  };

  virtual ~ScreenLayerSource() = default;
  /// Adds this frame's quads and text to `layer`, in drawing order.
  virtual void CollectScreen(DrawLayer& layer, Resources& resources) = 0;
  /// The map from the layer's units to output pixels for an output of `out` pixels; asked just
  /// before the layer is drawn.
  virtual LayerTransform ScreenTransform(PixelSize out) = 0;
};

}  // namespace eng
