// The C library's heap around a burst of big, short-lived blocks: the pictures a first start draws
// on helper threads (megabytes each, made and let go by the hundred). glibc raises its mmap
// threshold to the size of each big block freed, so the burst's later blocks land in per-thread
// heaps that keep the freed pages: the start then peaks some 20 MB higher than what it holds. During
// a burst, blocks of 4 MB or more (full-screen pictures) get mappings of their own, handed back when freed;
// after it, big blocks come from the heaps again (a window-sized buffer made every frame is then reused
// without a system call) and the heaps give back what the burst left free. Elsewhere than glibc,
// nothing changes. Any thread; bursts may overlap (the last to end ends it).
#pragma once

namespace eng {

void BeginHeapBurst();
void EndHeapBurst();

}  // namespace eng
