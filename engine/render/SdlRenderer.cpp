// The SDL backends of Renderer: a window's SDL_Renderer, or SDL's software renderer drawing into
// an offscreen surface. Textures are SDL_Textures in ARGB8888 with straight-alpha blending and
// linear filtering; quads go out through SDL_RenderGeometry.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/ImageUtil.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftTriangle.h"

namespace eng {

namespace {

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

bool HasTransparentTexel(const Image& image) {
  for (size_t i = 3; i < image.rgba.size(); i += 4)
    if (image.rgba[i] == 0) return true;
  return false;
}

// Textures and the offscreen target use SDL's native 32-bit layout: the software renderer has fast
// blitters for it (straight RGBA bytes fall back to slower ones), and GPUs take it as is.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;
// Uploads convert at most this many bytes of rows at a time.
constexpr int kConvertBandBytes = 256 * 1024;

class SdlRenderer final : public Renderer {
 public:
  // Takes ownership of `renderer` and of `target` (nullptr for a window).
  SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
      name_ = info.name ? info.name : "sdl";
      software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }

  ~SdlRenderer() override {
    ReleaseAllTextures();
    if (reduced_) SDL_DestroyTexture(reduced_);
    SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
  }

  std::string_view BackendName() const override { return name_; }

  PixelSize OutputSize() const override {
    if (drawingReduced_) return reducedSize_;
    if (target_) return offscreenSize_;
    PixelSize s;
    if (SDL_GetRendererOutputSize(renderer_, &s.width, &s.height) != 0) return {};
    return s;
  }

  PixelSize DrawSize() const override { return drawingReduced_ ? reducedSize_ : Renderer::DrawSize(); }

  bool ResizeOutput(PixelSize size) override {
    if (!target_ || size.Empty() || size.width > target_->w || size.height > target_->h) return false;
    offscreenSize_ = size;
    return true;
  }

  void SetOffscreenSize(PixelSize size) { offscreenSize_ = size; }

  void Present() override {
    FinishClear();
    if (!target_) SDL_RenderPresent(renderer_);
  }

  bool BeginReducedFrame(PixelSize size) override {
    FinishClear();
    if (!software_ || drawingReduced_ || size.Empty()) return false;
    if (reduced_ && !(reducedSize_ == size)) {
      SDL_DestroyTexture(reduced_);
      reduced_ = nullptr;
    }
    if (!reduced_) {
      reduced_ =
          SDL_CreateTexture(renderer_, kPixelFormat, SDL_TEXTUREACCESS_TARGET, size.width, size.height);
      if (!reduced_) {
        Report("reduced",
               std::string("drawing large frames at full size: SDL_CreateTexture failed: ") + SDL_GetError());
        return false;
      }
      reducedSize_ = size;
      // Each drawn pixel doubled: exact at a half size, and a fraction of what a filtered copy costs.
      SDL_SetTextureScaleMode(reduced_, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(reduced_, SDL_BLENDMODE_NONE);
    }
    if (SDL_SetRenderTarget(renderer_, reduced_) != 0) {
      Report("reduced",
             std::string("drawing large frames at full size: SDL_SetRenderTarget failed: ") + SDL_GetError());
      return false;
    }
    drawingReduced_ = true;
    return true;
  }

  void EndReducedFrame() override {
    FinishClear();
    if (!drawingReduced_) return;
    drawingReduced_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (viewport_.Empty()) {
      SDL_RenderCopy(renderer_, reduced_, nullptr, nullptr);
      return;
    }
    // The bands round the game's area keep the frame's clear colour.
    ClearWhole(lastClear_);
    const SDL_Rect area = ToSdl(viewport_);
    SDL_RenderCopy(renderer_, reduced_, nullptr, &area);
  }

  bool ReadPixels(Image& out, std::string* error) override {
    FinishClear();
    PixelSize s = OutputSize();
    if (s.Empty()) {
      SetError(error, "the output has no size");
      return false;
    }
    out.width = s.width;
    out.height = s.height;
    out.rgba.assign(static_cast<size_t>(s.width) * s.height * 4, 0);
    // The whole output, bands included (a read is measured from the viewport's corner).
    SDL_RenderSetViewport(renderer_, nullptr);
    const SDL_Rect all{0, 0, s.width, s.height};
    if (SDL_RenderReadPixels(renderer_, &all, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), s.width * 4) != 0) {
      SetError(error, std::string("SDL_RenderReadPixels failed: ") + SDL_GetError());
      out = Image{};
      return false;
    }
    // The screen is opaque whatever the backbuffer's alpha says.
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    return true;
  }

 protected:
  void* CreateNative(const Image& image, bool bleed, std::string* error) override {
    // On the software renderer textures are streaming ones: locking one gives its pixels in place
    // (for the triangles drawn here, see DrawTriangles); they draw exactly as static ones.
    const int access = software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(renderer_, kPixelFormat, access, image.width, image.height);
    if (!t) {
      SetError(error, "SDL_CreateTexture(" + std::to_string(image.width) + "x" +
                          std::to_string(image.height) + ") failed: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    if (!UpdateNative(t, image, bleed)) {
      SetError(error, std::string("SDL_UpdateTexture failed: ") + SDL_GetError());
      SDL_DestroyTexture(t);
      return nullptr;
    }
    return t;
  }

  bool UpdateNative(void* native, const Image& image, bool bleed) override {
    ForgetStretchesOf(static_cast<SDL_Texture*>(native));
    const Image* src = &image;
    Image bled;
    // Only pictures with fully transparent texels have edges to fill: an opaque one (a full-screen
    // background) goes straight through, without an extra copy of its pixels.
    if (bleed && HasTransparentTexel(image)) {
      bled = image;
      BleedTransparentEdges(bled);
      src = &bled;
    }
    // Converted and sent a band of rows at a time: the picture is never held a third time (a
    // full-screen background would otherwise keep a converted copy as big as itself for good).
    const int pitch = image.width * 4;
    const int bandRows = std::clamp(kConvertBandBytes / std::max(pitch, 1), 1, std::max(image.height, 1));
    converted_.resize(static_cast<size_t>(pitch) * bandRows);
    for (int y = 0; y < image.height; y += bandRows) {
      const int rows = std::min(bandRows, image.height - y);
      if (SDL_ConvertPixels(image.width, rows, SDL_PIXELFORMAT_RGBA32,
                            src->rgba.data() + static_cast<size_t>(pitch) * y, pitch, kPixelFormat,
                            converted_.data(), pitch) != 0)
        return false;
      const SDL_Rect band{0, y, image.width, rows};
      if (SDL_UpdateTexture(static_cast<SDL_Texture*>(native), &band, converted_.data(), pitch) != 0)
        return false;
    }
    return true;
  }

  void DestroyNative(void* native) override {
    ForgetStretchesOf(static_cast<SDL_Texture*>(native));
    SDL_DestroyTexture(static_cast<SDL_Texture*>(native));
  }

  void Clear(Color c) override {
    lastClear_ = c;
    NextFrame();
    ClearWhole(c);
    // Layers are drawn in the game's area (a reduced picture is all area: it is copied there).
    if (!drawingReduced_ && !viewport_.Empty()) {
      const SDL_Rect area = ToSdl(viewport_);
      SDL_RenderSetViewport(renderer_, &area);
    }
  }

  static SDL_Rect ToSdl(PixelRect r) { return SDL_Rect{r.x, r.y, r.width, r.height}; }

  void ClearWhole(Color c) {
    auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_Surface* s = DirectSurface(); s && s->format->BytesPerPixel == 4) {
      // The same value SDL's clear writes, without its cache-bypassing stores: the frame's quads
      // are blended over these pixels next, and read them back from the cache instead of memory.
      SDL_RenderFlush(renderer_);
      const Uint32 value = SDL_MapRGBA(s->format, byte(c.r), byte(c.g), byte(c.b), 255);
      for (int y = 0; y < s->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        std::fill(row, row + s->w, value);
      }
      return;
    }
    SDL_SetRenderDrawColor(renderer_, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderClear(renderer_);
  }

  // The surface drawn into now when its pixels can be touched directly: the offscreen target or a
  // window's surface (the software renderer draws there), not the reduced picture.
  SDL_Surface* DirectSurface() const {
    if (drawingReduced_ || !software_) return nullptr;
    SDL_Surface* s = target_;
    if (!s) {
      SDL_Window* window = SDL_RenderGetWindow(renderer_);
      s = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    return s && !SDL_MUSTLOCK(s) && s->pixels ? s : nullptr;
  }

  // The kept base (see Renderer.cpp): the pixels of the surface drawn into, or of the reduced
  // picture (read back and written with SDL, which copies them row by row).
  bool SaveBase(SavedPicture& picture) override {
    SDL_RenderFlush(renderer_);
    if (drawingReduced_) {
      picture.size = reducedSize_;
      picture.format = kPixelFormat;
      picture.reduced = true;
      picture.pixels.resize(static_cast<size_t>(reducedSize_.width) * reducedSize_.height);
      SDL_RenderSetViewport(renderer_, nullptr);
      const SDL_Rect all{0, 0, reducedSize_.width, reducedSize_.height};
      const bool ok = SDL_RenderReadPixels(renderer_, &all, kPixelFormat, picture.pixels.data(),
                                           reducedSize_.width * 4) == 0;
      return ok;
    }
    SDL_Surface* s = DirectSurface();
    if (!s || s->format->BytesPerPixel != 4) return false;
    picture.size = {s->w, s->h};
    picture.format = s->format->format;
    picture.reduced = false;
    picture.pixels.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
      std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * s->w,
                  static_cast<const Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                  static_cast<size_t>(s->w) * 4);
    return true;
  }

  bool RestoreBase(const SavedPicture& picture, Color clear) override {
    if (picture.reduced != drawingReduced_) return false;
    if (drawingReduced_) {
      if (!(picture.size == reducedSize_)) return false;
      SDL_RenderFlush(renderer_);
      if (SDL_UpdateTexture(reduced_, nullptr, picture.pixels.data(), reducedSize_.width * 4) != 0)
        return false;
    } else {
      SDL_Surface* s = DirectSurface();
      if (!s || !(picture.size == PixelSize{s->w, s->h}) || picture.format != s->format->format) return false;
      SDL_RenderFlush(renderer_);
      for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch,
                    picture.pixels.data() + static_cast<size_t>(y) * s->w, static_cast<size_t>(s->w) * 4);
    }
    NextFrame();
    // As after a clear: the layers are drawn in the game's area.
    lastClear_ = clear;
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (!drawingReduced_ && !viewport_.Empty()) {
      const SDL_Rect area = ToSdl(viewport_);
      SDL_RenderSetViewport(renderer_, &area);
    }
    return true;
  }

  // Quads arrive as four vertices each (see Renderer::AddQuadVertices). Corners within a hundredth
  // of a pixel of axis-aligned count as aligned: a rotation's float noise (cos 90 = -4e-8) must not
  // send a quad down the triangle rasteriser, which costs about four times as much per pixel.
  void SnapAxisAlignedQuads() {
    for (size_t q = 0; q + 4 <= sdlVertices_.size(); q += 4) {
      SDL_FPoint* p[4];
      for (size_t k = 0; k < 4; ++k) p[k] = &sdlVertices_[q + k].position;
      auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
      bool upright = same(p[0]->y, p[1]->y) && same(p[2]->y, p[3]->y) && same(p[0]->x, p[3]->x) &&
                     same(p[1]->x, p[2]->x);
      bool turned = same(p[0]->x, p[1]->x) && same(p[2]->x, p[3]->x) && same(p[0]->y, p[3]->y) &&
                    same(p[1]->y, p[2]->y);
      if (!upright && !turned) continue;
      for (SDL_FPoint* v : p) v->x = std::round(v->x), v->y = std::round(v->y);
    }
  }

  // Whether quad q of sdlVertices_ is neither upright nor turned a quarter turn (after
  // SnapAxisAlignedQuads such quads are exactly axis-aligned, and SDL copies them as rectangles).
  bool Angled(size_t q) const {
    const SDL_FPoint* p[4];
    for (size_t k = 0; k < 4; ++k) p[k] = &sdlVertices_[q * 4 + k].position;
    const bool upright = p[0]->y == p[1]->y && p[2]->y == p[3]->y && p[0]->x == p[3]->x && p[1]->x == p[2]->x;
    const bool turned = p[0]->x == p[1]->x && p[2]->x == p[3]->x && p[0]->y == p[3]->y && p[1]->y == p[2]->y;
    return !upright && !turned;
  }

  // Whether quad q of sdlVertices_ is an upright, unmirrored quad of the whole picture with whole-
  // pixel corners (SDL copies it as a rectangle); `rect`: where, in the viewport's pixels.
  bool UprightWhole(size_t q, PixelRect& rect) const {
    const SDL_Vertex* v = &sdlVertices_[q * 4];
    const SDL_FPoint a = v[0].position, c = v[2].position;
    const bool ok = v[1].position.y == a.y && v[3].position.x == a.x && v[1].position.x == c.x &&
                    v[3].position.y == c.y && a.x == std::floor(a.x) && a.y == std::floor(a.y) &&
                    c.x == std::floor(c.x) && c.y == std::floor(c.y) && c.x > a.x && c.y > a.y &&
                    std::fabs(a.x) < 1e6f && std::fabs(a.y) < 1e6f && std::fabs(c.x) < 1e6f &&
                    std::fabs(c.y) < 1e6f && v[0].tex_coord.x == 0 && v[0].tex_coord.y == 0 &&
                    v[1].tex_coord.x == 1 && v[1].tex_coord.y == 0 && v[2].tex_coord.x == 1 &&
                    v[2].tex_coord.y == 1 && v[3].tex_coord.x == 0 && v[3].tex_coord.y == 1;
    if (ok)
      rect = {static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(c.x - a.x),
              static_cast<int>(c.y - a.y)};
    return ok;
  }

  static bool Inside(PixelRect inner, PixelRect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
  }

  // ---- Stretched copies -------------------------------------------------------------------------
  // SDL draws a quad of the whole picture at another size by stretching the picture (bilinear) to
  // that size, then copying the stretch as it copies any picture. A quad lying wholly inside the
  // output keeps its stretch here, made by the same SDL function, once it has been asked for on two
  // frames running; each frame then only copies it. Stretches unused for a while, and those of a
  // picture replaced or freed, go.
  struct Stretch {
    std::vector<uint32_t> pixels;
    uint64_t lastFrame = 0;
    bool made = false;
  };

  // The kept stretch of `texture` (whose pixels are `picture`) to w x h, or null when there is none yet.
  const std::vector<uint32_t>* StretchOf(SDL_Texture* texture, const SoftPixels& picture, int w, int h) {
    Stretch& st = stretches_[std::make_tuple(texture, w, h)];
    const bool wanted = st.lastFrame != 0 && st.lastFrame + 1 >= frame_;
    st.lastFrame = frame_;
    if (st.made) return &st.pixels;
    if (!wanted) return nullptr;
    st.made = true;
    if (!StretchInto(picture, w, h, st.pixels)) st.pixels.clear();
    return st.pixels.empty() ? nullptr : &st.pixels;
  }

  static bool StretchInto(const SoftPixels& picture, int w, int h, std::vector<uint32_t>& out) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels, picture.width, picture.height, 32,
                                                           picture.pitch * 4, kPixelFormat);
    out.assign(static_cast<size_t>(w) * h, 0);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormatFrom(out.data(), w, h, 32, w * 4, kPixelFormat);
    const bool ok = from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0;
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    return ok;
  }

  void ForgetStretchesOf(SDL_Texture* texture) {
    for (auto it = stretches_.begin(); it != stretches_.end();)
      it = std::get<0>(it->first) == texture ? stretches_.erase(it) : std::next(it);
  }

  void NextFrame() {
    constexpr uint64_t kIdleFrames = 120;
    if (++frame_ % kIdleFrames != 0) return;
    for (auto it = stretches_.begin(); it != stretches_.end();)
      it = it->second.lastFrame + kIdleFrames < frame_ ? stretches_.erase(it) : std::next(it);
  }

  // Whether a stretch made here and then copied gives the pixels SDL's renderer gives for a
  // stretched quad: checked once, with a renderer of SDL's own drawing a small scene both ways.
  bool StretchAgrees() {
    if (stretchAgrees_ >= 0) return stretchAgrees_ == 1;
    stretchAgrees_ = 0;
    constexpr int kW = 64, kH = 64, kPw = 37, kPh = 23;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, kPixelFormat);
    SDL_Renderer* r = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
    SDL_Texture* t = r ? SDL_CreateTexture(r, kPixelFormat, SDL_TEXTUREACCESS_STREAMING, kPw, kPh) : nullptr;
    if (t && !SDL_MUSTLOCK(out)) {
      uint32_t seed = 88172645u;
      auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed;
      };
      std::vector<uint32_t> pic(kPw * kPh);
      for (size_t i = 0; i < pic.size(); ++i)
        pic[i] = (next() & 0xffffff) | static_cast<uint32_t>(i * 7 % 256) << 24;
      SDL_UpdateTexture(t, nullptr, pic.data(), kPw * 4);
      SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      auto* px = static_cast<uint32_t*>(out->pixels);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) px[y * out->pitch / 4 + x] = next() | 0xff000000u;
      std::vector<uint32_t> mine(kW * kH);
      for (int y = 0; y < kH; ++y) std::memcpy(&mine[y * kW], &px[y * out->pitch / 4], kW * 4);
      struct Case {
        SDL_Rect to;
        SDL_BlendMode blend;
        SDL_Color tint;
      };
      const Case cases[] = {{{3, 5, 29, 41}, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
                            {{30, 2, 31, 11}, SDL_BLENDMODE_BLEND, {200, 150, 90, 170}},
                            {{9, 40, 50, 20}, SDL_BLENDMODE_NONE, {255, 255, 255, 255}}};
      const SoftPixels picture{pic.data(), kPw, kPw, kPh, true};
      const SoftPixels target{mine.data(), kW, kW, kH, true};
      std::vector<uint32_t> stretched;
      const int quad[6] = {0, 1, 2, 0, 2, 3};
      bool ok = true;
      for (const Case& c : cases) {
        const float x0 = static_cast<float>(c.to.x), y0 = static_cast<float>(c.to.y);
        const float x1 = x0 + static_cast<float>(c.to.w), y1 = y0 + static_cast<float>(c.to.h);
        const SDL_Vertex v[4] = {{{x0, y0}, c.tint, {0, 0}},
                                 {{x1, y0}, c.tint, {1, 0}},
                                 {{x1, y1}, c.tint, {1, 1}},
                                 {{x0, y1}, c.tint, {0, 1}}};
        SDL_SetTextureBlendMode(t, c.blend);
        SDL_RenderGeometry(r, t, v, 4, quad, 6);
        SDL_RenderFlush(r);
        ok = ok && StretchInto(picture, c.to.w, c.to.h, stretched);
        const SoftPixels s{stretched.data(), c.to.w, c.to.w, c.to.h, true};
        DrawSoftCopy(s, c.to.x, c.to.y, target, {0, 0, kW, kH}, c.blend != SDL_BLENDMODE_NONE, c.tint.r,
                     c.tint.g, c.tint.b, c.tint.a);
      }
      for (int y = 0; y < kH && ok; ++y)
        for (int x = 0; x < kW && ok; ++x)
          ok = ((px[y * out->pitch / 4 + x] ^ mine[y * kW + x]) & 0xffffff) == 0;
      stretchAgrees_ = ok ? 1 : 0;
    }
    if (t) SDL_DestroyTexture(t);
    if (r) SDL_DestroyRenderer(r);
    if (out) SDL_FreeSurface(out);
    return stretchAgrees_ == 1;
  }

  // The kinds of copy DrawSoftCopy makes that agree with SDL's blitters onto pixels of `format`: bit
  // 1 plain, 2 tinted, 4 blended, 8 tinted and blended. SDL chooses some blitters by the
  // processor's instruction set, so each kind is checked once, on pictures of every alpha copied
  // at several widths and places onto the same pixels both ways; a kind that disagrees stays SDL's.
  int CopiesThatAgree(Uint32 format) {
    if (auto it = copiesThatAgree_.find(format); it != copiesThatAgree_.end()) return it->second;
    constexpr int kW = 256, kH = 8;
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, kPixelFormat);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    int agree = 0;
    if (src && dst && !SDL_MUSTLOCK(src) && !SDL_MUSTLOCK(dst) && dst->format->BytesPerPixel == 4) {
      const bool alpha = dst->format->Amask != 0;
      uint32_t seed = 2463534242u;
      auto next = [&] {
        seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
        return seed;
      };
      auto row = [](SDL_Surface* sf, int y) {
        return reinterpret_cast<uint32_t*>(static_cast<Uint8*>(sf->pixels) +
                                           static_cast<size_t>(y) * sf->pitch);
      };
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) row(src, y)[x] = static_cast<uint32_t>(x) << 24 | (next() & 0xffffff);
      std::vector<uint32_t> start(kW * kH), mine;
      for (uint32_t& p : start) p = (next() & 0xffffff) | (alpha ? 0xff000000u : 0);
      const SoftPixels picture{static_cast<uint32_t*>(src->pixels), src->pitch / 4, kW, kH, true};
      struct Kind {
        int bit;
        bool blend;
        Uint8 r, g, b, a;
      };
      for (const Kind& k : {Kind{1, false, 255, 255, 255, 255}, Kind{2, false, 200, 150, 90, 170},
                            Kind{4, true, 255, 255, 255, 255}, Kind{8, true, 200, 150, 90, 170}}) {
        for (int y = 0; y < kH; ++y) std::memcpy(row(dst, y), &start[static_cast<size_t>(y) * kW], kW * 4);
        mine = start;
        SDL_SetSurfaceBlendMode(src, k.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetSurfaceColorMod(src, k.r, k.g, k.b);
        SDL_SetSurfaceAlphaMod(src, k.a);
        const SoftPixels out{mine.data(), kW, kW, kH, alpha};
        // The whole picture, then strips of 1 to 9 texels at odd places (a blitter's tail).
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        DrawSoftCopy(picture, 0, 0, out, {0, 0, kW, kH}, k.blend, k.r, k.g, k.b, k.a);
        for (int w = 1; w <= 9; ++w) {
          SDL_Rect from{w * 17, 0, w, kH}, to{w * 23 + 1, 0, w, kH};
          SDL_BlitSurface(src, &from, dst, &to);
          const SoftPixels strip{picture.pixels + from.x, picture.pitch, w, kH, true};
          DrawSoftCopy(strip, w * 23 + 1, 0, out, {0, 0, kW, kH}, k.blend, k.r, k.g, k.b, k.a);
        }
        bool same = true;
        for (int y = 0; y < kH && same; ++y)
          for (int x = 0; x < kW && same; ++x)
            same = ((row(dst, y)[x] ^ mine[static_cast<size_t>(y) * kW + x]) & 0xffffff) == 0;
        if (same) agree |= k.bit;
      }
    }
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    copiesThatAgree_[format] = agree;
    return agree;
  }

  // Quads [first, last) of sdlVertices_ through SDL.
  void SubmitToSdl(SDL_Texture* texture, size_t first, size_t last) {
    if (last <= first) return;
    const size_t n = last - first;
    for (size_t q = quadIndices_.size() / 6; q < n; ++q)
      for (int k : {0, 1, 2, 0, 2, 3}) quadIndices_.push_back(static_cast<int>(q * 4) + k);
    SDL_RenderGeometry(renderer_, texture, sdlVertices_.data() + first * 4, static_cast<int>(n * 4),
                       quadIndices_.data(), static_cast<int>(n * 6));
  }

  // Quad q drawn as SDL's software renderer draws its two triangles, straight into `target`.
  void DrawAngledQuad(size_t q, const SoftPixels& texture, const SoftPixels& target, bool blend) {
    PixelRect clip = viewport_.Empty() ? PixelRect{0, 0, target.width, target.height} : viewport_;
    const SDL_Vertex* v = &sdlVertices_[q * 4];
    SoftPoint src[4], dst[4];
    for (int k = 0; k < 4; ++k) {
      src[k] = {static_cast<int>(v[k].tex_coord.x * static_cast<float>(texture.width)),
                static_cast<int>(v[k].tex_coord.y * static_cast<float>(texture.height))};
      dst[k] = {static_cast<int>(v[k].position.x) * 2 + clip.x * 2,
                static_cast<int>(v[k].position.y) * 2 + clip.y * 2};
    }
    static constexpr int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (const auto& tri : kTriangles) {
      SoftTriangle t;
      for (int k = 0; k < 3; ++k) t.src[k] = src[tri[k]], t.dst[k] = dst[tri[k]];
      t.r = v[0].color.r, t.g = v[0].color.g, t.b = v[0].color.b, t.a = v[0].color.a;
      DrawSoftTriangle(texture, t, target, clip, blend);
    }
  }

  void DrawTriangles(void* native, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     bool opaque) override {
    sdlVertices_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const Vertex& v = vertices[i];
      sdlVertices_[i] = SDL_Vertex{{v.position.x, v.position.y}, {v.r, v.g, v.b, v.a}, {v.uv.x, v.uv.y}};
    }
    // SDL's software renderer turns an axis-aligned quad into a copy with a rectangle whose x and
    // width it truncates separately, so two quads meeting at 110.8 px can leave column 109 empty
    // (a crack through a tiled belt). Whole-pixel edges make the copy exact and seams meet.
    if (software_) SnapAxisAlignedQuads();
    auto* texture = static_cast<SDL_Texture*>(native);
    if (texture) SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Quads at an angle, which SDL rasterises pixel by pixel on its general path, are drawn here
    // with the same rules when the pixels drawn into can be reached (see SoftTriangle.h); the
    // rest, in between, still go to SDL, in order.
    SDL_Surface* surface = texture && ownTriangles_ ? DirectSurface() : nullptr;
    const bool reachable = surface && (surface->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                                       surface->format->format == SDL_PIXELFORMAT_RGB888);
    const size_t quads = vertices.size() / 4;
    if (!reachable || indices.size() != quads * 6 || vertices.size() != quads * 4) {
      SDL_RenderGeometry(renderer_, texture, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()),
                         indices.data(), static_cast<int>(indices.size()));
      return;
    }
    SoftPixels target{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, surface->w, surface->h,
                      surface->format->format == SDL_PIXELFORMAT_ARGB8888};
    SoftPixels picture;
    Uint32 format = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &picture.width, &picture.height) != 0 ||
        format != kPixelFormat)
      picture.width = picture.height = 0;
    const PixelRect clip = viewport_.Empty() ? PixelRect{0, 0, target.width, target.height} : viewport_;
    bool locked = false;
    size_t first = 0;  // the first quad not yet drawn
    for (size_t q = 0; q < quads && picture.width > 0; ++q) {
      const bool angled = Angled(q);
      PixelRect to;
      bool stretch = false;
      if (!angled) {
        if (!UprightWhole(q, to)) continue;
        const SDL_Color c = sdlVertices_[q * 4].color;
        const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
        if (!(CopiesThatAgree(surface->format->format) & (opaque ? 1 : 4) << (tinted ? 1 : 0))) continue;
        stretch = to.width != picture.width || to.height != picture.height;
        to.x += clip.x, to.y += clip.y;
        // Stretched only when wholly inside (SDL stretches a clipped one differently).
        if (stretch && (!Inside(to, clip) || !Inside(to, {0, 0, target.width, target.height}) ||
                        to.width > 4096 || to.height > 4096 || !StretchAgrees()))
          continue;
      }
      if (!locked) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) break;
        locked = true;
        picture.pixels = static_cast<uint32_t*>(pixels);
        picture.pitch = pitch / 4;
      }
      const std::vector<uint32_t>* stretched =
          stretch ? StretchOf(texture, picture, to.width, to.height) : nullptr;
      if (stretch && !stretched) continue;  // SDL draws it, with the quads after it
      SubmitToSdl(texture, first, q);
      SDL_RenderFlush(renderer_);  // what SDL was given is drawn first
      if (angled) {
        DrawAngledQuad(q, picture, target, !opaque);
      } else if (stretched) {
        const SDL_Color c = sdlVertices_[q * 4].color;
        const SoftPixels from{const_cast<uint32_t*>(stretched->data()), to.width, to.width, to.height, true};
        DrawSoftCopy(from, to.x, to.y, target, clip, !opaque, c.r, c.g, c.b, c.a);
      } else {
        const SDL_Vertex& v = sdlVertices_[q * 4];
        DrawSoftCopy(picture, static_cast<int>(v.position.x) + clip.x,
                     static_cast<int>(v.position.y) + clip.y, target, clip, !opaque, v.color.r, v.color.g,
                     v.color.b, v.color.a);
      }
      first = q + 1;
    }
    SubmitToSdl(texture, first, quads);
    if (locked) SDL_UnlockTexture(texture);
  }

  void SetOwnTriangles(bool on) override { ownTriangles_ = on; }

 private:
  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  std::string name_ = "sdl";
  bool software_ = false;
  // The picture large frames are drawn into (see BeginReducedFrame), kept from frame to frame.
  SDL_Texture* reduced_ = nullptr;
  PixelSize reducedSize_;
  bool drawingReduced_ = false;
  PixelSize offscreenSize_;  // offscreen: the output's size (the target may be bigger, see room)
  Color lastClear_{0, 0, 0, 1};
  std::vector<SDL_Vertex> sdlVertices_;
  bool ownTriangles_ = true;
  std::vector<int> quadIndices_;                                     // 0 1 2 0 2 3, 4 5 6 4 6 7, ...
  std::unordered_map<Uint32, int> copiesThatAgree_;                  // by pixel format, see CopiesThatAgree
  std::map<std::tuple<SDL_Texture*, int, int>, Stretch> stretches_;  // by picture and size
  int stretchAgrees_ = -1;                                           // not checked yet
  uint64_t frame_ = 1;
  std::vector<uint8_t> converted_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window, const RendererOptions& options,
                                                    std::string* error) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const bool software = options.forceSoftware;
  SDL_Renderer* r = nullptr;
  std::string acceleratedError;
  if (!software) {
    Uint32 flags =
        SDL_RENDERER_ACCELERATED | (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
    r = SDL_CreateRenderer(window.Native(), -1, flags);
    if (!r) acceleratedError = SDL_GetError();
  }
  if (!r) {
    // The software renderer draws into the window's own framebuffer. Left to itself SDL backs that
    // with an OpenGL texture on X11, which loads the whole GL stack (tens of megabytes) only to
    // show the finished picture; the plain X11 framebuffer shows it as well.
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    r = SDL_CreateRenderer(window.Native(), -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) {
    SetError(error, std::string("no SDL renderer for the window: ") + SDL_GetError() +
                        (acceleratedError.empty() ? "" : " (accelerated: " + acceleratedError + ")"));
    return nullptr;
  }
  return std::make_unique<SdlRenderer>(r, nullptr);
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(int widthPx, int heightPx, std::string* error,
                                                    PixelSize room) {
  if (widthPx <= 0 || heightPx <= 0) {
    SetError(error, "offscreen size must be positive, got " + std::to_string(widthPx) + " x " +
                        std::to_string(heightPx));
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, std::max(widthPx, room.width),
                                                       std::max(heightPx, room.height), 32, kPixelFormat);
  if (!target) {
    SetError(error, std::string("offscreen surface failed: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
  if (!r) {
    SetError(error, std::string("SDL software renderer failed: ") + SDL_GetError());
    SDL_FreeSurface(target);
    return nullptr;
  }
  auto renderer = std::make_unique<SdlRenderer>(r, target);
  renderer->SetOffscreenSize({widthPx, heightPx});
  return renderer;
}

}  // namespace eng
