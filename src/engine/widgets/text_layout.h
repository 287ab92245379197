#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/picture.h"

namespace engine {

/// A stretch of text in one colour and weight.
struct TextRun {
    std::string text;
    Color color = kWhite;
    bool bold = false;
    bool operator==(const TextRun&) const = default;
};

/// Splits `<color=#rrggbb>`, `<color=red>`, `<b>` and their closing tags out of a text. Other
/// tags, and closing tags with nothing to close, stay as written.
std::vector<TextRun> ParseMarkup(std::string_view text, Color base, bool bold, bool markup);

/// Nine places for text in its rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct TextStyle {
    int pixelSize = 14;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    int outline = 0;  ///< Pixels.
    Color outlineColor = kBlack;
};

/// Text laid out in pixels: lines of pieces, from the top.
struct TextLayout {
    struct Piece {
        std::string text;
        Color color;
        bool bold;
        int x;  ///< From the line's start.
        int width;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };
    std::vector<Line> lines;
    int pixelSize = 0;
    int lineSkip = 0;
    int ascent = 0;
    int width = 0;   ///< Of the widest line.
    int height = 0;  ///< From the first line's top to the last line's bottom.
};

/// The game's font at every size it is shown; opened on first use.
class Fonts {
public:
    explicit Fonts(std::filesystem::path folder);
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    bool Available();
    /// Width in pixels of one line of text.
    int Measure(std::string_view text, bool bold, int pixelSize);

    /// Lays the runs out in a box `maxWidth` pixels wide (wrapping when the style says so).
    TextLayout Layout(const std::vector<TextRun>& runs, const TextStyle& style, int maxWidth);
    /// The largest size in minSize..maxSize whose layout fits the box; minSize when none does.
    int BestFit(const std::vector<TextRun>& runs, TextStyle style, Vec2 box, int minSize, int maxSize);
    /// Draws a layout into a picture of `box` pixels, aligned as the style says.
    Picture Rasterise(const TextLayout& layout, const TextStyle& style, int boxWidth, int boxHeight);

private:
    struct Font;
    Font& Get(bool bold, int pixelSize, int outline = 0);
    std::filesystem::path folder_;
    std::map<std::tuple<bool, int, int>, std::unique_ptr<Font>> open_;
    bool initialised_ = false;
    bool failed_ = false;
};

}  // namespace engine
