/*
 * Turns each message into wrapped, coloured lines and adds them to the end of one text. Append
 * drives the path: splitMessage cuts the message by way of GetStringLine and leaves the result in
 * nowMessage, which is then coloured, copied to messages and joined onto the text. The wrapping
 * width comes from CaculateLimitValues, which Update runs, so Append uses the latest measurement
 * and lines already added keep their breaks.
 */
#include "ui/scrollable_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/text.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

// Reached by name: Append (white) and ClearMessage.

namespace {
constexpr const char* kIndent = "    ";
}

float ScrollableText::GetTargetHeight(int lineCount) const {
    float size = textCompoment ? static_cast<float>(textCompoment->fontSize) : 0;
    return fontSizeScale.y * size * static_cast<float>(lineCount);
}

// With a width of 300, font size 20 and fontSizeScale.x of 0.5, a character is 10 wide and the
// limit is 30; fractions are dropped.
void ScrollableText::CaculateLimitValues() {
    if (!textCompoment) return;
    if (auto* rect = textCompoment->Rectangle()) rectSize = rect->Size();
    float size = static_cast<float>(textCompoment->fontSize);
    float charWidth = fontSizeScale.x * size, lineHeight = fontSizeScale.y * size;
    // A font of no size fits no whole number of characters: the limits then stay as they were.
    if (charWidth > 0) widthCharLimit = static_cast<int>(rectSize.x / charWidth);
    if (lineHeight > 0) heightLineCountLimit = static_cast<int>(rectSize.y / lineHeight);
}

void ScrollableText::SetHeight(float height) {
    if (!textCompoment) return;
    if (auto* rect = textCompoment->Rectangle()) rect->SetSizeWithCurrentAnchors(1, height);
}

void ScrollableText::ClearMessage() {
    if (scrollbar) scrollbar->SetValue(1);
    messages.clear();
    nowMessage.clear();
    if (textCompoment) textCompoment->SetText("");
    SetHeight(GetTargetHeight(pageCount));
}

// A blank part gives no lines. With a limit of 5, "abcdefgh" becomes "abcde" and an indented
// "fgh", while a part of exactly 5 stays whole.
std::vector<std::string> ScrollableText::GetStringLine(std::string part) const {
    std::vector<std::string> lines;
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.pop_back();
    // Before the first measurement the limit is 0: one character a line, rather than no end.
    size_t limit = static_cast<size_t>(std::max(widthCharLimit, 1));
    auto add = [&](const std::string& line) { lines.push_back(lines.empty() ? line : kIndent + line); };
    while (part.size() > limit) {
        add(part.substr(0, limit));
        part.erase(0, limit);
    }
    if (!part.empty()) add(part);
    return lines;
}

// Each part between newlines is wrapped on its own, so its first line has no indent. An empty
// message leaves nowMessage empty, which Append checks for.
void ScrollableText::splitMessage(const std::string& message) {
    nowMessage.clear();
    if (message.empty()) return;
    for (const std::string& part : engine::Split(message, '\n')) {
        auto lines = GetStringLine(part);
        nowMessage.insert(nowMessage.end(), lines.begin(), lines.end());
    }
}

// The clamp keeps both digit lookups inside the table: 200 gives 12 and 8, so "C8".
std::string ScrollableText::TenToHex(int value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    value = std::clamp(value, 0, 255);
    return {kDigits[value / 16], kDigits[value % 16]};
}

std::string ScrollableText::GetColorHexString(engine::Color c) {
    // Rounds to the nearest step rather than cutting off: 0.5 becomes 127.5, then 128, so "80".
    auto channel = [](float v) { return TenToHex(static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255))); };
    return "#" + channel(c.r) + channel(c.g) + channel(c.b) + channel(c.a);
}

std::string ScrollableText::GetAddShowMessage() const { return "\n" + engine::Join(nowMessage, "\n"); }

void ScrollableText::Append(const std::string& message, engine::Color colour) {
    splitMessage(message);
    if (!nowMessage.empty()) {
        std::string hex = GetColorHexString(colour);
        // Coloured after wrapping, so the tags take up none of the width and each line closes its
        // own.
        for (auto& line : nowMessage) line = engine::Format(colorFormat, hex, line);
    }
    messages.insert(messages.end(), nowMessage.begin(), nowMessage.end());
    // With a pageCount of 10, 3 lines still get the height of 10, and 12 lines get 12.
    SetHeight(GetTargetHeight(std::max(pageCount, static_cast<int>(messages.size()))));
    if (textCompoment && !nowMessage.empty()) textCompoment->SetText(textCompoment->text + GetAddShowMessage());
}

void ScrollableText::Describe(engine::Type<ScrollableText>& type) {
    type.Field("pageCount", &ScrollableText::pageCount)
        .Field("textCompoment", &ScrollableText::textCompoment)
        .Field("fontSizeScale", &ScrollableText::fontSizeScale)
        .Field("scrollbar", &ScrollableText::scrollbar)
        .Field("colorFormat", &ScrollableText::colorFormat)
        .State("widthCharLimit", &ScrollableText::widthCharLimit)
        .State("heightLineCountLimit", &ScrollableText::heightLineCountLimit)
        .Method("Append", static_cast<void (ScrollableText::*)(const std::string&)>(&ScrollableText::Append))
        .Method("ClearMessage", &ScrollableText::ClearMessage);
}
