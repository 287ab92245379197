/*
 * Flattens a tree of resource folders into one list and drops the loaded copies of its records.
 * Bulk unloading passes each record to Unload, which picks the cache by the record's kind and does
 * nothing when there is no current engine. The records themselves stay as they are, so a folder
 * can be listed or unloaded again.
 */
#include "catalogue/catalogue.h"

#include "engine/render/model.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/scene/resources.h"

namespace catalogue {

const std::vector<Resource>& ResourceFolder::GetContentsRecursive() const {
    if (!built_) {
        recursive_ = records_;
        // Each sub-folder builds and keeps its own list on the way, so the folders must form no
        // cycle; one reached by two routes would be listed twice.
        for (const auto* f : folders_) {
            const auto& sub = f->GetContentsRecursive();
            recursive_.insert(recursive_.end(), sub.begin(), sub.end());
        }
        built_ = true;
    }
    return recursive_;
}

std::vector<Resource> ResourceFolder::Only(const std::vector<Resource>& list, ResourceKind kind) {
    std::vector<Resource> out;
    for (const auto& r : list)
        if (r.kind == kind) out.push_back(r);
    return out;
}

void ResourceFolder::Unload(const Resource& record) {
    engine::Engine* current = engine::Engine::CurrentOrNull();
    if (!current) return;
    auto& resources = current->GetResources();
    switch (record.kind) {
        case ResourceKind::Template:
            resources.Unload("template", record.path);
            return;
        case ResourceKind::Text:
            resources.Unload("text", record.path);
            return;
        case ResourceKind::Texture:
            if (auto* textures = engine::TextureCache::Find()) textures->Unload(record.path);
            return;
        case ResourceKind::Material:
            // The kind does not say whether the path was loaded as a material or as a sky, so both
            // are dropped.
            if (auto* library = engine::ModelLibrary::Find()) {
                library->UnloadMaterial(record.path);
                library->UnloadSky(record.path);
            }
            return;
        default:
            return;
    }
}

void ResourceFolder::UnloadAll() const {
    for (const auto& r : records_) Unload(r);
}

void ResourceFolder::UnloadAllRecursive() const {
    for (const auto& r : GetContentsRecursive()) Unload(r);
}

}  // namespace catalogue
