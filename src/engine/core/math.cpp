/*
 * Converts colours, eases scalars, wraps angles and builds or takes apart rotations. Nothing here
 * keeps state between calls; SmoothDamp's velocity belongs to the caller. EulerToQuat and
 * QuatToEuler share the order Ry * Rx * Rz, so a change to one must be matched in the other.
 */
#include "engine/core/math.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace engine {

Color Color::Hex(const char* hex) {
    if (!hex || hex[0] != '#') return kWhite;
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return kWhite;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Alpha stays 1 when only six digits are given: "#ff8000" becomes 1, 128/255, 0, 1.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = nibble(hex[1 + i * 2]), lo = nibble(hex[2 + i * 2]);
        if (hi < 0 || lo < 0) return kWhite;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

Color32 Color32::From(const Color& c) {
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The ends may run downwards: a = 10, b = 0, v = 2.5 gives 0.75.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of exp(-x); the denominator stays at 1 or more for x >= 0, so a
    // long step decays further instead of blowing up.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0) == (next > target)) {
        next = target;
        // next equals target by now, so the velocity becomes 0 and the next step starts at rest.
        velocity = deltaTime > 0 ? (next - target) / deltaTime : 0;
    }
    return next;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself lets callers reach it exactly, with no rounding left over.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float WrapAngle(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -30 becomes 330 here.
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

float DeltaAngle(float from, float to) {
    // From 350 to 10 the difference wraps to 20; from 10 to 350 it is 340, returned as -20. A half
    // turn stays +180.
    float d = WrapAngle(to - from);
    return d > 180.0f ? d - 360.0f : d;
}

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDegToRad, glm::normalize(axis)); }

Quat EulerToQuat(const Vec3& e) { return AngleAxis(e.y, kUp) * AngleAxis(e.x, kRight) * AngleAxis(e.z, kForward); }

Vec3 QuatToEuler(const Quat& qIn) {
    Quat q = glm::normalize(qIn);
    // Matrix of R = Ry * Rx * Rz; m[col][row].
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];  // row 1, column 2
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of pitch the cosine of x nears 0, so the atan2 arguments below vanish, and y
    // and z turn about the same axis.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: put all the turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {WrapAngle(x * kRadToDeg), WrapAngle(y * kRadToDeg), WrapAngle(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = SafeNormalize(forwardIn);
    // SafeNormalize yields length 1 or 0, so this catches only a zero forward and returns no
    // rotation.
    if (glm::dot(f, f) < 0.5f) return Quat(1, 0, 0, 0);
    Vec3 up = upIn;
    // An up parallel to f would make the cross product zero and its normalisation NaN, so another
    // axis stands in.
    if (std::fabs(glm::dot(f, SafeNormalize(up))) > 0.9999f) up = std::fabs(f.y) < 0.9f ? kUp : kForward;
    Vec3 r = glm::normalize(glm::cross(up, f));  // left-handed: right = up x forward
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& a, const Vec3& b) {
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0;
    return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRadToDeg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
    float a = Angle(from, to);
    // Turning from kForward to kRight about kUp gives +90.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -a : a;
}

Vec3 SafeNormalize(const Vec3& v) {
    float l = glm::length(v);
    return l > 1e-9f ? v / l : Vec3(0);
}

int SaturatingInt(double v) {
    if (std::isnan(v)) return 0;
    // Casting an out-of-range double to int is undefined, so both limits, infinities included, are
    // handled before the cast, which drops the fraction.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

}  // namespace engine
