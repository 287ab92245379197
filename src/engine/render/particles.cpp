/*
 * Moves a fixed set of points that stand for flakes. Start scatters them, Update pushes them along
 * by the clock, and Around folds a stored point into the box centred on an eye. Stored positions
 * are left unwrapped, so one field can serve several cameras, each folding it round its own place.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/scene/engine.h"
#include "engine/scene/type.h"

namespace engine {

namespace {

// fmod keeps the sign of v, so a negative remainder is lifted by one length: Wrap(-3, 40) gives
// 37. A length of zero or less flattens that axis to 0.
float Wrap(float v, float length) {
    if (length <= 0) return 0;
    float r = std::fmod(v, length);
    return r < 0 ? r + length : r;
}

}  // namespace

void ParticleField::Describe(Type<ParticleField>& type) {
    type.Field("count", &ParticleField::count)
        .Field("area", &ParticleField::area)
        .Field("fallSpeed", &ParticleField::fallSpeed)
        .Field("drift", &ParticleField::drift)
        .Field("wind", &ParticleField::wind)
        .Field("size", &ParticleField::size)
        .Field("color", &ParticleField::color)
        .Field("picture", &ParticleField::picture)
        .Field("nearClip", &ParticleField::nearClip);
}

void ParticleField::Start() {
    Random& random = GetEngine().GetRandom();
    int n = std::max(0, count);
    positions_.resize(static_cast<size_t>(n));
    phases_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        positions_[static_cast<size_t>(i)] =
            Vec3(random.Range(0.0f, area.x), random.Range(0.0f, area.y), random.Range(0.0f, area.z));
        // The phase offsets the flake's sway and also sets its own fall speed in Update, between
        // 0.75 and 1.25 times fallSpeed.
        phases_[static_cast<size_t>(i)] = random.Range(0.0f, 6.2832f);
    }
}

void ParticleField::Update() {
    float dt = GetEngine().GetClock().DeltaTime();
    if (dt <= 0) return;
    time_ += dt;
    for (size_t i = 0; i < positions_.size(); ++i) {
        float phase = phases_[i];
        // Each flake sways on its own slow circle, so the fall does not look like a moving sheet.
        Vec3 sway(std::sin(time_ * 0.9f + phase), 0, std::cos(time_ * 0.7f + phase * 1.3f));
        // Flakes differ a little in how fast they fall.
        float fall = fallSpeed * (0.75f + 0.5f * std::fmod(phase * 0.37f, 1.0f));
        positions_[i] += (sway * drift + wind + Vec3(0, -fall, 0)) * dt;
    }
}

// With the eye at x = 100 and 40 metres of area, the corner is at 80, and a flake stored at x = 5
// is shown at 85.
Vec3 ParticleField::Around(const Vec3& flake, const Vec3& eye) const {
    Vec3 corner = eye - area * 0.5f;
    return corner +
           Vec3(Wrap(flake.x - corner.x, area.x), Wrap(flake.y - corner.y, area.y), Wrap(flake.z - corner.z, area.z));
}

}  // namespace engine
