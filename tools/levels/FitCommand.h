// The level tool's `fit` command (tools/levels/Fit.cpp).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tools {

/// Fits each file's camera to its content (and with --spread FILL spreads sparse layouts); checks
/// the files against the fit, or with --write stores it. 0 when every file is as the fit makes it
/// (or was written), 1 otherwise, 2 for a bad option.
int RunFit(const std::vector<std::string>& files,
           const std::vector<std::pair<std::string, std::string>>& options);

}  // namespace tools
