/*
 * Loads the sprites from a cache file, or draws them on several threads and writes that file when
 * it is missing or fails a check; LoadOrDrawArt ties the two together. DrawAllArt and ArtNames
 * must agree on names and order, because ArtCacheReader::Open accepts a file only if its index
 * lists exactly what ArtNames gives. Open checks header and index and works out where each
 * picture's pixels start, and Read then fetches and verifies one picture through the descriptor
 * Open kept. The WriteArtCache overloads all end in the one that takes entries and a pixel source.
 */
#include "content/art/ArtLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include "content/CacheBytes.h"
#include "content/art/ArtParts.h"
#include "content/art/Palette.h"
#include "engine/core/Log.h"

namespace content {

using art::ArtJobs;
using art::ArtList;

// ---- Drawing ----------------------------------------------------------------------------------

std::vector<SpriteArt> DrawAllArt() {
  ArtJobs jobs;
  art::AddSnakeJobs(jobs);
  art::AddFoodJobs(jobs);
  art::AddBoardJobs(jobs);
  art::AddFxJobs(jobs);
  art::AddUiJobs(jobs);
  art::AddMarkJobs(jobs);

  // Each job writes only its own list, so the result does not depend on how the jobs are spread over
  // threads. Start-up is the only time this runs; the threads are gone when it returns.
  std::vector<ArtList> results(jobs.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // next++ hands each index to exactly one worker, so no lock is needed and a thread that gets
    // short jobs simply takes more.
    for (size_t i = next++; i < jobs.size(); i = next++) jobs[i](results[i]);
  };
  // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. The
  // calling thread works too, so threads = 4 starts three more.
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // The results may be read only after the joins; collecting them in job order then gives the
  // order ArtNames lists.
  for (std::thread& t : pool) t.join();

  std::vector<SpriteArt> all;
  size_t total = 0;
  for (const ArtList& r : results) total += r.size();
  all.reserve(total);
  for (ArtList& r : results)
    for (SpriteArt& a : r) all.push_back(std::move(a));
  return all;
}

eng::Color SnakeColorRgb(int color) {
  art::Rgb c = art::SnakeRgb(color);
  return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), 1.0f};
}

// Lists the names without drawing anything. A new or reordered picture has to change here and in
// the jobs alike: if the two differ, Open rejects the file that was just written, and the art is
// drawn again at every start.
std::vector<std::string> ArtNames() {
  std::vector<std::string> names;
  char buf[64];
  auto add = [&](const char* fmt, auto... args) {
    std::snprintf(buf, sizeof buf, fmt, args...);
    names.emplace_back(buf);
  };
  // Same order as the jobs of DrawAllArt().
  for (const art::SnakeSize& s : art::kSnakeSizes) {
    // Each size adds 4 * (kSnakeColorCount + 1) names here: the heads and one qhead, then for each
    // of three p the bodies and one qbody.
    for (int c = 0; c < art::kSnakeColorCount; ++c) add("snake/head_%d_0_%d", s.foods, c);
    add("snake/qhead_%d", s.foods);
    for (int p = 0; p < 3; ++p) {
      for (int c = 0; c < art::kSnakeColorCount; ++c) add("snake/body_%d_0_%d_%d", s.foods, c, p);
      add("snake/qbody_%d_%d", s.foods, p);
    }
  }
  for (const char* n : {"snake/tongue", "snake/arrow", "snake/arrow_head", "snake/question_mark"})
    names.emplace_back(n);
  for (const art::SnakeSize& s : art::kSnakeSizes) add("snake/size_%d", s.foods);
  for (int c = 0; c < art::kSnakeColorCount; ++c) add("food/%d", c);
  for (int c = 0; c < art::kSnakeColorCount; ++c) add("food/icon_%d", c);
  for (const char* n : {"slot/normal", "slot/vip", "slot/locked", "slot/label_vip", "slot/label_lock",
                        "slot/vip_hint", "board/wall_h", "board/wall_v", "board/frame_corner", "board/tile",
                        "belt/track", "belt/track_frame_0", "belt/track_frame_1", "belt/track_frame_2",
                        "belt/track_frame_3", "belt/end", "garage/body"})
    names.emplace_back(n);
  for (int c = 0; c < art::kSnakeColorCount; ++c) add("garage/sign_%d", c);
  for (const char* n : {"garage/done",
                        "conveyor/road",
                        "fx/ripple",
                        "fx/coin",
                        "fx/spark",
                        "fx/stone_0",
                        "fx/stone_1",
                        "fx/stone_2",
                        "fx/firework",
                        "ui/hand",
                        "ui/transition",
                        "fx/transition_edge",
                        "ui/loading_bg",
                        "ui/logo",
                        "ui/bar_bg",
                        "ui/bar_fill",
                        "ui/panel",
                        "ui/panel_header",
                        "ui/button_green",
                        "ui/button_blue",
                        "ui/button_orange",
                        "ui/button_red",
                        "ui/button_grey",
                        "ui/circle_button",
                        "ui/coin",
                        "ui/coin_bar",
                        "ui/level_bar",
                        "ui/booster_sort",
                        "ui/booster_shuffle",
                        "ui/booster_vip",
                        "ui/booster_auto",
                        "ui/booster_disabled",
                        "ui/badge_count",
                        "ui/badge_add",
                        "ui/icon_settings",
                        "ui/icon_music",
                        "ui/icon_sound",
                        "ui/icon_vibration",
                        "ui/icon_home",
                        "ui/icon_replay",
                        "ui/icon_close",
                        "ui/icon_star",
                        "ui/toggle_on",
                        "ui/toggle_off",
                        "ui/title_bg",
                        "ui/ribbon_win",
                        "ui/ribbon_lose",
                        "ui/white"})
    names.emplace_back(n);
  // The colour-marked pictures, in the order of AddMarkJobs.
  for (const art::SnakeSize& s : art::kSnakeSizes) {
    for (int c = 0; c < art::kSnakeColorCount; ++c) add("snake/mhead_%d_0_%d", s.foods, c);
    for (int p = 0; p < 3; ++p)
      for (int c = 0; c < art::kSnakeColorCount; ++c) add("snake/mbody_%d_0_%d_%d", s.foods, c, p);
  }
  for (int c = 0; c < art::kSnakeColorCount; ++c) add("food/mark_%d", c);
  for (int c = 0; c < art::kSnakeColorCount; ++c) add("garage/msign_%d", c);
  for (int c = 0; c < art::kSnakeColorCount; ++c) add("ui/mark_%d", c);
  names.emplace_back("ui/icon_marks");
  names.emplace_back("fx/cursor");
  names.emplace_back("ui/focus_ring");
  return names;
}

// ---- Cache ------------------------------------------------------------------------------------
//
// File layout, little-endian:
//   magic "SBART\r\n\x1a" (8 bytes) | u32 art version | u32 picture count | u64 index bytes |
//   u64 index hash | index | pixels
// index, per picture: u32 name length | name | i32 width | i32 height | f32 pixelsPerUnit |
//   f32 pivot x | f32 pivot y | i32 slice border | u64 pixel hash
// pixels: each picture's width * height * 4 bytes RGBA, in index order, nothing between them.
// The index is read and checked at start-up; a picture's pixels are read, and checked against their
// own hash, only when the picture is wanted, with one read straight into its image.
// The "\r\n\x1a" tail of the magic catches files mangled by text-mode copies.

namespace {

constexpr char kMagic[8] = {'S', 'B', 'A', 'R', 'T', '\r', '\n', '\x1a'};
constexpr size_t kHeaderSize = 8 + 4 + 4 + 8 + 8;
// Limits one picture to 8192 * 8192 * 4 bytes, which is 256 MiB, before its size is used for
// anything.
constexpr int kMaxSide = 8192;
// 16 MiB, tested before the index buffer is allocated, so a damaged size field cannot ask for a
// huge one.
constexpr uint64_t kMaxIndexBytes = 1 << 24;

using cache_bytes::HashBytes;
using cache_bytes::Put;
using cache_bytes::Reader;

// Reads exactly `size` bytes at `offset`, however the system splits the read.
bool ReadAt(int fd, void* dst, size_t size, uint64_t offset) {
  auto* out = static_cast<uint8_t*>(dst);
  while (size > 0) {
    // pread takes the offset as an argument and leaves the descriptor's position alone, so reads
    // do not depend on each other. A return of 0 means the end of the file and counts as failure,
    // since bytes are still wanted.
    ssize_t n = pread(fd, out, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n, size -= static_cast<size_t>(n), offset += static_cast<uint64_t>(n);
  }
  return true;
}

size_t PixelBytes(const SpriteArt& a) {
  return static_cast<size_t>(a.image.width) * static_cast<size_t>(a.image.height) * 4;
}

}  // namespace

std::filesystem::path ArtCachePath(const std::filesystem::path& cacheDir) {
  return cacheDir / "art_cache.bin";
}

bool WriteArtCache(const std::filesystem::path& file, const std::vector<SpriteArt>& art) {
  std::vector<const SpriteArt*> pictures;
  pictures.reserve(art.size());
  for (const SpriteArt& a : art) pictures.push_back(&a);
  return WriteArtCache(file, pictures);
}

bool WriteArtCache(const std::filesystem::path& file, const std::vector<const SpriteArt*>& art) {
  std::vector<ArtCacheEntry> entries;
  entries.reserve(art.size());
  for (const SpriteArt* a : art) entries.push_back({a, ArtPixelHash(*a)});
  // A picture whose rgba is shorter than its width and height call for yields nullptr, which makes
  // the whole write fail instead of reading past its end.
  return WriteArtCache(file, entries, [&art](size_t i, std::vector<uint8_t>&) -> const uint8_t* {
    return art[i]->image.rgba.size() >= PixelBytes(*art[i]) ? art[i]->image.rgba.data() : nullptr;
  });
}

uint64_t ArtPixelHash(const SpriteArt& art) {
  // Hashes just the bytes the cache stores, so the result equals what Read computes. The min keeps
  // a short buffer from being read past its end.
  return HashBytes(art.image.rgba.data(), std::min(PixelBytes(art), art.image.rgba.size()));
}

// pixels is asked once per picture, in index order, and must return at least PixelBytes bytes,
// from its own memory or from scratch it has filled. As scratch is reused, a source that fills it
// needs only one picture in memory at a time. Each pixelHash is stored as given, so it must match
// those bytes or Read will refuse the picture.
bool WriteArtCache(const std::filesystem::path& file, const std::vector<ArtCacheEntry>& art,
                   const ArtPixelSource& pixels) {
  std::vector<uint8_t> index;
  for (const ArtCacheEntry& e : art) {
    const SpriteArt* a = e.art;
    Put<uint32_t>(index, static_cast<uint32_t>(a->name.size()));
    index.insert(index.end(), a->name.begin(), a->name.end());
    Put<int32_t>(index, a->image.width);
    Put<int32_t>(index, a->image.height);
    Put<float>(index, a->pixelsPerUnit);
    Put<float>(index, a->pivot.x);
    Put<float>(index, a->pivot.y);
    Put<int32_t>(index, a->sliceBorder);
    Put<uint64_t>(index, e.pixelHash);
  }
  // Built after the index, because it carries the index's size and hash.
  std::vector<uint8_t> header;
  header.insert(header.end(), kMagic, kMagic + 8);
  Put<uint32_t>(header, kArtVersion);
  Put<uint32_t>(header, static_cast<uint32_t>(art.size()));
  Put<uint64_t>(header, index.size());
  Put<uint64_t>(header, HashBytes(index.data(), index.size()));

  // Written beside the target and renamed, so a crash mid-write never leaves a half file under the name.
  bool whole = true;
  std::vector<uint8_t> scratch;
  const bool written = cache_bytes::ReplaceFile(file, [&](std::ofstream& out) {
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(index.data()), static_cast<std::streamsize>(index.size()));
    for (size_t i = 0; i < art.size() && whole && out; ++i) {
      const uint8_t* p = pixels(i, scratch);
      if (!p) {
        whole = false;
        out.setstate(std::ios::failbit);  // nothing is left behind under the name
        break;
      }
      out.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(PixelBytes(*art[i].art)));
    }
  });
  return written && whole;
}

ArtCacheReader::~ArtCacheReader() {
  if (fd_ >= 0) close(fd_);
}

bool ArtCacheReader::Open(const std::filesystem::path& file, std::string& why) {
  // Reset first, so a failed Open leaves fd_ at -1 and Read then reports failure. The new
  // descriptor stays local until every check has passed.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  entries_.clear();
  file_ = file;
  int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = "no cache file";
    return false;
  }
  struct stat st {};
  uint8_t header[kHeaderSize];
  if (fstat(fd, &st) != 0 || st.st_size < 0) {
    close(fd);
    why = "cannot read the file";
    return false;
  }
  const auto fileSize = static_cast<uint64_t>(st.st_size);
  if (fileSize < kHeaderSize || !ReadAt(fd, header, kHeaderSize, 0) || std::memcmp(header, kMagic, 8) != 0) {
    close(fd);
    why = "not an art cache (bad header)";
    return false;
  }
  // The 24 bytes behind the magic are exactly 4 + 4 + 8 + 8, so these four reads cannot run short
  // and their results are not tested.
  Reader h{header + 8, header + kHeaderSize};
  uint32_t version = 0, count = 0;
  uint64_t indexSize = 0, indexHash = 0;
  h.Get(version);
  h.Get(count);
  h.Get(indexSize);
  h.Get(indexHash);
  auto fail = [&](std::string reason) {
    close(fd);
    entries_.clear();
    why = std::move(reason);
    return false;
  };
  // A picture drawn differently under the same name is told apart by this number alone, so
  // kArtVersion has to change with the look of the art.
  if (version != kArtVersion)
    return fail("written by art version " + std::to_string(version) + ", this build draws version " +
                std::to_string(kArtVersion));
  if (indexSize > kMaxIndexBytes || indexSize > fileSize - kHeaderSize)
    return fail("size mismatch: the index runs past the end of the file (truncated?)");
  std::vector<uint8_t> index(indexSize);
  if (!ReadAt(fd, index.data(), index.size(), kHeaderSize)) return fail("cannot read the file");
  if (HashBytes(index.data(), index.size()) != indexHash) return fail("index hash mismatch (corrupt)");
  Reader r{index.data(), index.data() + index.size()};
  // Pixel offsets are not stored but added up. With a 100-byte index the first picture starts at
  // 132; if it is 10 x 10 it takes 400 bytes, so the second starts at 532.
  uint64_t offset = kHeaderSize + indexSize;
  entries_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Entry e;
    uint32_t nameLen = 0;
    int32_t w = 0, hgt = 0, slice = 0;
    float ppu = 0, px = 0, py = 0;
    if (!r.Get(nameLen) || nameLen > 256 || static_cast<size_t>(r.end - r.p) < nameLen)
      return fail("picture " + std::to_string(i) + ": bad name length");
    e.art.name.assign(reinterpret_cast<const char*>(r.p), nameLen);
    r.p += nameLen;
    // Writing the scale test as !(ppu > 0) also refuses NaN, which ppu <= 0 would let through.
    if (!r.Get(w) || !r.Get(hgt) || !r.Get(ppu) || !r.Get(px) || !r.Get(py) || !r.Get(slice) ||
        !r.Get(e.hash) || w <= 0 || hgt <= 0 || w > kMaxSide || hgt > kMaxSide || !(ppu > 0))
      return fail("picture '" + e.art.name + "': bad size or scale");
    e.art.image.width = w;
    e.art.image.height = hgt;
    e.art.pixelsPerUnit = ppu;
    e.art.pivot = {px, py};
    e.art.sliceBorder = slice;
    e.offset = offset;
    offset += PixelBytes(e.art);
    entries_.push_back(std::move(e));
  }
  if (r.p != r.end) return fail("trailing bytes after the last picture's entry");
  // The summed sizes must match the file exactly, so cut-off or extra pixel data is found without
  // reading any of it.
  if (offset != fileSize)
    return fail("size mismatch: the index says " + std::to_string(offset) + " bytes, the file has " +
                std::to_string(fileSize) + " (truncated?)");
  // A cache of the right version must hold exactly the pictures this build draws.
  std::vector<std::string> expected = ArtNames();
  if (entries_.size() != expected.size())
    return fail("holds " + std::to_string(entries_.size()) + " pictures, expected " +
                std::to_string(expected.size()));
  // Order is compared too, so index i in this reader means the same picture as ArtNames()[i].
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].art.name != expected[i])
      return fail("picture " + std::to_string(i) + " is '" + entries_[i].art.name + "', expected '" +
                  expected[i] + "'");
  fd_ = fd;
  return true;
}

// Fills out in place, so passing the same SpriteArt again reuses its pixel memory where that is
// large enough. When the read or the hash check fails the image is emptied, but name, scale, pivot
// and border stay set.
bool ArtCacheReader::Read(size_t i, SpriteArt& out, std::string& why) const {
  if (fd_ < 0 || i >= entries_.size()) {
    why = "no such picture";
    return false;
  }
  const Entry& e = entries_[i];
  out.name = e.art.name;
  out.pixelsPerUnit = e.art.pixelsPerUnit;
  out.pivot = e.art.pivot;
  out.sliceBorder = e.art.sliceBorder;
  out.image.width = e.art.image.width;
  out.image.height = e.art.image.height;
  out.image.rgba.resize(PixelBytes(e.art));
  if (!ReadAt(fd_, out.image.rgba.data(), out.image.rgba.size(), e.offset)) {
    why = "picture '" + e.art.name + "': pixels cut short (truncated?)";
    out.image = {};
    return false;
  }
  if (HashBytes(out.image.rgba.data(), out.image.rgba.size()) != e.hash) {
    why = "picture '" + e.art.name + "': pixel hash mismatch (corrupt)";
    out.image = {};
    return false;
  }
  return true;
}

// All or nothing: pictures are gathered in a local vector, so one bad picture leaves out empty and
// not half filled.
bool ReadArtCache(const std::filesystem::path& file, std::vector<SpriteArt>& out, std::string& why) {
  out.clear();
  ArtCacheReader reader;
  if (!reader.Open(file, why)) return false;
  std::vector<SpriteArt> art(reader.Count());
  for (size_t i = 0; i < art.size(); ++i)
    if (!reader.Read(i, art[i], why)) return false;
  out = std::move(art);
  return true;
}

std::vector<SpriteArt> LoadOrDrawArt(const std::filesystem::path& cacheDir, eng::Log* log) {
  const std::filesystem::path file = ArtCachePath(cacheDir);
  std::vector<SpriteArt> art;
  std::string why;
  if (ReadArtCache(file, art, why)) return art;
  std::error_code ec;
  // Tells a first start, where a missing file is normal and gets no warning, from a file that was
  // refused. The error_code overload reports failure without throwing.
  bool existed = std::filesystem::exists(file, ec);
  if (log && existed)
    log->Warn("art cache " + file.string() + " ignored: " + why + "; drawing the art again");
  art = DrawAllArt();
  // The error is not looked at, because without the directory the write below fails and is logged.
  // The drawn art is returned either way, so an unwritable directory only costs time at each
  // start.
  std::filesystem::create_directories(cacheDir, ec);
  if (!WriteArtCache(file, art) && log)
    log->Warn("art cache " + file.string() + " could not be written; the art will be drawn at every start");
  return art;
}

}  // namespace content
