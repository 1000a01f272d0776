/*
 * Simulates colour-vision deficiencies and measures colour distance, both starting from sRGB bytes
 * turned into linear light by ToLinear. The simulation multiplies by a matrix and returns to bytes
 * through ToSrgb, while the distance goes on to Lab and takes the straight line between two points
 * there.
 */
#include "engine/render/ColorVision.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado et al. 2009, severity 1.0, rows give the simulated linear R, G, B.
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
// In all three matrices each row adds up to 1 within rounding, so greys keep their colour.
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

double ToLinear(uint8_t v) {
  const double c = v / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint8_t ToSrgb(double c) {
  // The matrices have negative entries, so a result can leave 0..1 and would not fit a byte
  // without the clamp.
  c = std::clamp(c, 0.0, 1.0);
  const double s = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return static_cast<uint8_t>(std::lround(s * 255));
}

// Null means the colour is to be left as it is; both SimulateVision overloads rely on that to
// return early.
const Matrix* MatrixOf(Vision v) {
  switch (v) {
    case Vision::Protanopia:
      return &kProtanopia;
    case Vision::Deuteranopia:
      return &kDeuteranopia;
    case Vision::Tritanopia:
      return &kTritanopia;
    case Vision::Normal:
      break;
  }
  return nullptr;
}

}  // namespace

Lab ToLab(Rgb8 c) {
  const double r = ToLinear(c[0]), g = ToLinear(c[1]), b = ToLinear(c[2]);
  // Dividing by the white point makes white come out as x = y = z = 1, hence L 100 with a and b at
  // 0.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  // Near zero a straight line replaces the cube root, whose slope grows without limit there. Black
  // gives 16 / 116, which makes L exactly 0 in the formula below.
  auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
  const double fx = f(x), fy = f(y), fz = f(z);
  return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

const char* VisionName(Vision v) {
  switch (v) {
    case Vision::Protanopia:
      return "protanopia";
    case Vision::Deuteranopia:
      return "deuteranopia";
    case Vision::Tritanopia:
      return "tritanopia";
    case Vision::Normal:
      break;
  }
  return "normal";
}

// Matching is exact and case-sensitive.
std::optional<Vision> VisionFromName(const std::string& name) {
  if (name == "normal") return Vision::Normal;
  if (name == "protanopia" || name == "protan") return Vision::Protanopia;
  if (name == "deuteranopia" || name == "deutan") return Vision::Deuteranopia;
  if (name == "tritanopia" || name == "tritan") return Vision::Tritanopia;
  return std::nullopt;
}

Rgb8 SimulateVision(Rgb8 c, Vision v) {
  const Matrix* m = MatrixOf(v);
  if (!m) return c;
  const double in[3] = {ToLinear(c[0]), ToLinear(c[1]), ToLinear(c[2])};
  Rgb8 out{};
  for (int row = 0; row < 3; ++row) {
    const auto& k = (*m)[static_cast<size_t>(row)];
    // Pure red (255, 0, 0) under protanopia gives linear 0.152, 0.115 and -0.004, which ToSrgb
    // turns into (109, 95, 0).
    out[static_cast<size_t>(row)] = ToSrgb(k[0] * in[0] + k[1] * in[1] + k[2] * in[2]);
  }
  return out;
}

void SimulateVision(Image& image, Vision v) {
  if (!MatrixOf(v)) return;
  // The bound leaves an incomplete last pixel untouched and copes with an empty image.
  for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    Rgb8 s = SimulateVision(Rgb8{image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]}, v);
    image.rgba[i] = s[0];
    image.rgba[i + 1] = s[1];
    image.rgba[i + 2] = s[2];
  }
}

double DeltaE76(Rgb8 a, Rgb8 b) {
  return DeltaE76(ToLab(a), ToLab(b));
}

// Takes ready-made Lab values, so a colour compared with many others needs converting only once.
double DeltaE76(const Lab& p, const Lab& q) {
  return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

}  // namespace eng
