// How a picture looks to a player with a colour-vision deficiency, and how far apart two colours
// look: the checks behind the game's colour-blind mode, and the screenshot filter makers use to see
// the board as such a player does.
//
// The simulation is Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for
// Simulation of Color Vision Deficiency", at severity 1.0 (full dichromacy): one 3x3 matrix per
// deficiency, applied to linear RGB. Distances are CIE76 Delta E in CIELAB (D65 white).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Image.h"

namespace eng {

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };

/// "normal", "protanopia", "deuteranopia", "tritanopia".
const char* VisionName(Vision v);
/// The vision of that name (also "protan", "deutan", "tritan"), or nullopt.
std::optional<Vision> VisionFromName(const std::string& name);

/// An sRGB colour, channels 0..255.
using Rgb8 = std::array<uint8_t, 3>;

/// `c` as seen with `v` (Normal returns it unchanged).
Rgb8 SimulateVision(Rgb8 c, Vision v);
/// Every pixel of `image` as seen with `v`; alpha is kept.
void SimulateVision(Image& image, Vision v);

/// A colour in CIELAB (D65 white): L 0..100, a and b roughly -128..127.
struct Lab {
  double L = 0, a = 0, b = 0;
};
Lab ToLab(Rgb8 c);

/// CIE76 colour difference of two sRGB colours: about 2.3 is the smallest a person notices side by
/// side; past 10 two colours read as different at a glance.
double DeltaE76(Rgb8 a, Rgb8 b);
double DeltaE76(const Lab& p, const Lab& q);

}  // namespace eng
