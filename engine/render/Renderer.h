// Draws a DrawList: clears with the camera's colour, draws the world layer through the camera, then
// the screen layer scaled from the reference canvas, each sorted by sortingOrder. Owns the textures
// (TextureId handles) and a cache of rasterised text. Three backends behind one interface:
//   - a window: SDL_Renderer, accelerated with a software fallback (forced by
//     RendererOptions::forceSoftware; ChooseRenderer() in RendererChoice.h says when to force it);
//   - offscreen: an SDL surface with SDL's software renderer, no window or video subsystem needed
//     (headless screenshots, golden images, tests);
//   - null: remembers texture sizes and counts what it would draw, draws nothing.
// Consecutive quads with the same texture go to SDL in one SDL_RenderGeometry call, so atlased
// sprites batch. On the software backends the bottom of a frame that stays the same (the clear and
// the first quads of the first layer: floor, walls, slots) is drawn once into a kept picture and
// put back with one copy on the frames after (see "The kept base" in Renderer.cpp). Main thread only.
//
// Contents: RendererOptions, RenderStats; Renderer (factories / textures / text / frame / read back).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/CanvasScaler.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

namespace eng {

class Log;
class Window;

struct RendererOptions {
  bool forceSoftware = false;  // SDL's software renderer even when a GPU is there, and no GL loaded
  bool vsync = true;           // present in step with the display (accelerated renderers)
};

/// What the last frame did (reset by BeginFrame).
struct RenderStats {
  int quadsDrawn = 0;       // quads sent to the backend (text labels count one or two)
  int quadsCulled = 0;      // outside the output, edge-on, or with a released texture
  int textsDrawn = 0;       // text labels
  int textsRasterized = 0;  // text cache misses
  int drawCalls = 0;        // backend geometry calls
  int textCacheEntries = 0;
};

class Renderer {
 public:
  // ---- Creation --------------------------------------------------------------------------------
  /// A renderer for a window (which must outlive it). nullptr, with *error, when SDL offers none.
  static std::unique_ptr<Renderer> CreateForWindow(Window& window, const RendererOptions& options = {},
                                                   std::string* error = nullptr);
  /// An offscreen software target of the given size in pixels. Needs no display. `room`: the
  /// largest size ResizeOutput may later ask for (a scripted resize); the target is made that big.
  static std::unique_ptr<Renderer> CreateOffscreen(int widthPx, int heightPx, std::string* error = nullptr,
                                                   PixelSize room = {});
  /// A renderer that draws nothing (headless runs that need no pixels).
  static std::unique_ptr<Renderer> CreateNull(int widthPx, int heightPx);

  virtual ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// "software", "opengl", "null", ... (SDL's renderer name for the SDL backends).
  virtual std::string_view BackendName() const = 0;
  /// Where platform trouble is reported (once per kind); stderr when unset.
  void SetLog(Log* log) { log_ = log; }

  // ---- Textures: straight-alpha RGBA8 Images in, linear filtering, alpha blending ------------
  /// Uploads an image; a name lets FindTexture() return it later. Invalid id (and a logged reason)
  /// when the image is empty or the backend refuses it.
  TextureId Upload(const Image& image, std::string_view name = {});
  /// Replaces a texture's pixels; the image must have the texture's size. False otherwise.
  bool Update(TextureId id, const Image& image);
  /// Frees a texture; its id (and every copy) then draws nothing. Stale ids are ignored.
  void Release(TextureId id);
  TextureId FindTexture(std::string_view name) const { return textures_.Find(name); }
  /// Size in texels; {0, 0} for an invalid or released id.
  PixelSize TextureSize(TextureId id) const { return textures_.Size(id); }
  /// Live textures, text cache included.
  int TextureCount() const { return textures_.Count(); }

  // ---- Text --------------------------------------------------------------------------------
  /// Replaces the font text is drawn with (clears the text cache).
  void SetFont(std::shared_ptr<Font> font);
  /// The font in use: Font::kDefaultPattern through fontconfig, opened on first use. nullptr when
  /// none can be found (text is then skipped, reported once).
  Font* GetFont();
  /// Font::Measure with the renderer's font; {0, 0} without a font.
  Vec2 MeasureText(std::string_view text, float pixelSize);

  // ---- Frame -------------------------------------------------------------------------------
  /// The output in pixels (a window's drawable size: it follows resizing).
  virtual PixelSize OutputSize() const = 0;
  /// Offscreen targets: the output becomes `size` (within the room given at creation). False,
  /// changing nothing, for windows (they follow the window) and sizes beyond the room.
  virtual bool ResizeOutput(PixelSize size) {
    (void)size;
    return false;
  }
  /// The part of the output the layers are drawn in, from the next BeginFrame on (empty: all of
  /// it). The rest, the bands round a game shown at another shape than the output's, keeps the
  /// clear colour; a layer's pixel (0, 0) is the area's top-left corner.
  void SetViewport(PixelRect area) { viewport_ = area; }
  PixelRect Viewport() const { return viewport_; }
  /// The size layers are drawn at: the viewport's (or the reduced picture's, see below), else the
  /// output's.
  virtual PixelSize DrawSize() const { return viewport_.Empty() ? OutputSize() : viewport_.Size(); }
  /// One whole frame: BeginFrame(camera.clearColor), the world layer through the camera, then the
  /// screen layer through the canvas. Both are refitted to OutputSize() for drawing, so a stale
  /// viewport never distorts the picture; keep the game's copies fitted too (OrthoCamera::SetViewport,
  /// CanvasScaler::SetOutput) so pointer conversions agree with what is drawn. Does not present.
  void Render(const DrawList& list, const OrthoCamera& camera, const CanvasScaler& canvas);
  /// Starts a frame: clears to `clear`, resets Stats(), ages the text cache.
  void BeginFrame(Color clear);
  /// Draws one layer in sortingOrder (stable) with `toPixels` mapping its units to output pixels.
  /// Layers drawn later cover earlier ones. Call between BeginFrame and Present.
  void Draw(const DrawLayer& layer, const LayerTransform& toPixels);
  /// Shows the frame (windows); nothing offscreen.
  virtual void Present() = 0;
  /// Large frames on the software renderer: from here until EndReducedFrame() everything is drawn
  /// into a picture `size` big (OutputSize() and DrawSize() say so), which EndReducedFrame() then
  /// copies, scaled up (each pixel doubled), over the viewport (or the whole output). False (and the frame
  /// drawn at full size) on backends that do not do this or when the picture cannot be made.
  virtual bool BeginReducedFrame(PixelSize size) {
    (void)size;
    return false;
  }
  virtual void EndReducedFrame() {}
  const RenderStats& Stats() const { return stats_; }
  /// The software backends draw quads at an angle themselves, with SDL's own rules and so the same
  /// pixels (see SoftTriangle.h). Off: SDL draws them (to compare the two).
  virtual void SetOwnTriangles(bool on) { (void)on; }

  // ---- Read back (before Present) -------------------------------------------------------------
  /// The current picture as opaque RGBA8, OutputSize() big. False with *error on the null backend.
  virtual bool ReadPixels(Image& out, std::string* error = nullptr) = 0;
  /// ReadPixels + a PNG file. False with *error naming the file on failure.
  bool SavePng(const std::string& path, std::string* error = nullptr);

 protected:
  /// One vertex in output pixels; colour is straight-alpha RGBA8.
  struct Vertex {
    Vec2 position;
    uint8_t r, g, b, a;
    Vec2 uv;
  };

  Renderer() = default;
  /// Derived destructors call this while the backend still exists.
  void ReleaseAllTextures();

  // Backend hooks. `native` is what CreateNative returned (nullptr = untextured).
  // `bleed`: fill transparent texels' colour first (off for text, which is white throughout).
  virtual void* CreateNative(const Image& image, bool bleed, std::string* error) = 0;
  virtual bool UpdateNative(void* native, const Image& image, bool bleed) = 0;
  virtual void DestroyNative(void* native) = 0;
  virtual void Clear(Color color) = 0;
  /// `opaque`: the texture is fully opaque and every vertex alpha is 255, so the pixels can be
  /// copied over what is there instead of blended (the same result, at a fraction of the cost).
  virtual void DrawTriangles(void* native, const std::vector<Vertex>& vertices,
                             const std::vector<int>& indices, bool opaque) = 0;
  /// False for backends that never show pixels (text is then counted, not rasterised).
  virtual bool DrawsPixels() const { return true; }
  // The kept base of a frame (see Renderer.cpp), on backends that can keep one. SaveBase copies
  // the whole picture drawn so far (the output, or the reduced picture) into `pixels`; RestoreBase
  // puts such a copy back. False (nothing done) when the backend cannot, or when the picture's size
  // or format is no longer the one saved.
  struct SavedPicture {
    std::vector<uint32_t> pixels;
    PixelSize size;
    uint32_t format = 0;
    bool reduced = false;
  };
  virtual bool SaveBase(SavedPicture& picture) {
    (void)picture;
    return false;
  }
  /// `clear`: the frame's clear colour (the saved picture was cleared with it).
  virtual bool RestoreBase(const SavedPicture& picture, Color clear) {
    (void)picture, (void)clear;
    return false;
  }
  /// A frame's clear is made when its first layer is drawn (it may come with the kept base);
  /// backends call this before anything that shows or reads the picture.
  void FinishClear();

  void Report(std::string_view key, const std::string& message);

  PixelRect viewport_;

 private:
  struct TextEntry {
    TextureId fill, outline;
    Vec2 box;         // text box, pixels
    int padding = 0;  // outline margin round the box, pixels
    PixelSize size;   // raster size, pixels
    uint64_t lastUsed = 0;
  };

  // A quad of a layer ready to draw (or, with text >= 0, the layer's text label of that index).
  struct Prepared {
    void* native = nullptr;
    uint32_t texture = 0;
    bool opaque = false;
    int32_t text = -1;
    Vec2 px[4];
    UvRect uv;
    Color tint;
  };
  // What makes one of a frame's first quads look the way it does (the kept base is reused while
  // its quads stay the same).
  struct BaseKey {
    uint32_t texture = 0;
    bool opaque = false;
    uint8_t rgba[4] = {};
    float px[8] = {};
    UvRect uv;
    bool operator==(const BaseKey&) const = default;
  };
  // Where a frame is drawn: the kept base belongs to one.
  struct FrameShape {
    Color clear;
    PixelRect viewport;
    PixelSize size;
    bool operator==(const FrameShape& o) const {
      return clear.r == o.clear.r && clear.g == o.clear.g && clear.b == o.clear.b && clear.a == o.clear.a &&
             viewport == o.viewport && size == o.size;
    }
  };

  TextureId UploadImage(const Image& image, std::string_view name, bool bleed);
  void AddQuadVertices(void* native, const Vec2 (&px)[4], const UvRect& uv, Color tint, bool opaque = false);
  void DrawPrepared(const Prepared& p, const DrawLayer& layer, const LayerTransform& toPixels);
  /// The frame's clear, or the kept base with the first quads of `prepared_` on it: how many of
  /// them are drawn.
  size_t ClearOrRestoreBase(const DrawLayer& layer, const LayerTransform& toPixels);
  void ForgetBaseWith(TextureId id);
  void Flush();
  void DrawText(const TextItem& text, const LayerTransform& toPixels);
  const TextEntry* TextRaster(const std::string& text, int pixelSize, int outlinePx, HAlign align);
  void SweepTextCache(bool all);

  TextureCache textures_;
  std::shared_ptr<Font> font_;
  bool fontFailed_ = false;
  std::unordered_map<std::string, TextEntry> textCache_;
  std::string textKey_;
  uint64_t frame_ = 0;
  RenderStats stats_;
  Log* log_ = nullptr;
  std::unordered_map<std::string, bool> reported_;

  // The frame's clear, waiting for the first layer (see FinishClear).
  bool clearPending_ = false;
  Color clearColor_;
  // The kept base: its quads and frame, and the first quads of the last frame (a base is kept
  // once the same quads have begun two frames running).
  std::vector<Prepared> prepared_;
  std::vector<BaseKey> frameKeys_, lastKeys_, baseKeys_;
  FrameShape lastShape_, baseShape_;
  SavedPicture base_;
  bool baseKept_ = false;
  int baseUses_ = 0;

  // Current batch.
  void* batchTexture_ = nullptr;
  bool batchOpaque_ = false;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<uint32_t> order_;
};

}  // namespace eng
