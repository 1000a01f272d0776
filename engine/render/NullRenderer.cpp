// The null backend: textures are sizes only, frames are counted, nothing is drawn. Headless runs
// that never look at pixels (bots, scenario tests) use it to skip rasterising.
#include "engine/render/Renderer.h"

namespace eng {

namespace {

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(PixelSize size) : size_(size) {}
  ~NullRenderer() override { ReleaseAllTextures(); }

  std::string_view BackendName() const override { return "null"; }
  PixelSize OutputSize() const override { return size_; }
  bool ResizeOutput(PixelSize size) override {
    if (size.Empty()) return false;
    size_ = size;
    return true;
  }
  void Present() override {}
  bool ReadPixels(Image& out, std::string* error) override {
    out = Image{};
    if (error) *error = "the null renderer draws no pixels (use an offscreen renderer)";
    return false;
  }

 protected:
  // Any non-null token stands for a texture; the table keeps the size.
  void* CreateNative(const Image&, bool, std::string*) override { return this; }
  bool UpdateNative(void*, const Image&, bool) override { return true; }
  void DestroyNative(void*) override {}
  void Clear(Color) override {}
  void DrawTriangles(void*, const std::vector<Vertex>&, const std::vector<int>&, bool) override {}
  bool DrawsPixels() const override { return false; }

 private:
  PixelSize size_;
};

}  // namespace

std::unique_ptr<Renderer> Renderer::CreateNull(int widthPx, int heightPx) {
  return std::make_unique<NullRenderer>(PixelSize{std::max(1, widthPx), std::max(1, heightPx)});
}

}  // namespace eng
