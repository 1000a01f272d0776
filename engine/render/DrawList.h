// What to draw this frame, as plain data: textured quads and text labels, each with a sorting
// order, in two layers. The world layer is in world units (y up) and is drawn through the camera;
// the screen layer is in reference-canvas px (y down, origin top-left) and is drawn above it,
// scaled by the CanvasScaler. Components fill it every frame; the renderer draws it.
//
// Draw order: lower sortingOrder first; equal orders keep the order items were added (the later
// one ends up on top). Text labels sort together with quads.
//
// Contents: Quad / TextStyle / TextItem records; DrawLayer (AddQuad, AddRect, AddTiled, AddNineSlice,
// AddFilled, AddText, Sort); DrawList (world + screen).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Texture.h"

namespace eng {

/// An axis-aligned rectangle in a layer's units: (x, y) is the minimum corner. In the screen layer
/// that is the top-left (y down); in the world layer the bottom-left (y up).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};

/// One textured quad. Corners are already in layer units, in the order top-left, top-right,
/// bottom-right, bottom-left of the picture (the texture's (u0, v0) goes to corners[0]). Any
/// rotation, skew or flip is fine; a quad seen edge-on (zero area) draws nothing.
struct Quad {
  TextureId texture;  // invalid = a solid quad in `tint`
  UvRect uv;
  std::array<Vec2, 4> corners;
  Color tint;  // multiplies the texture, straight alpha
  int sortingOrder = 0;
};

enum class TextAlign : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  float pixelSize = 40;  // font size (pixels per em) in layer units: canvas px, or world units
  Color color;
  TextAlign align = TextAlign::MiddleCenter;  // where the text box sits inside the label rect
  float outlineWidth = 0;                     // layer units; 0 = no outline
  Color outlineColor{0, 0, 0, 0.75f};         // drawn under the glyphs
};

/// A text label: lines split at '\n', laid out with the text box aligned inside `rect` (text may
/// overflow the rect; wrap it first with Font::Wrap if it must fit).
struct TextItem {
  std::string text;  // UTF-8
  Rect rect;
  TextStyle style;
  int sortingOrder = 0;
};

class DrawLayer {
 public:
  /// One entry in draw order: a quad, or (textIndex >= 0) the text label Texts()[textIndex].
  struct Item {
    Quad quad;
    int32_t textIndex = -1;
  };

  explicit DrawLayer(bool yUp) : yUp_(yUp) {}

  /// Empties the layer, keeping its memory for the next frame.
  void Clear();
  void AddQuad(const Quad& quad);
  /// An axis-aligned quad covering `rect`, with `uv`'s top edge at the visual top.
  void AddRect(TextureId tex, UvRect uv, Rect rect, Color tint, int order);
  /// A repeating texture across the quad: the quad shows `tilesU` x `tilesV` copies, and the
  /// texture coordinate at the top-left corner is (offsetU, offsetV) (so a growing offsetU scrolls the
  /// picture toward the left edge). Emitted as one quad per visible tile piece (SDL has no wrap mode).
  void AddTiled(TextureId tex, const std::array<Vec2, 4>& corners, float tilesU, float tilesV, float offsetU,
                float offsetV, Color tint, int order);
  /// A 9-slice panel over `rect`: the region's corners keep their size (border texels x
  /// `borderScale` layer units each), the edges stretch along one axis and the centre along both.
  /// Borders are shrunk evenly when the rect is too small for them. A region without borders is
  /// simply stretched.
  void AddNineSlice(const TextureRegion& region, Rect rect, Color tint, int order, float borderScale = 1);
  /// A horizontally filled image: the left `fill` (0..1, clamped) of `rect` shows the same part of
  /// the picture (a progress bar), the rest is not drawn.
  void AddFilled(TextureId tex, UvRect uv, Rect rect, float fill, Color tint, int order);
  /// A text label (see TextItem). Empty text adds nothing.
  void AddText(std::string_view text, Rect rect, const TextStyle& style, int order);

  /// Stable sort by sortingOrder (equal orders keep the order they were added in).
  void Sort();
  bool IsSorted() const;

  const std::vector<Item>& Items() const { return items_; }
  const std::vector<TextItem>& Texts() const { return texts_; }
  size_t Size() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }
  bool YUp() const { return yUp_; }

 private:
  std::array<Vec2, 4> RectCorners(Rect r) const;

  bool yUp_;
  std::vector<Item> items_;
  std::vector<TextItem> texts_;
};

/// The frame's two layers.
struct DrawList {
  DrawLayer world{true};    // world units, drawn through the camera
  DrawLayer screen{false};  // reference-canvas px, drawn above the world

  void Clear() {
    world.Clear();
    screen.Clear();
  }
  void Sort() {
    world.Sort();
    screen.Sort();
  }
};

}  // namespace eng
