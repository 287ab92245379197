#pragma once

#include <memory>
#include <string>

#include "engine/widgets/graphic.h"
#include "engine/widgets/text_layout.h"

namespace engine {

/// A label in the game's font, drawn at the size it is shown.
class Text : public Graphic {
public:
    enum class FontStyle { Normal = 0, Bold = 1 };
    enum class Overflow { Wrap = 0, Overflow = 1 };

    std::string text;
    int fontSize = 24;  ///< Canvas units.
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    Overflow horizontalOverflow = Overflow::Wrap;
    float lineSpacing = 1;
    bool supportRichText = true;
    /// Shrinks the text, down to the minimum size, until it fits its rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float outlineWidth = 0;  ///< Canvas units; 0 draws none.
    Color outlineColor{0, 0, 0, 0.5f};

    std::string GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }

    /// The runs of the text, markup read, in the text's colour.
    std::vector<TextRun> Runs() const;
    /// Style at `pixelScale` screen pixels per unit, with the size best fit chose.
    TextStyle StyleAt(float pixelScale) const;
    /// The laid-out text at `pixelScale`, in pixels.
    TextLayout LayoutAt(float pixelScale) const;
    /// The size that fits the whole text unwrapped (or wrapped at `width` units), in units.
    Vec2 PreferredSize(float width = -1) const;

    void Populate(WidgetMesh& mesh, float pixelScale, WidgetTextures& textures) override;
    static void Describe(Type<Text>& type);

private:
    std::string drawnKey_;
    std::shared_ptr<Texture> drawn_;
    Vec2 drawnOrigin_{0}, drawnSize_{0};
};

/// The fonts of the widget system of the running engine.
Fonts& WidgetFonts();

}  // namespace engine
