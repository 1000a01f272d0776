// snakebelt: the game.
#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Options.h"
#include "app/Runtime.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // Pictures (megabytes each) are made and let go on several threads at start-up. glibc raises its
  // mmap threshold to the size of each big block freed, so later pictures land in the heaps, whose
  // freed pages it keeps: a first start then peaks some 20 MB higher. A fixed threshold gives every
  // block of a megabyte or more its own mapping, returned to the system when freed.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  std::string error;
  auto options = app::ParseOptions(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "snakebelt: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  app::Runtime runtime;
  if (!runtime.Init(*options, &error)) {
    std::fprintf(stderr, "snakebelt: %s\n", error.c_str());
    return 1;
  }
  return runtime.Run();
}
