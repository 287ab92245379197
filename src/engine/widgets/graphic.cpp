/*
 * Turns pictures and flat colours into triangles in the space of a widget's rectangle. Each
 * Populate starts from an empty mesh, picks a texture at a stepped pixel size, fits the rectangle
 * to the picture if asked, and adds quads or a radial fan tinted by the widget's colour. Image
 * takes its picture by path, while RawImage may also hold a texture or picture set at run time,
 * which it uploads only when drawn. Without a rectangle the mesh stays empty.
 */
#include "engine/widgets/graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {
Vec4 Tinted(const Graphic& g) {
    return {g.color.r * g.tint.r, g.color.g * g.tint.g, g.color.b * g.tint.b, g.color.a * g.tint.a};
}
constexpr int kMaxPixels = 4096;
}  // namespace

int PixelStep(float pixels) {
    // The negated test sends NaN here as well as sizes of one pixel or less, so the logarithm
    // below gets a proper positive number.
    if (!(pixels > 1)) return 1;
    if (pixels <= 32) return static_cast<int>(std::ceil(pixels));
    // Rounds up to the next eighth of a power of two. For 100 pixels, log2 is about 6.64, which
    // goes up to 6.75, and 2^6.75 is about 107.6, so the step is 108; every size from 99 to 107
    // gives the same answer.
    float step = std::exp2(std::ceil(std::log2(pixels) * 8) / 8);
    return std::min(static_cast<int>(std::ceil(step)), kMaxPixels);
}

void WidgetMesh::AddQuad(Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi, Vec4 c) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back({{lo.x, lo.y}, {uvLo.x, uvLo.y}, c});
    vertices.push_back({{lo.x, hi.y}, {uvLo.x, uvHi.y}, c});
    vertices.push_back({{hi.x, hi.y}, {uvHi.x, uvHi.y}, c});
    vertices.push_back({{hi.x, lo.y}, {uvHi.x, uvLo.y}, c});
    // Two triangles share the diagonal from corner 0 to corner 2. Indices are offset by the
    // vertices already there, so quads can be added one after another to the same mesh.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
}

void Graphic::Describe(Type<Graphic>& type) {
    type.Property("color", &Graphic::GetColor, &Graphic::SetColor)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .Property("alpha", &Graphic::GetAlpha, &Graphic::SetAlpha, false);
}

void Image::SetNativeSize() {
    RectTransform* rt = Rectangle();
    auto* cache = GetEngine().TryGet<TextureCache>();
    if (!rt || !cache || sprite.empty()) return;
    if (auto pic = cache->Read(sprite))
        rt->SetSizeDelta(Vec2(static_cast<float>(pic->width), static_cast<float>(pic->height)));
}

void Image::Populate(WidgetMesh& mesh, float pixelScale, WidgetTextures& textures) {
    mesh.Clear();
    RectTransform* rt = Rectangle();
    if (!rt) return;
    Rect r = rt->GetRect();
    Vec4 c = Tinted(*this);
    if (preserveAspect && !sprite.empty()) {
        Vec2 natural = textures.NaturalSize(sprite);
        if (natural.x > 0 && natural.y > 0) {
            float s = std::min(r.size.x / natural.x, r.size.y / natural.y);
            Vec2 size = natural * s;
            // The room left over is split by the pivot. A square picture in a 200 by 100 rectangle
            // becomes 100 by 100, and a pivot of 0.5 moves it 50 to the right; a pivot of 0 keeps
            // it at the left.
            r.min += (r.size - size) * rt->pivot;
            r.size = size;
        }
    }
    bool sliced = imageType == ImageType::Sliced || (imageType == ImageType::Filled && border != Vec4(0));
    if (sliced && !sprite.empty()) {
        Vec2 natural = textures.NaturalSize(sprite);
        if (natural.x > 0 && natural.y > 0) {
            // The picture is drawn at the size its edges are shown; only the middle stretches.
            float k = borderScale * pixelScale;
            mesh.texture = textures.Picture(sprite, PixelStep(natural.x * k), PixelStep(natural.y * k));
            Vec2 lo = Vec2(border.x, border.y) * borderScale, hi = Vec2(border.z, border.w) * borderScale;
            // Edges shrink together when the rectangle is smaller than both of them.
            Vec2 fit(std::min(1.0f, r.size.x / std::max(lo.x + hi.x, 1e-6f)),
                     std::min(1.0f, r.size.y / std::max(lo.y + hi.y, 1e-6f)));
            // With edges of 20 and 20 in a rectangle 30 wide, fit.x is 0.75 and each edge becomes
            // 15. The two inner cuts then meet, and the empty middle column is dropped by the size
            // test in the loop.
            lo *= fit;
            hi *= fit;
            float xs[4] = {r.min.x, r.min.x + lo.x, r.Max().x - hi.x, r.Max().x};
            float ys[4] = {r.min.y, r.min.y + lo.y, r.Max().y - hi.y, r.Max().y};
            // Texture cuts come from the border in picture units and ignore borderScale and fit,
            // so a shrunken edge still shows its whole part of the picture.
            float us[4] = {0, border.x / natural.x, 1 - border.z / natural.x, 1};
            float vs[4] = {0, border.y / natural.y, 1 - border.w / natural.y, 1};
            // A filled bar cuts the sliced picture, so its rounded ends stay round.
            bool cut = imageType == ImageType::Filled && fillMethod != FillMethod::Radial360;
            int axis = fillMethod == FillMethod::Vertical ? 1 : 0;
            float f = Clamp01(fillAmount);
            // The kept span runs from edgeLo to edgeHi along the fill axis: it starts at the low
            // side for origin 0 and ends at the high side for any other origin.
            float edgeLo = fillOrigin == 0 ? r.min[axis] : r.Max()[axis] - r.size[axis] * f;
            float edgeHi = fillOrigin == 0 ? r.min[axis] + r.size[axis] * f : r.Max()[axis];
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    Vec2 lo{xs[i], ys[j]}, hi{xs[i + 1], ys[j + 1]}, uvLo{us[i], vs[j]}, uvHi{us[i + 1], vs[j + 1]};
                    if (cut) {
                        float a = std::max(lo[axis], edgeLo), b = std::min(hi[axis], edgeHi);
                        // Drops cells wholly outside the kept span, and also cells of no width,
                        // which would otherwise make the division by span below fail.
                        if (b <= a) continue;
                        float span = hi[axis] - lo[axis];
                        // Both texture coordinates must be worked out before lo and hi are
                        // overwritten, since they measure against the uncut cell. A cell from 0 to
                        // 100 cut at 60 keeps the first 60% of its texture range.
                        float ua = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * (a - lo[axis]) / span;
                        float ub = uvLo[axis] + (uvHi[axis] - uvLo[axis]) * (b - lo[axis]) / span;
                        lo[axis] = a;
                        hi[axis] = b;
                        uvLo[axis] = ua;
                        uvHi[axis] = ub;
                    }
                    if (hi.x > lo.x && hi.y > lo.y) mesh.AddQuad(lo, hi, uvLo, uvHi, c);
                }
            }
            return;
        }
    }
    // Also reached by a sliced image whose natural size is unknown; it is then drawn without its
    // borders.
    if (!sprite.empty())
        mesh.texture = textures.Picture(sprite, PixelStep(r.size.x * pixelScale), PixelStep(r.size.y * pixelScale));
    if (imageType != ImageType::Filled) {
        mesh.AddQuad(r.min, r.Max(), {0, 0}, {1, 1}, c);
        return;
    }
    float f = Clamp01(fillAmount);
    // Besides drawing nothing for an empty bar, this keeps the sweep in PopulateRadial from being
    // zero, which it divides by.
    if (f <= 0) return;
    Vec2 lo = r.min, hi = r.Max(), uvLo{0}, uvHi{1};
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int a = fillMethod == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin == 0) {
            // Position and texture are cut together, so the picture is uncovered rather than
            // squeezed: at 0.25 a bar 200 wide ends at 50 and shows the first quarter of the
            // picture.
            hi[a] = lo[a] + r.size[a] * f;
            uvHi[a] = f;
        } else {
            lo[a] = hi[a] - r.size[a] * f;
            uvLo[a] = 1 - f;
        }
        mesh.AddQuad(lo, hi, uvLo, uvHi, c);
        return;
    }
    PopulateRadial(mesh, r, c);
}

void Image::PopulateRadial(WidgetMesh& mesh, const Rect& r, Vec4 c) const {
    // A fan from the centre, swept from the origin side; angles in radians, anticlockwise
    // from the right. The rectangle's corners are always points of the fan, so it stays square.
    static constexpr float kOriginAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
    float sweep = Clamp01(fillAmount) * 2 * kPi * (fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles;
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / kSteps);
    for (int k = -4; k < 8; ++k) {
        float corner = kPi / 4 + static_cast<float>(k) * kPi / 2;
        // How far along the sweep the corner lies. The sweep carries its sign, so the same 0 to 1
        // test serves both directions.
        float t = (corner - start) / sweep;
        if (t > 0 && t < 1) angles.push_back(corner);
    }
    // Puts the corners in their places among the even steps. A clockwise sweep comes out ascending
    // too, so neighbours in the list are neighbours on the fan either way.
    std::sort(angles.begin(), angles.end());
    Vec2 centre = r.Center(), half = r.size * 0.5f;
    auto point = [&](float a) {
        Vec2 d(std::cos(a), std::sin(a));
        // Dividing by the larger component pushes a point of the circle out to the square: 45
        // degrees lands on (1, 1), 0 degrees on (1, 0).
        float m = std::max(std::abs(d.x), std::abs(d.y));
        return d / m;  // On the square -1..1.
    };
    auto base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre, {0.5f, 0.5f}, c});
    for (float a : angles) {
        Vec2 p = point(a);
        mesh.vertices.push_back({centre + p * half, (p + Vec2(1)) * 0.5f, c});
    }
    for (uint32_t i = 1; i + 1 < mesh.vertices.size() - base; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

void Image::Describe(Type<Image>& type) {
    type.Base<Graphic>()
        .Property("sprite", &Image::GetSprite, &Image::SetSprite)
        .Field("imageType", &Image::imageType)
        .Field("border", &Image::border)
        .Field("borderScale", &Image::borderScale)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Property("fillAmount", &Image::GetFillAmount, &Image::SetFillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
}

void RawImage::Populate(WidgetMesh& mesh, float pixelScale, WidgetTextures& textures) {
    mesh.Clear();
    RectTransform* rt = Rectangle();
    if (!rt) return;
    Rect r = rt->GetRect();
    // Compares addresses, not contents: a picture changed in place is uploaded again only after
    // another SetPicture, which clears uploaded_.
    if (picture_ && uploaded_ != picture_.get()) {
        // A picture that changes every frame (a video) reuses its texture while the size holds.
        if (picture_->Empty())
            runtime_.reset();
        else if (ownsRuntime_ && runtime_ && runtime_->Width() == picture_->width &&
                 runtime_->Height() == picture_->height)
            runtime_->Update(*picture_);
        else
            runtime_ = std::make_shared<Texture>(*picture_);
        ownsRuntime_ = runtime_ != nullptr;
        uploaded_ = picture_.get();
    }
    // A run-time texture wins over the path, which serves when there is none or the picture was
    // empty.
    if (runtime_)
        mesh.texture = runtime_;
    else if (!texture.empty())
        mesh.texture = textures.Picture(texture, PixelStep(r.size.x * pixelScale), PixelStep(r.size.y * pixelScale));
    if (preserveAspect && mesh.texture && mesh.texture->Height() > 0 && r.size.y > 0) {
        // The shape of the part shown, not of the whole texture. Half the width of a 400 by 200
        // texture has aspect 1, so a 300 by 100 rectangle shrinks to 100 by 100 and moves in by
        // 100.
        float aspect = static_cast<float>(mesh.texture->Width()) * uvRect.z /
                       (static_cast<float>(mesh.texture->Height()) * uvRect.w);
        Vec2 size = r.size;
        if (size.x / size.y > aspect)
            size.x = size.y * aspect;
        else
            size.y = size.x / aspect;
        r.min += (r.size - size) * 0.5f;
        r.size = size;
    }
    mesh.AddQuad(r.min, r.Max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w}, Tinted(*this));
}

void RawImage::SetPicture(std::shared_ptr<const engine::Picture> picture) {
    picture_ = std::move(picture);
    // Forces an upload at the next Populate, even for the same picture or a new one at a reused
    // address.
    uploaded_ = nullptr;
    // A texture made here is kept so that Populate can update it in place when the size matches.
    // One handed in through SetTexture is let go, as it must not be written to.
    if (!picture_ || !ownsRuntime_) {
        runtime_.reset();
        ownsRuntime_ = false;
    }
}

void RawImage::Describe(Type<RawImage>& type) {
    type.Base<Graphic>()
        .Field("texture", &RawImage::texture)
        .Field("uvRect", &RawImage::uvRect)
        .Field("preserveAspect", &RawImage::preserveAspect);
}

void Mask::Describe(Type<Mask>& type) { type.Field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace engine
