// Turns the scene into a draw list every frame and hands it to the renderer: sprite and text
// renderers through the main camera, the screen layer above them (the interface canvases, from the
// engine's ScreenLayerSource), and the sprites of an overlay camera (one with depth above 0, e.g.
// the transition) on top of everything.
//
// Three things keep the busiest boards cheap on SDL's software renderer without changing the look:
//   - a world sprite exactly under an identical one (same picture, corners and tint) is left out;
//   - a quad turned a quarter turn on screen is drawn upright with a turned copy of its picture,
//     which SDL copies with its rectangle blitter instead of rasterising two rotated triangles
//     (about four times the cost per pixel);
//   - a sprite that keeps the same on-screen size for two frames running is drawn from a copy of
//     its picture shrunk (area-averaged) to exactly that size, which SDL blits without scaling
//     (half the cost per pixel of a scaled copy, and smoother than its bilinear shrink).
#pragma once

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace eng {

class SpriteLibrary;
struct Sprite;

class RenderSystem : public EngineModule {
 public:
  /// `renderer` may be null (nothing is drawn). Both must outlive the system.
  RenderSystem(Engine& engine, Renderer* renderer, SpriteLibrary* sprites);
  ~RenderSystem() override;

  void Render() override;
  Renderer* GetRenderer() const { return renderer_; }
  /// Draws with another renderer from the next frame on (null: draw nothing).
  void SetRenderer(Renderer* r);
  /// Draws the frame without presenting (for screenshots after the loop).
  void Draw();
  const DrawList& LastList() const { return list_; }
  /// World sprites left out of the last frame because an identical sprite covered them exactly
  /// (the hidden part of a coiled body is a stack of segments on one spot).
  int HiddenDuplicates() const { return hiddenDuplicates_; }
  /// World sprites of the last frame drawn from a copy of their picture shrunk to their size.
  int SizedCopiesDrawn() const { return sizedCopiesDrawn_; }

 private:
  struct WorldScratch;  // the frame's world quads before they go into a layer
  /// The sprite's texture, uploaded on first use. `keepPixels` keeps the CPU copy (for its copies).
  TextureId TextureOf(const Sprite* sprite, bool keepPixels = false);
  /// A copy of the sprite's picture, turned a quarter turn clockwise when `turned`, and shrunk to
  /// `width` x `height` pixels as it will be seen (0 x 0: its own size). Sized copies are made once
  /// the same size has been asked for on two frames running. Invalid when there is none (yet).
  TextureId CopyOf(const Sprite* sprite, bool turned, int width, int height);
  /// `toPixels`: the layer's camera transform, for the software renderer's pixel-sized copies.
  void CollectWorld(bool overlay, GameObject* overlayRoot, DrawLayer& layer, const LayerTransform& toPixels);
  class ScreenResources;
  /// The screen layer (the interface canvas), from the engine's screen-layer source if any.
  void CollectUi();
  Engine& engine_;
  Renderer* renderer_;
  SpriteLibrary* sprites_;
  DrawList list_;
  DrawLayer overlay_{true};
  std::unique_ptr<WorldScratch> scratch_;
  int hiddenDuplicates_ = 0;
  int sizedCopiesDrawn_ = 0;
};

}  // namespace eng
