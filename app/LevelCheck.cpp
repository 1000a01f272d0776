/*
 * Validates level files 1 to N on several threads and remembers a pass, so that unchanged input
 * need not be parsed again. Every check reads and hashes the files, builds a key from the hashes
 * and settings, and looks for it in the process-wide set and then in the cache file; parsing
 * starts only when both miss. Results sit in vectors indexed by file, so threads write separate
 * elements and the report keeps file order whichever thread ends first.
 */
#include "app/LevelCheck.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <vector>

#include "content/CacheBytes.h"
#include "content/JsonReader.h"

namespace app {

namespace {

namespace cb = content::cache_bytes;

constexpr uint32_t kMagic = 0x434C4253;  // "SBLC"
// Part of the stored header and of the key itself, so a new value makes every earlier stored
// verdict miss.
constexpr uint32_t kVersion = 1;

// Passing verdicts already reached in this process, by key.
std::mutex passedMutex;
// These keys leave out the binary's stamp, which only the disk key needs. Reached only with
// passedMutex held.
std::unordered_set<uint64_t> passedKeys;

bool PassedBefore(uint64_t key) {
  std::lock_guard lock(passedMutex);
  return passedKeys.count(key) > 0;
}

void RememberPassed(uint64_t key) {
  std::lock_guard lock(passedMutex);
  passedKeys.insert(key);
}

// The game binary's size and time, so a new build never trusts an old build's verdict.
uint64_t BinaryStamp() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return 0;
  const auto size = std::filesystem::file_size(self, ec);
  if (ec) return 0;
  const auto time = std::filesystem::last_write_time(self, ec);
  if (ec) return 0;
  std::vector<uint8_t> b;
  cb::Put(b, static_cast<uint64_t>(size));
  cb::Put(b, static_cast<int64_t>(time.time_since_epoch().count()));
  return cb::HashBytes(b.data(), b.size());
}

std::optional<uint64_t> StoredKey(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  uint8_t bytes[16];
  // A missing file, or one shorter than 16 bytes (4 magic, 4 version, 8 key), counts as no
  // verdict. The fields are read in the order StoreKey puts them.
  if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return std::nullopt;
  cb::Reader r{bytes, bytes + sizeof bytes};
  uint32_t magic = 0, version = 0;
  uint64_t key = 0;
  if (!r.Get(magic) || !r.Get(version) || !r.Get(key) || magic != kMagic || version != kVersion)
    return std::nullopt;
  return key;
}

void StoreKey(const std::filesystem::path& cacheDir, uint64_t key) {
  std::error_code ec;
  std::filesystem::create_directories(cacheDir, ec);
  if (ec) return;  // the verdict is only a saving; the next start checks again
  std::vector<uint8_t> b;
  cb::Put(b, kMagic);
  cb::Put(b, kVersion);
  cb::Put(b, key);
  cb::ReplaceFile(LevelCheckCacheFile(cacheDir), [&](std::ofstream& out) {
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  });
}

// Runs part(0..parts-1) on `parts` threads, this one included, and waits for them all.
template <typename Part>
void OnThreads(int parts, Part&& part) {
  std::vector<std::future<void>> others;
  for (int p = 1; p < parts; ++p) others.push_back(std::async(std::launch::async, part, p));
  part(0);
  // get() waits and passes on an exception thrown by a part. If part(0) throws instead, the
  // destructors of these std::async futures still wait, so no thread outlives the caller's
  // vectors.
  for (auto& f : others) f.get();
}

}  // namespace

void ForgetLevelChecks() {
  std::lock_guard lock(passedMutex);
  passedKeys.clear();
}

std::filesystem::path LevelCheckCacheFile(const std::filesystem::path& cacheDir) {
  return cacheDir / "level_check.bin";
}

LevelCheckResult CheckLevelFiles(const LevelCheckInput& in) {
  const int count = std::max(in.levelFiles, 0);
  // hardware_concurrency() may return 0 when it does not know; the clamp keeps parts at 1 or more,
  // as the loops below step by it.
  const int parts = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
  std::vector<std::string> texts(static_cast<size_t>(count));
  std::vector<uint64_t> hashes(static_cast<size_t>(count));
  std::vector<std::optional<std::string>> problems(static_cast<size_t>(count));

  // Each file is read once, on its own (the parts share nothing), and hashed.
  OnThreads(parts, [&](int part) {
    // Files are dealt out by stride: with 4 parts and 10 files, part 1 takes indexes 1, 5 and 9,
    // which are levels 2, 6 and 10.
    for (int i = part; i < count; i += parts) {
      const size_t k = static_cast<size_t>(i);
      std::string problem;
      if (!content::ReadJsonFileText(content::LevelPath(in.dataDir, i + 1), &texts[k], &problem))
        problems[k] = problem;
      else
        hashes[k] = cb::HashBytes(reinterpret_cast<const uint8_t*>(texts[k].data()), texts[k].size());
    }
  });

  // An unread file leaves its hash at 0, so the key describes the folder only when every read
  // succeeded. Both lookups below depend on this flag.
  const bool readAll =
      std::none_of(problems.begin(), problems.end(), [](const auto& p) { return p.has_value(); });
  std::vector<uint8_t> keyBytes;
  cb::Put(keyBytes, kVersion);
  cb::Put(keyBytes, count);
  for (float v : {in.board.left, in.board.right, in.board.bottom, in.board.top, in.board.camSize})
    cb::Put(keyBytes, v);
  cb::Put(keyBytes, in.colours);
  for (size_t k = 0; k < texts.size(); ++k) {
    cb::Put(keyBytes, static_cast<uint64_t>(texts[k].size()));
    cb::Put(keyBytes, hashes[k]);
  }
  // The process key is taken before the stamp is appended, and the disk key covers the same bytes
  // plus the stamp. Moving a Put across this line changes what each key covers.
  const uint64_t key = cb::HashBytes(keyBytes.data(), keyBytes.size());
  cb::Put(keyBytes, BinaryStamp());
  const uint64_t diskKey = cb::HashBytes(keyBytes.data(), keyBytes.size());

  if (readAll && PassedBefore(key)) return {"", true};
  // An empty optional never equals a key, so an absent or rejected cache file is simply a miss.
  if (readAll && !in.cacheDir.empty() && StoredKey(LevelCheckCacheFile(in.cacheDir)) == diskKey) {
    RememberPassed(key);
    return {"", true};
  }

  OnThreads(parts, [&](int part) {
    for (int i = part; i < count; i += parts) {
      const size_t k = static_cast<size_t>(i);
      // Keeps the read error as this file's problem; there is no text to parse.
      if (problems[k]) continue;
      const std::string name = content::LevelPath(in.dataDir, i + 1).filename().string();
      std::string problem;
      auto json = content::ParseJsonText(texts[k], name, &problem);
      if (!json || !content::ParseLevel(*json, name, in.colours, &problem, &in.board)) problems[k] = problem;
    }
  });

  std::string broken;
  int bad = 0;
  for (const std::optional<std::string>& problem : problems)
    if (problem) {
      ++bad;
      broken += "\n" + *problem;
    }
  // No problem at all also means that every file was read, so the key is complete here without
  // testing readAll again.
  if (!bad) {
    RememberPassed(key);
    if (!in.cacheDir.empty()) StoreKey(in.cacheDir, diskKey);
    return {};
  }
  return {std::to_string(bad) + (bad == 1 ? " level file is" : " level files are") + " broken:" + broken,
          false};
}

}  // namespace app
