/*
 * Keeps a renderer's loaded model, its own material and its world box in step with its fields.
 * GetModel is the centre: the other methods go through it, and it reloads when the `model` path
 * differs from the one last tried. WorldBounds caches its box against the transform's version, and
 * whatever replaces the model must reset that version.
 */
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
        // Recorded before the load, so a path that fails is not tried and reported again on each
        // call; null is returned until the path changes.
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
    // Matching the two paths makes GetModel return the model given here instead of loading one by
    // its path.
    loadedPath_ = model;
    boundsVersion_ = ~0ull;
}

std::shared_ptr<Material> MeshRenderer::InstanceMaterial() {
    if (instance_) return instance_;
    const auto& m = GetModel();
    if (!m || m->submeshes.empty()) return nullptr;
    // The library's model is shared, so the change is made in a copy. loadedPath_ stays as it is,
    // and GetModel goes on returning the copy.
    auto copy = std::make_shared<Model>(*m);
    const Submesh& first = copy->submeshes.front();
    instance_ = std::make_shared<Material>(first.material ? *first.material : Material{});
    // Submeshes are split by texture as well as material, so several may use the first material;
    // all of them must follow the new one.
    for (auto& s : copy->submeshes)
        if (s.materialPath == first.materialPath) s.material = instance_;
    // The copy shares the uploaded meshes; it is still this renderer's model.
    loaded_ = copy;
    return instance_;
}

Bounds MeshRenderer::WorldBounds() {
    const auto& m = GetModel();
    if (!m) return {};
    uint64_t version = GetTransform().Version();
    // The box is worked out again only after the transform has moved on; ~0 stands for no box yet.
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
