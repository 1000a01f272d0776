// The start-up check of every level file keeps a passing verdict (in the process and in the cache
// folder) and uses it only for the very same bytes, board and colours: any change is checked again
// in full, and a broken folder is reported every time.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/LevelCheck.h"
#include "content/LevelFile.h"
#include "content/Scenes.h"
#include "tests/ShippedTuning.h"
#include "tests/TempFiles.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped levels, checked against the shipped board and colours.
struct CheckRig {
  testfiles::TempDir root{"sb-levelcheck"};
  fs::path data = root.path() / "data";
  fs::path cache = root.path() / "cache";
  app::LevelCheckInput input;

  CheckRig() {
    fs::copy(SNAKEBELT_DATA_DIR, data, fs::copy_options::recursive);
    input = {data, content::CountLevelFiles(data), content::BoardOf(testrig::ShippedTuning()),
             static_cast<int>(testrig::ShippedTuning().listAllColor.size()), cache};
    app::ForgetLevelChecks();
  }
  ~CheckRig() { app::ForgetLevelChecks(); }

  std::string Read(int level) const {
    std::ifstream in(content::LevelPath(data, level), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(int level, const std::string& text) const {
    std::ofstream(content::LevelPath(data, level), std::ios::binary | std::ios::trunc) << text;
  }
  // Level 2's first colour misspelled, the file keeping its size.
  void SpoilLevel2() const {
    std::string text = Read(2);
    const auto at = text.find("\"Red\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 5, "\"Rde\"");
    Write(2, text);
  }
};

TEST(LevelCheck, APassingVerdictIsKeptInTheProcessAndInTheCacheFolder) {
  CheckRig rig;
  app::LevelCheckResult first = app::CheckLevelFiles(rig.input);
  EXPECT_EQ(first.broken, "");
  EXPECT_FALSE(first.fromCache);
  EXPECT_TRUE(fs::exists(app::LevelCheckCacheFile(rig.cache)));

  app::LevelCheckResult again = app::CheckLevelFiles(rig.input);
  EXPECT_EQ(again.broken, "");
  EXPECT_TRUE(again.fromCache) << "the same bytes in the same process";

  app::ForgetLevelChecks();  // a new start: only the cache folder remembers
  app::LevelCheckResult restarted = app::CheckLevelFiles(rig.input);
  EXPECT_EQ(restarted.broken, "");
  EXPECT_TRUE(restarted.fromCache) << "the cache folder's verdict";

  app::ForgetLevelChecks();
  rig.input.cacheDir.clear();  // playing from memory: nothing on disk is read
  EXPECT_FALSE(app::CheckLevelFiles(rig.input).fromCache);
}

TEST(LevelCheck, AnyChangeAfterAPassIsCheckedAgainInFull) {
  struct Change {
    const char* name;
    std::function<void(CheckRig&)> apply;
    const char* broken;  // part of the message, or empty when the folder is still sound
  };
  const Change changes[] = {
      {"a file spoiled, its size kept", [](CheckRig& r) { r.SpoilLevel2(); },
       "level_002.json: snakes[0] (id 1): \"color\": \"Rde\" is not a colour"},
      {"a file made unreadable JSON", [](CheckRig& r) { r.Write(7, r.Read(7).substr(0, 40)); },
       "level_007.json: malformed JSON"},
      {"a sound file rewritten with other spacing", [](CheckRig& r) { r.Write(3, r.Read(3) + "\n"); }, ""},
      {"fewer colours to deal", [](CheckRig& r) { r.input.colours = 1; }, "colours can be dealt"},
  };
  for (const Change& c : changes)
    for (bool restarted : {false, true}) {  // neither the process's verdict nor the folder's is used
      SCOPED_TRACE(std::string(c.name) + (restarted ? ", on a new start" : ", in the same process"));
      CheckRig rig;
      ASSERT_EQ(app::CheckLevelFiles(rig.input).broken, "");
      c.apply(rig);
      if (restarted) app::ForgetLevelChecks();
      app::LevelCheckResult r = app::CheckLevelFiles(rig.input);
      EXPECT_FALSE(r.fromCache);
      if (*c.broken)
        EXPECT_NE(r.broken.find(c.broken), std::string::npos) << r.broken;
      else
        EXPECT_EQ(r.broken, "");
    }
}

TEST(LevelCheck, ABrokenFolderIsReportedEveryTimeAndADamagedVerdictIsIgnored) {
  CheckRig rig;
  rig.SpoilLevel2();
  for (int i = 0; i < 2; ++i) {
    app::LevelCheckResult r = app::CheckLevelFiles(rig.input);
    EXPECT_NE(r.broken.find("1 level file is broken"), std::string::npos) << r.broken;
    EXPECT_FALSE(r.fromCache);
  }
  EXPECT_FALSE(fs::exists(app::LevelCheckCacheFile(rig.cache))) << "no verdict kept for a broken folder";

  // Damaged verdict files: cut short, other bytes, empty. Each is checked in full and replaced.
  CheckRig sound;
  ASSERT_EQ(app::CheckLevelFiles(sound.input).broken, "");
  const fs::path file = app::LevelCheckCacheFile(sound.cache);
  const std::vector<char> good = testfiles::ReadAll(file);
  for (std::vector<char> bad : {std::vector<char>(good.begin(), good.begin() + 9),
                                std::vector<char>(good.size(), 'x'), std::vector<char>()}) {
    testfiles::WriteAll(file, bad);
    app::ForgetLevelChecks();
    app::LevelCheckResult r = app::CheckLevelFiles(sound.input);
    EXPECT_EQ(r.broken, "");
    EXPECT_FALSE(r.fromCache);
    EXPECT_EQ(testfiles::ReadAll(file), good) << "the verdict is written again";
  }
}

}  // namespace
