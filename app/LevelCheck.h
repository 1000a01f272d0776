// The start-up check of every level file in a data folder: a broken file stops the start with its
// name and fields, rather than a hang when the player reaches it.
//
// Parsing all the files is most of a headless run's start, so a passing verdict is kept: in the
// process, and in the save folder's cache when there is one. It is keyed by the bytes of every
// file (their hashes), the board and colours they were checked against, and (on disk) the game
// binary itself, so a changed file, tuning or build is checked again in full. Only passing verdicts
// are kept; a broken folder is read and reported every time.
#pragma once

#include <filesystem>
#include <string>

#include "content/LevelFile.h"

namespace app {

struct LevelCheckInput {
  std::filesystem::path dataDir;
  int levelFiles = 0;  // level_001 .. level_N
  content::BoardArea board;
  int colours = 0;                 // colours the game may deal
  std::filesystem::path cacheDir;  // empty: no verdict kept on disk
};

struct LevelCheckResult {
  std::string broken;      // empty when every file is sound; else "N level files are broken:" and each
  bool fromCache = false;  // the verdict of an earlier check of the same bytes was used
};

/// Checks every level file, on up to four threads; the broken ones are named in file order.
LevelCheckResult CheckLevelFiles(const LevelCheckInput& input);

/// Forgets the verdicts this process reached (a test standing in for a new start; the cache
/// folders keep theirs).
void ForgetLevelChecks();

/// The file in a cache folder that keeps the last passing verdict.
std::filesystem::path LevelCheckCacheFile(const std::filesystem::path& cacheDir);

}  // namespace app
