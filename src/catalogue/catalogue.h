#pragma once

#include <string>
#include <vector>

namespace catalogue {

enum class ResourceKind { Template, Texture, Text, Material, PhysicsMaterial, UISkin, AudioClip, TweenSettings };

/// One resource: its file name without ending, its path from the resource root, its kind.
struct Resource {
    std::string name;
    std::string path;
    ResourceKind kind;
    bool operator==(const Resource&) const = default;
};

struct SceneRecord {
    std::string name;
    int buildIndex;
};

struct LayerRecord {
    std::string name;
    int layer;
};

struct InputAxis {
    std::string name;
};

/// The records of one folder and its sub-folders.
class ResourceFolder {
public:
    ResourceFolder(std::vector<Resource> records, std::vector<const ResourceFolder*> folders)
        : records_(std::move(records)), folders_(std::move(folders)) {}

    const std::vector<Resource>& GetContents() const { return records_; }
    std::vector<Resource> GetContents(ResourceKind kind) const { return Only(records_, kind); }
    /// Its own records, then those of its folders; built on first use and kept.
    const std::vector<Resource>& GetContentsRecursive() const;
    std::vector<Resource> GetContentsRecursive(ResourceKind kind) const { return Only(GetContentsRecursive(), kind); }
    /// Forgets the loaded copies of these records, so their next use reads the content again.
    /// What is in use stays alive with its users.
    void UnloadAll() const;
    void UnloadAllRecursive() const;
    static void Unload(const Resource& record);

private:
    static std::vector<Resource> Only(const std::vector<Resource>& list, ResourceKind kind);
    std::vector<Resource> records_;
    std::vector<const ResourceFolder*> folders_;
    mutable std::vector<Resource> recursive_;
    mutable bool built_ = false;
};

}  // namespace catalogue
