#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// A picture in memory: RGBA bytes, rows counted from the bottom (as textures are).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    uint8_t* Row(int y) { return rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
    const uint8_t* Row(int y) const { return rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(width) * 4; }
};

/// The largest picture read: a side and a count of pixels (64 MiB of RGBA). A PNG or JPEG that
/// declares more is refused before it is decoded; an SVG is drawn smaller, its proportions kept.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int64_t kMaxPicturePixels = int64_t{4096} * 4096;
/// The width of an SVG that declares no size and is asked for none.
inline constexpr double kUnsizedSvgSide = 512;

/// Reads a PNG, JPEG or SVG file; an SVG is drawn at `width` x `height` pixels when given
/// (0 keeps its own size, or the other side's proportion). Nothing on failure, for any other
/// format, and for a picture beyond the bounds above.
std::optional<Picture> LoadPicture(const std::filesystem::path& file, int width = 0, int height = 0);
/// Reads a picture from bytes in memory (PNG, JPEG or SVG).
std::optional<Picture> DecodePicture(const std::vector<uint8_t>& bytes, int width = 0, int height = 0);
enum class PictureFormat { Png, Jpeg };

/// Encodes a picture into the bytes of a PNG or JPEG file; nothing on failure.
std::optional<std::vector<uint8_t>> EncodePicture(const Picture& picture, PictureFormat format, int jpegQuality = 90);
/// Writes PNG or JPEG by the file's extension (".png"; ".jpg" or ".jpeg"); false on failure.
bool SavePicture(const Picture& picture, const std::filesystem::path& file, int jpegQuality = 90);

}  // namespace engine
