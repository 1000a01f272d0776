// Shared vocabulary of the game: colours, kinds of snake, physics layers and tags.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

/// The colour of a snake and of a food; its value indexes every per-colour array.
enum class SnakeColor : int { Red = 0, Yellow, Green, Blue, Violet, Gray, Pink, Orange, Black, Sky, NoColor };
inline constexpr int kColorCount = 10;  // Red..Sky

/// The kind of a snake.
enum class SnakeType : int { Normal = 0, Gara = 1, DayChuyen = 2, Question = 3 };

inline constexpr int ToInt(SnakeColor c) {
  return static_cast<int>(c);
}
/// Skin index of a colour: its value for Yellow to Sky, 0 for Red and NoColor.
inline constexpr int SkinIndexOf(SnakeColor c) {
  int v = ToInt(c);
  return (v >= 1 && v <= 9) ? v : 0;
}
/// Colour index for Red..Sky (0..9); NoColor gives 0.
inline constexpr int ColorIndexOf(SnakeColor c) {
  int v = ToInt(c);
  return (v >= 0 && v <= 9) ? v : 0;
}

std::string_view SnakeColorName(SnakeColor c);
std::optional<SnakeColor> ParseSnakeColor(std::string_view name);
std::string_view SnakeTypeName(SnakeType t);
std::optional<SnakeType> ParseSnakeType(std::string_view name);

/// Physics layers given by the code.
namespace layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kUi = 5;
inline constexpr int kBounced = 8;    // a snake that has bounced back or come out of a garage
inline constexpr int kBoard = 9;      // walls, slots' click areas, belt
inline constexpr int kSnake = 10;     // a resting snake
inline constexpr int kMoving = 11;    // moving, parked or leaving
inline constexpr int kOnRoute = 12;   // on its route to a slot
inline constexpr int kGarage = 13;    // a garage body
inline constexpr int kInGarage = 14;  // waiting in a garage
inline constexpr uint32_t Bit(int layer) {
  return 1u << layer;
}
}  // namespace layers

/// Tags tested by the code.
namespace tags {
inline constexpr std::string_view kBotHead = "BotHead";
inline constexpr std::string_view kGara = "Gara";
inline constexpr std::string_view kWall = "Wall";
inline constexpr std::string_view kWallBangChuyen = "WallBangChuyen";
inline constexpr std::string_view kDontClick = "DontClick";
}  // namespace tags

}  // namespace game
