// A scratch file the pictures wait in while the art is drawn on a first start, so that they are not
// all held in memory until the cache can be written from them (some 32 MB, most of them never shown
// by the first scenes). The file is unlinked as soon as it is made: it takes no name in the save
// folder and vanishes with its last handle, even when the game is killed.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace content {

class ArtSpill {
 public:
  /// A new, empty, nameless scratch file in `dir` (which must exist); nullptr when none can be made.
  static std::shared_ptr<ArtSpill> Create(const std::filesystem::path& dir);
  ~ArtSpill();
  ArtSpill(const ArtSpill&) = delete;
  ArtSpill& operator=(const ArtSpill&) = delete;

  /// Writes `size` bytes at the end of what was written so far and returns where they went in
  /// *offset. False when the disk refuses them. Any thread.
  bool Append(const uint8_t* data, size_t size, uint64_t* offset);
  /// Reads back `size` bytes written at `offset`. False when they cannot be read. Any thread.
  bool Read(uint64_t offset, uint8_t* data, size_t size) const;

 private:
  explicit ArtSpill(int fd) : fd_(fd) {}
  int fd_;
  std::atomic<uint64_t> end_{0};
};

}  // namespace content
