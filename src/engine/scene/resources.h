#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

namespace engine {

/// Content reached by path: "Bus/car1" is a template, "ingame" a scene, "gde_data" a text.
/// Each kind of resource lives in its own folder under the content root, with its endings.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& Root() const { return root_; }

    /// Adds a kind: its folder under the root and the endings its files may have, in order.
    void AddKind(std::string kind, std::string folder, std::vector<std::string> endings);
    /// The file of a resource, or nothing when there is none. Paths may not leave the root.
    std::optional<std::filesystem::path> Locate(std::string_view kind, std::string_view path) const;
    bool Exists(std::string_view kind, std::string_view path) const { return Locate(kind, path).has_value(); }

    /// A JSON resource, parsed once and kept. Throws ContentError naming the file and cause.
    const Value& LoadJson(std::string_view kind, std::string_view path);
    /// A text resource as it stands.
    std::string LoadText(std::string_view kind, std::string_view path);
    /// Every resource path of a kind, sorted.
    std::vector<std::string> List(std::string_view kind) const;
    /// Forgets parsed files, so edited content is read again.
    void ClearCache() { cache_.clear(); }
    /// Forgets one parsed file; false when it was not loaded.
    bool Unload(std::string_view kind, std::string_view path);
    bool IsLoaded(std::string_view kind, std::string_view path) const;

    /// The file name shown in messages: relative to the content root.
    std::string DisplayName(const std::filesystem::path& file) const;

private:
    struct Kind {
        std::string folder;
        std::vector<std::string> endings;
    };
    std::filesystem::path root_;
    std::map<std::string, Kind, std::less<>> kinds_;
    std::map<std::string, Value, std::less<>> cache_;
};

}  // namespace engine
