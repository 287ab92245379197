#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/widgets/rect_transform.h"

namespace engine {

class Texture;

struct WidgetVertex {
    Vec2 position;  ///< In the rectangle's own space.
    Vec2 uv;
    Vec4 color;
};

/// What one graphic draws: triangles in its rectangle's space over one texture.
struct WidgetMesh {
    std::vector<WidgetVertex> vertices;
    std::vector<uint32_t> indices;
    std::shared_ptr<Texture> texture;  ///< None: flat colour.

    void Clear() {
        vertices.clear();
        indices.clear();
        texture.reset();
    }
    void AddQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Vec4 color);
};

/// Where the drawing takes its pictures: textures by path at a size in pixels.
class WidgetTextures {
public:
    virtual ~WidgetTextures() = default;
    virtual std::shared_ptr<Texture> Picture(const std::string& path, int width, int height) = 0;
    /// The picture's own size (an SVG's view box), zero when there is none.
    virtual Vec2 NaturalSize(const std::string& path) = 0;
    virtual std::shared_ptr<Texture> White() = 0;
};

/// Anything a widget shows. Its rectangle takes presses when `raycastTarget` is set.
class Graphic : public Component {
public:
    Color color = kWhite;
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    float GetAlpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    /// The tint of a button's colour transition, multiplied with `color`.
    Color tint = kWhite;

    RectTransform* Rectangle() const { return dynamic_cast<RectTransform*>(&GetTransform()); }
    /// Builds the mesh at `pixelScale` screen pixels per unit, so pictures are drawn sharp.
    virtual void Populate(WidgetMesh& mesh, float pixelScale, WidgetTextures& textures) = 0;

    static void Describe(Type<Graphic>& type);
};

/// A picture, stretched, nine-sliced or partly filled.
class Image : public Graphic {
public:
    enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

    std::string sprite;  ///< A picture path; "" draws a flat colour.
    ImageType imageType = ImageType::Simple;
    /// Sliced: the unstretched edges (left, bottom, right, top) in the picture's own units.
    Vec4 border{0};
    /// Sliced: how many canvas units one picture unit covers at the edges.
    float borderScale = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    std::string GetSprite() const { return sprite; }
    void SetSprite(std::string s) { sprite = std::move(s); }
    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float f) { fillAmount = Clamp01(f); }
    /// Sizes the rectangle to the picture's own size; nothing without a picture or a window.
    void SetNativeSize();

    void Populate(WidgetMesh& mesh, float pixelScale, WidgetTextures& textures) override;
    static void Describe(Type<Image>& type);

private:
    void PopulateRadial(WidgetMesh& mesh, const Rect& r, Vec4 c) const;
};

/// A texture as it stands, or a part of it.
class RawImage : public Graphic {
public:
    std::string texture;          ///< A picture path, or set at run time with SetTexture.
    Vec4 uvRect{0, 0, 1, 1};      ///< x, y, width, height in 0..1.
    bool preserveAspect = false;  ///< Fits the picture inside the rectangle, centred.

    void SetTexture(std::shared_ptr<Texture> t) {
        runtime_ = std::move(t);
        ownsRuntime_ = false;
        picture_.reset();
    }
    const std::shared_ptr<Texture>& RuntimeTexture() const { return runtime_; }
    /// Shows a picture made at run time, shared rather than copied; it is uploaded when first
    /// drawn, so this needs no drawing context. None shows the colour alone.
    void SetPicture(std::shared_ptr<const engine::Picture> picture);
    const std::shared_ptr<const engine::Picture>& RuntimePicture() const { return picture_; }

    void Populate(WidgetMesh& mesh, float pixelScale, WidgetTextures& textures) override;
    static void Describe(Type<RawImage>& type);

private:
    std::shared_ptr<Texture> runtime_;
    std::shared_ptr<const engine::Picture> picture_;
    const engine::Picture* uploaded_ = nullptr;  ///< The picture `runtime_` was made from.
    bool ownsRuntime_ = false;                   ///< `runtime_` was made here from a picture.
};

/// Clips the widgets under it to its rectangle.
class Mask : public Component {
public:
    bool showMaskGraphic = true;
    static void Describe(Type<Mask>& type);
};

/// A size in pixels for drawing a picture, rounded up in steps of about a tenth, so a
/// growing widget does not make a new texture every frame.
int PixelStep(float pixels);

}  // namespace engine
