// Turns the scene into a draw list every frame and hands it to the renderer: sprite and text
// renderers through the main camera, the interface canvases above them, and the sprites of an
// overlay camera (one with depth above 0, e.g. the transition) on top of everything.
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
  void SetRenderer(Renderer* r) { renderer_ = r; }
  /// Draws the frame without presenting (for screenshots after the loop).
  void Draw();
  const DrawList& LastList() const { return list_; }

 private:
  TextureId TextureOf(const Sprite* sprite);
  void CollectWorld(bool overlay, GameObject* overlayRoot, DrawLayer& layer);
  void CollectUi();
  Engine& engine_;
  Renderer* renderer_;
  SpriteLibrary* sprites_;
  DrawList list_;
  DrawLayer overlay_{true};
};

}  // namespace eng
