#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

enum class LightType { Directional = 0, Point = 1 };

/// A light. The first active directional one is the sun and casts the shadows; it takes the
/// place of the sun that the scene's settings give. Point lights light what is within range.
class Light : public Component {
public:
    LightType type = LightType::Point;
    Color color = kWhite;
    float intensity = 1;
    float range = 10;          ///< Metres, for point lights.
    float shadowStrength = 1;  ///< 0: no shadow, 1: full shadow.

    static void Describe(Type<Light>& type);
};

/// A street lamp's pool of light on what lies below it: a local light that game code may switch
/// off while nobody sees it.
class Projector : public Component {
public:
    Color color{1, 0.9f, 0.7f, 1};
    float intensity = 1.2f;
    float range = 9;  ///< Metres from the lamp head.

    static void Describe(Type<Projector>& type);
};

}  // namespace engine
