// Where the game keeps the player's files (stored settings, analytics lines) on this platform, and
// making sure that folder exists.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace eng {

/// The per-user save folder: SDL's preference path for Tidewave/SnakeBelt (on Linux
/// $XDG_DATA_HOME/Tidewave/SnakeBelt or ~/.local/share/Tidewave/SnakeBelt). If SDL cannot name one,
/// $XDG_DATA_HOME/snakebelt, then $HOME/.local/share/snakebelt, then "snakebelt-save" in the working
/// folder. SDL creates its folder as a side effect; call EnsureDirectory before writing anyway.
std::filesystem::path DefaultSaveDir();

/// Creates dir and its parents if missing. Nothing when dir is (now) a folder, otherwise a message
/// naming the folder and the reason, ready for the log or the player.
std::optional<std::string> EnsureDirectory(const std::filesystem::path& dir);

}  // namespace eng
