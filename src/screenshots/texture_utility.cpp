/*
 * Sizes, resamples and blends RGBA pictures on the CPU. `CombineTexture` walks the logo, finds
 * each pixel's place with `GetIndex` and mixes the colours with `CaculateCombineColor`;
 * `ScaleTexture` fills a fresh picture from `SampleBilinear`. Colours are floats from 0 to 1 while
 * they are worked on and bytes in the pictures. The methods share no state and return new
 * pictures, leaving their sources unchanged.
 */
#include "screenshots/texture_utility.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/system/window.h"

namespace MobileScreenshot {

namespace {

constexpr float kFitStep = 0.05f;  ///< Scale steps of the fit size.
constexpr int kFitMultiple = 8;    ///< Each side of a screenshot is a multiple of this.

float Channel(uint8_t v) { return static_cast<float>(v) / 255.0f; }
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

engine::Color PixelAt(const engine::Picture& p, int x, int y) {
    // Four bytes a pixel, with no range check: callers must keep x and y inside the picture.
    const uint8_t* px = p.Row(y) + static_cast<size_t>(x) * 4;
    return {Channel(px[0]), Channel(px[1]), Channel(px[2]), Channel(px[3])};
}

void SetPixel(engine::Picture& p, int x, int y, engine::Color c) {
    uint8_t* px = p.Row(y) + static_cast<size_t>(x) * 4;
    px[0] = Byte(c.r);
    px[1] = Byte(c.g);
    px[2] = Byte(c.b);
    px[3] = Byte(c.a);
}

/// 0 for the left (or lower) edge, 1 for the centre, 2 for the right (or upper) edge.
int Column(engine::TextAnchor a) { return static_cast<int>(a) % 3; }
// The anchors are numbered row by row from the top, three to a row: value 5 gives column 2 and row
// 1, the right edge at mid-height.
int RowFromTop(engine::TextAnchor a) { return static_cast<int>(a) / 3; }

}  // namespace

// One factor scales both sides, so the shape changes only by the rounding. For a 2436 x 1125
// screen and a wanted 1280 x 720, 1280 / 2436 is about 0.525, which steps down to 0.5; 1218 x
// 562.5 then rounds down to 1216 x 560. A screen no longer than the wanted size is only rounded.
engine::Vec2 TextureUtility::FitScreenshotSize(engine::Vec2 screen, engine::Vec2 initSize) {
    engine::Vec2 s = screen;
    float t = std::max(initSize.x, initSize.y);
    float m = std::max(s.x, s.y);
    if (t < m && m > 0) {
        float k = std::floor(t / m / kFitStep) * kFitStep;
        s *= k;
    }
    s.x = std::floor(s.x / kFitMultiple) * kFitMultiple;
    s.y = std::floor(s.y / kFitMultiple) * kFitMultiple;
    return s;
}

engine::Vec2 TextureUtility::GetFitScreenshotSize(engine::Vec2 initSize) {
    // Without a screen there is nothing to fit to: the wanted size stands.
    const engine::Window* window = engine::Window::Current();
    // With `initSize` as the screen no scaling takes place, but the rounding still does: 100 x 100
    // gives 96 x 96.
    engine::Vec2 screen = window ? engine::Vec2(window->Width(), window->Height()) : initSize;
    engine::Vec2 s = FitScreenshotSize(screen, initSize);
    engine::LogInfo(fmt::format("Screen Size ({}, {}), Target Size ({}, {})", screen.x, screen.y, s.x, s.y));
    return s;
}

void TextureUtility::GetIndex(engine::TextAnchor anchor, const engine::Picture& small, const engine::Picture& big,
                              int smallX, int smallY, int& bigX, int& bigY) {
    switch (Column(anchor)) {
        case 0:
            bigX = smallX;
            break;
        case 1:
            // The integer division drops half a pixel when the gap is odd: 101 - 20 leaves 81, so
            // the small picture starts at column 40.
            bigX = smallX + (big.width - small.width) / 2;
            break;
        default:
            bigX = big.width - small.width + smallX;
            break;
    }
    switch (RowFromTop(anchor)) {
        case 0:
            // Anchors count rows from the top but pictures from the bottom, so the top anchor adds
            // the whole gap: in heights 100 and 20, logo row 0 lands on row 80.
            bigY = big.height - small.height + smallY;
            break;
        case 1:
            bigY = smallY + (big.height - small.height) / 2;
            break;
        default:
            bigY = smallY;
            break;
    }
}

engine::Picture TextureUtility::CombineTexture(const engine::Picture& source, const engine::Picture* logoTexture,
                                               engine::TextAnchor logoAnchor, float logoAlpha) {
    // The blending works on this copy; without a usable logo it is returned as it is.
    engine::Picture out = source;
    if (!logoTexture || logoTexture->Empty() || source.Empty()) return out;
    const engine::Picture& logo = *logoTexture;
    for (int x = 0; x < logo.width; ++x) {
        for (int y = 0; y < logo.height; ++y) {
            int bx = 0, by = 0;
            GetIndex(logoAnchor, logo, source, x, y, bx, by);
            // A logo larger than the picture is cut at its edges.
            if (bx < 0 || by < 0 || bx >= source.width || by >= source.height) continue;
            engine::Color l = PixelAt(logo, x, y);
            SetPixel(out, bx, by, CaculateCombineColor(PixelAt(out, bx, by), l, logoAlpha));
        }
    }
    return out;
}

// Negative sides become 0, which gives an empty picture. The zero bytes make every pixel
// transparent black.
engine::Picture TextureUtility::CreateTexture(int width, int height) {
    engine::Picture p;
    p.width = std::max(0, width);
    p.height = std::max(0, height);
    p.rgba.assign(static_cast<size_t>(p.width) * static_cast<size_t>(p.height) * 4, 0);
    return p;
}

engine::Picture TextureUtility::CreateColorTexture(engine::Color targetColor, engine::Vec2 size) {
    return CreateColorTexture(targetColor, static_cast<int>(size.x), static_cast<int>(size.y));
}

engine::Picture TextureUtility::CreateColorTexture(engine::Color targetColor, int width, int height) {
    engine::Picture p = CreateTexture(width, height);
    // An RGB texture: the colour's alpha is not kept.
    targetColor.a = 1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) SetPixel(p, x, y, targetColor);
    return p;
}

// In a source 4 pixels wide, u = 0.5 gives 0.5 x 4 - 0.5 = 1.5, an even mix of columns 1 and 2. An
// empty source gives transparent black.
engine::Color TextureUtility::SampleBilinear(const engine::Picture& source, float u, float v) {
    if (source.Empty()) return {0, 0, 0, 0};
    // Pixel centres lie at (i + 0.5) / width; beyond the outer centres the edge pixel holds.
    float fx = std::clamp(u * static_cast<float>(source.width) - 0.5f, 0.0f, static_cast<float>(source.width - 1));
    float fy = std::clamp(v * static_cast<float>(source.height) - 0.5f, 0.0f, static_cast<float>(source.height - 1));
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // On the last column or row there is no further neighbour, so the pixel is paired with itself.
    int x1 = std::min(x0 + 1, source.width - 1), y1 = std::min(y0 + 1, source.height - 1);
    float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    return engine::Lerp(engine::Lerp(PixelAt(source, x0, y0), PixelAt(source, x1, y0), tx),
                        engine::Lerp(PixelAt(source, x0, y1), PixelAt(source, x1, y1), tx), ty);
}

engine::Picture TextureUtility::ScaleTexture(const engine::Picture& source, int targetWidth, int targetHeight) {
    engine::Picture out = CreateTexture(targetWidth, targetHeight);
    if (out.Empty()) return out;
    for (int y = 0; y < out.height; ++y) {
        // Scaling a width of 8 to 4, target column 1 has u = 0.25 and so reads source position
        // 1.5, the mean of columns 1 and 2.
        float v = static_cast<float>(y) / static_cast<float>(out.height);
        for (int x = 0; x < out.width; ++x)
            SetPixel(out, x, y, SampleBilinear(source, static_cast<float>(x) / static_cast<float>(out.width), v));
    }
    return out;
}

engine::Picture TextureUtility::ScaleTexture(const engine::Picture& source, engine::Vec2 targetSize) {
    return ScaleTexture(source, static_cast<int>(targetSize.x), static_cast<int>(targetSize.y));
}

int TextureUtility::LengthIndex(int width, int /*height*/, int x, int y) { return x + width * y; }

float TextureUtility::CaculateCombineRGB(float rgb1, float /*alpha1*/, float rgb2, float alpha2) {
    return rgb2 * alpha2 + (1 - alpha2) * rgb1;
}

// The logo's own alpha and the strength multiply: 0.5 and 0.5 give a weight of 0.25, so white over
// black becomes 0.25 grey. The result keeps the source's alpha, so a stamp never changes the
// picture's transparency.
engine::Color TextureUtility::CaculateCombineColor(engine::Color sourceColor, engine::Color additionColor,
                                                   float additionStrength) {
    float a = additionColor.a * additionStrength;
    return {additionColor.r * a + sourceColor.r * (1 - a), additionColor.g * a + sourceColor.g * (1 - a),
            additionColor.b * a + sourceColor.b * (1 - a), sourceColor.a};
}

// The class has no fields to describe.
void TextureUtility::Describe(engine::Type<TextureUtility>&) {}

}  // namespace MobileScreenshot
