// Quads at an angle, upright ones of their picture's own size and upright ones of a whole picture
// stretched are drawn on the software renderer by the renderer's own filler and copier, which must
// give exactly SDL's pixels: the same scene drawn with them and with SDL must match byte for byte,
// for blended and opaque pictures, tints with and without alpha, mirrored quads, quads hanging off
// the output, tiny slivers, text, a viewport with bands and a window's surface.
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
using eng::Renderer;
using eng::TextureId;
using eng::Vec2;

// A picture with every texel different and a soft see-through rim (or none: opaque).
Image Picture(int w, int h, bool opaque) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.Pixel(x, y);
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = static_cast<uint8_t>((x * 7 + y * 13) & 255);
      const int edge = std::min({x, y, w - 1 - x, h - 1 - y});
      p[3] = opaque ? 255 : static_cast<uint8_t>(edge >= 4 ? 255 : edge * 60);
    }
  return img;
}

struct Target {
  const char* name;
  bool window;
  PixelRect viewport;  // empty: the whole output
};

// The scene: a backdrop of upright quads (so blending has something to mix with), then angled
// quads of every kind, from a fixed sequence of pseudo-random numbers.
Image DrawScene(Renderer& r, bool own) {
  r.SetOwnTriangles(own);
  const TextureId soft = r.Upload(Picture(37, 23, false));
  const TextureId solid = r.Upload(Picture(16, 40, true));
  const TextureId backdrop = r.Upload(Picture(64, 64, true));
  uint32_t seed = 12345;
  auto next = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  DrawLayer layer(false);
  layer.AddRect(backdrop, {}, eng::Rect{0, 0, 160, 120}, Color{1, 1, 1, 1}, 0);
  const Color tints[] = {{1, 1, 1, 1}, {0.6f, 0.9f, 0.3f, 1}, {1, 1, 1, 0.55f}, {0.2f, 0.5f, 1, 0.3f}};
  for (int i = 0; i < 70; ++i) {
    const Vec2 c{next(-20, 180), next(-20, 140)};
    const float w = i % 9 == 0 ? next(0.3f, 2) : next(3, 60), h = i % 11 == 0 ? next(0.3f, 2) : next(3, 50);
    const float angle = next(0, 6.2832f), ca = std::cos(angle), sa = std::sin(angle);
    const float flip = i % 3 == 0 ? -1.0f : 1.0f;  // mirrored: the corners run the other way round
    auto corner = [&](float x, float y) {
      return Vec2{c.x + (x * flip) * ca - y * sa, c.y + (x * flip) * sa + y * ca};
    };
    eng::Quad q;
    q.texture = i % 4 == 1 ? solid : soft;
    q.corners = {corner(-w / 2, -h / 2), corner(w / 2, -h / 2), corner(w / 2, h / 2), corner(-w / 2, h / 2)};
    q.tint = tints[i % 4];
    if (i % 5 == 0) q.uv = {0.25f, 0.1f, 0.8f, 0.9f};  // part of the picture
    q.sortingOrder = 1;
    layer.AddQuad(q);
  }
  // Upright quads of the pictures' own size (copied texel for texel), some at fractions of a
  // pixel (snapped) and some hanging off the output, and a text label (tinted, outlined).
  for (int i = 0; i < 40; ++i) {
    const bool isSoft = i % 3 != 1;
    const float w = isSoft ? 37 : 16, h = isSoft ? 23 : 40;
    const float x = std::floor(next(-30, 170)) + (i % 4 == 0 ? 0.3f : 0), y = std::floor(next(-30, 130));
    layer.AddRect(isSoft ? soft : solid, {}, eng::Rect{x, y, w, h}, tints[(i / 2) % 4], 2);
  }
  // Upright quads of whole pictures at other sizes (stretched), inside and hanging off the output.
  for (int i = 0; i < 16; ++i) {
    const float x = std::floor(next(-20, 150)), y = std::floor(next(-20, 110));
    const float w = std::floor(next(4, 70)), h = std::floor(next(4, 50));
    layer.AddRect(i % 3 == 1 ? solid : soft, {}, eng::Rect{x, y, w, h}, tints[i % 4], 2);
  }
  eng::TextStyle style;
  style.pixelSize = 19;
  style.color = {1, 0.9f, 0.4f, 1};
  style.outlineWidth = 2;
  style.outlineColor = {0.1f, 0.1f, 0.3f, 0.8f};
  layer.AddText("Level 189", eng::Rect{10, 40, 140, 30}, style, 3);
  // A few frames: what is kept from frame to frame (stretched pictures) is made on the second.
  Image img;
  for (int frame = 0; frame < 3; ++frame) {
    r.BeginFrame(Color{0.3f, 0.2f, 0.1f, 1});
    r.Draw(layer, LayerTransform{});
    std::string error;
    EXPECT_TRUE(r.ReadPixels(img, &error)) << error;
  }
  r.Release(soft), r.Release(solid), r.Release(backdrop);
  return img;
}

TEST(SoftTriangles, AngledAndPictureSizedQuadsGetExactlySdlsPixels) {
  std::string why;
  std::unique_ptr<eng::Window> window;
  if (eng::Window::IsAvailable(&why)) {
    eng::WindowDef def;
    def.width = 160;
    def.height = 240;
    def.hidden = true;
    def.resizable = false;
    window = eng::Window::Create(def, &why);
  }
  const Target targets[] = {
      {"offscreen", false, {}},
      {"offscreen, viewport with bands", false, {13, 7, 131, 101}},
      {"window", true, {}},
  };
  for (const Target& t : targets) {
    if (t.window && !window) continue;
    SCOPED_TRACE(t.name);
    auto make = [&] {
      std::string error;
      std::unique_ptr<Renderer> r;
      if (t.window) {
        eng::RendererOptions options;
        options.forceSoftware = true;
        r = Renderer::CreateForWindow(*window, options, &error);
      } else {
        r = Renderer::CreateOffscreen(160, 120, &error);
      }
      EXPECT_TRUE(r) << error;
      if (r) r->SetViewport(t.viewport);
      return r;
    };
    Image own, sdl;
    if (auto r = make()) own = DrawScene(*r, true);
    if (auto r = make()) sdl = DrawScene(*r, false);
    ASSERT_EQ(own.rgba.size(), sdl.rgba.size());
    int differ = 0, largest = 0;
    for (size_t i = 0; i < own.rgba.size(); ++i)
      if (own.rgba[i] != sdl.rgba[i]) {
        ++differ;
        largest = std::max(largest, std::abs(own.rgba[i] - sdl.rgba[i]));
      }
    EXPECT_EQ(differ, 0) << "channels differ, by up to " << largest;
  }
}

}  // namespace
