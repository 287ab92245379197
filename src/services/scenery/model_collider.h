#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace services {

/// Gives its object a static collider shaped like a model: ramps, slopes, kerbs, buildings.
class ModelCollider : public engine::Component {
public:
    std::string model;  ///< Empty: the model of the object's MeshRenderer.
    bool convex = false;

    static void Describe(engine::Type<ModelCollider>& type);
    void OnCreate() override;
};

}  // namespace services
