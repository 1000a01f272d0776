// Frames that begin the same: on the software renderer the clear and the first quads of the first
// layer are kept as a saved picture once two frames begin with them, and later frames start from
// that picture. Every frame must still hold exactly the pixels drawn afresh, on the whole output,
// in a viewport with bands round it and in a reduced picture, and whatever changes under the kept
// part (a quad moved, a picture replaced or released, another clear colour) must show at once.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/Window.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

namespace {

using eng::Color;
using eng::DrawLayer;
using eng::Image;
using eng::LayerTransform;
using eng::PixelRect;
using eng::PixelSize;
using eng::Rect;
using eng::Renderer;
using eng::TextStyle;
using eng::TextureId;
using eng::Vec2;

// A picture with a see-through rim and an opaque middle, in two colours (a sprite's shape).
Image Disc(int size, uint8_t r, uint8_t g, uint8_t b) {
  Image img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* p = img.Pixel(x, y);
      const float dx = x + 0.5f - size / 2.0f, dy = y + 0.5f - size / 2.0f;
      const float d = std::sqrt(dx * dx + dy * dy) / (size / 2.0f);
      p[0] = x < size / 2 ? r : static_cast<uint8_t>(255 - r), p[1] = g, p[2] = b;
      p[3] = static_cast<uint8_t>(d >= 1 ? 0 : d > 0.7f ? (1 - d) / 0.3f * 255 : 255);
    }
  return img;
}

Image Tile(int size, uint8_t shade) {
  Image img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(shade + x), p[1] = static_cast<uint8_t>(shade + y), p[2] = shade,
      p[3] = 255;
    }
  return img;
}

enum class Shape { Whole, Banded, Reduced, Window };

// What a frame shows: a floor of opaque tiles (one tinted), a see-through panel and a turned disc
// under a text label, then discs over it all.
struct Scene {
  Color clear{0.1f, 0.2f, 0.3f, 1};
  float floorShift = 0;       // px the second floor row is moved by
  bool greenerTiles = false;  // the tile picture replaced (Update) with another
  bool panelGone = false;     // the panel's picture released
};

struct Rig {
  std::unique_ptr<Renderer> renderer;
  TextureId tile, disc, panel;
  Shape shape;

  // `window`: the window a Shape::Window rig draws in (one rig at a time).
  explicit Rig(Shape s, eng::Window* window = nullptr) : shape(s) {
    std::string error;
    if (s == Shape::Window) {
      eng::RendererOptions options;
      options.forceSoftware = true;
      renderer = Renderer::CreateForWindow(*window, options, &error);
    } else {
      renderer =
          Renderer::CreateOffscreen(s == Shape::Reduced ? 240 : 120, s == Shape::Reduced ? 200 : 100, &error);
    }
    EXPECT_TRUE(renderer) << error;
    tile = renderer->Upload(Tile(20, 40));
    disc = renderer->Upload(Disc(16, 250, 120, 30));
    panel = renderer->Upload(Disc(40, 30, 200, 90));
    if (s == Shape::Banded) renderer->SetViewport(PixelRect{10, 5, 100, 90});
  }

  void Apply(const Scene& scene) {
    if (scene.greenerTiles) renderer->Update(tile, Tile(20, 90));
    if (scene.panelGone) renderer->Release(panel);
  }

  Image Frame(const Scene& scene) {
    const bool reduced = shape == Shape::Reduced;
    if (reduced) EXPECT_TRUE(renderer->BeginReducedFrame({120, 100}));
    renderer->BeginFrame(scene.clear);
    DrawLayer world(false);
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 6; ++col) {
        const float x = col * 20.0f + (row == 1 ? scene.floorShift : 0), y = row * 20.0f;
        const Color tint = (row + col) % 2 ? Color{0.7f, 0.8f, 0.9f, 1} : Color{1, 1, 1, 1};
        world.AddRect(tile, {}, Rect{x, y, 20, 20}, tint, -10);
      }
    world.AddRect(panel, {}, Rect{5, 10, 50, 30}, Color{1, 1, 1, 0.8f}, -5);  // scaled, blended
    world.AddQuad(
        eng::Quad{disc, {}, {Vec2{60, 40}, Vec2{75, 45}, Vec2{70, 60}, Vec2{55, 55}}, {1, 1, 1, 1}, -4});
    TextStyle style;
    style.pixelSize = 14;
    style.color = {1, 1, 0.5f, 1};
    world.AddText("base", Rect{0, 60, 120, 20}, style, -3);
    for (int i = 0; i < 5; ++i) world.AddRect(disc, {}, Rect{i * 22.0f + 3, 45, 16, 16}, {1, 1, 1, 1}, 0);
    renderer->Draw(world, LayerTransform{});
    if (reduced) renderer->EndReducedFrame();
    Image img;
    std::string error;
    EXPECT_TRUE(renderer->ReadPixels(img, &error)) << error;
    return img;
  }
};

const char* Name(Shape s) {
  switch (s) {
    case Shape::Whole:
      return "whole output";
    case Shape::Banded:
      return "viewport with bands";
    case Shape::Reduced:
      return "reduced picture";
    case Shape::Window:
      return "window";
  }
  return "";
}

// A small hidden window (the software renderer draws into its surface), or null without video.
std::unique_ptr<eng::Window> SmallWindow() {
  std::string why;
  if (!eng::Window::IsAvailable(&why)) return nullptr;
  eng::WindowDef def;
  def.width = 100;
  def.height = 160;
  def.hidden = true;
  def.resizable = false;
  return eng::Window::Create(def, &why);
}

// How many pixels differ, for a readable failure.
int Differences(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  int n = 0;
  for (size_t i = 0; i < a.rgba.size(); i += 4)
    n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
  return n;
}

TEST(KeptBase, LaterFramesHoldExactlyThePixelsDrawnAfresh) {
  std::unique_ptr<eng::Window> window = SmallWindow();
  for (Shape shape : {Shape::Whole, Shape::Banded, Shape::Reduced, Shape::Window}) {
    if (shape == Shape::Window && !window) continue;
    SCOPED_TRACE(Name(shape));
    auto kept = std::make_unique<Rig>(shape, window.get());
    Scene scene;
    int firstCalls = 0;
    Image last;
    for (int frame = 0; frame < 4; ++frame) {
      last = kept->Frame(scene);
      if (frame == 0) firstCalls = kept->renderer->Stats().drawCalls;
    }
    // The base was put back in one copy: fewer calls than the frame drawn in full.
    EXPECT_LT(kept->renderer->Stats().drawCalls, firstCalls);
    kept.reset();
    Rig fresh(shape, window.get());
    EXPECT_EQ(Differences(last, fresh.Frame(scene)), 0);
  }
}

TEST(KeptBase, ChangesUnderTheKeptPartShowAtOnce) {
  struct Case {
    const char* what;
    Scene next;
  } cases[] = {
      {"a floor row moved",
       [] {
         Scene s;
         s.floorShift = 3;
         return s;
       }()},
      {"the tile picture replaced",
       [] {
         Scene s;
         s.greenerTiles = true;
         return s;
       }()},
      {"the panel picture released",
       [] {
         Scene s;
         s.panelGone = true;
         return s;
       }()},
      {"another clear colour",
       [] {
         Scene s;
         s.clear = {0.6f, 0.1f, 0.1f, 1};
         return s;
       }()},
  };
  for (Shape shape : {Shape::Whole, Shape::Reduced}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(shape)) + ": " + c.what);
      Rig kept(shape);
      const Image before = [&] {
        Image img;
        for (int frame = 0; frame < 4; ++frame) img = kept.Frame(Scene{});
        return img;
      }();
      kept.Apply(c.next);
      Rig fresh(shape);
      fresh.Apply(c.next);
      const Image expected = fresh.Frame(c.next);
      EXPECT_GT(Differences(before, expected), 0) << "the change must be visible";
      // The first frame after the change, and the ones after it (a new base kept).
      for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Differences(kept.Frame(c.next), expected), 0) << frame;
    }
  }
}

}  // namespace
