// Small value types shared by every engine module and the game: vectors, a quaternion for 3D
// rotations (Euler angles in degrees, applied Z, then X, then Y like common game engines), colours.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { return *this = *this + o; }
  Vec3& operator-=(Vec3 o) { return *this = *this - o; }
  Vec3& operator*=(float s) { return *this = *this * s; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  float SqrLength() const { return x * x + y * y + z * z; }
  /// Unit vector, or zero when the length is at most 0.00001 (the game's rule everywhere).
  Vec3 Normalized() const {
    float l = Length();
    return l > 0.00001f ? *this / l : Vec3{};
  }
  constexpr Vec2 XY() const { return {x, y}; }
  static constexpr Vec3 Zero() { return {}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) {
  return v * s;
}
inline float Dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) {
  return (a - b).Length();
}
/// Distance measured in the board (x-y) plane only.
inline float Distance2D(Vec3 a, Vec3 b) {
  return (a - b).XY().Length();
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
/// Moves `from` toward `to` by at most `maxStep`, landing on `to` when it is nearer.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
  Vec3 d = to - from;
  float l = d.Length();
  if (l <= maxStep || l == 0.0f) return to;
  return from + d / l * maxStep;
}

/// Unit quaternion rotation.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static Quat Identity() { return {}; }
  static Quat AxisAngle(Vec3 axis, float degrees) {
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    Vec3 a = axis.Normalized();
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  /// Euler angles in degrees, applied about Z, then X, then Y.
  static Quat Euler(Vec3 e) {
    return AxisAngle({0, 1, 0}, e.y) * AxisAngle({1, 0, 0}, e.x) * AxisAngle({0, 0, 1}, e.z);
  }
  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  Vec3 Rotate(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Cross(u, v) * 2.0f;
    return v + t * w + Cross(u, t);
  }
  Quat Inverse() const { return {-x, -y, -z, w}; }
  /// Euler angles in degrees (each in [0, 360)), the inverse of Euler().
  Vec3 ToEuler() const {
    // Rotation matrix entries needed for the Z-X-Y decomposition, in double: near x = +-90 the other
    // two angles come from small numbers.
    const double qx = x, qy = y, qz = z, qw = w;
    const double m12 = 2 * (qy * qz - qw * qx);  // row 1, col 2: -sin(x)
    const double m02 = 2 * (qx * qz + qw * qy), m22 = 1 - 2 * (qx * qx + qy * qy);
    const double cosX = std::sqrt(m02 * m02 + m22 * m22);
    // atan2 rather than asin: asin loses most of its digits next to the pole.
    const double ex = std::atan2(-m12, cosX);
    double ey, ez;
    // Below about 3e-4 (0.02 degrees from straight up or down) rounding in the small entries costs
    // more than ignoring the tilt: then only y -/+ z is defined, and it all goes into z.
    if (cosX > 3e-4) {
      const double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz);
      ey = std::atan2(m02, m22);
      ez = std::atan2(m10, m11);
    } else {
      const double m01 = 2 * (qx * qy - qw * qz), m00 = 1 - 2 * (qy * qy + qz * qz);
      ey = 0;
      ez = std::atan2(-m01, m00);
    }
    auto wrap = [](float d) {
      d = std::fmod(d, 360.0f);
      if (d < 0) d += 360.0f;
      if (d >= 359.9995f) d = 0;
      return d;
    };
    constexpr double kToDeg = 180.0 / 3.14159265358979323846;
    return {wrap(static_cast<float>(ex * kToDeg)), wrap(static_cast<float>(ey * kToDeg)),
            wrap(static_cast<float>(ez * kToDeg))};
  }
  /// Rotation whose forward (+z) looks along `forward` with `up` as the up hint.
  static Quat LookRotation(Vec3 forward, Vec3 up);
};

inline Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrLength() == 0) return Identity();
  Vec3 r = Cross(up, f).Normalized();
  if (r.SqrLength() == 0) r = Cross(Vec3{0, 1, 0}, f).Normalized();
  if (r.SqrLength() == 0) r = Vec3{1, 0, 0};
  Vec3 u = Cross(f, r);
  // Matrix columns r, u, f -> quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q;
}

/// Linear RGBA colour, each channel 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color Rgb(uint32_t hex, float alpha = 1) {
    return {((hex >> 16) & 0xff) / 255.0f, ((hex >> 8) & 0xff) / 255.0f, (hex & 0xff) / 255.0f, alpha};
  }
};

}  // namespace eng
