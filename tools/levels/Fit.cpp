// snakebelt-levels fit: each level's camera fitted to what must be seen of it (tools/levels/Fit.h),
// sparse layouts spread over the board on request, and the result checked or written back.
#include "tools/levels/FitCommand.h"

#include <cstdio>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "tools/levels/Fit.h"
#include "tools/levels/LevelCheck.h"

namespace tools {

namespace {

// Accepts the text only when the whole of it is one finite number. std::stof stops quietly at the
// first character it can't use, so "0.5x" would pass as 0.5 without the comparison with the
// length; it also parses "nan" and "inf", which isfinite refuses. Its exceptions for text with no
// number or one out of range become nullopt.
std::optional<float> Number(const std::string& s) {
  try {
    size_t used = 0;
    float v = std::stof(s, &used);
    if (used != s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

std::string Fixed(float v, int digits = 2) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.*f", digits, static_cast<double>(v));
  return buf;
}

// Rounds to the nearest whole percent, so 0.876 gives 88. Content larger than the board gives more
// than 100.
int Percent(float share) {
  return static_cast<int>(std::lround(share * 100));
}

// Returns 2 so that RunFit can pass it straight on, distinct from the 1 of a failed load or check.
int Usage(const std::string& problem) {
  std::fprintf(stderr, "snakebelt-levels: %s\n(see snakebelt-levels --help)\n", problem.c_str());
  return 2;
}

}  // namespace

// All options are checked before anything is loaded, so a bad one stops the run with no file
// touched. After that a failing level only clears allOk and the loop goes on to the next file.
int RunFit(const std::vector<std::string>& files,
           const std::vector<std::pair<std::string, std::string>>& options) {
  float margin = 0;
  std::optional<float> spread;
  bool write = false, json = false;
  ToolSettings settings;
  for (const auto& [name, value] : options) {
    if (name == "--write") {
      write = true;
    } else if (name == "--json") {
      json = true;
    } else if (name == "--data-dir") {
      settings.dataDir = value;
    } else if (name == "--margin") {
      auto v = Number(value);
      if (!v || *v < 0 || *v > 2) return Usage("--margin wants a number from 0 to 2, not \"" + value + "\"");
      margin = *v;
    } else if (name == "--spread") {
      auto v = Number(value);
      if (!v || *v <= 0 || *v > 1)
        return Usage("--spread wants a share of the board above 0 and up to 1, not \"" + value + "\"");
      spread = *v;
    } else {
      return Usage("fit does not take " + name);
    }
  }
  if (files.empty()) return Usage("fit needs at least one level file");
  std::string error;
  auto env = LoadEnvironment(settings, &error);
  if (!env) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const content::BootConfig& config = env->config;
  const content::BoardArea area = env->Board();
  bool allOk = true;
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const std::string& file : files) {
    nlohmann::ordered_json j;
    j["file"] = file;
    auto level = content::LoadLevelFile(file, env->ColourPool(), &error, &area);
    if (!level) {
      allOk = false;
      // The error goes into the same array as the results under --json; as plain text it gets a
      // newline only when it doesn't already end in one.
      j["ok"] = false;
      j["error"] = error;
      if (json)
        out.push_back(j);
      else
        std::printf("%s", (error + (error.empty() || error.back() != '\n' ? "\n" : "")).c_str());
      continue;
    }
    // The loaded level stays untouched as the baseline for the comparison below.
    content::LevelData fitted = *level;
    SpreadResult spreadResult;
    // Spreading comes before the camera fit because FitCamera measures the content where the
    // snakes finally lie.
    if (spread) {
      spreadResult = SpreadLevel(fitted, config, *spread);
      if (spreadResult.spread) fitted = spreadResult.level;
    }
    CameraFit fit = FitCamera(fitted, config, margin);
    fitted = WithCamera(fitted, fit, config);
    // WithCamera sets sizeCamNew to minSizeCam when the default camera will do, so a file holding
    // another size there counts as changed even with changeSizeCam off.
    const bool cameraChanged = fitted.changeSizeCam != level->changeSizeCam ||
                               std::fabs(fitted.sizeCamNew - level->sizeCamNew) > 1e-3f;
    const bool changed = cameraChanged || spreadResult.spread;
    bool ok = fit.fits;
    std::string wrote;
    // A level that doesn't fit at the largest camera is never written, even if it was spread.
    if (write && fit.fits && changed) {
      if (WriteLevelFile(file, fitted, &error)) {
        wrote = "written";
      } else {
        ok = false;
        wrote = error;
      }
    } else if (!write && changed) {
      ok = false;  // a check: the file is not as the fit would make it
    }
    allOk = allOk && ok;
    j["ok"] = ok;
    j["fits"] = fit.fits;
    j["camera"] = fit.size;
    j["ownCamera"] = fit.ownSize;
    j["content"] = {fit.content.left, fit.content.right, fit.content.bottom, fit.content.top};
    j["board"] = {fit.board.left, fit.board.right, fit.board.bottom, fit.board.top};
    j["fillAcross"] = fit.fillAcross;
    j["fillUpDown"] = fit.fillUpDown;
    if (spread) {
      j["spread"] = spreadResult.spread;
      if (spreadResult.spread)
        j["spreadBy"] = {spreadResult.across, spreadResult.upDown};
      else
        j["notSpread"] = spreadResult.why;
    }
    j["changed"] = changed;
    // The key is absent when no write was tried; otherwise wrote holds either the word "written"
    // or the error text.
    if (!wrote.empty()) j["written"] = wrote == "written";
    if (json) {
      out.push_back(j);
      continue;
    }
    std::string line = file + ": camera " + Fixed(fit.size) + (fit.ownSize ? " (its own)" : " (the default)");
    if (!fit.fits) line += " DOES NOT FIT even at the largest camera";
    line += "; content x " + Fixed(fit.content.left, 1) + ".." + Fixed(fit.content.right, 1) + ", y " +
            Fixed(fit.content.bottom, 1) + ".." + Fixed(fit.content.top, 1) + ", fills " +
            std::to_string(Percent(fit.fillAcross)) + "% across and " +
            std::to_string(Percent(fit.fillUpDown)) + "% up-down";
    // The reason is matched by its exact text, so rewording it in SpreadLevel would make this line
    // start reporting levels that are already full.
    if (spreadResult.spread)
      line +=
          "; spread " + Fixed(spreadResult.across) + "x across, " + Fixed(spreadResult.upDown) + "x up-down";
    else if (spread && spreadResult.why != "it already fills the board")
      line += "; not spread: " + spreadResult.why;
    if (!write && changed) line += "; differs from the file (--write stores it)";
    if (!wrote.empty()) line += wrote == "written" ? "; written" : "; " + wrote;
    // The line contains percent signs and file names, so it must be an argument and not the
    // format.
    std::printf("%s\n", line.c_str());
  }
  // Printed once after the loop, so the results form a single JSON array.
  if (json) std::cout << out.dump(2) << "\n";
  return allOk ? 0 : 1;
}

}  // namespace tools
