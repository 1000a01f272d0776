/*
 * Appends claim a range of the unlinked file atomically and fill it with positioned writes, so
 * threads share one descriptor without a lock or a common file position.
 */
#include "content/art/ArtSpill.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace content {

std::shared_ptr<ArtSpill> ArtSpill::Create(const std::filesystem::path& dir) {
  // A fresh name each time (another start may share the folder); gone again before anyone can see it.
  const std::string pattern = (dir / "art_drawing.XXXXXX").string();
  std::string name = pattern;
  const int fd = mkstemp(name.data());
  if (fd < 0) return nullptr;
  unlink(name.c_str());
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  return std::shared_ptr<ArtSpill>(new ArtSpill(fd));
}

ArtSpill::~ArtSpill() {
  close(fd_);
}

bool ArtSpill::Append(const uint8_t* data, size_t size, uint64_t* offset) {
  // Claimed before writing: with end_ at 100, appends of 40 and 10 bytes get offsets 100 and 140.
  // A failed write does not give its range back.
  uint64_t at = end_.fetch_add(size);
  *offset = at;
  while (size > 0) {
    const ssize_t n = pwrite(fd_, data, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n, size -= static_cast<size_t>(n), at += static_cast<uint64_t>(n);
  }
  return true;
}

bool ArtSpill::Read(uint64_t offset, uint8_t* data, size_t size) const {
  while (size > 0) {
    const ssize_t n = pread(fd_, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    // Zero means end of file, so a range reaching past it fails instead of looping forever.
    if (n <= 0) return false;
    data += n, size -= static_cast<size_t>(n), offset += static_cast<uint64_t>(n);
  }
  return true;
}

}  // namespace content
