/*
 * Ties a screenshot's path to its decoded picture, which is read from disk only when a view asks
 * for it. `Load` goes through `LoadTextureByIO` and keeps the result in both `tex` and `sprite`,
 * two handles on one picture, until `Dispose` drops them. `broken` outlives `Dispose`, so a bad
 * file is not decoded over and over.
 */
#include "screenshots/screenshot_data.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/log.h"
#include "screenshots/mobile_screenshot_manager.h"

namespace MobileScreenshot {

const ScreenshotData::Ptr& ScreenshotData::Empty() {
    Ptr& e = empty_.Get();
    if (!e) e = std::make_shared<ScreenshotData>();
    return e;
}

bool ScreenshotData::Equals(const Ptr& a, const Ptr& b) {
    if (!a || !b) return !a && !b;
    return a->path == b->path;
}

// With "/" as the separator, "shots/a.png" gives "a.png"; a path without one comes back whole.
std::string ScreenshotData::shotFileName() const {
    std::string sep = MobileScreenshotManager::FolderSeparatedStr(path);
    size_t at = path.rfind(sep);
    return at == std::string::npos ? path : path.substr(at + sep.size());
}

std::shared_ptr<const engine::Picture> ScreenshotData::Load(const MobileScreenshotManager* manager) {
    if (sprite && sprite == tex) return sprite;
    std::error_code ec;
    // A missing file does not set `broken`, so a later call finds it if it has appeared by then.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return nullptr;
    if (!tex && !broken) {
        tex = LoadTextureByIO(path, manager ? manager->screenshotTargetSize : engine::Vec2(0));
        broken = !tex;
    }
    if (!tex) return sprite;
    sprite = tex;
    return sprite;
}

std::shared_ptr<engine::Picture> ScreenshotData::LoadTextureByIO(const std::string& path, engine::Vec2 /*size*/) {
    // The decoded picture takes the file's own size, whatever the wanted size.
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto picture = engine::DecodePicture(bytes);
    if (!picture || picture->Empty()) {
        engine::LogWarning("Screenshot cannot be decoded: " + path);
        return nullptr;
    }
    return std::make_shared<engine::Picture>(std::move(*picture));
}

// A view that still holds the shared picture keeps it alive.
void ScreenshotData::Dispose() {
    sprite.reset();
    tex.reset();
}

}  // namespace MobileScreenshot
