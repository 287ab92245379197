#pragma once

#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/render/picture.h"

namespace MobileScreenshot {

class MobileScreenshotManager;

/// One saved screenshot: its file and, once loaded, its picture.
class ScreenshotData {
public:
    using Ptr = std::shared_ptr<ScreenshotData>;

    std::string path;  ///< Empty: there is no picture.
    /// The decoded picture, or none until it is loaded.
    std::shared_ptr<engine::Picture> tex;
    /// What a view shows: the whole of `tex`, made when the picture is first shown.
    std::shared_ptr<const engine::Picture> sprite;
    /// The file was there but could not be decoded; it is not tried again.
    bool broken = false;

    ScreenshotData() = default;
    explicit ScreenshotData(std::string filePath) : path(std::move(filePath)) {}

    /// The one shared record without a path.
    static const Ptr& Empty();
    static bool IsNullOrEmpty(const Ptr& data) { return !data || data->path.empty(); }
    /// Records are equal when their paths are; two absent records are equal too.
    static bool Equals(const Ptr& a, const Ptr& b);

    /// The file's name behind the last folder separator.
    std::string shotFileName() const;

    /// The picture to show, decoded from the file when needed; none when there is none.
    std::shared_ptr<const engine::Picture> Load(const MobileScreenshotManager* manager);
    /// Decodes a JPEG or PNG file; none when it cannot be read or decoded.
    static std::shared_ptr<engine::Picture> LoadTextureByIO(const std::string& path, engine::Vec2 size);
    /// Lets the picture go; it is decoded again when next shown.
    void Dispose();
    bool IsLoaded() const { return tex != nullptr; }

private:
    static inline engine::RunLocal<Ptr> empty_;
};

}  // namespace MobileScreenshot
