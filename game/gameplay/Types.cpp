/*
 * Turns snake colours and kinds into their names and back through two tables indexed by enum
 * value, so the table order must follow the enums.
 */
#include "game/gameplay/Types.h"

#include <array>

namespace game {

namespace {
constexpr std::array<std::string_view, 11> kColorNames = {"Red",  "Yellow", "Green", "Blue", "Violet", "Gray",
                                                          "Pink", "Orange", "Black", "Sky",  "NoColor"};
constexpr std::array<std::string_view, 4> kTypeNames = {"Normal", "Gara", "DayChuyen", "Question"};
}  // namespace

std::string_view SnakeColorName(SnakeColor c) {
  int v = ToInt(c);
  return (v >= 0 && v <= 10) ? kColorNames[static_cast<size_t>(v)] : "NoColor";
}

// Matches whole names, case included: "Sky" is found at index 9 and gives SnakeColor::Sky, "sky"
// gives nullopt. "NoColor" parses as a colour too, at index 10.
std::optional<SnakeColor> ParseSnakeColor(std::string_view name) {
  for (size_t i = 0; i < kColorNames.size(); ++i)
    if (kColorNames[i] == name) return static_cast<SnakeColor>(i);
  return std::nullopt;
}

std::string_view SnakeTypeName(SnakeType t) {
  int v = static_cast<int>(t);
  return (v >= 0 && v <= 3) ? kTypeNames[static_cast<size_t>(v)] : "Normal";
}

std::optional<SnakeType> ParseSnakeType(std::string_view name) {
  for (size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<SnakeType>(i);
  return std::nullopt;
}

}  // namespace game
