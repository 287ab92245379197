#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {

class Value;
template <class T>
class Type;

/// The sun of a scene, when it has no directional light of its own.
struct SunSettings {
    Vec3 angles{50, 30, 0};  ///< Its direction as the Euler angles of a light looking along +z.
    Color color{1, 0.96f, 0.88f, 1};
    float intensity = 1.1f;
    float shadowStrength = 0.75f;
    static void Describe(Type<SunSettings>& type);
};

/// Light from the whole sky: `sky` from above, `ground` from below.
struct AmbientSettings {
    Color sky{0.62f, 0.7f, 0.82f, 1};
    Color ground{0.42f, 0.4f, 0.36f, 1};
    float intensity = 1;
    static void Describe(Type<AmbientSettings>& type);
};

/// Fog thickens with distance, so the far world melts into the horizon.
struct FogSettings {
    bool enabled = true;
    Color color{0, 0, 0, 0};  ///< Transparent: the sky's horizon colour.
    float density = 0.006f;   ///< Per metre.
    static void Describe(Type<FogSettings>& type);
};

/// A gradient from the ground through the horizon to the zenith, with a glow round the sun.
struct SkySettings {
    Color top{0.28f, 0.5f, 0.82f, 1};
    Color horizon{0.78f, 0.86f, 0.93f, 1};
    Color ground{0.6f, 0.62f, 0.6f, 1};
    float exposure = 1;
    float sunGlow = 0.6f;
    static void Describe(Type<SkySettings>& type);
};

/// A scene's light, fog and sky, read from the "settings" of its file.
struct Environment {
    SunSettings sun;
    AmbientSettings ambient;
    FogSettings fog;
    SkySettings sky;
    /// A shared sky material (content/skies) drawn in place of `sky`; empty for `sky`.
    std::string skyMaterial;

    /// Reads settings; "sky" may be the path of a sky material. unknown members are errors naming `file`. A bare number
    /// for "fog" is its density. Throws ContentError.
    static Environment FromSettings(const Value& settings, const std::string& file);
    static void Describe(Type<Environment>& type);
};

}  // namespace engine
