#include "content/art/ArtStore.h"

#include <algorithm>
#include <system_error>

#include "content/art/ArtParts.h"
#include "content/art/ArtSprites.h"
#include "engine/platform/HeapBurst.h"
#include "engine/render/ImageUtil.h"

namespace content {

ArtStore::ArtStore(std::filesystem::path cacheDir) : cacheDir_(std::move(cacheDir)), names_(ArtNames()) {
  for (size_t i = 0; i < names_.size(); ++i) index_.emplace(names_[i], i);
  // The families in DrawAllArt()'s order (the cache's), taken interface first: the loading screen
  // and the title are what the first frames show; the board and the snakes come with the level.
  art::ArtJobs families[6];
  art::AddSnakeJobs(families[0]);
  art::AddFoodJobs(families[1]);
  art::AddBoardJobs(families[2]);
  art::AddFxJobs(families[3]);
  art::AddUiJobs(families[4]);
  art::AddMarkJobs(families[5]);
  std::vector<size_t> first[6];
  for (size_t f = 0; f < 6; ++f)
    for (art::ArtJob& job : families[f]) {
      first[f].push_back(jobs_.size());
      jobs_.push_back(std::move(job));
    }
  for (size_t f : {4, 3, 2, 1, 0, 5}) order_.insert(order_.end(), first[f].begin(), first[f].end());
  opener_ = std::thread([this] { Open(); });
}

ArtStore::~ArtStore() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;  // without a cache to write, drawing the rest is wasted
  }
  if (opener_.joinable()) opener_.join();
  for (std::thread& t : drawers_)
    if (t.joinable()) t.join();
  EndBurst();  // a drawing cut short
  FlushReports();
}

void ArtStore::EndBurst() {
  std::lock_guard lock(mu_);
  if (inBurst_) eng::EndHeapBurst();
  inBurst_ = false;
}

void ArtStore::SetLog(eng::Log* log) {
  log_ = log;
  FlushReports();
}

void ArtStore::Report(eng::LogLevel level, std::string line) {
  reports_.emplace_back(level, std::move(line));
}

void ArtStore::FlushReports() {
  std::vector<std::pair<eng::LogLevel, std::string>> lines;
  {
    std::lock_guard lock(mu_);
    if (!log_) return;
    lines.swap(reports_);
  }
  for (auto& [level, line] : lines) log_->Write(level, line);
}

void ArtStore::Open() {
  if (cacheDir_.empty()) {
    std::lock_guard lock(mu_);
    StartDrawing();
    return;
  }
  const std::filesystem::path file = ArtCachePath(cacheDir_);
  auto reader = std::make_shared<ArtCacheReader>();
  std::string why;
  const bool ok = reader->Open(file, why);
  std::error_code ec;
  const bool existed = !ok && std::filesystem::exists(file, ec);
  std::lock_guard lock(mu_);
  if (ok) {
    reader_ = std::move(reader);
    mode_ = Mode::Cached;
    changed_.notify_all();
    return;
  }
  if (existed)
    Report(eng::LogLevel::Warning,
           "art cache " + file.string() + " ignored: " + why + "; drawing the art again");
  StartDrawing();
}

void ArtStore::StartDrawing() {
  if (!inBurst_) eng::BeginHeapBurst();  // ended when the last picture is drawn (and cached)
  inBurst_ = true;
  mode_ = Mode::Drawing;
  reader_.reset();
  drawn_.assign(names_.size(), std::nullopt);
  held_.assign(names_.size(), Held{});
  spill_.reset();
  if (!cacheDir_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(cacheDir_, ec);
    spill_ = ArtSpill::Create(cacheDir_);  // none: the pictures wait in memory
  }
  nextJob_ = 0;
  jobsLeft_ = jobs_.size();
  allDrawn_ = false;
  unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  threads = std::min<unsigned>(threads, static_cast<unsigned>(jobs_.size()));
  for (unsigned t = 0; t < threads; ++t) drawers_.emplace_back([this] { DrawJobs(); });
  changed_.notify_all();
}

void ArtStore::DrawJobs() {
  for (;;) {
    size_t job = 0;
    {
      std::lock_guard lock(mu_);
      if ((stopping_ && cacheDir_.empty()) || nextJob_ >= order_.size()) return;
      job = order_[nextJob_++];
    }
    std::vector<SpriteArt> out;
    jobs_[job](out);
    // Handed over in memory first, so a scene waiting for one of these pictures takes it at once;
    // then written to the spill file and let go. Only this thread changes these entries until the
    // job is counted done, so their pixels can be read without the lock meanwhile.
    std::vector<size_t> at;  // positions of this job's pictures
    std::shared_ptr<ArtSpill> spill;
    {
      std::lock_guard lock(mu_);
      for (SpriteArt& a : out)
        if (auto it = index_.find(a.name); it != index_.end()) {
          drawn_[it->second] = std::move(a);
          held_[it->second] = Held{Held::kInMemory, 0, job};
          at.push_back(it->second);
        }
      spill = spill_;
      changed_.notify_all();
    }
    std::vector<Held> held(at.size());
    for (size_t i = 0; i < at.size(); ++i) {
      const SpriteArt& a = *drawn_[at[i]];
      held[i] = Held{Held::kInMemory, ArtPixelHash(a), job};
      uint64_t offset = 0;
      if (spill && spill->Append(a.image.rgba.data(), a.image.rgba.size(), &offset)) held[i].spillAt = offset;
    }
    bool last = false;
    {
      std::lock_guard lock(mu_);
      for (size_t i = 0; i < at.size(); ++i) {
        held_[at[i]] = held[i];
        // The size stays in the image; the memory goes.
        if (held[i].spillAt != Held::kInMemory) std::vector<uint8_t>().swap(drawn_[at[i]]->image.rgba);
      }
      last = --jobsLeft_ == 0;
      allDrawn_ = last;
      changed_.notify_all();
    }
    if (last) {
      WriteCache();
      EndBurst();
      return;
    }
  }
}

void ArtStore::WriteCache() {
  if (cacheDir_.empty()) return;
  const std::filesystem::path file = ArtCachePath(cacheDir_);
  // Every picture is drawn and nothing changes drawn_ until the cache is read instead, so it can
  // be written from without the lock.
  std::vector<ArtCacheEntry> pictures;
  std::vector<Held> held;
  std::shared_ptr<ArtSpill> spill;
  {
    std::lock_guard lock(mu_);
    for (size_t i = 0; i < drawn_.size(); ++i) {
      if (!drawn_[i]) {
        Report(eng::LogLevel::Warning,
               "art cache " + file.string() + " not written: picture '" + names_[i] + "' was not drawn");
        return;
      }
      pictures.push_back({&*drawn_[i], held_[i].hash});
    }
    held = held_;
    spill = spill_;
  }
  std::error_code ec;
  std::filesystem::create_directories(cacheDir_, ec);
  // Spilled pictures are read back one at a time, and checked: the cache gets what was drawn.
  auto pixels = [&](size_t i, std::vector<uint8_t>& scratch) -> const uint8_t* {
    const SpriteArt& a = *pictures[i].art;
    if (held[i].spillAt == Held::kInMemory) return a.image.rgba.data();
    scratch.resize(static_cast<size_t>(a.image.width) * static_cast<size_t>(a.image.height) * 4);
    if (!spill || !spill->Read(held[i].spillAt, scratch.data(), scratch.size())) return nullptr;
    SpriteArt check;
    check.image.width = a.image.width;
    check.image.height = a.image.height;
    check.image.rgba.swap(scratch);
    const bool same = ArtPixelHash(check) == held[i].hash;
    scratch.swap(check.image.rgba);
    return same ? scratch.data() : nullptr;
  };
  const bool written = WriteArtCache(file, pictures, pixels);
  auto reader = std::make_shared<ArtCacheReader>();
  std::string why;
  const bool readable = written && reader->Open(file, why);
  std::lock_guard lock(mu_);
  if (!written) {
    Report(eng::LogLevel::Warning,
           "art cache " + file.string() + " could not be written; the art will be drawn at every start");
    return;
  }
  if (!readable) return;  // keep the drawn pictures
  // From now on pictures come from the file, and the drawn ones are let go.
  reader_ = std::move(reader);
  mode_ = Mode::Cached;
  drawn_.clear();
  drawn_.shrink_to_fit();
  held_.clear();
  spill_.reset();
  changed_.notify_all();
}

void ArtStore::Unspill(size_t pos, const ArtStore::Held& held, const std::shared_ptr<ArtSpill>& spill,
                       SpriteArt& art) {
  art.image.rgba.resize(static_cast<size_t>(art.image.width) * static_cast<size_t>(art.image.height) * 4);
  if (spill && spill->Read(held.spillAt, art.image.rgba.data(), art.image.rgba.size()) &&
      ArtPixelHash(art) == held.hash)
    return;
  // Never trusted: what cannot be read back whole is drawn again, here.
  std::vector<SpriteArt> out;
  jobs_[held.job](out);
  for (SpriteArt& a : out)
    if (a.name == names_[pos]) art = std::move(a);
  std::lock_guard lock(mu_);
  Report(eng::LogLevel::Warning, "picture '" + names_[pos] +
                                     "' could not be read back while the art was "
                                     "being drawn; drawn again");
}

std::optional<SpriteArt> ArtStore::Picture(const std::string& name) {
  auto it = index_.find(name);
  if (it == index_.end()) return std::nullopt;
  const size_t pos = it->second;
  std::optional<SpriteArt> result;
  {
    std::unique_lock lock(mu_);
    for (;;) {
      changed_.wait(lock, [&] { return mode_ != Mode::Opening; });
      if (mode_ == Mode::Cached) {
        std::shared_ptr<const ArtCacheReader> reader = reader_;
        lock.unlock();
        SpriteArt a;
        std::string why;
        const bool ok = reader->Read(pos, a, why);
        lock.lock();
        if (ok) {
          result = std::move(a);
          break;
        }
        if (mode_ == Mode::Cached && reader_ == reader) {
          Report(eng::LogLevel::Warning,
                 "art cache " + reader->File().string() + " set aside: " + why + "; drawing the art again");
          StartDrawing();
        }
        continue;
      }
      changed_.wait(lock, [&] { return mode_ != Mode::Drawing || drawn_[pos] || allDrawn_; });
      if (mode_ != Mode::Drawing) continue;
      if (drawn_[pos]) {
        result = *drawn_[pos];
        if (held_[pos].spillAt != Held::kInMemory) {
          const Held held = held_[pos];
          std::shared_ptr<ArtSpill> spill = spill_;
          lock.unlock();
          Unspill(pos, held, spill, *result);
          lock.lock();
        }
      }
      break;
    }
  }
  FlushReports();
  return result;
}

std::optional<eng::Sprite> ArtStore::Make(const std::string& name) {
  auto it = index_.find(name);
  if (it == index_.end()) return std::nullopt;
  std::shared_ptr<const ArtCacheReader> reader;
  {
    std::unique_lock lock(mu_);
    changed_.wait(lock, [&] { return mode_ != Mode::Opening; });
    if (mode_ == Mode::Cached) reader = reader_;
  }
  if (!reader) {  // being drawn
    if (name.starts_with("snake/")) {
      // Snake pictures are measured only when a level is built: hand out the sprite now and let
      // its size come with its pixels (SpriteLibrary::CompletePending() before the first level).
      std::lock_guard lock(mu_);
      if (mode_ == Mode::Drawing && !drawn_[it->second]) {
        eng::Sprite s;
        s.name = name;
        s.sizePending = true;
        s.pixelSource = this;
        return s;
      }
    }
    std::optional<SpriteArt> a = Picture(name);
    if (!a) return std::nullopt;
    return SpriteOf(std::move(*a));
  }
  // Size and placement now, pixels when the picture is first drawn.
  const SpriteArt& info = reader->Info(it->second);
  const bool turned = TurnedForSegments(name);
  eng::Sprite s;
  s.name = name;
  s.pixelWidth = turned ? info.image.height : info.image.width;
  s.pixelHeight = turned ? info.image.width : info.image.height;
  s.pixelsPerUnit = info.pixelsPerUnit;
  s.pivot = info.pivot;
  s.sliceBorder = info.sliceBorder;
  s.pixelSource = this;
  FlushReports();
  return s;
}

void ArtStore::LoadPixels(eng::Sprite& sprite) {
  std::optional<SpriteArt> a = Picture(sprite.name);
  if (!a) return;
  eng::Sprite full = SpriteOf(std::move(*a));
  sprite.pixelWidth = full.pixelWidth;
  sprite.pixelHeight = full.pixelHeight;
  sprite.pixelsPerUnit = full.pixelsPerUnit;
  sprite.pivot = full.pivot;
  sprite.sliceBorder = full.sliceBorder;
  sprite.sizePending = false;
  sprite.image = std::move(full.image);
}

void ArtStore::Finish() {
  {
    std::unique_lock lock(mu_);
    changed_.wait(lock, [&] { return mode_ != Mode::Opening; });
  }
  if (opener_.joinable()) opener_.join();
  for (std::thread& t : drawers_)
    if (t.joinable()) t.join();
  FlushReports();
}

bool ArtStore::ReadingCache() {
  std::lock_guard lock(mu_);
  return mode_ == Mode::Cached;
}

}  // namespace content
