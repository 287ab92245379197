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
        .Field("isStatic", &MeshRenderer::isStatic)
        .Field("materials", &MeshRenderer::materials);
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

std::vector<std::string> MeshRenderer::SharedMaterials() {
    std::vector<std::string> out;
    const auto& m = GetModel();
    if (!m) return out;
    for (size_t i = 0; i < m->submeshes.size(); ++i)
        out.push_back(i < materials.size() && !materials[i].empty() ? materials[i] : m->submeshes[i].materialPath);
    return out;
}

void MeshRenderer::SetSharedMaterials(const std::vector<std::string>& paths) {
    const auto& m = GetModel();
    materials.clear();
    for (size_t i = 0; i < paths.size(); ++i) {
        bool own = m && i < m->submeshes.size() && paths[i] == m->submeshes[i].materialPath;
        materials.push_back(own ? std::string() : paths[i]);
    }
    while (!materials.empty() && materials.back().empty()) materials.pop_back();
}

std::shared_ptr<const Material> MeshRenderer::MaterialAt(size_t index) {
    const auto& m = GetModel();
    if (!m || index >= m->submeshes.size()) return nullptr;
    if (resolvedPaths_ != materials) {
        // Loaded on change only; a path that names no material keeps the model's own.
        resolvedPaths_ = materials;
        resolved_.assign(materials.size(), nullptr);
        ModelLibrary* library = ModelLibrary::Find();
        for (size_t i = 0; i < materials.size() && library; ++i) {
            if (materials[i].empty()) continue;
            try {
                resolved_[i] = library->LoadMaterial(materials[i]);
            } catch (const ContentError& e) {
                GetEngine().ReportFault(this, "MaterialAt", e.what());
            }
        }
        ++materialsVersion_;
    }
    if (index < resolved_.size() && resolved_[index]) return resolved_[index];
    return m->submeshes[index].material;
}

std::shared_ptr<Material> MeshRenderer::InstanceMaterial() {
    if (instance_) return instance_;
    const auto& m = GetModel();
    if (!m || m->submeshes.empty()) return nullptr;
    auto copy = std::make_shared<Model>(*m);
    const Submesh& first = copy->submeshes.front();
    instance_ = std::make_shared<Material>(first.material ? *first.material : Material{});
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
