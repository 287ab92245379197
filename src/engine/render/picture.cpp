#include "engine/render/picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/text.h"

namespace engine {

namespace {

std::optional<Picture> FromSurface(SDL_Surface* loaded) {
    if (!loaded) return std::nullopt;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes in memory
    SDL_FreeSurface(loaded);
    if (!s) return std::nullopt;
    Picture p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < p.height; ++y) {
        std::memcpy(p.Row(p.height - 1 - y),
                    static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(p.width) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

bool IsSvg(SDL_RWops* rw) { return IMG_isSVG(rw) != 0; }

std::optional<Picture> Load(SDL_RWops* rw, int width, int height) {
    if (!rw) return std::nullopt;
    SDL_Surface* s = nullptr;
    if (IsSvg(rw) && (width > 0 || height > 0))
        s = IMG_LoadSizedSVG_RW(rw, width, height);
    else
        s = IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    return FromSurface(s);
}

SDL_Surface* ToSurface(const Picture& picture) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    picture.Row(picture.height - 1 - y), static_cast<size_t>(picture.width) * 4);
    SDL_UnlockSurface(s);
    return s;
}

/// An SDL stream that appends whatever is written to a byte vector.
size_t AppendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

Sint64 SeekBytes(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where are we" is answered: the stream is written front to back.
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return static_cast<Sint64>(out->size());
    return -1;
}

Sint64 SizeBytes(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}

int CloseBytes(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

std::optional<Picture> LoadPicture(const std::filesystem::path& file, int width, int height) {
    return Load(SDL_RWFromFile(file.c_str(), "rb"), width, height);
}

std::optional<Picture> DecodePicture(const std::vector<uint8_t>& bytes, int width, int height) {
    if (bytes.empty()) return std::nullopt;
    return Load(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), width, height);
}

std::optional<std::vector<uint8_t>> EncodePicture(const Picture& picture, PictureFormat format, int jpegQuality) {
    if (picture.Empty()) return std::nullopt;
    SDL_Surface* s = ToSurface(picture);
    if (!s) return std::nullopt;
    std::vector<uint8_t> bytes;
    SDL_RWops* rw = SDL_AllocRW();
    int rc = -1;
    if (rw) {
        rw->write = AppendBytes;
        rw->close = CloseBytes;
        rw->seek = SeekBytes;
        rw->size = SizeBytes;
        rw->hidden.unknown.data1 = &bytes;
        rc = format == PictureFormat::Png ? IMG_SavePNG_RW(s, rw, 1)
                                          : IMG_SaveJPG_RW(s, rw, 1, std::clamp(jpegQuality, 1, 100));
    }
    SDL_FreeSurface(s);
    if (rc != 0 || bytes.empty()) return std::nullopt;
    return bytes;
}

bool SavePicture(const Picture& picture, const std::filesystem::path& file, int jpegQuality) {
    if (picture.Empty()) return false;
    SDL_Surface* s = ToSurface(picture);
    if (!s) return false;
    std::string ext = ToLowerAscii(file.extension().string());
    int rc = -1;
    if (ext == ".png")
        rc = IMG_SavePNG(s, file.c_str());
    else if (ext == ".jpg" || ext == ".jpeg")
        rc = IMG_SaveJPG(s, file.c_str(), std::clamp(jpegQuality, 1, 100));
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace engine
