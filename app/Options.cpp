/*
 * Turns the command line into one Options value, or into nothing plus a message for the first
 * argument found wrong. A single pass goes from left to right, and each branch takes its own
 * value, parses it strictly and stores it. An option with one value keeps the last one given,
 * while timed options add to a list. Checks that need the whole command line, and the sorting of
 * two of the lists, come after the pass.
 */
#include "app/Options.h"

#include "app/BoosterPresses.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/render/ColorVision.h"

namespace app {

namespace {

// Succeeds only when the whole string is a number that fits T. from_chars skips no spaces, takes
// no plus sign and reports overflow, and p == end refuses leftovers: "12" passes, while "12x",
// "+12" and "" fail, as does "-1" for an unsigned T. out may be written even on failure ("12x"
// leaves 12), so callers use it only after success.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

bool ParseDouble(const std::string& s, double& out) {
  // For an empty string strtod leaves end at the start, which is also the string's end, so the
  // test below would take it for a number.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size();
}

// "WxH", each side 64 to 8192 pixels.
bool ParseSize(const std::string& s, int& w, int& h) {
  // Splits at the first x; a second one, as in "540x960x2", stays in the height part and
  // ParseNumber refuses it. The range tests come last because w and h are set only once both
  // parses have succeeded.
  auto x = s.find('x');
  return x != std::string::npos && ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) &&
         w >= 64 && h >= 64 && w <= 8192 && h <= 8192;
}

}  // namespace

// The raw string keeps its line breaks and columns exactly as typed. Nothing ties it to the
// parser, so a new option, limit or accepted name has to be changed both here and in ParseOptions.
std::string UsageText() {
  return R"(Snake Belt - a colour-sorting snake puzzle.

Usage: snakebelt [options]

  --headless              play without a window (frame time exactly 1/60 s)
  --frames N              stop after N frames
  --seed S                seed the random source (same seed, same game)
  --level N               start at level N (as if it were stored)
  --level-file FILE       play this level file as the scene of --level (default 1)
  --save-dir DIR          where settings and player files live (default: your user folder)
  --data-dir DIR          the game's data folder (default: the shipped data/)
  --screenshot FILE       write a PNG of the last frame (also headless)
  --screenshot-vision V   write the screenshot as seen with protanopia, deuteranopia or
                          tritanopia (a colour-vision simulation; default normal)
  --size WxH              window or screenshot size in pixels (default 540x960)
  --resize WxH@SECONDS    the window is resized to WxH at that time, as if the player dragged its
                          edge (repeatable); headless, the screenshot's size changes
  --renderer auto|gpu|software
                          how the window is drawn: gpu uses the graphics card (OpenGL or the
                          like); software draws on the CPU with nothing of OpenGL loaded; auto
                          (the default) takes the graphics card when the machine has one, else
                          software, and says so
  --software-render       the same as --renderer software
  --analytics on|off      write progress events to analytics.jsonl (default on)
  --bot solution|autoplay|random|random-play
                          solution: a careful player bot taps the snakes in the solution order;
                          autoplay: buy Auto-play as soon as the level takes taps and let it play
                          (level 1 has no Auto-play: the solution bot plays it);
                          random: a hasty player bot taps free snakes in random order (--seed)
                          random-play: taps anywhere from the seed (board, HUD, boosters,
                          panels) and plays on from level to level
  --check-invariants      check the level's rules every frame (foods kept, coins, slots, snakes on
                          the board); a break ends the run with exit code 3, naming the rule,
                          the frame and the seed
  --report FILE           write a JSON report of the run when it ends
  --until-outcome         end the run as soon as the level is won or lost
  --tap X,Y@SECONDS       tap the point (X, Y) of the game's screen (the window less any bands)
                          at that time (repeatable)
  --type TEXT@SECONDS     type TEXT into the focused text field at that time (repeatable;
                          the last @ splits, so TEXT may hold one)
  --key NAME@SECONDS      press one key at that time (repeatable): Return, Escape,
                          Backspace, Space, Tab, Left, Right, Up, Down, F12, or a digit 0-9
  --booster NAME@SECONDS  press a booster's button at that game time, as a tap on it would
                          (sort, shuffle, vip, autoplay; repeatable); autoplay also buys it on
                          its panel, with coins when they suffice, else free
  --focus-loss SECONDS    the window loses focus at that time and comes back 60 frames later; the
                          game pauses and waits for a tap (repeatable)
  --memory-store          keep settings in memory only (nothing is saved)
  --first-frame-file FILE write the system's monotonic clock (ns) when the first frame has been
                          drawn (start-up benchmarks)
  --verbose               print debug lines too (e.g. the food plan of each level start)
  --help                  show this text
)";
}

std::optional<Options> ParseOptions(int argc, const char* const* argv, std::string* error) {
  Options o;
  // Only records the message, if the caller passed a place for it, and makes the empty result.
  // Each branch must return what it gives, or parsing would go on.
  auto fail = [&](const std::string& msg) -> std::optional<Options> {
    if (error) *error = msg;
    return std::nullopt;
  };
  // Starts at 1 because argv[0] is the program's name. value() moves i as well, so an argument
  // taken as a value is not read again as an option.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument as it stands, even one that starts with a dash. At the end of the
    // line it returns false and leaves both out and i alone.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    // Fresh for each argument, so an empty v after a failure never holds text from an earlier
    // option.
    std::string v;
    if (a == "--help" || a == "-h") {
      // Only sets the flag: parsing goes on, so a bad argument after --help still fails.
      o.help = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--frames") {
      uint64_t n;
      // The tests run from left to right, so n is read only after ParseNumber has set it. The
      // other branches rely on the same order for their unset locals.
      if (!value(v) || !ParseNumber(v, n) || n == 0) return fail("--frames needs a whole number above 0");
      o.frames = n;
    } else if (a == "--seed") {
      uint64_t n;
      if (!value(v) || !ParseNumber(v, n)) return fail("--seed needs a whole number");
      // Zero is accepted here, unlike for --frames.
      o.seed = n;
    } else if (a == "--level") {
      // Parsed in 64 bits so that a number too big for int can still be told from a bad one.
      // 3000000000 parses and is stopped by the INT_MAX test before the narrowing cast;
      // 99999999999999999999 overflows even int64 and is caught by the digits test.
      int64_t n;
      if (!value(v) || !ParseNumber(v, n) || n < 1) {
        // A number past int64 still reads as digits: it is too big, not too small.
        bool digits = !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
        // Leaves out strings made only of zeros: "0" and "000" are all digits but too small, so
        // they get the message below.
        if (digits && v.find_first_not_of('0') != std::string::npos)
          return fail("--level " + v + " is too big (the highest level is 2147483647)");
        return fail("--level needs a level number of 1 or more");
      }
      if (n > INT_MAX) return fail("--level " + v + " is too big (the highest level is 2147483647)");
      o.level = static_cast<int>(n);
    } else if (a == "--level-file") {
      if (!value(v)) return fail("--level-file needs a file");
      o.levelFile = v;
    } else if (a == "--save-dir") {
      if (!value(v) || v.empty()) return fail("--save-dir needs a folder");
      o.saveDir = v;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else if (a == "--screenshot-vision") {
      if (!value(v) || !eng::VisionFromName(v))
        return fail("--screenshot-vision needs normal, protanopia, deuteranopia or tritanopia");
      // The name is checked here but kept as text.
      o.screenshotVision = v;
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WxH, e.g. 540x960");
      int w, h;
      if (!ParseSize(v, w, h)) return fail("--size needs WxH between 64 and 8192, e.g. 540x960");
      o.width = w;
      o.height = h;
    } else if (a == "--resize") {
      const char* form = "--resize needs WxH@SECONDS with W and H between 64 and 8192, e.g. 540x1260@3";
      if (!value(v)) return fail(form);
      // The npos test has to come first in the condition below: npos + 1 wraps to 0, so without it
      // the whole value would be tried as the seconds.
      auto at = v.rfind('@');
      int w, h;
      double t;
      if (at == std::string::npos || !ParseSize(v.substr(0, at), w, h) || !ParseDouble(v.substr(at + 1), t) ||
          t < 0)
        return fail(std::string(form) + " (got \"" + v + "\")");
      o.resizes.push_back({w, h, t});
    } else if (a == "--software-render") {
      // Writes the same field as --renderer, so whichever of the two comes last on the command
      // line wins.
      o.renderer = eng::RendererKind::Software;
    } else if (a == "--renderer") {
      if (!value(v) || (v != "auto" && v != "gpu" && v != "software"))
        return fail("--renderer needs auto, gpu or software");
      // Anything but gpu and software must be auto at this point, since the test above has refused
      // other words.
      o.renderer = v == "gpu"        ? eng::RendererKind::Accelerated
                   : v == "software" ? eng::RendererKind::Software
                                     : eng::RendererKind::Auto;
    } else if (a == "--analytics") {
      if (!value(v) || (v != "on" && v != "off")) return fail("--analytics needs on or off");
      o.analytics = v == "on";
    } else if (a == "--bot") {
      if (!value(v) || (v != "solution" && v != "autoplay" && v != "random" && v != "random-play"))
        return fail("--bot needs a kind of bot: solution, autoplay, random or random-play");
      o.bot = v;
    } else if (a == "--report") {
      if (!value(v) || v.empty()) return fail("--report needs a file name");
      o.report = v;
    } else if (a == "--first-frame-file") {
      if (!value(v) || v.empty()) return fail("--first-frame-file needs a file name");
      o.firstFrameFile = v;
    } else if (a == "--check-invariants") {
      o.checkInvariants = true;
    } else if (a == "--until-outcome") {
      o.untilOutcome = true;
    } else if (a == "--memory-store") {
      o.memoryStore = true;
    } else if (a == "--focus-loss") {
      double t;
      if (!value(v) || !ParseDouble(v, t) || t < 0) return fail("--focus-loss needs SECONDS, e.g. 4.5");
      o.focusLosses.push_back(t);
    } else if (a == "--tap") {
      if (!value(v)) return fail("--tap needs X,Y@SECONDS, e.g. 270,480@2.5");
      auto comma = v.find(','), at = v.find('@');
      double x, y, t;
      if (comma == std::string::npos || at == std::string::npos || at < comma ||
          !ParseDouble(v.substr(0, comma), x) || !ParseDouble(v.substr(comma + 1, at - comma - 1), y) ||
          !ParseDouble(v.substr(at + 1), t) || t < 0)
        return fail("--tap needs X,Y@SECONDS, e.g. 270,480@2.5 (got \"" + v + "\")");
      o.taps.push_back({{static_cast<float>(x), static_cast<float>(y)}, t});
    } else if (a == "--type") {
      const char* form = "--type needs TEXT@SECONDS, e.g. magic--580@3.5";
      if (!value(v)) return fail(form);
      auto at = v.rfind('@');
      double t;
      if (at == std::string::npos || at == 0 || !ParseDouble(v.substr(at + 1), t) || t < 0)
        return fail(std::string(form) + " (got \"" + v + "\")");
      o.texts.push_back({v.substr(0, at), t});
    } else if (a == "--key") {
      const char* form = "--key needs NAME@SECONDS, e.g. Return@4";
      if (!value(v)) return fail(form);
      auto at = v.rfind('@');
      double t;
      if (at == std::string::npos || !ParseDouble(v.substr(at + 1), t) || t < 0)
        return fail(std::string(form) + " (got \"" + v + "\")");
      // Looked up only after the time has parsed, so a bad time is reported by the form message
      // and a bad name by the list of known keys.
      auto key = eng::KeyFromName(v.substr(0, at));
      if (!key) return fail("--key: unknown key \"" + v.substr(0, at) + "\" (keys: " + eng::KeyNames() + ")");
      o.keys.push_back({*key, t});
    } else if (a == "--booster") {
      const char* usage =
          "--booster needs NAME@SECONDS with NAME one of sort, shuffle, vip, autoplay, e.g. sort@4";
      if (!value(v)) return fail(usage);
      auto at = v.find('@');
      double t;
      // A value without @ gets -1, the same as an unknown name, so the test below refuses it
      // before at + 1 is ever used.
      int booster = at == std::string::npos ? -1 : BoosterIndexOf(v.substr(0, at));
      if (booster < 0 || !ParseDouble(v.substr(at + 1), t) || t < 0)
        return fail(std::string(usage) + " (got \"" + v + "\")");
      o.boosters.push_back({booster, t});
    } else {
      // Words without dashes end up here too, so a stray or misspelt argument stops the start
      // instead of being ignored.
      return fail("unknown argument \"" + a + "\" (see --help)");
    }
  }
  // A file the run writes at its end must have a folder to go to: say so now, not after the run.
  const std::pair<const char*, const std::filesystem::path*> outputs[] = {
      {"--screenshot", &o.screenshot}, {"--report", &o.report}, {"--first-frame-file", &o.firstFrameFile}};
  // Done after the pass, so when an option is repeated only the path that was kept is checked.
  for (const auto& [name, file] : outputs) {
    if (file->empty()) continue;
    const std::filesystem::path folder = file->parent_path();
    std::error_code ec;
    // A bare file name has an empty parent path, meaning the current folder, and needs no check.
    // With ec given, a folder that cannot be examined makes is_directory return false instead of
    // throwing, so it is reported as missing.
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
      return fail(std::string(name) + " " + file->string() + ": the folder " + folder.string() +
                  " does not exist");
  }
  // Only focus losses and resizes are put in time order; taps, texts, keys and boosters leave here
  // in command-line order.
  std::sort(o.focusLosses.begin(), o.focusLosses.end());
  // Stable, because two resizes at the same second differ in size: 540x960@3 followed by 960x540@3
  // must stay in that order for the later one to have the last word.
  std::stable_sort(o.resizes.begin(), o.resizes.end(),
                   [](const ScriptedResize& a, const ScriptedResize& b) { return a.seconds < b.seconds; });
  return o;
}

}  // namespace app
