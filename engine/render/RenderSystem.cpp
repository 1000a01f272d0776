// Index: textures and picture copies (TextureOf, RotateClockwise, Shrink, CopyOf) - the world layer
// (CollectWorld: sprites, tiles, duplicates, world text) - the interface layer (CollectUi) - the frame
// (Render, Draw: cameras, copies that went idle).
#include "engine/render/RenderSystem.h"

#include "engine/render/ImageUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "engine/render/Camera.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ReducedSize.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextRenderer.h"

namespace eng {

RenderSystem::RenderSystem(Engine& engine, Renderer* renderer, SpriteLibrary* sprites)
    : engine_(engine), renderer_(renderer), sprites_(sprites), scratch_(std::make_unique<WorldScratch>()) {
  engine_.AddModule(this);
}

RenderSystem::~RenderSystem() {
  engine_.RemoveModule(this);
}

TextureId RenderSystem::TextureOf(const Sprite* sprite, bool keepPixels) {
  if (!sprite || !renderer_) return {};
  auto* s = const_cast<Sprite*>(sprite);
  if (s->texture == 0 && s->EnsurePixels()) {
    s->texture = renderer_->Upload(s->image, s->name).value;
    if (s->texture && !keepPixels) s->image = Image{};  // the renderer keeps the pixels now
  }
  return TextureId{s->texture};
}

namespace {

Camera* OverlayCamera(Engine& engine) {
  for (Camera* c : engine.All<Camera>())
    if (c->depth > 0 && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

OrthoCamera ToOrtho(const Camera& c, PixelSize out) {
  OrthoCamera o;
  o.position = c.gameObject()->Position();
  o.orthographicSize = c.orthographicSize;
  o.clearColor = c.clearColor;
  o.SetViewport(out);
  return o;
}

bool UnderRoot(GameObject* o, GameObject* root) {
  return root && o->Root() == root;
}

// Whether a quad's top edge runs up or down the screen (the picture is turned a quarter turn).
// The camera does not rotate, so world axes are screen axes.
bool TurnedQuarter(const std::array<Vec2, 4>& c) {
  auto same = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
  return same(c[0].x, c[1].x) && same(c[2].x, c[3].x) && same(c[0].y, c[3].y) && same(c[1].y, c[2].y);
}

// Shrinks a picture to w x h (each no larger than the picture's): every new texel is the average
// of the area it covers, weighted by alpha so transparent texels lend no colour.
Image Shrink(const Image& in, int w, int h) {
  Image out;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  const float sx = static_cast<float>(in.width) / w, sy = static_cast<float>(in.height) / h;
  for (int y = 0; y < h; ++y) {
    const float y0 = y * sy, y1 = (y + 1) * sy;
    for (int x = 0; x < w; ++x) {
      const float x0 = x * sx, x1 = (x + 1) * sx;
      float r = 0, g = 0, b = 0, a = 0, area = 0;
      for (int iy = static_cast<int>(y0); iy < std::min(in.height, static_cast<int>(std::ceil(y1))); ++iy) {
        const float wy = std::min(y1, iy + 1.0f) - std::max(y0, static_cast<float>(iy));
        for (int ix = static_cast<int>(x0); ix < std::min(in.width, static_cast<int>(std::ceil(x1))); ++ix) {
          const float wt = wy * (std::min(x1, ix + 1.0f) - std::max(x0, static_cast<float>(ix)));
          const uint8_t* p = in.Pixel(ix, iy);
          const float pa = p[3] * wt;
          r += p[0] * pa, g += p[1] * pa, b += p[2] * pa, a += pa, area += wt;
        }
      }
      uint8_t* d = out.Pixel(x, y);
      if (a > 0) {
        d[0] = static_cast<uint8_t>(std::lround(r / a)), d[1] = static_cast<uint8_t>(std::lround(g / a));
        d[2] = static_cast<uint8_t>(std::lround(b / a));
      } else {
        d[0] = d[1] = d[2] = 0;
      }
      d[3] = static_cast<uint8_t>(std::lround(area > 0 ? a / area : 0));
    }
  }
  return out;
}

// Whether a quad's edges run along the screen's axes (upright, or flipped).
bool Upright(const std::array<Vec2, 4>& c) {
  auto same = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
  return same(c[0].y, c[1].y) && same(c[2].y, c[3].y) && same(c[0].x, c[3].x) && same(c[1].x, c[2].x);
}

struct CopyKey {
  const Sprite* sprite;
  bool turned;
  int width, height;
  bool operator==(const CopyKey&) const = default;
};

struct CopyKeyHash {
  size_t operator()(const CopyKey& k) const {
    size_t h = std::hash<const void*>()(k.sprite);
    return ((h * 31 + k.turned) * 1000003 + static_cast<size_t>(k.width)) * 1000003 +
           static_cast<size_t>(k.height);
  }
};

struct QuadKey {
  uint32_t texture;
  std::array<Vec2, 4> corners;
  Color tint;
  bool operator==(const QuadKey&) const = default;
};

struct QuadKeyHash {
  size_t operator()(const QuadKey& k) const {
    auto mix = [](size_t h, float v) {
      uint32_t bits;
      std::memcpy(&bits, &v, sizeof bits);
      return (h ^ bits) * 1099511628211ull;
    };
    size_t h = 1469598103934665603ull ^ k.texture;
    for (const Vec2& p : k.corners) h = mix(mix(h, p.x), p.y);
    return mix(mix(mix(mix(h, k.tint.r), k.tint.g), k.tint.b), k.tint.a);
  }
};

}  // namespace

struct RenderSystem::WorldScratch {
  struct Entry {
    Quad quad;
    const SpriteRenderer* tiled = nullptr;  // tiled renderers are split into pieces at the end
    bool hidden = false;                    // exactly under an identical quad
  };
  std::vector<Entry> entries;
  std::unordered_set<QuadKey, QuadKeyHash> drawn;
  // Copies of pictures for the software renderer.
  struct Copy {
    TextureId id;
    uint64_t lastFrame = 0;  // when it was last asked for
    bool seen = false;
    bool made = false;
  };
  std::unordered_map<CopyKey, Copy, CopyKeyHash> copies;
  uint64_t frame = 0;
};

void RenderSystem::SetRenderer(Renderer* r) {
  if (r != renderer_) scratch_->copies.clear();  // texture ids belong to the renderer that issued them
  renderer_ = r;
}

TextureId RenderSystem::CopyOf(const Sprite* sprite, bool turned, int width, int height) {
  WorldScratch& ws = *scratch_;
  WorldScratch::Copy& c = ws.copies[CopyKey{sprite, turned, width, height}];
  const bool sized = width > 0 && height > 0;
  // A size seen on one frame only is an animation passing through: not worth a copy.
  const bool wanted = !sized || (c.seen && c.lastFrame + 1 >= ws.frame);
  c.seen = true;
  c.lastFrame = ws.frame;
  if (c.made || !wanted || !renderer_) return c.id;
  c.made = true;
  const Image& in = sprite->image;
  if (in.Empty()) return c.id;
  // Turned copies are shrunk first (to the turned size) and then turned.
  Image pic;
  if (sized) {
    const int w = turned ? height : width, h = turned ? width : height;
    if (w > in.width || h > in.height) return c.id;  // only ever shrink
    pic = Shrink(in, w, h);
  }
  if (turned) pic = RotateClockwise(sized ? pic : in);
  c.id = renderer_->Upload(sized || turned ? pic : in);
  return c.id;
}

void RenderSystem::CollectWorld(bool overlay, GameObject* overlayRoot, DrawLayer& layer,
                                const LayerTransform& toPixels) {
  // Copies of pictures (turned, shrunk to their size on screen) for the software renderer only:
  // GPUs turn and filter for free.
  const bool copies = renderer_ && renderer_->BackendName() == "software";
  std::vector<WorldScratch::Entry>& entries = scratch_->entries;
  entries.clear();
  for (SpriteRenderer* r : engine_.All<SpriteRenderer>()) {
    if (!r->IsActiveAndEnabled() || r->color.a <= 0) continue;
    if (UnderRoot(r->gameObject(), overlayRoot) != overlay) continue;
    if (!r->sprite) continue;
    WorldScratch::Entry w;
    w.quad.texture = TextureOf(r->sprite, copies);  // first: a sprite's size may come with its pixels
    Vec3 c[4];
    r->WorldCorners(c);
    w.quad.corners = {c[0].XY(), c[1].XY(), c[2].XY(), c[3].XY()};
    w.quad.tint = r->color;
    w.quad.sortingOrder = r->sortingOrder;
    if (r->tiled) {
      w.tiled = r;
      if (copies && Upright(w.quad.corners) && r->tiles.x > 0 && r->tiles.y > 0) {
        // Whole tiles of a whole number of pixels (a floor at the camera's usual size) are drawn
        // from a copy of the tile at that size; the pieces at the ends stay scaled.
        Vec2 a = toPixels.Apply(w.quad.corners[0]), b = toPixels.Apply(w.quad.corners[2]);
        float tw = std::fabs(b.x - a.x) / r->tiles.x, th = std::fabs(b.y - a.y) / r->tiles.y;
        auto whole = [](float v) { return std::fabs(v - std::round(v)) < 0.01f && v >= 1; };
        if (whole(tw) && whole(th))
          if (TextureId t = CopyOf(r->sprite, false, static_cast<int>(std::round(tw)),
                                   static_cast<int>(std::round(th)))) {
            w.quad.texture = t;
            ++sizedCopiesDrawn_;
          }
      }
    } else if (copies) {
      bool turned = TurnedQuarter(w.quad.corners);
      if (turned) {
        // The turned copy's corners, top-left first, are the picture's bottom-left, top-left,
        // top-right and bottom-right: the same pixels land on the same spots.
        const auto q = w.quad.corners;
        w.quad.corners = {q[3], q[0], q[1], q[2]};
      }
      if (turned || Upright(w.quad.corners)) {
        // The whole pixels the quad covers once its edges are snapped (as the renderer does).
        Vec2 a = toPixels.Apply(w.quad.corners[0]), b = toPixels.Apply(w.quad.corners[2]);
        int width = static_cast<int>(std::fabs(std::round(b.x) - std::round(a.x)));
        int height = static_cast<int>(std::fabs(std::round(b.y) - std::round(a.y)));
        TextureId t = width > 0 && height > 0 ? CopyOf(r->sprite, turned, width, height) : TextureId{};
        if (t)
          ++sizedCopiesDrawn_;
        else if (turned)
          t = CopyOf(r->sprite, true, 0, 0);
        if (t) {
          w.quad.texture = t;
        } else if (turned) {
          w.quad.corners = {c[0].XY(), c[1].XY(), c[2].XY(), c[3].XY()};  // no copy: as it was
        }
      }
    }
    entries.push_back(w);
  }
  // In draw order; then, from the top down, leave out any quad an identical one covers exactly.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const auto& a, const auto& b) { return a.quad.sortingOrder < b.quad.sortingOrder; });
  auto& drawn = scratch_->drawn;
  drawn.clear();
  for (size_t i = entries.size(); i-- > 0;) {
    auto& w = entries[i];
    if (!w.tiled) w.hidden = !drawn.insert(QuadKey{w.quad.texture.value, w.quad.corners, w.quad.tint}).second;
  }
  for (const auto& w : entries) {
    if (w.hidden) {
      ++hiddenDuplicates_;
    } else if (const SpriteRenderer* r = w.tiled) {
      layer.AddTiled(w.quad.texture, w.quad.corners, r->tiles.x, r->tiles.y, r->offset.x, r->offset.y,
                     r->color, r->sortingOrder);
    } else {
      layer.AddQuad(w.quad);
    }
  }
  if (overlay) return;
  for (TextRenderer* t : engine_.All<TextRenderer>()) {
    if (!t->IsActiveAndEnabled() || t->text.empty()) continue;
    Vec3 p = t->gameObject()->Position();
    TextStyle style;
    style.pixelSize = t->height * 1.35f;
    style.color = t->color;
    style.align = TextAlign::MiddleCenter;
    style.outlineWidth = t->outline ? t->height * 0.09f : 0;
    style.outlineColor = Color{0.1f, 0.12f, 0.2f, 0.85f};
    float w = 4, h = t->height * 2;
    layer.AddText(t->text, Rect{p.x - w / 2, p.y - h / 2, w, h}, style, t->sortingOrder);
  }
}

// The interface layer comes from the screen-layer source (the interface toolkit), which asks for
// textures and text sizes through this.
class RenderSystem::ScreenResources final : public ScreenLayerSource::Resources {
 public:
  explicit ScreenResources(RenderSystem& system) : system_(system) {}
  TextureId TextureOf(const Sprite* sprite) override { return system_.TextureOf(sprite); }
  Vec2 MeasureText(const std::string& text, float pixelSize) override {
    return system_.renderer_ ? system_.renderer_->MeasureText(text, pixelSize) : Vec2{};
  }

 private:
  RenderSystem& system_;
};

void RenderSystem::CollectUi() {
  ScreenLayerSource* source = engine_.FindModule<ScreenLayerSource>();
  if (!source) return;
  ScreenResources resources(*this);
  source->CollectScreen(list_.screen, resources);
}

void RenderSystem::Render() {
  if (!renderer_) return;
  Draw();
  renderer_->Present();
}

void RenderSystem::Draw() {
  if (!renderer_) return;
  // The game's area of the output (all of it unless the output's shape is outside the game's
  // range: then bands of the clear colour stay round it).
  const PixelRect area = engine_.ScreenAreaOf(renderer_->OutputSize());
  renderer_->SetViewport(area);
  PixelSize out = area.Size();
  // Large outputs on the software renderer are drawn at half size and scaled up once at the end.
  const PixelSize reduced = ReducedDrawSize(out);
  const bool drawReduced = !reduced.Empty() && renderer_->BeginReducedFrame(reduced);
  if (drawReduced) out = reduced;
  Camera* main = Camera::Main(engine_);
  Camera* overlayCam = OverlayCamera(engine_);
  GameObject* overlayRoot = overlayCam ? overlayCam->gameObject()->Root() : nullptr;
  const LayerTransform worldToPixels = main ? ToOrtho(*main, out).PixelTransform() : LayerTransform{};
  const LayerTransform overlayToPixels =
      overlayCam ? ToOrtho(*overlayCam, out).PixelTransform() : LayerTransform{};
  list_.Clear();
  overlay_.Clear();
  hiddenDuplicates_ = 0;
  sizedCopiesDrawn_ = 0;
  WorldScratch& ws = *scratch_;
  ++ws.frame;
  CollectWorld(false, overlayRoot, list_.world, worldToPixels);
  CollectUi();
  if (overlayCam) CollectWorld(true, overlayRoot, overlay_, overlayToPixels);
  list_.Sort();
  overlay_.Sort();
  // Copies nobody has asked for in a while (a size an animation stopped at, a resized window) go.
  constexpr uint64_t kCopyIdleFrames = 120;
  if (ws.frame % kCopyIdleFrames == 0) {
    for (auto it = ws.copies.begin(); it != ws.copies.end();) {
      if (it->second.lastFrame + kCopyIdleFrames < ws.frame) {
        renderer_->Release(it->second.id);
        it = ws.copies.erase(it);
      } else {
        ++it;
      }
    }
  }

  renderer_->BeginFrame(main ? main->clearColor : Color{0, 0, 0, 1});
  if (main) renderer_->Draw(list_.world, worldToPixels);
  if (ScreenLayerSource* source = engine_.FindModule<ScreenLayerSource>())
    renderer_->Draw(list_.screen, source->ScreenTransform(out));
  if (overlayCam) renderer_->Draw(overlay_, overlayToPixels);
  if (drawReduced) renderer_->EndReducedFrame();
}

}  // namespace eng
