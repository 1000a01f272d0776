// The game's pictures, made as scenes ask for them. Started before the window opens, the store reads
// the art cache's index (a few kilobytes) on a helper thread; a scene asking for a picture gets its
// size from the index, and its pixels are read from the cache, and checked, only when it is first
// drawn: a picture never shown is never read. Without a usable cache the
// pictures are drawn on helper threads, the interface's first (the loading screen is the first thing
// shown), and written to the cache once all are drawn; a scene that asks for a picture not drawn yet
// waits for that picture alone, except the snakes' pictures, which nothing measures before a level
// is built: those come with their size pending (see SpriteLibrary::CompletePending()). A damaged cache, found
// at start-up or later at any picture, is reported, drawn again and replaced: never trusted.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/art/ArtLibrary.h"
#include "content/art/ArtSpill.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace content {

class ArtStore final : public eng::SpriteSource {
 public:
  /// Starts at once. `cacheDir` empty: no cache, every picture is drawn (and nothing written).
  explicit ArtStore(std::filesystem::path cacheDir);
  /// Waits for the drawing (when a cache is to be written) and the cache write to end.
  ~ArtStore() override;
  ArtStore(const ArtStore&) = delete;
  ArtStore& operator=(const ArtStore&) = delete;

  /// Where the store's reports (a cache set aside, a cache that cannot be written) go; main thread.
  /// Reports made before this, or on helper threads, are passed on at the next call on the main thread.
  void SetLog(eng::Log* log);
  /// A sprite of picture `name` (quarter-turned where segments need it), or nothing for an unknown
  /// name. Read from the cache, it comes with its size only and its pixels follow at LoadPixels().
  std::optional<eng::Sprite> Make(const std::string& name) override;
  void LoadPixels(eng::Sprite& sprite) override;
  /// Picture `name` as drawn or read (not turned); nothing for an unknown name. Waits as Make() does.
  std::optional<SpriteArt> Picture(const std::string& name);
  /// Waits until every picture is drawn and the cache written (when it was to be). For tests and tools.
  void Finish();
  /// Whether pictures are being read from a cache file (false while, or after, drawing them).
  bool ReadingCache();
  /// Passes reports waiting from helper threads to the log (main thread).
  void FlushReports();

 private:
  enum class Mode { Opening, Cached, Drawing };
  void Open();                                         // helper thread: the cache's index, or the drawing
  void StartDrawing();                                 // with mu_ held
  void DrawJobs();                                     // helper threads
  void WriteCache();                                   // the helper thread that drew the last picture
  void Report(eng::LogLevel level, std::string line);  // with mu_ held
  void EndBurst();                                     // the drawing is over (or cut short)

  const std::filesystem::path cacheDir_;
  std::vector<std::string> names_;                 // ArtNames()
  std::unordered_map<std::string, size_t> index_;  // name -> position in names_

  std::mutex mu_;
  std::condition_variable changed_;
  Mode mode_ = Mode::Opening;
  std::shared_ptr<const ArtCacheReader> reader_;  // in Cached mode
  // In Drawing mode, by position: each picture drawn so far, whose pixels wait in the spill file
  // (when there is one, see ArtSpill.h) or else in memory.
  std::vector<std::optional<SpriteArt>> drawn_;
  struct Held {
    static constexpr uint64_t kInMemory = ~uint64_t{0};
    uint64_t spillAt = kInMemory;  // where its pixels are in the spill file
    uint64_t hash = 0;             // ArtPixelHash() of its pixels
    size_t job = 0;                // the job that draws it (again, should the spill fail it)
  };
  std::vector<Held> held_;
  std::shared_ptr<ArtSpill> spill_;
  // Picture `pos`'s pixels back from the spill file into `art` (drawn again should that fail).
  void Unspill(size_t pos, const Held& held, const std::shared_ptr<ArtSpill>& spill, SpriteArt& art);
  size_t jobsLeft_ = 0;
  bool allDrawn_ = false;
  bool stopping_ = false;
  bool inBurst_ = false;  // drawing: the heap is tuned for big pictures made and let go (HeapBurst.h)
  std::vector<std::pair<eng::LogLevel, std::string>> reports_;
  eng::Log* log_ = nullptr;

  // Drawing: every job of the art, and the order they are taken in (the interface's first).
  std::vector<std::function<void(std::vector<SpriteArt>&)>> jobs_;
  std::vector<size_t> order_;
  size_t nextJob_ = 0;

  std::thread opener_;
  std::vector<std::thread> drawers_;
};

}  // namespace content
