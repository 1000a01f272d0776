// A TrueType font found through fontconfig and drawn with SDL2_ttf. Measures and lays out UTF-8
// text (lines split at '\n') and rasterises it into white-on-transparent Images, with an optional
// outline image of the same size; the renderer caches these as textures and tints them.
// Sizes are pixels per em. Main thread only. Works without a window or a video subsystem.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Image.h"

struct _TTF_Font;

namespace eng {

enum class HAlign : uint8_t { Left, Center, Right };

class Font {
 public:
  /// The game's interface face.
  static constexpr const char* kDefaultPattern = "DejaVu Sans:bold";

  /// The file fontconfig picks for a pattern such as "DejaVu Sans:bold" (scalable faces only).
  /// Empty, with a message in *error, when fontconfig finds nothing.
  static std::string FindFile(std::string_view pattern, std::string* error = nullptr);
  /// Opens the face fontconfig picks for `pattern`. nullptr (and *error) on failure.
  static std::unique_ptr<Font> Open(std::string_view pattern = kDefaultPattern, std::string* error = nullptr);
  /// Opens a font file. nullptr (and *error naming the file) when it is missing or not a font.
  static std::unique_ptr<Font> OpenFile(const std::string& path, std::string* error = nullptr);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Path() const { return path_; }

  /// Size of the laid-out text box: width of the widest line, height of all lines, in pixels at
  /// `pixelSize` (fractional sizes scale the nearest whole size). An outline does not change it.
  Vec2 Measure(std::string_view text, float pixelSize);
  /// Distance from one line's top to the next one's, pixels.
  float LineHeight(float pixelSize);
  /// Inserts line breaks at spaces so no line is wider than maxWidth (a single longer word keeps
  /// its own line). Existing '\n' are kept.
  std::string Wrap(std::string_view text, float pixelSize, float maxWidth);

  struct Raster {
    Image fill;       // glyphs: white, alpha = coverage
    Image outline;    // same size as fill; empty when no outline was asked for
    int padding = 0;  // transparent margin on every side (the outline width), pixels
    Vec2 box;         // the text box inside the margin (what Measure gives), pixels
  };
  /// Rasterises `text` at a whole pixel size, each line aligned inside the box by `align`, with an
  /// outline `outlinePx` wide when > 0. False (and an empty raster) when nothing would be drawn.
  bool Rasterize(std::string_view text, int pixelSize, int outlinePx, HAlign align, Raster& out);

 private:
  Font() = default;
  _TTF_Font* Face(int pixelSize, int outlinePx);
  int LineWidth(_TTF_Font* face, const std::string& line);

  std::string path_;
  std::vector<unsigned char> data_;                  // the file, kept for the faces opened from memory
  std::map<std::pair<int, int>, _TTF_Font*> faces_;  // (size, outline) -> face
};

}  // namespace eng
