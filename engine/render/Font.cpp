/*
 * Finds a font file through fontconfig, reads it whole into memory and opens SDL_ttf faces from
 * that buffer on demand. Measuring, wrapping and rasterising all get their face from one cache
 * keyed by size and outline, and share the same line splitting and line spacing, so a measured box
 * matches a drawn one at whole sizes. A face pointer is good only until the cache restarts, which
 * a later request for another face can cause. The buffer has to outlive the faces, and the faces
 * have to be closed before SDL_ttf shuts down.
 */
#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace eng {

namespace {

// Faces kept open at once; each (size, outline) pair has its own glyph cache. The game uses a
// handful of sizes, so hitting this means sizes are animated: start over rather than grow.
constexpr size_t kMaxFaces = 32;

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// Gives at least one line, even for empty text, so callers can take size() - 1 without wrapping
// round. "a\n" gives "a" and an empty line, which still takes up height.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    // Text with CRLF line ends would otherwise carry a '\r' into measuring and drawing.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Faces are opened at whole sizes, so callers scale results by pixelSize / WholeSize: 20.4 uses
// the 20 px face and a factor of 1.02. The minimum of 1 also keeps that division away from zero.
int WholeSize(float pixelSize) {
  return std::max(1, static_cast<int>(std::lround(pixelSize)));
}

// Max-blends the alpha of an ARGB8888 surface into `dst` at (x, y); RGB stays white.
void BlendAlpha(SDL_Surface* src, Image& dst, int x, int y) {
  SDL_Surface* s = src;
  SDL_Surface* converted = nullptr;
  if (src->format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!converted) return;
    s = converted;
  }
  // The pixels of some surfaces may only be read while locked.
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (int row = 0; row < s->h; ++row) {
    int dy = y + row;
    if (dy < 0 || dy >= dst.height) continue;
    const auto* line =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + row * s->pitch);
    // Rows are stepped by pitch, in bytes, because a surface row can be longer than its visible
    // pixels.
    for (int col = 0; col < s->w; ++col) {
      int dx = x + col;
      if (dx < 0 || dx >= dst.width) continue;
      uint8_t a = static_cast<uint8_t>(line[col] >> 24);
      uint8_t* p = dst.Pixel(dx, dy);
      // Taking the maximum, not overwriting, lets a line's transparent margin overlap its
      // neighbour's glyphs without erasing them.
      p[3] = std::max(p[3], a);
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (converted) SDL_FreeSurface(converted);
}

// The hidden colour is white, not black, so filtering at glyph edges does not darken them and a
// tint gives its exact colour.
Image WhiteTransparent(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  for (size_t i = 0; i < img.rgba.size(); i += 4) img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = 255;
  return img;
}

}  // namespace

std::string Font::FindFile(std::string_view pattern, std::string* error) {
  // A private configuration, destroyed after the lookup: fontconfig's shared default one is never
  // freed, which leak checkers report.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    SetError(error, "fontconfig could not load its configuration");
    return {};
  }
  std::string pat(pattern);
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pat.c_str()));
  if (!p) {
    FcConfigDestroy(config);
    SetError(error, "fontconfig could not parse the font pattern '" + pat + "'");
    return {};
  }
  // Bitmap faces come in fixed sizes, while Face asks for arbitrary ones.
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  // Both substitutions have to run before the match: the first applies the configuration's rules
  // and aliases, the second fills in what the pattern left open. The match is the closest font, so
  // it can be of another family than the one named.
  FcConfigSubstitute(config, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, p, &result);
  std::string file;
  if (match) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    // The path string belongs to the match, so it is copied into file before this.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(p);
  FcConfigDestroy(config);
  if (file.empty())
    SetError(error, "fontconfig found no scalable font for '" + pat + "' (install fonts-dejavu-core)");
  return file;
}

std::unique_ptr<Font> Font::Open(std::string_view pattern, std::string* error) {
  std::string file = FindFile(pattern, error);
  if (file.empty()) return nullptr;
  return OpenFile(file, error);
}

std::unique_ptr<Font> Font::OpenFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, "font file '" + path + "' cannot be read");
    return nullptr;
  }
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (data.empty()) {
    SetError(error, "font file '" + path + "' is empty");
    return nullptr;
  }
  if (TTF_Init() != 0) {
    SetError(error, std::string("SDL_ttf could not start: ") + TTF_GetError());
    return nullptr;
  }
  std::unique_ptr<Font> font(new Font());
  // A non-empty path_ also tells the destructor that TTF_Init succeeded, so it is set only after
  // that call.
  font->path_ = path;
  // Has to come before the first Face call, which reads from data_.
  font->data_ = std::move(data);
  // Opening one face proves the file is a font before anyone relies on it.
  if (!font->Face(16, 0)) {
    SetError(error, "font file '" + path + "' is not a usable font: " + TTF_GetError());
    return nullptr;  // the destructor balances TTF_Init
  }
  return font;
}

Font::~Font() {
  // Faces go first, since closing one after TTF_Quit is invalid. data_ is still alive here, as
  // members are destroyed after this body.
  for (auto& [key, face] : faces_) TTF_CloseFont(face);
  faces_.clear();
  if (!path_.empty()) TTF_Quit();
}

// Returns a cached face or opens a new one; the cache owns it, so callers must not close it. A
// failed open is not stored, so the next request tries again.
TTF_Font* Font::Face(int pixelSize, int outlinePx) {
  auto key = std::make_pair(pixelSize, outlinePx);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  // Restarting closes every face, including ones a caller still holds. Code that needs two faces
  // at once must fetch the first again after asking for the second.
  if (faces_.size() >= kMaxFaces) {
    for (auto& [k, face] : faces_) TTF_CloseFont(face);
    faces_.clear();
  }
  // This wraps data_ without copying it, so the buffer must not change or move while faces are
  // open.
  SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
  if (!rw) return nullptr;
  // The 1 hands the stream to SDL_ttf, which closes it with the face.
  TTF_Font* face = TTF_OpenFontRW(rw, 1, pixelSize);
  if (!face) return nullptr;
  TTF_SetFontHinting(face, TTF_HINTING_LIGHT);
  if (outlinePx > 0) TTF_SetFontOutline(face, outlinePx);
  faces_[key] = face;
  return face;
}

// Zero stands for both an empty line and a failed measurement; Rasterize skips such lines.
int Font::LineWidth(TTF_Font* face, const std::string& line) {
  if (line.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(face, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

Vec2 Font::Measure(std::string_view text, float pixelSize) {
  int size = WholeSize(pixelSize);
  TTF_Font* face = Face(size, 0);
  if (!face || text.empty()) return {};
  std::vector<std::string> lines = SplitLines(text);
  int width = 0;
  for (const std::string& line : lines) width = std::max(width, LineWidth(face, line));
  // The last line counts with its full height, the others with the line skip: three lines with a
  // skip of 24 and a height of 23 give 2 * 24 + 23 = 71.
  int height = static_cast<int>(lines.size() - 1) * TTF_FontLineSkip(face) + TTF_FontHeight(face);
  float k = pixelSize / static_cast<float>(size);
  return {width * k, height * k};
}

float Font::LineHeight(float pixelSize) {
  int size = WholeSize(pixelSize);
  TTF_Font* face = Face(size, 0);
  return face ? TTF_FontLineSkip(face) * (pixelSize / static_cast<float>(size)) : 0.0f;
}

std::string Font::Wrap(std::string_view text, float pixelSize, float maxWidth) {
  int size = WholeSize(pixelSize);
  TTF_Font* face = Face(size, 0);
  if (!face) return std::string(text);
  float k = pixelSize / static_cast<float>(size);
  std::string out;
  bool firstParagraph = true;
  for (const std::string& paragraph : SplitLines(text)) {
    if (!firstParagraph) out += '\n';
    firstParagraph = false;
    std::string line;
    size_t pos = 0;
    // After a trailing space pos equals the size; substr then gives an empty word and the loop
    // ends.
    while (pos <= paragraph.size()) {
      size_t space = paragraph.find(' ', pos);
      std::string word = paragraph.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
      std::string candidate = line.empty() ? word : line + " " + word;
      // The whole candidate is measured, not the sum of its words, so spaces and kerning count. An
      // empty line takes any word, which is how an overlong one gets a line to itself.
      if (!line.empty() && LineWidth(face, candidate) * k > maxWidth) {
        out += line;
        out += '\n';
        line = word;
      } else {
        line = std::move(candidate);
      }
      if (space == std::string::npos) break;
      pos = space + 1;
    }
    out += line;
  }
  return out;
}

bool Font::Rasterize(std::string_view text, int pixelSize, int outlinePx, HAlign align, Raster& out) {
  out = Raster{};
  pixelSize = std::max(1, pixelSize);
  outlinePx = std::max(0, outlinePx);
  TTF_Font* face = Face(pixelSize, 0);
  TTF_Font* outlineFace = outlinePx > 0 ? Face(pixelSize, outlinePx) : nullptr;
  if (!face || (outlinePx > 0 && !outlineFace)) return false;
  // Re-fetch: opening the outline face may have restarted the face table.
  face = Face(pixelSize, 0);
  if (!face) return false;

  std::vector<std::string> lines = SplitLines(text);
  std::vector<int> widths;
  int boxW = 0;
  for (const std::string& line : lines) {
    widths.push_back(LineWidth(face, line));
    boxW = std::max(boxW, widths.back());
  }
  int skip = TTF_FontLineSkip(face);
  int boxH = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(face);
  // Text made only of line breaks has no width and stops here, with out still empty.
  if (boxW <= 0 || boxH <= 0) return false;

  int pad = outlinePx;
  out.padding = pad;
  out.box = {static_cast<float>(boxW), static_cast<float>(boxH)};
  out.fill = WhiteTransparent(boxW + 2 * pad, boxH + 2 * pad);
  if (outlineFace) out.outline = WhiteTransparent(boxW + 2 * pad, boxH + 2 * pad);

  const SDL_Color white{255, 255, 255, 255};
  bool drewAny = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (widths[i] <= 0) continue;
    int x = pad;
    // An odd remainder goes to the right: a 60 px line in a 101 px box gets 20 px on the left and
    // 21 on the right.
    if (align == HAlign::Center) x += (boxW - widths[i]) / 2;
    if (align == HAlign::Right) x += boxW - widths[i];
    // Uses the line's index, so skipped blank lines still leave their gap.
    int y = pad + static_cast<int>(i) * skip;
    SDL_Surface* body = TTF_RenderUTF8_Blended(face, lines[i].c_str(), white);
    if (!body) continue;
    BlendAlpha(body, out.fill, x, y);
    drewAny = true;
    if (outlineFace) {
      // The stroked line is wider and taller by the outline on each side: centre it on the body.
      if (SDL_Surface* ring = TTF_RenderUTF8_Blended(outlineFace, lines[i].c_str(), white)) {
        // With a 3 px outline a 40 px body has a 46 px ring, so the ring starts 3 px further left,
        // inside the padding.
        BlendAlpha(ring, out.outline, x - (ring->w - body->w) / 2, y - (ring->h - body->h) / 2);
        SDL_FreeSurface(ring);
      }
    }
    SDL_FreeSurface(body);
  }
  if (!drewAny) out = Raster{};
  return drewAny;
}

}  // namespace eng
