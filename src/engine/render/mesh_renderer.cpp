#include "engine/render/mesh_renderer.h"

#include "engine/core/log.h"
#include "engine/render/model.h"
#include "engine/scene/transform.h"
#include "engine/scene/type.h"

namespace engine {

void MeshRenderer::Describe(Type<MeshRenderer>& type) {
    type.Field("model", &MeshRenderer::model)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("isStatic", &MeshRenderer::isStatic);
}

void MeshRenderer::OnCreate() {
    // Loaded now, so a broken model file is reported where the scene is built.
    GetModel();
}

const std::shared_ptr<const Model>& MeshRenderer::GetModel() {
    if (loadedPath_ != model) {
        loadedPath_ = model;
        loaded_.reset();
        boundsVersion_ = ~0ull;
        if (ModelLibrary* library = ModelLibrary::Find(); library && !model.empty()) loaded_ = library->Load(model);
    }
    return loaded_;
}

void MeshRenderer::SetModel(const std::shared_ptr<const Model>& m) {
    loaded_ = m;
    model = m ? m->path : "";
    loadedPath_ = model;
    boundsVersion_ = ~0ull;
}

Bounds MeshRenderer::WorldBounds() {
    const auto& m = GetModel();
    if (!m) return {};
    uint64_t version = GetTransform().Version();
    if (version != boundsVersion_) {
        worldBounds_ = m->bounds.Transformed(GetTransform().LocalToWorld());
        boundsVersion_ = version;
    }
    return worldBounds_;
}

void Billboard::Describe(Type<Billboard>& type) {
    type.Field("picture", &Billboard::picture)
        .Field("size", &Billboard::size)
        .Field("color", &Billboard::color)
        .Field("unlit", &Billboard::unlit)
        .Field("upright", &Billboard::upright);
}

}  // namespace engine
