/*
 * Turns PNG, JPEG and SVG data into Picture and writes Pictures back as PNG or JPEG, through
 * SDL_image. Both readers meet in Load, which learns the declared size from the header before any
 * pixels are decoded, refuses or shrinks what is too large, and passes the surface to FromSurface.
 * Both writers go through ToSurface. SDL counts rows from the top and Picture from the bottom, so
 * each of these two conversions turns the rows over.
 */
#include "engine/render/picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/text.h"

namespace engine {

namespace {

// Takes over the surface it is given and frees it whether or not the conversion works. A null
// surface passes through as nothing, so Load can hand over a failed decode unchecked.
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
        // The surface's top row becomes the picture's last: with a height of 3, y = 0 is copied to
        // Row(2). Rows are copied one at a time because the surface's pitch may be wider than
        // width * 4.
        std::memcpy(p.Row(p.height - 1 - y),
                    static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    static_cast<size_t>(p.width) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

bool IsSvg(SDL_RWops* rw) { return IMG_isSVG(rw) != 0; }

/// The first bytes of a stream, leaving it where it was.
std::string Head(SDL_RWops* rw, size_t count) {
    // The position is put back after reading, since the decoders expect the stream at its start. A
    // short stream gives a shorter string, so callers check its size.
    Sint64 at = SDL_RWtell(rw);
    std::string head(count, '\0');
    size_t got = SDL_RWread(rw, head.data(), 1, count);
    SDL_RWseek(rw, at, RW_SEEK_SET);
    head.resize(got);
    return head;
}

// The caller makes sure that b holds the bytes asked for, four at most. The cast to uint8_t stops
// a negative char from filling the upper bits. Bytes 00 00 02 00 give 512.
uint32_t BigEndian(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

struct Size {
    double width = 0;
    double height = 0;
};

/// The size a PNG declares in its header, before anything is decoded.
std::optional<Size> PngSize(const std::string& head) {
    // Eight bytes of signature, four of chunk length, four of chunk name, then width and height of
    // four each: 24 bytes must be there before the reads below.
    if (head.size() < 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || head.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    return Size{static_cast<double>(BigEndian(head, 16, 4)), static_cast<double>(BigEndian(head, 20, 4))};
}

/// The size a JPEG declares in its first frame header, found by walking the segments.
std::optional<Size> JpegSize(SDL_RWops* rw) {
    Sint64 start = SDL_RWtell(rw);
    std::optional<Size> size;
    uint8_t mark[2];
    if (SDL_RWread(rw, mark, 1, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xD8) {
        while (SDL_RWread(rw, mark, 1, 2) == 2 && mark[0] == 0xFF) {
            uint8_t type = mark[1];
            if (type == 0xFF) {  // Padding: the next byte starts the marker again.
                SDL_RWseek(rw, -1, RW_SEEK_CUR);
                continue;
            }
            // FF 00 is no marker: the decoder passes over it and looks for a frame header in
            // what follows, where a walk by segment lengths would not look.
            if (type == 0x00) break;
            // These markers stand alone with no length after them, so the walk goes straight on to
            // the next marker.
            if (type == 0xD8 || type == 0x01 || (type >= 0xD0 && type <= 0xD7)) continue;
            uint8_t header[7];
            if (SDL_RWread(rw, header, 1, 2) != 2) break;
            int length = header[0] << 8 | header[1];
            // Frame headers lie from C0 to CF, but C4, C8 and CC in that range do not start a
            // frame and are skipped by length like other segments.
            bool frame = type >= 0xC0 && type <= 0xCF && type != 0xC4 && type != 0xC8 && type != 0xCC;
            if (frame) {
                // After the length come one byte of precision, then height before width: 01 E0 02
                // 80 is a picture 640 wide and 480 high.
                if (SDL_RWread(rw, header + 2, 1, 5) == 5)
                    size = Size{static_cast<double>(header[5] << 8 | header[6]),
                                static_cast<double>(header[3] << 8 | header[4])};
                break;
            }
            // The length counts its own two bytes, already read, so length - 2 remain. A value
            // below 2 would move the walk backwards.
            if (length < 2 || SDL_RWseek(rw, length - 2, RW_SEEK_CUR) < 0) break;
        }
    }
    // Put back whatever was found, as Load decodes from this same stream next.
    SDL_RWseek(rw, start, RW_SEEK_SET);
    return size;
}

/// A length of the root element of an SVG in pixels, as its renderer reads it (96 per inch).
std::optional<double> SvgLength(const std::string& tag, const std::string& name) {
    // The leading space keeps "width" from matching inside "stroke-width". It relies on SvgSize
    // having turned tabs and line breaks into spaces.
    std::string key = " " + name + "=";
    size_t at = tag.find(key);
    if (at == std::string::npos) return std::nullopt;
    at += key.size();
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) return std::nullopt;
    size_t end = tag.find(tag[at], at + 1);
    if (end == std::string::npos) return std::nullopt;
    std::string text = tag.substr(at + 1, end - at - 1);
    char* unit = nullptr;
    // strtod stops at the first character that is no part of the number, and what follows is the
    // unit: "72pt" gives 72 and "pt", so 96 pixels.
    double v = std::strtod(text.c_str(), &unit);
    std::string u;
    for (const char* c = unit; c && *c; ++c)
        if (*c != ' ') u += *c;
    double scale = u.empty() || u == "px"   ? 1
                   : u == "pt"              ? 96.0 / 72
                   : u == "pc"              ? 16
                   : u == "mm"              ? 96 / 25.4
                   : u == "cm"              ? 96 / 2.54
                   : u == "in"              ? 96
                   : u == "em" || u == "ex" ? 16
                                            : 0;
    // A unit not listed, such as a percentage, has scale 0 and counts as no size, so SvgSize can
    // fall back on the view box. Written as !(v > 0), the test also turns away NaN.
    if (!(v > 0) || scale == 0) return std::nullopt;
    return v * scale;
}

/// The size an SVG declares on its root element: width and height, else its view box.
std::optional<Size> SvgSize(const std::string& head) {
    size_t open = head.find("<svg");
    if (open == std::string::npos) return std::nullopt;
    std::string tag = head.substr(open, head.find('>', open) - open);
    for (char& c : tag)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    auto w = SvgLength(tag, "width"), h = SvgLength(tag, "height");
    if (w && h) return Size{*w, *h};
    // The 10 steps over the nine characters of the key and the opening quote.
    size_t box = tag.find(" viewBox=");
    if (box != std::string::npos && box + 10 < tag.size()) {
        double x = 0, y = 0, bw = 0, bh = 0;
        std::string values = tag.substr(box + 10);
        for (char& c : values)
            if (c == ',') c = ' ';
        // A side missing from the tag follows from the other by the view box's proportion: width
        // 200 with a box of 100 by 50 gives 200 by 100. With neither side given, the box's own
        // size is used.
        if (std::sscanf(values.c_str(), "%lf %lf %lf %lf", &x, &y, &bw, &bh) == 4 && bw > 0 && bh > 0)
            return Size{w ? *w : h ? *h * bw / bh : bw, h ? *h : w ? *w * bh / bw : bh};
    }
    return std::nullopt;
}

// Computed in double, so the product cannot overflow. 8192 x 2048 just passes; 8192 x 8192 passes
// on its sides but has too many pixels.
bool WithinBounds(double width, double height) {
    return width >= 1 && height >= 1 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= static_cast<double>(kMaxPicturePixels);
}

/// The size to draw an SVG at: the one asked for (or its own), shrunk to the bounds, proportions kept.
Size SvgDrawSize(std::optional<Size> own, int width, int height) {
    // A side of zero or less is filled in from the other: an SVG of 100 by 50 asked for at height
    // 200 is drawn 400 wide. Without a size of its own it counts as square.
    Size size{static_cast<double>(width), static_cast<double>(height)};
    double ratio = own && own->width > 0 && own->height > 0 ? own->width / own->height : 1;
    if (width <= 0 && height <= 0)
        size = own ? *own : Size{kUnsizedSvgSide, kUnsizedSvgSide / ratio};
    else if (width <= 0)
        size.width = size.height * ratio;
    else if (height <= 0)
        size.height = size.width / ratio;
    // The strictest of the limits wins, and the 1.0 means nothing is enlarged here. For 8192 x
    // 8192 the pixel limit gives 0.5, so it is drawn at 4096 x 4096.
    double shrink = std::min({1.0, kMaxPictureSide / size.width, kMaxPictureSide / size.height,
                              std::sqrt(static_cast<double>(kMaxPicturePixels) / (size.width * size.height))});
    // Rounding down keeps the result within the bounds; a very thin drawing still gets one pixel.
    return {std::max(1.0, std::floor(size.width * shrink)), std::max(1.0, std::floor(size.height * shrink))};
}

// Owns the stream from here on and closes it once the picture is decoded or refused. A null
// stream, as from a file that would not open, gives nothing.
std::optional<Picture> Load(SDL_RWops* rw, int width, int height) {
    if (!rw) return std::nullopt;
    SDL_Surface* s = nullptr;
    std::string head = Head(rw, 4096);
    if (IsSvg(rw)) {
        // Drawn at a bounded size, whatever it declares.
        Size size = SvgDrawSize(SvgSize(head), width, height);
        s = IMG_LoadSizedSVG_RW(rw, static_cast<int>(size.width), static_cast<int>(size.height));
    } else {
        // Decoded only when the size it declares is within bounds: a small file can claim a huge picture.
        std::optional<Size> size = PngSize(head);
        if (!size) size = JpegSize(rw);
        if (size && WithinBounds(size->width, size->height))
            s = IMG_Load_RW(rw, 0);
        else
            LogWarning(size ? "A picture of " + std::to_string(static_cast<long>(size->width)) + "x" +
                                  std::to_string(static_cast<long>(size->height)) + " is too large to read"
                            : std::string("Not a PNG, JPEG or SVG picture"));
    }
    // The one place the stream is closed: IMG_Load_RW was passed 0, which leaves that to the
    // caller.
    SDL_RWclose(rw);
    return FromSurface(s);
}

// The reverse of FromSurface. The caller frees the surface; null means SDL could not create it.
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
    // EncodePicture stores the vector's address in the stream. The return value counts items of
    // `size` bytes, as SDL expects, not bytes.
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

Sint64 SeekBytes(SDL_RWops* rw, Sint64 offset, int whence) {
    // Only "where are we" is answered: the stream is written front to back.
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    // Writing only happens at the end, so the current place and the end are the same number.
    if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) return static_cast<Sint64>(out->size());
    return -1;
}

Sint64 SizeBytes(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}

// Frees the stream alone; the vector belongs to EncodePicture and outlives it.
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
    // The stream reads the caller's bytes in place, which is enough because Load finishes with it
    // before returning.
    return Load(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), width, height);
}

std::optional<std::vector<uint8_t>> EncodePicture(const Picture& picture, PictureFormat format, int jpegQuality) {
    if (picture.Empty()) return std::nullopt;
    SDL_Surface* s = ToSurface(picture);
    if (!s) return std::nullopt;
    std::vector<uint8_t> bytes;
    SDL_RWops* rw = SDL_AllocRW();
    // Stays at failure when no stream could be allocated, so the check at the end covers that case
    // too.
    int rc = -1;
    if (rw) {
        rw->write = AppendBytes;
        rw->close = CloseBytes;
        rw->seek = SeekBytes;
        rw->size = SizeBytes;
        rw->hidden.unknown.data1 = &bytes;
        // The 1 asks SDL_image to close the stream when done, which ends in CloseBytes; freeing it
        // here as well would free it twice.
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
    // An extension other than those below leaves this as it is, so the call returns false and
    // writes no file.
    int rc = -1;
    if (ext == ".png")
        rc = IMG_SavePNG(s, file.c_str());
    else if (ext == ".jpg" || ext == ".jpeg")
        rc = IMG_SaveJPG(s, file.c_str(), std::clamp(jpegQuality, 1, 100));
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace engine
