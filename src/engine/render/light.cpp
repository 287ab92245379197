/*
 * Binds the names of the light components' settings to their members, so that they can be read and
 * set by name; no lighting is computed here.
 */
#include "engine/render/light.h"

#include "engine/scene/type.h"

namespace engine {

void Light::Describe(Type<Light>& type) {
    type.Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range)
        .Field("shadowStrength", &Light::shadowStrength);
}

void Projector::Describe(Type<Projector>& type) {
    type.Field("color", &Projector::color).Field("intensity", &Projector::intensity).Field("range", &Projector::range);
}

}  // namespace engine
