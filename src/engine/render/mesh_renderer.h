#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

struct Model;
struct Material;

/// Draws a model file (content/models) where its object stands.
class MeshRenderer : public Component {
public:
    std::string model;
    bool castShadows = true;
    /// Scenery that never moves: merged with its neighbours into a few large meshes.
    bool isStatic = false;
    /// Material paths in place of the model's own, one per submesh in order; an empty entry,
    /// or one past the end, keeps the model's.
    std::vector<std::string> materials;

    /// The model, loaded on first use; null when there is none.
    const std::shared_ptr<const Model>& GetModel();
    void SetModel(const std::shared_ptr<const Model>& m);
    /// The material path each submesh is drawn with, in the model's order.
    std::vector<std::string> SharedMaterials();
    /// Draws the submeshes with these paths; an entry equal to the model's own is kept empty.
    void SetSharedMaterials(const std::vector<std::string>& paths);
    /// The material submesh `index` is drawn with.
    std::shared_ptr<const Material> MaterialAt(size_t index);
    /// Changes whenever the drawn materials do, so merged scenery is rebuilt.
    uint64_t MaterialsVersion() const { return materialsVersion_; }

    /// The model's box in the world.
    Bounds WorldBounds();

    static void Describe(Type<MeshRenderer>& type);

private:
    void OnCreate() override;

    std::shared_ptr<const Model> loaded_;
    std::string loadedPath_;
    std::vector<std::string> resolvedPaths_;
    std::vector<std::shared_ptr<const Material>> resolved_;
    uint64_t materialsVersion_ = 0;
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
