/*
 * Finds content files under one root folder by kind and path, reads them, and caches parsed JSON.
 * A kind gives the folder and the endings to try; `Locate` turns that into a file, `LoadText`
 * reads it afresh on each call, and `LoadJson` keeps the parsed result under "kind:path" until
 * `Unload`.
 */
#include "engine/scene/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/errors.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) : root_(std::move(root)) {
    AddKind("template", "templates", {".json"});
    AddKind("scene", "scenes", {".json"});
    AddKind("text", "data", {".json", ".txt"});
}

void Resources::AddKind(std::string kind, std::string folder, std::vector<std::string> endings) {
    // Adding a kind again replaces its folder and endings.
    kinds_[std::move(kind)] = Kind{std::move(folder), std::move(endings)};
}

std::optional<fs::path> Resources::Locate(std::string_view kind, std::string_view path) const {
    auto it = kinds_.find(kind);
    if (it == kinds_.end() || path.empty()) return std::nullopt;
    // A resource path names content, never a place elsewhere on the disk.
    fs::path rel(path);
    // Joining an absolute path with `/` would discard the root, so it is refused before the join.
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    // Endings are tried in order, so for "text" a .json file hides a .txt of the same name.
    for (const auto& ending : it->second.endings) {
        // The ending is appended, not swapped in, so "v1.2" becomes "v1.2.json".
        fs::path file = root_ / it->second.folder / (std::string(path) + ending);
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::string Resources::DisplayName(const fs::path& file) const {
    std::error_code ec;
    // Relative to the root's parent, so the name begins with the root folder itself, as in
    // "content/scenes/a.json".
    fs::path rel = fs::relative(file, root_.parent_path(), ec);
    return ec || rel.empty() ? file.string() : rel.string();
}

std::string Resources::LoadText(std::string_view kind, std::string_view path) {
    auto file = Locate(kind, path);
    if (!file) throw ContentError("no " + std::string(kind) + " \"" + std::string(path) + "\" in the content");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw ContentError(DisplayName(*file) + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Resources::Unload(std::string_view kind, std::string_view path) {
    auto it = cache_.find(std::string(kind) + ":" + std::string(path));
    if (it == cache_.end()) return false;
    // This destroys the value that `LoadJson` returned by reference, so no caller may still be
    // using it.
    cache_.erase(it);
    return true;
}

bool Resources::IsLoaded(std::string_view kind, std::string_view path) const {
    return cache_.count(std::string(kind) + ":" + std::string(path)) > 0;
}

const Value& Resources::LoadJson(std::string_view kind, std::string_view path) {
    std::string key = std::string(kind) + ":" + std::string(path);
    // A cached entry is returned without looking at the disk; a changed file shows only after
    // `Unload`.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    std::string text = LoadText(kind, path);
    try {
        // Parsing comes before the insertion, so broken JSON leaves nothing cached and the next
        // call reads the file again.
        return cache_.emplace(key, Value::Parse(text)).first->second;
    } catch (const ValueError& e) {
        throw ContentError(DisplayName(*Locate(kind, path)) + ": " + e.what());
    }
}

std::vector<std::string> Resources::List(std::string_view kind) const {
    std::vector<std::string> out;
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) return out;
    fs::path dir = root_ / it->second.folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    // An error while walking ends the loop, and the names found so far are still returned.
    for (auto e = fs::recursive_directory_iterator(dir, ec); !ec && e != fs::recursive_directory_iterator();
         e.increment(ec)) {
        if (!e->is_regular_file()) continue;
        std::string ext = e->path().extension().string();
        if (std::find(it->second.endings.begin(), it->second.endings.end(), ext) == it->second.endings.end()) continue;
        fs::path rel = fs::relative(e->path(), dir);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    // "a.json" and "a.txt" both give "a". `unique` drops only neighbours, so the sort has to come
    // first.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace engine
