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

/// Reads a PNG, JPEG or SVG file; an SVG is drawn at `width` x `height` pixels when given
/// (0 keeps its own size, or the other side's proportion). Nothing on failure.
std::optional<Picture> LoadPicture(const std::filesystem::path& file, int width = 0, int height = 0);
/// Reads a picture from bytes in memory (PNG, JPEG or SVG).
std::optional<Picture> DecodePicture(const std::vector<uint8_t>& bytes, int width = 0, int height = 0);
enum class PictureFormat { Png, Jpeg };

/// Encodes a picture into the bytes of a PNG or JPEG file; nothing on failure.
std::optional<std::vector<uint8_t>> EncodePicture(const Picture& picture, PictureFormat format, int jpegQuality = 90);
/// Writes PNG or JPEG by the file's extension (".png"; ".jpg" or ".jpeg"); false on failure.
bool SavePicture(const Picture& picture, const std::filesystem::path& file, int jpegQuality = 90);

}  // namespace engine
