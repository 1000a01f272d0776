// The byte handling the art and sound caches share: a fast 64-bit hash for checking what was read
// back, appending fixed-size values to a buffer, and reading them back without running past its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace content::cache_bytes {

// 64-bit hash, eight bytes at a time (fast enough for tens of megabytes).
inline uint64_t HashBytes(const uint8_t* data, size_t size) {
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
  const size_t at = out.size();
  out.resize(at + sizeof(T));
  std::memcpy(out.data() + at, &v, sizeof(T));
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
};

// Writes a file beside `file` and renames it into place, so a crash mid-write never leaves a half
// file under the name; `write` fills the stream. False (and nothing left behind) when it fails.
template <typename Write>
bool ReplaceFile(const std::filesystem::path& file, Write&& write) {
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    write(out);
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

}  // namespace content::cache_bytes
