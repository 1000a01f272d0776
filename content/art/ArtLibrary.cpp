#include "content/art/ArtLibrary.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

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
    for (size_t i = next++; i < jobs.size(); i = next++) jobs[i](results[i]);
  };
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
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

std::vector<std::string> ArtNames() {
  std::vector<std::string> names;
  char buf[64];
  auto add = [&](const char* fmt, auto... args) {
    std::snprintf(buf, sizeof buf, fmt, args...);
    names.emplace_back(buf);
  };
  // Same order as the jobs of DrawAllArt().
  for (const art::SnakeSize& s : art::kSnakeSizes) {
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
//   magic "SBART\r\n\x1a" (8 bytes) | u32 art version | u32 picture count | u64 payload bytes |
//   u64 payload hash | payload
// payload, per picture: u32 name length | name | i32 width | i32 height | f32 pixelsPerUnit |
//   f32 pivot x | f32 pivot y | i32 slice border | width * height * 4 bytes RGBA
// The "\r\n\x1a" tail of the magic catches files mangled by text-mode copies.

namespace {

constexpr char kMagic[8] = {'S', 'B', 'A', 'R', 'T', '\r', '\n', '\x1a'};
constexpr size_t kHeaderSize = 8 + 4 + 4 + 8 + 8;
constexpr int kMaxSide = 8192;

// 64-bit hash over the payload, eight bytes at a time (fast enough for tens of megabytes).
uint64_t HashBytes(const uint8_t* data, size_t size) {
  uint64_t h = 0x9E3779B97F4A7C15ull ^ size;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, data + i, 8);
    h = (h ^ w) * 0x100000001B3ull;
    h ^= h >> 29;
  }
  for (; i < size; ++i) h = (h ^ data[i]) * 0x100000001B3ull;
  h ^= h >> 32;
  return h * 0xD6E8FEB86659FD93ull;
}

template <typename T>
void Put(std::vector<uint8_t>& out, T v) {
  uint8_t b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}

// Reads fixed-size values from a byte range, failing (not crashing) when the range runs out.
struct Reader {
  const uint8_t* p;
  const uint8_t* end;
  template <typename T>
  bool Get(T& v) {
    if (static_cast<size_t>(end - p) < sizeof(T)) return false;
    std::memcpy(&v, p, sizeof(T));
    p += sizeof(T);
    return true;
  }
  bool Bytes(void* dst, size_t n) {
    if (static_cast<size_t>(end - p) < n) return false;
    std::memcpy(dst, p, n);
    p += n;
    return true;
  }
};

}  // namespace

std::filesystem::path ArtCachePath(const std::filesystem::path& cacheDir) {
  return cacheDir / "art_cache.bin";
}

bool WriteArtCache(const std::filesystem::path& file, const std::vector<SpriteArt>& art) {
  std::vector<uint8_t> payload;
  size_t bytes = 0;
  for (const SpriteArt& a : art) bytes += 4 + a.name.size() + 24 + a.image.rgba.size();
  payload.reserve(bytes);
  for (const SpriteArt& a : art) {
    Put<uint32_t>(payload, static_cast<uint32_t>(a.name.size()));
    payload.insert(payload.end(), a.name.begin(), a.name.end());
    Put<int32_t>(payload, a.image.width);
    Put<int32_t>(payload, a.image.height);
    Put<float>(payload, a.pixelsPerUnit);
    Put<float>(payload, a.pivot.x);
    Put<float>(payload, a.pivot.y);
    Put<int32_t>(payload, a.sliceBorder);
    payload.insert(payload.end(), a.image.rgba.begin(), a.image.rgba.end());
  }
  std::vector<uint8_t> header;
  header.insert(header.end(), kMagic, kMagic + 8);
  Put<uint32_t>(header, kArtVersion);
  Put<uint32_t>(header, static_cast<uint32_t>(art.size()));
  Put<uint64_t>(header, payload.size());
  Put<uint64_t>(header, HashBytes(payload.data(), payload.size()));

  // Write beside the target and rename, so a crash mid-write never leaves a half file under the name.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
    out.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    out.flush();
    if (!out) {
      out.close();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool ReadArtCache(const std::filesystem::path& file, std::vector<SpriteArt>& out, std::string& why) {
  out.clear();
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) {
    why = "no cache file";
    return false;
  }
  std::streamoff fileSize = in.tellg();
  if (fileSize < 0) {
    why = "cannot read the file";
    return false;
  }
  std::vector<uint8_t> data(static_cast<size_t>(fileSize));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()))) {
    why = "cannot read the file";
    return false;
  }
  if (data.size() < kHeaderSize || std::memcmp(data.data(), kMagic, 8) != 0) {
    why = "not an art cache (bad header)";
    return false;
  }
  Reader r{data.data() + 8, data.data() + data.size()};
  uint32_t version = 0, count = 0;
  uint64_t payloadSize = 0, hash = 0;
  r.Get(version);
  r.Get(count);
  r.Get(payloadSize);
  r.Get(hash);
  if (version != kArtVersion) {
    why = "written by art version " + std::to_string(version) + ", this build draws version " +
          std::to_string(kArtVersion);
    return false;
  }
  if (payloadSize != data.size() - kHeaderSize) {
    why = "size mismatch: header says " + std::to_string(payloadSize) + " payload bytes, file has " +
          std::to_string(data.size() - kHeaderSize) + " (truncated?)";
    return false;
  }
  if (HashBytes(r.p, payloadSize) != hash) {
    why = "payload hash mismatch (corrupt)";
    return false;
  }
  std::vector<SpriteArt> art;
  art.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    SpriteArt a;
    uint32_t nameLen = 0;
    int32_t w = 0, h = 0, slice = 0;
    float ppu = 0, px = 0, py = 0;
    if (!r.Get(nameLen) || nameLen > 256 || static_cast<size_t>(r.end - r.p) < nameLen) {
      why = "picture " + std::to_string(i) + ": bad name length";
      return false;
    }
    a.name.assign(reinterpret_cast<const char*>(r.p), nameLen);
    r.p += nameLen;
    if (!r.Get(w) || !r.Get(h) || !r.Get(ppu) || !r.Get(px) || !r.Get(py) || !r.Get(slice) || w <= 0 ||
        h <= 0 || w > kMaxSide || h > kMaxSide || !(ppu > 0)) {
      why = "picture '" + a.name + "': bad size or scale";
      return false;
    }
    a.image.width = w;
    a.image.height = h;
    a.image.rgba.resize(static_cast<size_t>(w) * h * 4);
    if (!r.Bytes(a.image.rgba.data(), a.image.rgba.size())) {
      why = "picture '" + a.name + "': pixels cut short";
      return false;
    }
    a.pixelsPerUnit = ppu;
    a.pivot = {px, py};
    a.sliceBorder = slice;
    art.push_back(std::move(a));
  }
  if (r.p != r.end) {
    why = "trailing bytes after the last picture";
    return false;
  }
  // A cache of the right version must hold exactly the pictures this build draws.
  std::vector<std::string> expected = ArtNames();
  if (art.size() != expected.size()) {
    why = "holds " + std::to_string(art.size()) + " pictures, expected " + std::to_string(expected.size());
    return false;
  }
  for (size_t i = 0; i < art.size(); ++i) {
    if (art[i].name != expected[i]) {
      why = "picture " + std::to_string(i) + " is '" + art[i].name + "', expected '" + expected[i] + "'";
      return false;
    }
  }
  out = std::move(art);
  return true;
}

std::vector<SpriteArt> LoadOrDrawArt(const std::filesystem::path& cacheDir, eng::Log* log) {
  const std::filesystem::path file = ArtCachePath(cacheDir);
  std::vector<SpriteArt> art;
  std::string why;
  if (ReadArtCache(file, art, why)) return art;
  std::error_code ec;
  bool existed = std::filesystem::exists(file, ec);
  if (log && existed)
    log->Warn("art cache " + file.string() + " ignored: " + why + "; drawing the art again");
  art = DrawAllArt();
  std::filesystem::create_directories(cacheDir, ec);
  if (!WriteArtCache(file, art) && log)
    log->Warn("art cache " + file.string() + " could not be written; the art will be drawn at every start");
  return art;
}

}  // namespace content
