// The synthesised sounds kept in the save folder's cache, so a start after the first reads a few
// megabytes instead of synthesising them again. Versioned and checked like the art cache: a file
// from another sound version, cut short or damaged is reported, the sounds synthesised again and the
// file replaced; it is never trusted.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/sound/SoundBank.h"

namespace content {

/// Bump whenever any sound's synthesis or the file layout changes, so that older caches are redone.
inline constexpr uint32_t kSoundVersion = 1;

/// The cache file inside `cacheDir`.
std::filesystem::path SoundCachePath(const std::filesystem::path& cacheDir);

/// Writes every clip of `bank` to `file` (via a temporary file and a rename). False on any I/O error.
bool WriteSoundCache(const std::filesystem::path& file, const SoundBank& bank);

/// Reads a cache written by WriteSoundCache. Nothing, with the reason in `why`, when the file is
/// missing, from another sound version, truncated or corrupt, or holds other clips than the bank's.
std::unique_ptr<SoundBank> ReadSoundCache(const std::filesystem::path& file, std::string& why);

/// The sounds from `cacheDir`'s cache when it is good; otherwise synthesised, and the cache
/// (re)written. Anything worth a warning (a cache set aside, one that cannot be written) is appended
/// to `reports`. Safe to call on a helper thread.
std::unique_ptr<SoundBank> LoadOrMakeSounds(const std::filesystem::path& cacheDir,
                                            std::vector<std::string>& reports);

}  // namespace content
