#pragma once

#include <memory>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class Light;
class Projector;
struct Material;
}  // namespace engine

/// A street lamp's pool of light, lit only while the lamp is in view.
class LampCull : public engine::Component {
public:
    engine::Ref<engine::Projector> light;

    void OnBecameVisible();
    void OnBecameInvisible();

    static void Describe(engine::Type<LampCull>& type);

private:
    void Start() override;
};

/// A light cycling red, green and blue, back and forth.
class LightChange : public engine::Component {
public:
    engine::Ref<engine::Light> slight;

    static void Describe(engine::Type<LightChange>& type);

private:
    void Start() override;
};

/// A door flashing red, green and yellow.
class ColorDoor : public engine::Component {
public:
    std::shared_ptr<engine::Material> mat;  ///< Its own copy of the renderer's material.

    static void Describe(engine::Type<ColorDoor>& type);

private:
    void Start() override;
};

/// A sign pulsing darker and back.
class Pai : public engine::Component {
public:
    std::shared_ptr<engine::Material> mat;
    /// Draw the editor marker.
    static inline engine::RunLocal<bool> show{true};

    static void Describe(engine::Type<Pai>& type);

private:
    void Start() override;
};

/// Hides marker geometry when the scene starts.
class MeshDisableOnStart : public engine::Component {
public:
    void DisableMeshRender();

    static void Describe(engine::Type<MeshDisableOnStart>& type);

private:
    void OnCreate() override;
};
