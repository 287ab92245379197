/*
 * Uploads pictures to GL textures and caches those loaded by path. A lookup tries the cache, then
 * reads the file and uploads it, and callers share ownership of the result. A failed read gives
 * null and is tried again at the next lookup, but it is logged once for the path until that path
 * is unloaded. Textures need a current GL context to be made, updated or destroyed, and making or
 * updating one leaves it bound.
 */
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"
#include "engine/scene/engine.h"

namespace engine {

Texture::Texture(const Picture& picture, bool repeat) : width_(picture.width), height_(picture.height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    // The minifying filter reads mipmaps, so the texture would be incomplete without them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Reserves storage with undefined contents, to be drawn into. It has no mipmaps, hence the plain
// linear filter.
Texture::Texture(int width, int height, bool depth) : width_(width), height_(height) {
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    if (depth) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Texture::~Texture() {
    if (id_) glDeleteTextures(1, &id_);
}

// A new size reallocates storage under the same GL id, so holders of this texture see the new
// picture.
void Texture::Update(const Picture& picture) {
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (picture.width == width_ && picture.height == height_) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    } else {
        width_ = picture.width;
        height_ = picture.height;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
    }
    // The smaller levels would otherwise keep showing the old picture.
    glGenerateMipmap(GL_TEXTURE_2D);
}

void AddPictureKind(Resources& resources) { resources.AddKind("picture", "pictures", {".svg", ".png", ".jpg"}); }

TextureCache::TextureCache(Resources& resources) : resources_(resources) { AddPictureKind(resources_); }

TextureCache& TextureCache::Get() { return Engine::Current().Get<TextureCache>(); }

TextureCache* TextureCache::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->TryGet<TextureCache>() : nullptr;
}

// Drops every size and wrap mode of the path. Keys are sorted, so those starting with the path and
// "@" lie together. Textures still held elsewhere live on, and a later failure is logged again.
void TextureCache::Unload(std::string_view path) {
    std::string prefix = std::string(path) + "@";
    for (auto it = cache_.lower_bound(prefix); it != cache_.end() && it->first.starts_with(prefix);)
        it = cache_.erase(it);
    missing_.erase(std::string(path));
}

std::optional<Picture> TextureCache::Read(std::string_view path, int width, int height) {
    auto file = resources_.Locate("picture", path);
    if (!file) return std::nullopt;
    return LoadPicture(*file, std::clamp(width, 0, kMaxPictureSide), std::clamp(height, 0, kMaxPictureSide));
}

std::shared_ptr<Texture> TextureCache::Find(std::string_view path, int width, int height, bool repeat) {
    // Built from the size asked for, before Read limits it: a.png at 64 by 64, repeating, is
    // "a.png@64x64r".
    std::string key =
        std::string(path) + "@" + std::to_string(width) + "x" + std::to_string(height) + (repeat ? "r" : "");
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto picture = Read(path, width, height);
    if (!picture) {
        // Indexing adds a false entry for a new path, so the first failure is logged at any size
        // and later ones stay silent.
        if (!missing_[std::string(path)]) {
            auto file = resources_.Locate("picture", path);
            LogError(file ? "The picture " + resources_.DisplayName(*file) + " cannot be read"
                          : "No picture \"" + std::string(path) + "\" in the content");
        }
        missing_[std::string(path)] = true;
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(*picture, repeat);
    cache_.emplace(key, texture);
    return texture;
}

// Made on first use and then shared. Multiplying by white leaves a colour unchanged.
std::shared_ptr<Texture> TextureCache::White() {
    if (!white_) {
        Picture p{1, 1, {255, 255, 255, 255}};
        white_ = std::make_shared<Texture>(p);
    }
    return white_;
}

}  // namespace engine
