// Backend-neutral half of the renderer: textures, sorting, culling, batching and the text cache.
// The SDL backends live in SdlRenderer.cpp, the null one in NullRenderer.cpp.
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/ImageUtil.h"

namespace eng {

namespace {

// Text rasters unused for this many frames are freed (labels that changed, panels that closed).
constexpr uint64_t kTextIdleFrames = 90;
// How often the text cache is swept, in frames; also swept at once when it grows past the cap.
constexpr uint64_t kTextSweepPeriod = 30;
constexpr size_t kTextCacheCap = 512;
// Text bigger than this (pixels per em on the output) is drawn at this size and stretched.
constexpr int kMaxTextPixels = 512;

uint8_t ToByte(float c) {
  return static_cast<uint8_t>(std::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f);
}

HAlign HorizontalOf(TextAlign a) {
  switch (a) {
    case TextAlign::UpperLeft:
    case TextAlign::MiddleLeft:
    case TextAlign::LowerLeft:
      return HAlign::Left;
    case TextAlign::UpperRight:
    case TextAlign::MiddleRight:
    case TextAlign::LowerRight:
      return HAlign::Right;
    default:
      return HAlign::Center;
  }
}

int VerticalOf(TextAlign a) {  // 0 upper, 1 middle, 2 lower
  return static_cast<int>(a) / 3;
}

bool IsOpaque(const Image& image) {
  for (size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] != 255) return false;
  return !image.rgba.empty();
}

}  // namespace

Renderer::~Renderer() = default;

void Renderer::Report(std::string_view key, const std::string& message) {
  auto [it, fresh] = reported_.try_emplace(std::string(key), true);
  if (!fresh) return;
  if (log_) {
    log_->Warn("render: " + message);
  } else {
    std::fprintf(stderr, "[render] %s\n", message.c_str());
  }
}

// ---- Textures --------------------------------------------------------------------------------

TextureId Renderer::Upload(const Image& image, std::string_view name) {
  return UploadImage(image, name, true);
}

TextureId Renderer::UploadImage(const Image& image, std::string_view name, bool bleed) {
  if (image.Empty() || image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    Report("upload-empty", "an empty or short image was uploaded" +
                               (name.empty() ? std::string() : " as '" + std::string(name) + "'"));
    return {};
  }
  std::string error;
  void* native = CreateNative(image, bleed, &error);
  if (!native) {
    Report("upload-failed", "texture upload failed" +
                                (name.empty() ? std::string() : " for '" + std::string(name) + "'") + ": " +
                                error);
    return {};
  }
  TextureId id = textures_.Insert(native, {image.width, image.height}, name);
  if (TextureCache::Entry* e = textures_.Get(id)) e->opaque = IsOpaque(image);
  return id;
}

bool Renderer::Update(TextureId id, const Image& image) {
  TextureCache::Entry* e = textures_.Get(id);
  if (!e || image.width != e->size.width || image.height != e->size.height ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4)
    return false;
  ForgetBaseWith(id);
  if (!UpdateNative(e->native, image, true)) return false;
  e->opaque = IsOpaque(image);
  return true;
}

void Renderer::Release(TextureId id) {
  ForgetBaseWith(id);
  if (void* native = textures_.Remove(id)) DestroyNative(native);
}

void Renderer::ReleaseAllTextures() {
  textCache_.clear();
  std::vector<TextureId> ids;
  textures_.ForEach([&](TextureId id, TextureCache::Entry&) { ids.push_back(id); });
  for (TextureId id : ids) Release(id);
}

// ---- Text ------------------------------------------------------------------------------------

void Renderer::SetFont(std::shared_ptr<Font> font) {
  SweepTextCache(true);
  font_ = std::move(font);
  fontFailed_ = false;
}

Font* Renderer::GetFont() {
  if (!font_ && !fontFailed_) {
    std::string error;
    font_ = Font::Open(Font::kDefaultPattern, &error);
    if (!font_) {
      fontFailed_ = true;
      Report("font", "no font, text will not be drawn: " + error);
    }
  }
  return font_.get();
}

Vec2 Renderer::MeasureText(std::string_view text, float pixelSize) {
  Font* f = GetFont();
  return f ? f->Measure(text, pixelSize) : Vec2{};
}

const Renderer::TextEntry* Renderer::TextRaster(const std::string& text, int pixelSize, int outlinePx,
                                                HAlign align) {
  textKey_.assign(text);
  textKey_ += '\x1f';
  textKey_ += std::to_string(pixelSize);
  textKey_ += ',';
  textKey_ += std::to_string(outlinePx);
  textKey_ += ',';
  textKey_ += static_cast<char>('0' + static_cast<int>(align));
  auto it = textCache_.find(textKey_);
  if (it != textCache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.fill ? &it->second : nullptr;
  }
  if (textCache_.size() >= kTextCacheCap) SweepTextCache(false);

  TextEntry entry;
  entry.lastUsed = frame_;
  Font* font = GetFont();
  Font::Raster raster;
  if (font && font->Rasterize(text, pixelSize, outlinePx, align, raster)) {
    entry.fill = UploadImage(raster.fill, {}, false);
    if (!raster.outline.Empty()) entry.outline = UploadImage(raster.outline, {}, false);
    entry.box = raster.box;
    entry.padding = raster.padding;
    entry.size = {raster.fill.width, raster.fill.height};
  }
  ++stats_.textsRasterized;
  // Text that draws nothing (only spaces, no font) is cached too, so it is not retried every frame.
  auto& stored = textCache_[textKey_] = entry;
  return stored.fill ? &stored : nullptr;
}

void Renderer::SweepTextCache(bool all) {
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    bool idle = all || it->second.lastUsed + kTextIdleFrames < frame_ ||
                (textCache_.size() >= kTextCacheCap && it->second.lastUsed < frame_);
    if (idle) {
      Release(it->second.fill);
      Release(it->second.outline);
      it = textCache_.erase(it);
    } else {
      ++it;
    }
  }
}

// ---- Frame -----------------------------------------------------------------------------------

void Renderer::BeginFrame(Color clear) {
  ++frame_;
  if (frame_ % kTextSweepPeriod == 0) SweepTextCache(false);
  stats_ = RenderStats{};
  stats_.textCacheEntries = static_cast<int>(textCache_.size());
  clearPending_ = true;
  clearColor_ = clear;
}

void Renderer::FinishClear() {
  if (!clearPending_) return;
  clearPending_ = false;
  Clear(clearColor_);
}

void Renderer::Render(const DrawList& list, const OrthoCamera& camera, const CanvasScaler& canvas) {
  PixelSize out = OutputSize();
  OrthoCamera cam = camera;
  cam.SetViewport(out);
  CanvasScaler scaler = canvas;
  scaler.SetOutput(out);
  BeginFrame(camera.clearColor);
  Draw(list.world, cam.PixelTransform());
  Draw(list.screen, scaler.PixelTransform());
  stats_.textCacheEntries = static_cast<int>(textCache_.size());
}

void Renderer::Draw(const DrawLayer& layer, const LayerTransform& toPixels) {
  const auto& items = layer.Items();
  if (items.empty()) return;
  order_.resize(items.size());
  for (uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
  if (!layer.IsSorted()) {
    std::stable_sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      return items[a].quad.sortingOrder < items[b].quad.sortingOrder;
    });
  }
  const PixelSize out = DrawSize();
  const float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
  prepared_.clear();
  for (uint32_t index : order_) {
    const DrawLayer::Item& item = items[index];
    Prepared p;
    if (item.textIndex >= 0) {
      p.text = item.textIndex;
      prepared_.push_back(p);
      continue;
    }
    const Quad& q = item.quad;
    if (q.texture.Valid()) {
      const TextureCache::Entry* e = textures_.Get(q.texture);
      if (!e) {
        ++stats_.quadsCulled;
        continue;
      }
      p.native = e->native;
      p.texture = q.texture.value;
      p.opaque = e->opaque && ToByte(q.tint.a) == 255;
    }
    if (q.tint.a <= 0) {
      ++stats_.quadsCulled;
      continue;
    }
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int c = 0; c < 4; ++c) {
      p.px[c] = toPixels.Apply(q.corners[static_cast<size_t>(c)]);
      minX = std::min(minX, p.px[c].x), maxX = std::max(maxX, p.px[c].x);
      minY = std::min(minY, p.px[c].y), maxY = std::max(maxY, p.px[c].y);
    }
    Vec2 d1 = p.px[2] - p.px[0], d2 = p.px[3] - p.px[1];
    float area2 = std::fabs(d1.x * d2.y - d1.y * d2.x);
    if (maxX <= 0 || maxY <= 0 || minX >= w || minY >= h || area2 < 1e-4f || !std::isfinite(area2)) {
      ++stats_.quadsCulled;
      continue;
    }
    p.uv = q.uv;
    p.tint = q.tint;
    prepared_.push_back(p);
  }
  const size_t drawn = clearPending_ ? ClearOrRestoreBase(layer, toPixels) : 0;
  for (size_t i = drawn; i < prepared_.size(); ++i) DrawPrepared(prepared_[i], layer, toPixels);
  Flush();
}

void Renderer::DrawPrepared(const Prepared& p, const DrawLayer& layer, const LayerTransform& toPixels) {
  if (p.text >= 0) {
    DrawText(layer.Texts()[static_cast<size_t>(p.text)], toPixels);
  } else {
    AddQuadVertices(p.native, p.px, p.uv, p.tint, p.opaque);
  }
}

// ---- The kept base ----------------------------------------------------------------------------
// A software frame begins with its clear and then, as the world layer is drawn from the lowest
// order up, the floor, the walls and the slots: a large share of its pixels, the same on every
// frame. Once a frame begins with the same quads as the frame before (same pictures, tints and
// pixel corners, up to the first text label), the picture is saved as soon as those quads are
// drawn, and the frames after that begin with the same quads put the saved picture back in place
// of the clear and the quads. Those pixels are exactly the ones the frame would have drawn; what
// comes later is drawn over them as before. The base is dropped when a picture in it is released
// or replaced, and saved again when the frame's first quads change.

void Renderer::ForgetBaseWith(TextureId id) {
  if (!baseKept_ || !id.Valid()) return;
  for (const BaseKey& k : baseKeys_)
    if (k.texture == id.value) {
      baseKept_ = false;
      return;
    }
}

size_t Renderer::ClearOrRestoreBase(const DrawLayer& layer, const LayerTransform& toPixels) {
  clearPending_ = false;
  const FrameShape shape{clearColor_, viewport_, DrawSize()};
  frameKeys_.clear();
  for (const Prepared& p : prepared_) {
    if (p.text >= 0) break;
    BaseKey k;
    k.texture = p.texture;
    k.opaque = p.opaque;
    k.rgba[0] = ToByte(p.tint.r), k.rgba[1] = ToByte(p.tint.g), k.rgba[2] = ToByte(p.tint.b);
    k.rgba[3] = ToByte(p.tint.a);
    for (int c = 0; c < 4; ++c) k.px[2 * c] = p.px[c].x, k.px[2 * c + 1] = p.px[c].y;
    k.uv = p.uv;
    frameKeys_.push_back(k);
  }
  auto common = [&](const std::vector<BaseKey>& a) {
    const size_t n = std::min(a.size(), frameKeys_.size());
    size_t i = 0;
    while (i < n && a[i] == frameKeys_[i]) ++i;
    return i;
  };
  // The kept base still fits when this frame begins with all of its quads.
  const size_t kept =
      baseKept_ && baseShape_ == shape && common(baseKeys_) == baseKeys_.size() ? baseKeys_.size() : 0;
  const size_t steady = lastShape_ == shape ? common(lastKeys_) : 0;
  lastKeys_.swap(frameKeys_);
  lastShape_ = shape;
  // After a while a base grows when more quads than it holds have come to rest (waiting, so one
  // that changes every few frames does not have the picture saved every few frames).
  constexpr int kUsesBeforeGrowing = 8;
  const bool grow = steady > kept && baseUses_ >= kUsesBeforeGrowing;
  if (kept > 0 && !grow && RestoreBase(base_, clearColor_)) {
    stats_.quadsDrawn += static_cast<int>(kept);
    ++stats_.drawCalls;
    ++baseUses_;
    return kept;
  }
  baseKept_ = false;
  Clear(clearColor_);
  if (steady == 0) return 0;
  // The quads that began this frame and the last one, then the picture saved.
  for (size_t i = 0; i < steady; ++i) DrawPrepared(prepared_[i], layer, toPixels);
  Flush();
  if (SaveBase(base_)) {
    baseKeys_.assign(lastKeys_.begin(), lastKeys_.begin() + static_cast<std::ptrdiff_t>(steady));
    baseShape_ = shape;
    baseKept_ = true;
    baseUses_ = 0;
  }
  return steady;
}

void Renderer::AddQuadVertices(void* native, const Vec2 (&px)[4], const UvRect& uv, Color tint, bool opaque) {
  if (native != batchTexture_ || opaque != batchOpaque_) {
    Flush();
    batchTexture_ = native;
    batchOpaque_ = opaque;
  }
  Vertex v{};
  v.r = ToByte(tint.r), v.g = ToByte(tint.g), v.b = ToByte(tint.b), v.a = ToByte(tint.a);
  const Vec2 uvs[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
  int base = static_cast<int>(vertices_.size());
  for (int c = 0; c < 4; ++c) {
    v.position = px[c];
    v.uv = uvs[c];
    vertices_.push_back(v);
  }
  for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
  ++stats_.quadsDrawn;
}

void Renderer::Flush() {
  if (!indices_.empty()) {
    DrawTriangles(batchTexture_, vertices_, indices_, batchOpaque_);
    ++stats_.drawCalls;
  }
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  batchOpaque_ = false;
}

void Renderer::DrawText(const TextItem& text, const LayerTransform& toPixels) {
  const TextStyle& style = text.style;
  if (style.color.a <= 0 && style.outlineColor.a <= 0) return;
  float ppu = toPixels.PixelsPerUnit();
  float sizePx = style.pixelSize * ppu;
  if (!(sizePx >= 1.0f) || !std::isfinite(sizePx)) return;
  // Huge text is rasterised at a capped size and stretched, so one label cannot ask for a
  // texture of unbounded size.
  int rasterSize = std::min(kMaxTextPixels, static_cast<int>(std::lround(sizePx)));
  float stretch = sizePx / static_cast<float>(rasterSize);
  int outlinePx = 0;
  if (style.outlineWidth > 0 && style.outlineColor.a > 0)
    outlinePx = std::max(1, static_cast<int>(std::lround(style.outlineWidth * ppu / stretch)));
  ++stats_.textsDrawn;
  if (!DrawsPixels()) return;

  const TextEntry* e = TextRaster(text.text, rasterSize, outlinePx, HorizontalOf(style.align));
  if (!e) return;
  Vec2 a = toPixels.Apply({text.rect.x, text.rect.y});
  Vec2 b = toPixels.Apply({text.rect.x + text.rect.w, text.rect.y + text.rect.h});
  float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  Vec2 box = e->box * stretch;
  float x = left, y = top;
  switch (HorizontalOf(style.align)) {
    case HAlign::Left:
      break;
    case HAlign::Center:
      x = (left + right - box.x) * 0.5f;
      break;
    case HAlign::Right:
      x = right - box.x;
      break;
  }
  int v = VerticalOf(style.align);
  if (v == 1) y = (top + bottom - box.y) * 0.5f;
  if (v == 2) y = bottom - box.y;
  // Whole pixels keep unstretched glyphs crisp.
  if (stretch == 1.0f) x = std::round(x), y = std::round(y);
  float pad = e->padding * stretch;
  float x0 = x - pad, y0 = y - pad;
  float x1 = x0 + e->size.width * stretch, y1 = y0 + e->size.height * stretch;
  const Vec2 px[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  const PixelSize out = DrawSize();
  if (x1 <= 0 || y1 <= 0 || x0 >= out.width || y0 >= out.height) {
    ++stats_.quadsCulled;
    return;
  }
  if (e->outline) {
    if (const TextureCache::Entry* t = textures_.Get(e->outline))
      AddQuadVertices(t->native, px, {}, style.outlineColor);
  }
  if (style.color.a > 0) {
    if (const TextureCache::Entry* t = textures_.Get(e->fill))
      AddQuadVertices(t->native, px, {}, style.color);
  }
}

// ---- Read back -------------------------------------------------------------------------------

bool Renderer::SavePng(const std::string& path, std::string* error) {
  Image img;
  std::string why;
  if (!ReadPixels(img, &why)) {
    if (error) *error = "cannot save '" + path + "': " + why;
    return false;
  }
  return eng::SavePng(img, path, error);
}

}  // namespace eng
