#include "engine/platform/HeapBurst.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace eng {

namespace {

std::mutex gMutex;
int gBursts = 0;

#if defined(__GLIBC__)
constexpr int kBurstThreshold = 4 << 20;    // bytes: a full-screen picture, its drawing surface
constexpr int kSharedThreshold = 32 << 20;  // what glibc's own threshold rises to at most (64-bit)
#endif

}  // namespace

void BeginHeapBurst() {
  std::lock_guard lock(gMutex);
  if (gBursts++ > 0) return;
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kBurstThreshold);
#endif
}

void EndHeapBurst() {
  std::lock_guard lock(gMutex);
  if (gBursts == 0 || --gBursts > 0) return;
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, kSharedThreshold);
  malloc_trim(0);
#endif
}

}  // namespace eng
