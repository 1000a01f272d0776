// The colours of the game's art. Snake colours were picked for a phone in daylight: every pair is more
// than 30 CIE76 Delta E apart (Blue/Violet, the closest pair, about 35), and the pairs players mix up
// most (Black/Gray, Blue/Sky, Red/Orange/Pink) much further.
#pragma once

#include <array>

#include "content/art/ArtCanvas.h"

namespace content::art {

inline constexpr int kSnakeColorCount = 10;

/// Indexed by SnakeColor value: Red, Yellow, Green, Blue, Violet, Gray, Pink, Orange, Black, Sky.
inline constexpr std::array<Rgb, kSnakeColorCount> kSnakeColors = {
    Hex(0xE8313A),  // Red
    Hex(0xFFD21F),  // Yellow
    Hex(0x3EC43A),  // Green
    Hex(0x2A62EE),  // Blue
    Hex(0xA946E0),  // Violet
    Hex(0x9CA3AD),  // Gray
    Hex(0xFF74C0),  // Pink
    Hex(0xFF8C1A),  // Orange
    Hex(0x2E2C36),  // Black
    Hex(0x3CCBF7),  // Sky
};

inline Rgb SnakeRgb(int color) {
  return (color >= 0 && color < kSnakeColorCount) ? kSnakeColors[color] : kSnakeColors[0];
}

// Neutral look of a question-mark snake.
inline constexpr Rgb kQuestionBody = Hex(0xE9ECF2);
inline constexpr Rgb kQuestionSpot = Hex(0xC3CAD6);
inline constexpr Rgb kQuestionBadge = Hex(0x6E7890);

// The game's own colour (transition, loading screen, headers) and the interface colours.
inline constexpr Rgb kBrand = Hex(0x22B573);
inline constexpr Rgb kBrandLight = Hex(0x5FDB9A);
inline constexpr Rgb kBrandDark = Hex(0x127A52);
inline constexpr Rgb kInk = Hex(0x2B2D4F);  // dark outlines of icons and text
inline constexpr Rgb kCream = Hex(0xFFF8EC);
inline constexpr Rgb kGold = Hex(0xFFC933);
inline constexpr Rgb kGoldDark = Hex(0xC8860A);
inline constexpr Rgb kWhite = Hex(0xFFFFFF);

inline constexpr Rgb kButtonGreen = Hex(0x4CC94A);
inline constexpr Rgb kButtonBlue = Hex(0x3D8BF2);
inline constexpr Rgb kButtonOrange = Hex(0xFF9A1F);
inline constexpr Rgb kButtonRed = Hex(0xF04848);
inline constexpr Rgb kButtonGrey = Hex(0xA3AAB5);

// Board.
inline constexpr Rgb kFloorA = Hex(0xE3EAF7);
inline constexpr Rgb kFloorB = Hex(0xD6DFF0);
inline constexpr Rgb kWall = Hex(0x6F7BE8);
inline constexpr Rgb kBelt = Hex(0x5D6883);  // mid slate: black and grey foods both stand out on it
inline constexpr Rgb kMetal = Hex(0xB8C1D1);

}  // namespace content::art
