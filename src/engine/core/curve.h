#pragma once

#include <vector>

namespace engine {

/// A curve of keys with tangents, evaluated as cubic Hermite segments and clamped at its ends.
class AnimationCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
        bool operator==(const Key&) const = default;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Key> keys);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    const std::vector<Key>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Key> keys_;
};

}  // namespace engine
