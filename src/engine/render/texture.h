#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/picture.h"
#include "engine/scene/subsystem.h"

namespace engine {

class Resources;

/// A picture uploaded for drawing. Needs the window's context.
class Texture {
public:
    /// Linear filtering with mipmaps; `repeat` tiles it, else it is clamped at the edges.
    explicit Texture(const Picture& picture, bool repeat = false);
    /// An empty texture to draw into.
    Texture(int width, int height, bool depth);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint32_t Id() const { return id_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void Update(const Picture& picture);

private:
    uint32_t id_ = 0;
    int width_ = 0, height_ = 0;
};

/// Lets `resources` find pictures: content/pictures, SVG, PNG or JPEG.
void AddPictureKind(Resources& resources);

/// Pictures of the content by resource path ("Icon/Play"), each uploaded once per size.
/// An SVG is drawn at the size it is shown, so text and icons stay sharp.
class TextureCache : public Subsystem {
public:
    explicit TextureCache(Resources& resources);
    static TextureCache& Get();
    /// The running engine's cache, or null when it has none (no window).
    static TextureCache* Find();

    /// Null when there is no such picture (logged once per path).
    std::shared_ptr<Texture> Find(std::string_view path, int width = 0, int height = 0, bool repeat = false);
    /// The picture itself, for reading pixels.
    std::optional<Picture> Read(std::string_view path, int width = 0, int height = 0);
    /// A 1x1 white texture, for flat colours.
    std::shared_ptr<Texture> White();
    void Clear() { cache_.clear(); }
    /// Forgets the uploads of one picture, at every size; its users keep theirs.
    void Unload(std::string_view path);

private:
    Resources& resources_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> cache_;
    std::map<std::string, bool, std::less<>> missing_;
    std::shared_ptr<Texture> white_;
};

}  // namespace engine
