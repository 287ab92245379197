#pragma once

#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

struct Model;

/// Draws a model file (content/models) where its object stands.
class MeshRenderer : public Component {
public:
    std::string model;
    bool castShadows = true;
    /// Scenery that never moves: merged with its neighbours into a few large meshes.
    bool isStatic = false;

    /// The model, loaded on first use; null when there is none.
    const std::shared_ptr<const Model>& GetModel();
    void SetModel(const std::shared_ptr<const Model>& m);
    /// The model's box in the world.
    Bounds WorldBounds();

    static void Describe(Type<MeshRenderer>& type);

private:
    void OnCreate() override;

    std::shared_ptr<const Model> loaded_;
    std::string loadedPath_;
    Bounds worldBounds_;
    uint64_t boundsVersion_ = ~0ull;
};

/// A picture that always faces the camera: lamp glows, distant trees, markers.
class Billboard : public Component {
public:
    std::string picture;
    Vec2 size{1, 1};  ///< Metres.
    Color color = kWhite;
    bool unlit = true;
    /// Stays upright, turning about y only, rather than facing the camera fully.
    bool upright = false;

    static void Describe(Type<Billboard>& type);
};

}  // namespace engine
