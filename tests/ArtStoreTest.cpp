// The art store the game takes its pictures from: a new save folder draws (the pictures asked for
// first) and writes the cache; a used one gives sizes from the cache's index at once and reads
// pixels only when a picture is drawn; a damaged cache, found at start-up or at one picture, is
// reported, redrawn and replaced, never trusted.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "content/art/ArtStore.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "tests/TempFiles.h"

namespace {

namespace fs = std::filesystem;
using content::ArtStore;
using content::SpriteArt;

using testfiles::ReadAll;
using testfiles::TempDir;
using testfiles::WriteAll;

bool Contains(const std::vector<std::string>& lines, const std::string& what) {
  for (const std::string& l : lines)
    if (l.find(what) != std::string::npos) return true;
  return false;
}

// A picture that is drawn turned for segments, and one that is not.
const std::string kBody = "snake/body_4_0_2_1";
const std::string kLoading = "ui/loading_bg";

// One store in a new folder draws everything once for the suite; its cache is the good one.
class ArtStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new TempDir();
    eng::Log log;
    log.SetEcho(false);
    {
      ArtStore store(folder_->path());
      store.SetLog(&log);
      eng::SpriteLibrary sprites;
      sprites.SetSource(&store);
      // Asked for before the drawing is done: the store waits for that picture alone ...
      const eng::Sprite* first = sprites.Find(kLoading);
      firstHadPixels_ = first && first->pixelSource == nullptr && !first->image.Empty();
      // ... but a snake's picture, measured only once a level is built, may come with its size
      // pending, filled in (with its pixels) by CompletePending().
      eng::Sprite* body = sprites.Find(kBody);
      bodyPendingWasEmpty_ = body && (!body->sizePending || (body->pixelWidth == 0 && body->image.Empty()));
      sprites.CompletePending();
      if (body) pendingBody_ = *body;
      store.Finish();
      drawingReports_ = log.Lines();
    }
    good_ = new std::vector<SpriteArt>();
    std::string why;
    goodReadable_ = content::ReadArtCache(content::ArtCachePath(folder_->path()), *good_, why);
    goodWhy_ = why;
  }
  static void TearDownTestSuite() {
    delete good_;
    delete folder_;
    good_ = nullptr;
    folder_ = nullptr;
  }
  static const SpriteArt& Good(const std::string& name) {
    for (const SpriteArt& a : *good_)
      if (a.name == name) return a;
    ADD_FAILURE() << "no picture " << name;
    static const SpriteArt none{};
    return none;
  }
  // A copy of the good cache in a folder of its own.
  static void CopyGoodCache(const fs::path& dir) {
    fs::copy_file(content::ArtCachePath(folder_->path()), content::ArtCachePath(dir));
  }

  static TempDir* folder_;
  static std::vector<SpriteArt>* good_;
  static bool goodReadable_, firstHadPixels_, bodyPendingWasEmpty_;
  static eng::Sprite pendingBody_;
  static std::string goodWhy_;
  static std::vector<std::string> drawingReports_;
};

TempDir* ArtStoreTest::folder_ = nullptr;
std::vector<SpriteArt>* ArtStoreTest::good_ = nullptr;
bool ArtStoreTest::goodReadable_ = false;
bool ArtStoreTest::firstHadPixels_ = false;
bool ArtStoreTest::bodyPendingWasEmpty_ = false;
eng::Sprite ArtStoreTest::pendingBody_;
std::string ArtStoreTest::goodWhy_;
std::vector<std::string> ArtStoreTest::drawingReports_;

TEST_F(ArtStoreTest, NewFolderDrawsEveryPictureAndWritesTheCache) {
  EXPECT_TRUE(firstHadPixels_) << "a picture asked for while drawing comes whole";
  ASSERT_TRUE(goodReadable_) << goodWhy_;
  EXPECT_EQ(good_->size(), content::ArtNames().size());
  EXPECT_TRUE(drawingReports_.empty()) << drawingReports_.front();
  // The snake picture found during the drawing is whole once the pending sprites are completed.
  EXPECT_TRUE(bodyPendingWasEmpty_) << "a pending sprite shows no size or pixels until completed";
  EXPECT_FALSE(pendingBody_.sizePending);
  EXPECT_EQ(pendingBody_.pixelSource, nullptr);
  EXPECT_EQ(pendingBody_.pixelWidth, Good(kBody).image.height) << "turned for segments";
  EXPECT_EQ(pendingBody_.pixelHeight, Good(kBody).image.width);
  EXPECT_EQ(pendingBody_.pixelsPerUnit, Good(kBody).pixelsPerUnit);
  EXPECT_EQ(pendingBody_.pivot.x, Good(kBody).pivot.x);
  EXPECT_EQ(pendingBody_.image.width, pendingBody_.pixelWidth);
  // The drawn pictures are the art library's, in its order.
  std::vector<std::string> names = content::ArtNames();
  for (size_t i = 0; i < good_->size(); ++i) ASSERT_EQ((*good_)[i].name, names[i]);
}

TEST_F(ArtStoreTest, UsedFolderGivesSizesAtOnceAndPixelsWhenDrawn) {
  ASSERT_TRUE(goodReadable_) << goodWhy_;
  TempDir dir;
  // A valid cache whose pixels differ from what drawing gives: only reading it can return them.
  std::vector<SpriteArt> marked = *good_;
  for (SpriteArt& a : marked)
    if (a.name == kBody) a.image.rgba[0] ^= 0x5A;
  ASSERT_TRUE(content::WriteArtCache(content::ArtCachePath(dir.path()), marked));
  eng::Log log;
  log.SetEcho(false);
  ArtStore store(dir.path());
  store.SetLog(&log);
  eng::SpriteLibrary sprites;
  sprites.SetSource(&store);

  eng::Sprite* body = sprites.Find(kBody);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(sprites.Find(kBody), body) << "found once, kept";
  EXPECT_TRUE(store.ReadingCache());
  EXPECT_TRUE(body->image.Empty()) << "no pixels read before the picture is drawn";
  EXPECT_EQ(body->pixelSource, &store);
  const SpriteArt& drawn = Good(kBody);
  // Body pieces are shown turned a quarter turn: width and height trade places.
  EXPECT_EQ(body->pixelWidth, drawn.image.height);
  EXPECT_EQ(body->pixelHeight, drawn.image.width);
  EXPECT_EQ(body->pixelsPerUnit, drawn.pixelsPerUnit);

  ASSERT_TRUE(body->EnsurePixels());
  EXPECT_EQ(body->pixelSource, nullptr);
  EXPECT_EQ(body->image.width, body->pixelWidth);
  EXPECT_EQ(body->image.height, body->pixelHeight);
  // Turned clockwise: the picture's bottom-left texel is now the top-left one.
  const size_t bottomLeft = static_cast<size_t>(drawn.image.height - 1) * drawn.image.width * 4;
  EXPECT_EQ(body->image.rgba[0], drawn.image.rgba[bottomLeft]);
  // ... and the marked texel, the picture's top-left, is now its top-right.
  const size_t topRight = static_cast<size_t>(body->image.width - 1) * 4;
  EXPECT_EQ(body->image.rgba[topRight], drawn.image.rgba[0] ^ 0x5A) << "read from the cache, not drawn";

  const eng::Sprite* loading = sprites.Find(kLoading);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->pixelWidth, Good(kLoading).image.width);
  EXPECT_EQ(sprites.Find("no/such_picture"), nullptr);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(ArtStoreTest, DamagedCacheIsReportedRedrawnAndReplaced) {
  ASSERT_TRUE(goodReadable_) << goodWhy_;
  const std::vector<char> good = ReadAll(content::ArtCachePath(folder_->path()));
  // Where kBody's pixels start: the header and index are followed by the pictures in order.
  size_t bodyAt = good.size();
  for (size_t i = good_->size(); i-- > 0;) {
    bodyAt -= (*good_)[i].image.rgba.size();
    if ((*good_)[i].name == kBody) break;
  }
  struct Case {
    const char* what;
    std::vector<char> bytes;
    const char* reported;  // in the warning, beside the file's name
  };
  std::vector<Case> cases;
  cases.push_back({"cut short", std::vector<char>(good.begin(), good.end() - 100), "truncated"});
  std::vector<char> flipped = good;
  flipped[bodyAt + 7] ^= 0x01;
  cases.push_back({"one picture's pixels damaged", flipped, "pixel hash mismatch"});
  std::vector<char> version = good;
  version[8] = static_cast<char>(version[8] + 1);
  cases.push_back({"another art version", version, "art version"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path file = content::ArtCachePath(dir.path());
    WriteAll(file, c.bytes);
    eng::Log log;
    log.SetEcho(false);
    {
      ArtStore store(dir.path());
      store.SetLog(&log);
      std::optional<eng::Sprite> body = store.Make(kBody);
      ASSERT_TRUE(body);
      ASSERT_TRUE(body->EnsurePixels());
      std::optional<SpriteArt> again = store.Picture(kBody);
      ASSERT_TRUE(again);
      EXPECT_EQ(again->image.rgba, Good(kBody).image.rgba) << "the damaged picture is drawn again";
      store.Finish();
    }
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_TRUE(Contains(log.Lines(), file.string())) << log.Lines().front();
    EXPECT_TRUE(Contains(log.Lines(), c.reported)) << log.Lines().front();
    EXPECT_EQ(ReadAll(file), good) << "the cache is written whole again";
  }
}

// Drawn pictures wait in a nameless scratch file, not in memory, until the cache is written. When
// the cache cannot be put in place (its name is taken by a folder), they keep coming from there,
// whole, for as long as the store lives; and nothing is left behind in the folder.
TEST_F(ArtStoreTest, PicturesWaitingForTheCacheComeBackWhole) {
  ASSERT_TRUE(goodReadable_) << goodWhy_;
  TempDir dir;
  fs::create_directories(content::ArtCachePath(dir.path()));  // the cache's name, taken
  eng::Log log;
  log.SetEcho(false);
  {
    ArtStore store(dir.path());
    store.SetLog(&log);
    store.Finish();
    EXPECT_FALSE(store.ReadingCache());
    for (const SpriteArt& want : *good_) {
      std::optional<SpriteArt> got = store.Picture(want.name);
      ASSERT_TRUE(got) << want.name;
      ASSERT_EQ(got->image.width, want.image.width) << want.name;
      ASSERT_EQ(got->image.height, want.image.height) << want.name;
      ASSERT_EQ(got->image.rgba, want.image.rgba) << want.name;
    }
  }
  EXPECT_TRUE(Contains(log.Lines(), "could not be written"));
  EXPECT_FALSE(Contains(log.Lines(), "read back")) << "every picture came back from the scratch file";
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"art_cache.bin"}) << "no scratch file left in the folder";
}

TEST(ArtStore, WithoutACacheFolderOrAWritableOneThePicturesStillCome) {
  TempDir dir;
  const fs::path notADir = dir.path() / "plain_file";  // nothing can be written under a file
  WriteAll(notADir, {'x'});
  for (const fs::path& folder : {fs::path(), notADir}) {
    SCOPED_TRACE(folder.string());
    eng::Log log;
    log.SetEcho(false);
    {
      ArtStore store(folder);
      store.SetLog(&log);
      std::optional<eng::Sprite> s = store.Make(kLoading);
      ASSERT_TRUE(s);
      EXPECT_FALSE(s->image.Empty());
      EXPECT_FALSE(store.Make("no/such_picture"));
      store.Finish();
      EXPECT_FALSE(store.ReadingCache());
      EXPECT_TRUE(store.Make(kBody)) << "still there after the drawing ended";
    }
    EXPECT_EQ(Contains(log.Lines(), "could not be written"), !folder.empty());
  }
}

}  // namespace
