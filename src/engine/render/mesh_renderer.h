#pragma once

#include <memory>
#include <string>

#include "engine/render/material.h"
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
    /// A material of this renderer's own, a copy of its model's first one, so that a change
    /// shows here alone; the same copy on every call. Null when there is no model.
    std::shared_ptr<Material> InstanceMaterial();

    /// From now on its object hears "OnBecameVisible" when a camera starts to draw it and
    /// "OnBecameInvisible" when none does any more.
    void WatchVisibility() { watchVisibility_ = true; }
    bool IsWatched() const { return watchVisibility_; }
    bool IsVisible() const { return visible_; }

    static void Describe(Type<MeshRenderer>& type);

private:
    friend class Renderer;
    void OnCreate() override;

    std::shared_ptr<Material> instance_;
    bool watchVisibility_ = false;
    bool visible_ = false;
    bool seen_ = false;  ///< By a camera in the frame being drawn.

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
