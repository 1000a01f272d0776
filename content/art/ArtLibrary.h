// Every generated picture of the game: snakes, foods, slots, board, belt, garages, effects and the
// interface, drawn with Cairo at start-up (antialiased vector art, no image files shipped). Pictures are
// found by name ("snake/head_4_0_3", "ui/button_green", ...); the renderer uploads them as textures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "engine/render/Image.h"

namespace eng {
class Log;
}

namespace content {

/// One generated picture and how it sits in the world or on the canvas.
struct SpriteArt {
  std::string name;             // e.g. "snake/head_4_0_3"
  eng::Image image;             // straight (not premultiplied) RGBA8, top row first
  float pixelsPerUnit;          // 128 for board art (px per world unit); 1 for interface art (reference px)
  eng::Vec2 pivot{0.5f, 0.5f};  // 0..1 from the top-left corner of the picture
  int sliceBorder = 0;          // 9-slice border in px for panels and buttons; 0 = not sliced
};

/// Pixels per world unit of every board picture.
inline constexpr float kBoardPixelsPerUnit = 128.0f;

/// Bump whenever any drawing or the cache layout changes, so that caches written by older builds are
/// redrawn.
inline constexpr uint32_t kArtVersion = 12;

/// Draws every picture, in a fixed order. Deterministic: the same build gives the same pixels.
std::vector<SpriteArt> DrawAllArt();

/// Display colour of SnakeColor value 0..9 (Red, Yellow, Green, Blue, Violet, Gray, Pink, Orange,
/// Black, Sky). Any other value (NoColor included) gives Red, the colour the skins fall back to.
eng::Color SnakeColorRgb(int color);

/// Converts premultiplied native-endian ARGB32 pixels (Cairo's image format) into straight RGBA8:
/// every picture goes through this before it leaves the art library.
eng::Image ImageFromPremultiplied(const unsigned char* argb, int width, int height, int strideBytes);

/// Every name DrawAllArt() produces, in the same order (the contract with the renderers).
std::vector<std::string> ArtNames();

/// Reads the pictures from `cacheDir`/art_cache.bin when that file was written by this art version and
/// is whole; otherwise draws them and (re)writes the file. A damaged or foreign file is reported on
/// `log` (when given) and replaced, never trusted. Failing to write the cache is reported, not fatal.
/// (The game itself reads the cache picture by picture, as scenes ask: see ArtStore.)
std::vector<SpriteArt> LoadOrDrawArt(const std::filesystem::path& cacheDir, eng::Log* log = nullptr);

/// The cache file inside `cacheDir`.
std::filesystem::path ArtCachePath(const std::filesystem::path& cacheDir);

/// Writes `art` to `file` (via a temporary file and a rename). Returns false on any I/O error.
bool WriteArtCache(const std::filesystem::path& file, const std::vector<SpriteArt>& art);
bool WriteArtCache(const std::filesystem::path& file, const std::vector<const SpriteArt*>& art);

/// The hash the cache keeps of a picture's pixels (what Read() checks them against).
uint64_t ArtPixelHash(const SpriteArt& art);

/// One picture for the cache: its name, size and placement (`art`; its pixels may be elsewhere)
/// and ArtPixelHash() of its pixels.
struct ArtCacheEntry {
  const SpriteArt* art = nullptr;
  uint64_t pixelHash = 0;
};
/// The pixels of picture `i` (width * height * 4 bytes), pointing into the picture or into
/// `scratch`, which it may fill; nullptr when they cannot be had (the file is then not written).
using ArtPixelSource = std::function<const uint8_t*(size_t i, std::vector<uint8_t>& scratch)>;
/// Writes pictures whose pixels come one at a time from `pixels`, so they need not all be held.
bool WriteArtCache(const std::filesystem::path& file, const std::vector<ArtCacheEntry>& art,
                   const ArtPixelSource& pixels);

/// A cache file opened for reading one picture at a time: Open() reads and checks the header and the
/// index (sizes, names, the index's own hash) without touching any pixels; Read() reads one picture's
/// pixels with a single read and checks them against that picture's hash. Read() may be called from
/// any thread.
class ArtCacheReader {
 public:
  ArtCacheReader() = default;
  ~ArtCacheReader();
  ArtCacheReader(const ArtCacheReader&) = delete;
  ArtCacheReader& operator=(const ArtCacheReader&) = delete;

  /// False, with the reason in `why`, when the file is missing, from another art version, cut short,
  /// longer than its index says, or its index is corrupt or names other pictures than this build's.
  bool Open(const std::filesystem::path& file, std::string& why);
  /// Pictures in the file, in ArtNames() order.
  size_t Count() const { return entries_.size(); }
  /// Picture `i` whole. False, with the reason, when its pixels cannot be read or fail their hash.
  bool Read(size_t i, SpriteArt& out, std::string& why) const;
  /// Picture `i`'s name, size and placement, without pixels (i < Count()).
  const SpriteArt& Info(size_t i) const { return entries_[i].art; }
  const std::filesystem::path& File() const { return file_; }

 private:
  struct Entry {
    SpriteArt art;  // name, size and placement; no pixels
    uint64_t offset = 0;
    uint64_t hash = 0;
  };
  std::filesystem::path file_;
  std::vector<Entry> entries_;
  int fd_ = -1;
};

/// Reads a whole cache written by WriteArtCache. Returns false, with the reason in `why`, when the
/// file is missing, from another art version, truncated or corrupt; `out` is then left empty.
bool ReadArtCache(const std::filesystem::path& file, std::vector<SpriteArt>& out, std::string& why);

}  // namespace content
