#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

/// Flakes that drift down through a box carried by the camera: snowfall. The box wraps, so
/// the fall never thins out however far the camera goes.
class ParticleField : public Component {
public:
    int count = 600;         ///< Flakes in the box.
    Vec3 area{40, 18, 40};   ///< Metres, centred on the camera.
    float fallSpeed = 1.5f;  ///< Metres a second.
    float drift = 0.5f;      ///< Sideways sway, metres a second.
    Vec3 wind{0};            ///< Steady push, metres a second.
    float size = 0.08f;      ///< Metres across a flake.
    Color color = kWhite;
    std::string picture;    ///< Each flake's look; empty for a plain square.
    float nearClip = 1.5f;  ///< Metres: nearer flakes are left out, they would fill the view.

    /// Where each flake is, in the unwrapped space of the box.
    const std::vector<Vec3>& Positions() const { return positions_; }
    /// A flake's place round `eye`: inside the box centred there.
    Vec3 Around(const Vec3& flake, const Vec3& eye) const;

    static void Describe(Type<ParticleField>& type);

private:
    void Start() override;
    void Update() override;

    std::vector<Vec3> positions_;
    std::vector<float> phases_;
    float time_ = 0;
};

}  // namespace engine
