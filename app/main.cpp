// snakebelt: the game.
#include <cstdio>

#include "app/Options.h"
#include "app/Runtime.h"

// Turns the command line into options and runs the game; exits with 2 for bad arguments, 1 when
// Init fails, otherwise with what Run returns.
int main(int argc, char** argv) {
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
