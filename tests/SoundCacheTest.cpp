// The sound cache: the synthesised clips come back sample for sample; a damaged, foreign or
// partial file is rejected with a reason, the sounds are made again and the file replaced.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/sound/SoundBank.h"
#include "content/sound/SoundCache.h"
#include "tests/TempFiles.h"

namespace {

namespace fs = std::filesystem;

using testfiles::ReadAll;
using testfiles::TempDir;
using testfiles::WriteAll;

// Checks that a bank loaded through the cache equals one synthesised directly, whatever state the
// cache file is in. This helper compares two banks clip by clip, and the fixture's made_ is the
// reference for it. The tests drive content::LoadOrMakeSounds on temporary folders: first with no
// file, then with a valid file, with damaged ones and with a path that cannot be a folder. The
// reports vector shows whether the call had trouble, since the sounds themselves must be right in
// each case.
void ExpectSameSounds(const content::SoundBank& a, const content::SoundBank& b) {
  ASSERT_EQ(a.All().size(), b.All().size());
  for (size_t i = 0; i < a.All().size(); ++i) {
    const eng::AudioClip& x = *a.All()[i];
    const eng::AudioClip& y = *b.All()[i];
    SCOPED_TRACE(x.name);
    EXPECT_EQ(x.name, y.name);
    EXPECT_EQ(x.sampleRate, y.sampleRate);
    EXPECT_EQ(x.channels, y.channels);
    EXPECT_EQ(x.loop, y.loop);
    EXPECT_TRUE(x.pcm == y.pcm);
  }
}

// Synthesises the reference bank once for the suite. Tests that need altered clips copy them, so
// made_ stays the same for the next test.
class SoundCache : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { made_ = new content::SoundBank(); }
  static void TearDownTestSuite() {
    delete made_;
    made_ = nullptr;
  }
  static content::SoundBank* made_;
};
content::SoundBank* SoundCache::made_ = nullptr;

TEST_F(SoundCache, ClipNamesAreTheBanksOwn) {
  // Must hold before the loop, which uses one index for both lists.
  ASSERT_EQ(made_->All().size(), content::SoundBank::kClipNames.size());
  for (size_t i = 0; i < made_->All().size(); ++i)
    EXPECT_EQ(made_->All()[i]->name, content::SoundBank::kClipNames[i]);
}

TEST_F(SoundCache, RoundTripsAndIsUsedOnTheNextStart) {
  TempDir dir;
  const fs::path file = content::SoundCachePath(dir.path());
  std::vector<std::string> reports;
  auto first = content::LoadOrMakeSounds(dir.path(), reports);
  ASSERT_TRUE(first);
  // A cache file that does not exist yet is the normal first start and is not reported.
  EXPECT_TRUE(reports.empty());
  ExpectSameSounds(*first, *made_);
  ASSERT_TRUE(fs::exists(file));
  // Nothing may be left behind under the temporary name once the real file is in place.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
  // The next start reads the file: a valid file whose samples differ proves it is read, not remade.
  std::array<eng::AudioClip, 8> clips;
  for (size_t i = 0; i < clips.size(); ++i) clips[i] = *made_->All()[i];
  // XOR with a nonzero mask always changes the sample, so this clip is sure to differ from the
  // synthesised one.
  clips[3].pcm[5] = static_cast<int16_t>(clips[3].pcm[5] ^ 0x155);
  content::SoundBank marked(std::move(clips));
  ASSERT_TRUE(content::WriteSoundCache(file, marked));
  auto second = content::LoadOrMakeSounds(dir.path(), reports);
  ASSERT_TRUE(second);
  EXPECT_TRUE(reports.empty());
  ExpectSameSounds(*second, marked);
}

TEST_F(SoundCache, DamagedFilesAreRejectedRemadeAndReplaced) {
  TempDir dir;
  const fs::path file = content::SoundCachePath(dir.path());
  ASSERT_TRUE(content::WriteSoundCache(file, *made_));
  const std::vector<char> good = ReadAll(file);
  struct Case {
    const char* what;
    std::vector<char> bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty file", {}, "bad header"});
  cases.push_back(
      {"cut short", std::vector<char>(good.begin(), good.begin() + good.size() / 2), "truncated"});
  std::vector<char> longer = good;
  longer.push_back('x');
  cases.push_back({"one byte too many", longer, "trailing"});
  std::vector<char> flipped = good;
  // The length stays right and one bit of the contents differs, so the size checks cannot catch
  // this case and the hash has to.
  flipped[good.size() - 1001] ^= 0x10;
  cases.push_back({"one sample bit flipped", flipped, "hash mismatch"});
  std::vector<char> version = good;
  version[8] = static_cast<char>(version[8] + 1);
  // The expected reason is the version, so an outdated file must be named as such and not reported
  // as a hash mismatch.
  cases.push_back({"another sound version", version, "sound version"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteAll(file, c.bytes);
    std::string why;
    // Reading alone must not repair the file: the load below has to meet the same damage, which is
    // why it is expected to report once.
    EXPECT_FALSE(content::ReadSoundCache(file, why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    std::vector<std::string> reports;
    auto bank = content::LoadOrMakeSounds(dir.path(), reports);
    ASSERT_TRUE(bank);
    ExpectSameSounds(*bank, *made_);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(file.string()), std::string::npos) << reports[0];
    // Comparing whole files works only while the writer is deterministic, giving the same bytes
    // for the same sounds.
    EXPECT_EQ(ReadAll(file), good) << "the file is written whole again";
  }
  std::string why;
  // A direct read of a missing file is a failure, unlike in LoadOrMakeSounds, where it passes
  // without a report.
  EXPECT_FALSE(content::ReadSoundCache(dir.path() / "missing.bin", why));
}

TEST_F(SoundCache, AnUnwritableFolderStillGivesTheSounds) {
  TempDir dir;
  // A plain file where the folder should be makes writing below it fail even for root, which
  // permission bits would not.
  const fs::path notADir = dir.path() / "plain_file";
  WriteAll(notADir, {'x'});
  std::vector<std::string> reports;
  auto bank = content::LoadOrMakeSounds(notADir, reports);
  ASSERT_TRUE(bank);
  ExpectSameSounds(*bank, *made_);
  // The failed write costs one report and does not keep the bank from being returned.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("could not be written"), std::string::npos) << reports[0];
}

}  // namespace
