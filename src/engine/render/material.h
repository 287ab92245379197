#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

template <class T>
class Type;

/// How a surface is shaded: vertex colour times `color` times an optional texture, lit by the
/// sun, the sky and the local lights unless unlit. Files under content/materials.
struct Material {
    Color color = kWhite;
    std::string texture;       ///< Picture path; empty for none.
    bool repeat = true;        ///< The texture tiles.
    bool unlit = false;        ///< Ignores lights and shadows: signs, lamp glass, sky props.
    Color emissive = kBlack;   ///< Light of its own, added after lighting.
    bool transparent = false;  ///< Blended over what lies behind, drawn after the opaque world.
    bool doubleSided = false;  ///< Both faces drawn: thin panels, leaves.
    float specular = 0;        ///< Strength of the sun's highlight, 0..1: paint, glass.
    float shininess = 32;      ///< Tightness of that highlight.
    bool castShadows = true;

    static void Describe(Type<Material>& type);
};

}  // namespace engine
