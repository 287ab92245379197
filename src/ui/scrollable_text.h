#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Scrollbar;
class Text;
}  // namespace engine

/// An on-screen log: messages wrapped to the text's width, continuation lines indented, each
/// line coloured, the text growing with its lines so that its scroll view scrolls through them.
class ScrollableText : public engine::Component {
public:
    std::vector<std::string> messages;
    std::vector<std::string> nowMessage;
    int pageCount = 10;  ///< The text is at least this many lines high.
    engine::Ref<engine::Text> textCompoment;
    int heightLineCountLimit = 2;
    int widthCharLimit = 0;
    engine::Vec2 fontSizeScale{1, 1};  ///< Character width and line height per unit of font size.
    engine::Vec2 rectSize{0, 0};
    engine::Ref<engine::Scrollbar> scrollbar;
    std::string colorFormat = "<color={0}>{1}</color>";

    void Append(const std::string& message) { Append(message, engine::Color(1, 1, 1, 1)); }
    void Append(const std::string& message, engine::Color colour);
    void ClearMessage();
    float GetTargetHeight(int lineCount) const;
    void CaculateLimitValues();
    void splitMessage(const std::string& message);
    /// One line of a message cut into lines of the width, trailing blanks dropped, the lines
    /// after the first indented.
    std::vector<std::string> GetStringLine(std::string part) const;
    std::string GetAddShowMessage() const;
    static std::string GetColorHexString(engine::Color colour);
    static std::string TenToHex(int value);

    static void Describe(engine::Type<ScrollableText>& type);

protected:
    void Start() override { ClearMessage(); }
    void Update() override { CaculateLimitValues(); }

private:
    void SetHeight(float height);
};
