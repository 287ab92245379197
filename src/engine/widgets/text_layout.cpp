/*
 * Turns a marked-up string into a picture of text in three stages. ParseMarkup cuts the string
 * into runs of one colour and weight, Layout measures them and places them on lines as pieces, and
 * Rasterise draws those pieces into an RGBA picture. BestFit repeats the middle stage at several
 * sizes to find one that fits a box. All of them reach the font library through Get, which opens a
 * face on first use and keeps it in a cache until the Fonts object dies.
 */
#include "engine/widgets/text_layout.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/text.h"

namespace engine {

namespace {

// Get and Layout both clamp to this, so the size a layout records is the size of the font it was
// measured with.
constexpr int kMaxPixelSize = 400;

// Keys are lower case because ParseColorName lowers the name before the lookup. "green" is the
// half-bright one; full green is "lime".
const std::map<std::string, Color, std::less<>>& NamedColors() {
    static const std::map<std::string, Color, std::less<>> names = {{"black", kBlack},
                                                                    {"white", kWhite},
                                                                    {"red", {1, 0, 0}},
                                                                    {"green", {0, 0.5f, 0}},
                                                                    {"blue", {0, 0, 1}},
                                                                    {"yellow", {1, 0.92f, 0.016f}},
                                                                    {"orange", {1, 0.65f, 0}},
                                                                    {"grey", {0.5f, 0.5f, 0.5f}},
                                                                    {"gray", {0.5f, 0.5f, 0.5f}},
                                                                    {"lime", {0, 1, 0}},
                                                                    {"cyan", {0, 1, 1}},
                                                                    {"magenta", {1, 0, 1}}};
    return names;
}

// Accepts a name or a # code, with an optional quote at either end. `out` is written only on
// success, and a false result makes ParseMarkup keep the tag as plain text.
bool ParseColorName(std::string_view spec, Color& out) {
    if (!spec.empty() && (spec.front() == '"' || spec.front() == '\'')) spec = spec.substr(1);
    if (!spec.empty() && (spec.back() == '"' || spec.back() == '\'')) spec.remove_suffix(1);
    if (!spec.empty() && spec[0] == '#') {
        // The # and six digits, or eight with alpha. Short forms such as #f00 are refused.
        if (spec.size() != 7 && spec.size() != 9) return false;
        // Checked here so that Color::Hex is given nothing but hex digits after the #.
        for (char c : spec.substr(1))
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        out = Color::Hex(std::string(spec).c_str());
        return true;
    }
    auto it = NamedColors().find(ToLowerAscii(std::string(spec)));
    if (it == NamedColors().end()) return false;
    out = it->second;
    return true;
}

/// Bytes of the UTF-8 character that starts at `s[i]`.
size_t CharLength(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14, so
    // three. A stray continuation byte counts as one, so a caller stepping by the result always
    // moves on.
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A character cut off at the end of the string yields just the bytes that are left.
    return std::min(n, s.size() - i);
}

}  // namespace

// Walks the text once, gathering characters in `current` and closing a run whenever a tag changes
// the style. "a<b>b</b>c" gives three runs: "a", bold "b" and "c".
std::vector<TextRun> ParseMarkup(std::string_view text, Color base, bool bold, bool markup) {
    std::vector<TextRun> runs;
    // A stack of open colours. The base at the bottom is never popped, so colors.back() always
    // exists.
    std::vector<Color> colors{base};
    // Starts at 1 for a bold base, and "/b" is accepted only above that start, so markup cannot
    // switch off the label's own weight.
    int boldDepth = bold ? 1 : 0;
    std::string current;
    // Reads the style in force now, so it has to run before the depth or the colour stack changes.
    // Neighbours of equal style are joined: "a<b></b>b" ends as the single run "ab".
    auto flush = [&] {
        if (current.empty()) return;
        TextRun run{current, colors.back(), boldDepth > 0};
        if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold)
            runs.back().text += current;
        else
            runs.push_back(std::move(run));
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                bool known = true;
                if (tag == "b") {
                    flush();
                    ++boldDepth;
                } else if (tag == "/b" && boldDepth > (bold ? 1 : 0)) {
                    flush();
                    --boldDepth;
                } else if (tag.starts_with("color=") && ParseColorName(tag.substr(6), c)) {
                    flush();
                    // The tag's alpha is scaled by the base's, so a label faded to 0.5 also fades
                    // its coloured words.
                    colors.push_back(c.WithAlpha(c.a * base.a));
                } else if (tag == "/color" && colors.size() > 1) {
                    flush();
                    colors.pop_back();
                } else {
                    // Only the '<' is then copied as text and the scan resumes right behind it, so
                    // in "<<b>x" the second '<' still opens a bold tag.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

// Owns one open face. The pointer is null until TTF_OpenFont succeeds, so a failed open leaves
// nothing to close.
struct Fonts::Font {
    TTF_Font* font = nullptr;
    ~Font() {
        if (font) TTF_CloseFont(font);
    }
};

Fonts::Fonts(std::filesystem::path folder) : folder_(std::move(folder)) {}

Fonts::~Fonts() {
    // Faces must be closed while SDL_ttf is still running. Left to the member destructors, they
    // would be closed after TTF_Quit.
    open_.clear();
    if (initialised_) TTF_Quit();
}

// Starts SDL_ttf on the first call and remembers either outcome, so a failure is logged once and
// not tried again.
bool Fonts::Available() {
    if (!initialised_ && !failed_) {
        if (TTF_Init() != 0) {
            failed_ = true;
            LogError(std::string("Text cannot be drawn: ") + TTF_GetError());
        } else {
            initialised_ = true;
        }
    }
    return initialised_;
}

// Throws BadData when the library or the font file cannot be opened. The reference stays good for
// the life of this object, since entries are held by pointer and removed only in the destructor.
Fonts::Font& Fonts::Get(bool bold, int pixelSize, int outline) {
    // Clamped before the key is built, so sizes 400 and 500 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    auto key = std::make_tuple(bold, pixelSize, outline);
    auto it = open_.find(key);
    if (it != open_.end()) return *it->second;
    if (!Available()) throw BadData("no font");
    auto file = folder_ / (bold ? "Roboto-Bold.ttf" : "Roboto-Regular.ttf");
    auto font = std::make_unique<Font>();
    font->font = TTF_OpenFont(file.c_str(), pixelSize);
    if (!font->font) throw BadData("cannot open the font " + file.string());
    TTF_SetFontHinting(font->font, TTF_HINTING_LIGHT);
    // The outline is a setting of the open face itself, which is why it is part of the key: the
    // plain face used for measuring must stay without one.
    if (outline > 0) TTF_SetFontOutline(font->font, outline);
    return *open_.emplace(key, std::move(font)).first->second;
}

// Measures with the plain face, so an outline adds nothing to layout widths. Empty text returns
// before any font is opened.
int Fonts::Measure(std::string_view text, bool bold, int pixelSize) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    TTF_SizeUTF8(Get(bold, pixelSize).font, std::string(text).c_str(), &w, &h);
    return w;
}

// Cuts the runs into words, spaces and newlines, then fills lines greedily from the left. The
// result has at least one line, even for no runs. A `maxWidth` of zero or less turns wrapping off.
TextLayout Fonts::Layout(const std::vector<TextRun>& runs, const TextStyle& style, int maxWidth) {
    TextLayout out;
    int size = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    // The regular face supplies the vertical metrics for bold text too, so lines are evenly spaced
    // whatever they hold.
    TTF_Font* regular = Get(false, size).font;
    out.pixelSize = size;
    out.ascent = TTF_FontAscent(regular);
    // A skip of 20 at spacing 1.25 gives 25. The floor of 1 keeps lines going downwards for a zero
    // or negative spacing.
    out.lineSkip = std::max(1, static_cast<int>(static_cast<float>(TTF_FontLineSkip(regular)) * style.lineSpacing));
    out.lines.emplace_back();

    // Words are broken only at spaces and newlines; a word may span runs.
    struct Atom {
        std::string text;
        size_t run;
        bool space;
        bool newline;
    };
    std::vector<Atom> atoms;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                atoms.push_back({"", r, false, true});
                ++i;
            } else if (t[i] == ' ') {
                atoms.push_back({" ", r, true, false});
                ++i;
            } else {
                // Searching bytes is enough in UTF-8, since a space or newline byte never occurs
                // inside a longer character. A word that crosses into another run becomes two
                // atoms here and is rejoined below.
                size_t j = i;
                while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
                atoms.push_back({t.substr(i, j - i), r, false, false});
                i = j;
            }
        }
    }

    // Appends to the last line. Text of the same style is merged into the previous piece and the
    // whole piece measured again, because kerning can make the joined width differ from the sum;
    // `width` is used only for a new piece.
    auto place = [&](const std::string& text, size_t run, int width) {
        auto& line = out.lines.back();
        const TextRun& tr = runs[run];
        if (!line.pieces.empty() && line.pieces.back().color == tr.color && line.pieces.back().bold == tr.bold &&
            line.pieces.back().x + line.pieces.back().width == line.width) {
            line.pieces.back().text += text;
            line.pieces.back().width = Measure(line.pieces.back().text, tr.bold, size);
            line.width = line.pieces.back().x + line.pieces.back().width;
        } else {
            line.pieces.push_back({text, tr.color, tr.bold, line.width, width});
            line.width += width;
        }
    };
    // Drops spaces at the line's end so that they do not shift centred or right-aligned text. A
    // piece made only of spaces goes entirely, and the loop then looks at the piece before it.
    auto trimTrailingSpace = [&] {
        auto& line = out.lines.back();
        while (!line.pieces.empty()) {
            auto& p = line.pieces.back();
            size_t keep = p.text.find_last_not_of(' ');
            if (keep == std::string::npos) {
                // Has to come before pop_back, which destroys the piece that `p` refers to.
                line.width = p.x;
                line.pieces.pop_back();
                continue;
            }
            if (keep + 1 < p.text.size()) {
                p.text.resize(keep + 1);
                p.width = Measure(p.text, p.bold, size);
                line.width = p.x + p.width;
            }
            break;
        }
    };
    auto newLine = [&] {
        trimTrailingSpace();
        out.lines.emplace_back();
    };

    bool wrap = style.wrap && maxWidth > 0;
    for (size_t a = 0; a < atoms.size();) {
        const Atom& atom = atoms[a];
        if (atom.newline) {
            newLine();
            ++a;
            continue;
        }
        if (atom.space) {
            // Spaces that open the text or follow a newline are placed as indentation. One that
            // runs past the limit does not wrap by itself; it is trimmed when the line ends.
            if (!(wrap && out.lines.back().pieces.empty() && out.lines.size() > 1 && a > 0 && !atoms[a - 1].newline))
                place(" ", atom.run, Measure(" ", runs[atom.run].bold, size));
            ++a;
            continue;
        }
        // The whole word, across runs.
        size_t end = a;
        int wordWidth = 0;
        while (end < atoms.size() && !atoms[end].space && !atoms[end].newline) {
            wordWidth += Measure(atoms[end].text, runs[atoms[end].run].bold, size);
            ++end;
        }
        // With a limit of 100, a line at 70 and a word of 40, the word moves down. An empty line
        // is not broken, as that would leave a blank one.
        if (wrap && out.lines.back().width + wordWidth > maxWidth && !out.lines.back().pieces.empty()) newLine();
        if (wrap && wordWidth > maxWidth) {
            // Longer than a line: broken between characters.
            for (size_t k = a; k < end; ++k) {
                const std::string& t = atoms[k].text;
                bool bold = runs[atoms[k].run].bold;
                for (size_t i = 0; i < t.size();) {
                    size_t n = CharLength(t, i);
                    std::string ch = t.substr(i, n);
                    int w = Measure(ch, bold, size);
                    // A line takes at least one character even when that character is wider than
                    // the box.
                    if (out.lines.back().width + w > maxWidth && !out.lines.back().pieces.empty()) newLine();
                    place(ch, atoms[k].run, w);
                    i += n;
                }
            }
        } else {
            for (size_t k = a; k < end; ++k)
                place(atoms[k].text, atoms[k].run, Measure(atoms[k].text, runs[atoms[k].run].bold, size));
        }
        a = end;
    }
    // The last line never passes through newLine, so it is trimmed here, before the widths are
    // compared.
    trimTrailingSpace();
    for (const auto& line : out.lines) out.width = std::max(out.width, line.width);
    int count = static_cast<int>(out.lines.size());
    // Spacing counts only between lines: three lines with a skip of 30 and a font height of 28
    // make 88.
    out.height = (count - 1) * out.lineSkip + TTF_FontHeight(regular);
    return out;
}

// Tries the largest size, then the smallest, then halves the range between them, laying out the
// whole text at each try. `style` is a copy because each try overwrites its size.
int Fonts::BestFit(const std::vector<TextRun>& runs, TextStyle style, Vec2 box, int minSize, int maxSize) {
    minSize = std::clamp(minSize, 1, kMaxPixelSize);
    maxSize = std::clamp(maxSize, minSize, kMaxPixelSize);
    auto fits = [&](int size) {
        style.pixelSize = size;
        TextLayout l = Layout(runs, style, static_cast<int>(box.x));
        return static_cast<float>(l.height) <= box.y && static_cast<float>(l.width) <= box.x;
    };
    if (fits(maxSize)) return maxSize;
    int lo = minSize, hi = maxSize;  // fits(lo) is assumed; hi does not fit.
    if (!fits(lo)) return minSize;
    // `lo` fits and `hi` does not, until they are neighbours. For 10 to 40 with 27 the largest
    // that fits, the tries are 25, 32, 28, 26 and 27.
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

namespace {

/// Draws a surface of the font renderer over the picture, tinted, top-left at (x, y) from the top.
void Composite(Picture& pic, SDL_Surface* glyphs, int x, int y, Color color) {
    // Takes over `glyphs` and frees it. A null surface, from a failed render, draws nothing.
    if (!glyphs) return;
    // On a little-endian machine this format lays bytes out as R, G, B, A, so alpha is the fourth
    // byte read below.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(glyphs);
    if (!s) return;
    SDL_LockSurface(s);
    for (int sy = 0; sy < s->h; ++sy) {
        int py = y + sy;
        if (py < 0 || py >= pic.height) continue;
        const uint8_t* src =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(sy) * static_cast<size_t>(s->pitch);
        uint8_t* row = pic.Row(pic.height - 1 - py);
        for (int sx = 0; sx < s->w; ++sx) {
            int px = x + sx;
            if (px < 0 || px >= pic.width) continue;
            // Only the glyph's alpha is read; the colour comes from `color`. This is why the
            // callers render in white.
            float a = static_cast<float>(src[sx * 4 + 3]) / 255.0f * color.a;
            if (a <= 0) continue;
            uint8_t* d = row + static_cast<ptrdiff_t>(px) * 4;
            float da = static_cast<float>(d[3]) / 255.0f;
            // Source-over blending with colour kept unmultiplied. Coverage 0.5 over a pixel of
            // alpha 0.5 gives 0.75, and red 1 over red 0 gives 0.5 / 0.75, stored as 170.
            float oa = a + da * (1 - a);
            const float c[3] = {color.r, color.g, color.b};
            for (int k = 0; k < 3; ++k) {
                float dc = static_cast<float>(d[k]) / 255.0f;
                float oc = oa > 0 ? (c[k] * a + dc * da * (1 - a)) / oa : 0;
                d[k] = static_cast<uint8_t>(std::lround(std::clamp(oc, 0.0f, 1.0f) * 255.0f));
            }
            d[3] = static_cast<uint8_t>(std::lround(std::clamp(oa, 0.0f, 1.0f) * 255.0f));
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

}  // namespace

// Starts from a fully transparent picture and cuts off whatever falls outside it. Glyph size comes
// from the layout, not from `style`, so it matches the measured widths.
Picture Fonts::Rasterise(const TextLayout& layout, const TextStyle& style, int boxWidth, int boxHeight) {
    Picture pic;
    pic.width = std::max(boxWidth, 1);
    pic.height = std::max(boxHeight, 1);
    pic.rgba.assign(static_cast<size_t>(pic.width) * static_cast<size_t>(pic.height) * 4, 0);
    // The anchors run in rows of three: MiddleRight is 5, so column 2 and row 1.
    int column = static_cast<int>(style.alignment) % 3;
    int row = static_cast<int>(style.alignment) / 3;
    // May be negative when the text is too tall. A layout of 60 centred in a box of 40 starts at
    // -10 and loses 10 at each end.
    int top = row == 0 ? 0 : row == 1 ? (pic.height - layout.height) / 2 : pic.height - layout.height;
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const auto& line = layout.lines[i];
        int left = column == 0 ? 0 : column == 1 ? (pic.width - line.width) / 2 : pic.width - line.width;
        int y = top + static_cast<int>(i) * layout.lineSkip;
        for (const auto& p : line.pieces) {
            if (p.text.empty()) continue;
            if (style.outline > 0) {
                // The outlined glyph surface is larger by the outline on each side, so it is
                // shifted left and up by that much to sit around the fill, which is drawn after
                // it.
                TTF_Font* f = Get(p.bold, layout.pixelSize, style.outline).font;
                SDL_Color white{255, 255, 255, 255};
                Composite(pic, TTF_RenderUTF8_Blended(f, p.text.c_str(), white), left + p.x - style.outline,
                          y - style.outline, style.outlineColor.WithAlpha(style.outlineColor.a * p.color.a));
            }
            SDL_Color white{255, 255, 255, 255};
            Composite(pic, TTF_RenderUTF8_Blended(Get(p.bold, layout.pixelSize).font, p.text.c_str(), white),
                      left + p.x, y, p.color);
        }
    }
    return pic;
}

}  // namespace engine
