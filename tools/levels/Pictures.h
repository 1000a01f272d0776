// The level tool's pictures, drawn with Cairo: the difficulty curve over a level sequence, and the
// contact sheet that lays the start of every level (screenshots from the game's own renderer) out
// on one page with its number.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/levels/LevelStats.h"

namespace tools {

/// Plots the sequence (in play order) into a PNG: the random-order loss rate with its running
/// average and the bound, snakes and colour groups, chain depth and free snakes, the solution
/// bot's play time, and where each special kind of snake is in play.
bool PlotCurve(const std::vector<LevelStats>& seq, const CurveBounds& bounds,
               const std::filesystem::path& png, std::string* error);

struct SheetEntry {
  int level = 0;
  std::string name;
  std::filesystem::path shot;  ///< a screenshot of the level's start; empty when it failed
};

/// Lays the screenshots out in rows of `columns` thumbnails `thumbWidth` pixels wide, each under
/// its level number and name, into one PNG.
bool DrawSheet(const std::vector<SheetEntry>& entries, int columns, int thumbWidth,
               const std::filesystem::path& png, std::string* error);

}  // namespace tools
