#pragma once

#include "engine/core/math.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/text_layout.h"

namespace MobileScreenshot {

/// Pixel work on screenshots: scaling, logo stamping and blending. Pictures count their rows
/// from the bottom, so "lower" anchors sit at row 0.
class TextureUtility : public engine::Component {
public:
    /// The size every capture is scaled to on this screen: the screen itself, shrunk in steps of
    /// 0.05 until its longer side is no longer than `initSize`'s, each side a multiple of 8.
    static engine::Vec2 GetFitScreenshotSize(engine::Vec2 initSize);
    /// The same for a screen of the given size.
    static engine::Vec2 FitScreenshotSize(engine::Vec2 screen, engine::Vec2 initSize);

    /// A copy of `source` with the logo blended in at `logoAnchor`; what falls outside is cut.
    static engine::Picture CombineTexture(const engine::Picture& source, const engine::Picture* logoTexture,
                                          engine::TextAnchor logoAnchor, float logoAlpha);
    /// The pixel of `big` that pixel (smallX, smallY) of `small` covers when `small` sits at `anchor`.
    static void GetIndex(engine::TextAnchor anchor, const engine::Picture& small, const engine::Picture& big,
                         int smallX, int smallY, int& bigX, int& bigY);
    static engine::Picture CreateTexture(int width, int height);
    static engine::Picture CreateColorTexture(engine::Color targetColor, engine::Vec2 size);
    static engine::Picture CreateColorTexture(engine::Color targetColor, int width, int height);
    static engine::Picture InstanceTexture(const engine::Picture& source) { return source; }
    /// Bilinear resampling: target pixel (x, y) samples the source at (x / width, y / height).
    static engine::Picture ScaleTexture(const engine::Picture& source, int targetWidth, int targetHeight);
    static engine::Picture ScaleTexture(const engine::Picture& source, engine::Vec2 targetSize);
    /// Linear colour of the source at (u, v) in 0..1, between the four nearest pixels.
    static engine::Color SampleBilinear(const engine::Picture& source, float u, float v);

    static int LengthIndex(int width, int height, int x, int y);
    static float CaculateCombineAlpha(float alpha1, float alpha2) { return alpha1 + alpha2 - alpha1 * alpha2; }
    static float CaculateCombineRGB(float rgb1, float alpha1, float rgb2, float alpha2);
    static engine::Color CaculateCombineColor(engine::Color sourceColor, engine::Color additionColor,
                                              float additionStrength);

    static void Describe(engine::Type<TextureUtility>& type);
};

}  // namespace MobileScreenshot
