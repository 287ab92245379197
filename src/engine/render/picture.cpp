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
    for (int y = 0; y < p.height; ++y)
        std::memcpy(p.Row(p.height - 1 - y),
                    static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(p.width) * 4);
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

}  // namespace

std::optional<Picture> LoadPicture(const std::filesystem::path& file, int width, int height) {
    return Load(SDL_RWFromFile(file.c_str(), "rb"), width, height);
}

std::optional<Picture> DecodePicture(const std::vector<uint8_t>& bytes, int width, int height) {
    if (bytes.empty()) return std::nullopt;
    return Load(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), width, height);
}

bool SavePicture(const Picture& picture, const std::filesystem::path& file, int jpegQuality) {
    if (picture.Empty()) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    SDL_LockSurface(s);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    picture.Row(picture.height - 1 - y), static_cast<size_t>(picture.width) * 4);
    SDL_UnlockSurface(s);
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
