/*
 * Holds a gradient as two independent key lists, which may differ in length and key times.
 */
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

/// Colours along 0..1: colour keys and alpha keys, blended linearly between them.
class Gradient {
public:
    struct ColorKey {
        Color color;  ///< Alpha ignored.
        float time = 0;
        bool operator==(const ColorKey&) const = default;
    };
    struct AlphaKey {
        float alpha = 1;
        float time = 0;
        bool operator==(const AlphaKey&) const = default;
    };

    // Without keys, Evaluate gives opaque white.
    Gradient() = default;
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);

    Color Evaluate(float time) const;
    // In time order, which may differ from the order passed in.
    const std::vector<ColorKey>& ColorKeys() const { return colors_; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphas_; }
    // Compares stored keys, including the colour alpha that Evaluate ignores, so gradients that
    // look alike can differ.
    bool operator==(const Gradient&) const = default;

private:
    std::vector<ColorKey> colors_;
    std::vector<AlphaKey> alphas_;
};

}  // namespace engine
