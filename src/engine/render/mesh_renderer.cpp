#include "engine/render/mesh_renderer.h"

#include "engine/core/errors.h"
#include "engine/render/model.h"
#include "engine/scene/engine.h"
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
        ModelLibrary* library = ModelLibrary::Find();
        try {
            if (library && !model.empty() && !library->HasFailed(model)) loaded_ = library->Load(model);
        } catch (const ContentError& e) {
            // Reported once for the file; the objects that use it are simply not drawn.
            GetEngine().ReportFault(this, "GetModel", e.what());
        }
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
