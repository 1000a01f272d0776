/*
 * Picks the save folder by trying SDL, then environment variables, then the working folder, and
 * creates a folder on request, reporting file system errors as text.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset, so the next choice is tried.
  return value && *value ? value : nullptr;
}

}  // namespace

fs::path DefaultSaveDir() {
  if (char* pref = SDL_GetPrefPath("Tidewave", "SnakeBelt")) {
    fs::path dir(pref);
    // The path holds its own copy, so SDL's buffer can go.
    SDL_free(pref);
    // SDL ends the path with a separator; drop it so callers can compare and print it plainly.
    if (!dir.has_filename()) dir = dir.parent_path();
    if (!dir.empty()) return dir;
  }
  if (const char* xdg = NonEmptyEnv("XDG_DATA_HOME")) return fs::path(xdg) / "snakebelt";
  if (const char* home = NonEmptyEnv("HOME")) return fs::path(home) / ".local" / "share" / "snakebelt";
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  return (ec ? fs::path(".") : here) / "snakebelt-save";
}

std::optional<std::string> EnsureDirectory(const fs::path& dir) {
  if (dir.empty()) return "Cannot create the save folder: no folder was given";
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return std::nullopt;
  // symlink_status looks at the link itself, so a link whose target is missing is reported here
  // and never reaches create_directories.
  if (fs::exists(fs::symlink_status(dir, ec))) {
    return "Cannot use the save folder " + dir.string() + ": something that is not a folder is already there";
  }
  fs::create_directories(dir, ec);
  if (ec) return "Cannot create the save folder " + dir.string() + ": " + ec.message();
  if (!fs::is_directory(dir, ec)) {
    return "Cannot create the save folder " + dir.string() + ": it did not appear after creating it";
  }
  return std::nullopt;
}

}  // namespace eng
