// Turns the scene into a draw list every frame and hands it to the renderer: sprite and text
// renderers through the main camera, the interface canvases above them, and the sprites of an
// overlay camera (one with depth above 0, e.g. the transition) on top of everything.
//
// Two things keep the busiest boards cheap on SDL's software renderer, without changing the look:
// a world sprite exactly under an identical one (same picture, corners and tint) is left out, and a
// quad turned a quarter turn on screen is drawn upright with a turned copy of its picture, which
// SDL copies with its rectangle blitter instead of rasterising two rotated triangles (about four
// times the cost per pixel).
#pragma once

#include <memory>
#include <unordered_map>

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

 private:
  struct WorldScratch;  // the frame's world quads before they go into a layer
  /// The sprite's texture, uploaded on first use. `keepPixels` keeps the CPU copy (for a turned twin).
  TextureId TextureOf(const Sprite* sprite, bool keepPixels = false);
  /// The sprite's picture turned a quarter turn clockwise, for quads the software renderer would
  /// otherwise have to draw as rotated triangles. Invalid when the pixels are gone.
  TextureId TurnedTextureOf(const Sprite* sprite);
  void CollectWorld(bool overlay, GameObject* overlayRoot, DrawLayer& layer);
  void CollectUi();
  Engine& engine_;
  Renderer* renderer_;
  SpriteLibrary* sprites_;
  DrawList list_;
  DrawLayer overlay_{true};
  std::unique_ptr<WorldScratch> scratch_;
  std::unordered_map<const Sprite*, TextureId> turned_;
  int hiddenDuplicates_ = 0;
};

}  // namespace eng
