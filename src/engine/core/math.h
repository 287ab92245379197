#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Left-handed: x right, y up, z forward; metres and degrees.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kForward{0, 0, 1};

/// Colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    /// From "#rrggbb" or "#rrggbbaa"; white when the text is not such a colour.
    static Color Hex(const char* hex);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vec4 ToVec4() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

/// Colour with components 0..255, as pictures store them.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    /// Each component rounded to the nearest step, clamped to 0..1 first.
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

/// The fraction is clamped to 0..1.
inline float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
Color Lerp(const Color& a, const Color& b, float t);
/// Where v lies between a and b, clamped to 0..1; 0 when a equals b.
float InverseLerp(float a, float b, float v);
float Clamp01(float v);
/// Moves current towards target by at most maxDelta.
float MoveTowards(float current, float target, float maxDelta);
/// One step of a critically damped spring towards target, reaching it in about smoothTime
/// seconds; `velocity` carries the spring's state from step to step.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// Shortest signed difference between two angles in degrees, -180..180.
float DeltaAngle(float from, float to);
/// Angle wrapped into 0..360.
float WrapAngle(float degrees);

/// Rotation from Euler angles in degrees, applied about z, then x, then y.
Quat EulerToQuat(const Vec3& degrees);
/// Euler angles in degrees, each in 0..360.
Vec3 QuatToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
/// Rotation that looks along forward with up as near to upwards as it can be.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
/// Angle between two directions in degrees, 0..180.
float Angle(const Vec3& a, const Vec3& b);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 SafeNormalize(const Vec3& v);

/// A whole number from a float, in range, for indices and counts from outside data.
int SaturatingInt(double v);

}  // namespace engine
