/*
 * Turns a string into a textured quad and measures it for layout. The markup is parsed into runs,
 * a style is worked out in screen pixels, and the fonts lay out and rasterise the result into a
 * texture kept between calls. Sizes are multiplied by the pixel scale on the way in and divided by
 * it on the way out, so callers work in canvas units while glyphs match the screen's resolution.
 */
#include "engine/widgets/text.h"

#include <cmath>

#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/widgets/widget_system.h"

namespace engine {

Fonts& WidgetFonts() { return Engine::Current().Get<WidgetSystem>().GetFonts(); }

std::vector<TextRun> Text::Runs() const {
    // Alpha is forced to 1 because Populate applies it through the quad's colour; using it here
    // too would fade the text twice.
    return ParseMarkup(text, color.WithAlpha(1), fontStyle == FontStyle::Bold, supportRichText);
}

TextStyle Text::StyleAt(float pixelScale) const {
    TextStyle s;
    // Never below one pixel, however small the scale.
    s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelScale)));
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.wrap = horizontalOverflow == Overflow::Wrap;
    // An outline that is wanted stays at least a pixel wide: 0.4 at scale 1 rounds to 0 and is
    // raised to 1.
    s.outline = outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * pixelScale))) : 0;
    s.outlineColor = outlineColor;
    if (resizeTextForBestFit) {
        Vec2 box(0);
        // Without a rectangle the box stays zero. The size search runs in screen pixels, so its
        // limits are scaled as well.
        if (auto* rt = Rectangle()) box = rt->GetRect().size * pixelScale;
        s.pixelSize = WidgetFonts().BestFit(
            Runs(), s, box,
            std::max(1, static_cast<int>(std::lround(static_cast<float>(resizeTextMinSize) * pixelScale))),
            std::max(1, static_cast<int>(std::lround(static_cast<float>(resizeTextMaxSize) * pixelScale))));
    }
    return s;
}

TextLayout Text::LayoutAt(float pixelScale) const {
    TextStyle s = StyleAt(pixelScale);
    int width = 0;
    // The small addition keeps a width such as 99.9999, meant as 100, from being floored to 99.
    if (auto* rt = Rectangle()) width = static_cast<int>(std::floor(rt->GetRect().size.x * pixelScale + 0.01f));
    return WidgetFonts().Layout(Runs(), s, width);
}

// A width of zero or less measures the text unwrapped. The result is in canvas units, and is zero
// for empty text or when no fonts are available.
Vec2 Text::PreferredSize(float width) const {
    Fonts& fonts = WidgetFonts();
    if (!fonts.Available() || text.empty()) return {0, 0};
    // Measured at a fixed pixel size per unit, so the answer does not depend on the screen.
    constexpr float kScale = 2;
    TextStyle s;
    s.pixelSize = fontSize * static_cast<int>(kScale);
    s.lineSpacing = lineSpacing;
    s.wrap = width > 0;
    TextLayout l = fonts.Layout(Runs(), s, static_cast<int>(width * kScale));
    return Vec2(static_cast<float>(l.width), static_cast<float>(l.height)) / kScale;
}

// Rebuilds the mesh each call but redraws the texture only when the key changes. With nothing to
// draw the mesh is left empty.
void Text::Populate(WidgetMesh& mesh, float pixelScale, WidgetTextures&) {
    mesh.Clear();
    RectTransform* rt = Rectangle();
    if (!rt || text.empty() || !WidgetFonts().Available()) return;
    Rect r = rt->GetRect();
    int boxW = std::max(1, static_cast<int>(std::ceil(r.size.x * pixelScale)));
    int boxH = std::max(1, static_cast<int>(std::ceil(r.size.y * pixelScale)));
    TextStyle s = StyleAt(pixelScale);
    // Tint and the text colour's alpha are left out: they act on the quad alone, so fading does
    // not rasterise again.
    std::string key = text + "|" + std::to_string(s.pixelSize) + "|" + std::to_string(boxW) + "x" +
                      std::to_string(boxH) + "|" + std::to_string(static_cast<int>(alignment)) + "|" +
                      std::to_string(static_cast<int>(fontStyle)) + std::to_string(s.wrap) + std::to_string(s.outline) +
                      "|" + std::to_string(color.r) + std::to_string(color.g) + std::to_string(color.b) +
                      std::to_string(outlineColor.r) + std::to_string(outlineColor.a) + std::to_string(lineSpacing);
    if (key != drawnKey_ || !drawn_) {
        TextLayout layout = WidgetFonts().Layout(Runs(), s, s.wrap ? boxW : 0);
        // Text that overflows its box is still drawn, grown about the alignment.
        int w = std::max(boxW, layout.width + 2 * s.outline), h = std::max(boxH, layout.height + 2 * s.outline);
        // Alignment is numbered row by row in threes: 5 means column 2, row 1.
        int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
        // Shifts the grown picture so its aligned edge stays put: 120 pixels in a box of 100 move
        // by 0, -10 or -20 for columns 0, 1 and 2.
        float ox = column == 0   ? 0.0f
                   : column == 1 ? -(static_cast<float>(w - boxW)) / 2
                                 : -static_cast<float>(w - boxW);
        // Row 2 keeps the box's lower edge fixed, row 0 its upper edge, and row 1 spreads the
        // excess evenly.
        float oy = row == 2 ? 0.0f : row == 1 ? -(static_cast<float>(h - boxH)) / 2 : -static_cast<float>(h - boxH);
        Picture pic = WidgetFonts().Rasterise(layout, s, w, h);
        // A texture of the same size is refilled in place; any other size needs a new one.
        if (drawn_ && drawn_->Width() == w && drawn_->Height() == h)
            drawn_->Update(pic);
        else
            drawn_ = std::make_shared<Texture>(pic);
        drawnKey_ = key;
        drawnOrigin_ = Vec2(ox, oy) / pixelScale;
        drawnSize_ = Vec2(static_cast<float>(w), static_cast<float>(h)) / pixelScale;
    }
    mesh.texture = drawn_;
    Vec2 lo = r.min + drawnOrigin_;
    // The run colours are already in the picture, so only the tint multiplies them here, while the
    // text's own alpha joins in at this point.
    Vec4 c(tint.r, tint.g, tint.b, color.a * tint.a);
    mesh.AddQuad(lo, lo + drawnSize_, {0, 0}, {1, 1}, c);
}

void Text::Describe(Type<Text>& type) {
    type.Base<Graphic>()
        .Property("text", &Text::GetText, &Text::SetText)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("outlineWidth", &Text::outlineWidth)
        .Field("outlineColor", &Text::outlineColor);
}

}  // namespace engine
