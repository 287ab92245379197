/*
 * Merges all submeshes of a model into one triangle mesh and gives it to a new MeshCollider on the
 * same object, once, at creation.
 */
#include "services/scenery/model_collider.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/scene/engine.h"

namespace services {

void ModelCollider::OnCreate() {
    std::string path = model;
    if (path.empty())
        if (auto* r = GetComponent<engine::MeshRenderer>()) path = r->model;
    auto* library = engine::ModelLibrary::Find();
    // Without a path or a model library the object simply gets no collider; a failed load below is
    // logged and ends the same way.
    if (path.empty() || !library) return;
    std::shared_ptr<const engine::Model> m;
    try {
        m = library->Load(path);
    } catch (const std::exception& e) {
        engine::LogError(e.what());
        return;
    }
    std::vector<engine::Vec3> vertices;
    std::vector<int> triangles;
    for (const auto& sub : m->submeshes) {
        // Each submesh counts its indices from 0, so they are shifted by the vertices gathered so
        // far: after a first submesh of 4 vertices, index 0 of the second becomes 4.
        int base = static_cast<int>(vertices.size());
        for (const auto& v : sub.data.vertices) vertices.push_back(v.position);
        for (uint32_t i : sub.data.indices) triangles.push_back(base + static_cast<int>(i));
    }
    auto& collider = Object().AddComponent<engine::MeshCollider>();
    collider.MarkMadeAtRunTime();
    collider.convex = convex;
    collider.SetMesh(std::move(vertices), std::move(triangles));
}

void ModelCollider::Describe(engine::Type<ModelCollider>& type) {
    type.Field("model", &ModelCollider::model).Field("convex", &ModelCollider::convex);
}

}  // namespace services
