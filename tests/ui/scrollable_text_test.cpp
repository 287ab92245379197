/*
 * Appends messages to a scrolling text console and checks how they are split into coloured lines
 * and how tall the text grows. nowMessage holds the lines of the latest Append, while messages
 * keeps those of earlier ones too, and the height follows that total with a minimum of ten lines.
 */
#include <gtest/gtest.h>

#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "support/test_game.h"
#include "ui/scrollable_text.h"

using testing_support::TestGame;

namespace {

class ScrollableTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& o = game->CreateObject("Console");
        o.AddComponent<engine::RectTransform>().sizeDelta = {200, 100};
        text = &o.AddComponent<engine::Text>();
        text->fontSize = 20;
        console = &o.AddComponent<ScrollableText>();
        // The text has to be assigned before the first frame, after which the width limit is
        // expected to be known.
        console->textCompoment = engine::Ref<engine::Text>(text);
        game.Frames(1);
    }
    float Height() { return text->Rectangle()->Size().y; }
    TestGame game;
    engine::Text* text = nullptr;
    ScrollableText* console = nullptr;
};

TEST_F(ScrollableTextTest, MessagesWrapIndentAndColourLineByLine) {
    EXPECT_EQ(console->widthCharLimit, 10) << "200 units of 20-unit characters";
    // The 25 letters split into 10, 10 and 5. The four-space indent of the follow-on lines is not
    // counted against the limit.
    console->Append(std::string("abcdefghijklmnopqrstuvwxy"));
    EXPECT_EQ(console->nowMessage, (std::vector<std::string>{"<color=#FFFFFFFF>abcdefghij</color>",
                                                             "<color=#FFFFFFFF>    klmnopqrst</color>",
                                                             "<color=#FFFFFFFF>    uvwxy</color>"}));
    console->Append("first\n\nthird  ", engine::Color(0, 1, 0, 1));
    EXPECT_EQ(console->nowMessage,
              (std::vector<std::string>{"<color=#00FF00FF>first</color>", "<color=#00FF00FF>third</color>"}));
    EXPECT_EQ(text->text.rfind("\n", 0), 0u) << "the text begins with an empty line";
    EXPECT_FLOAT_EQ(Height(), 200) << "five lines stay within the ten-line page";
    for (int i = 0; i < 7; ++i) console->Append("line");
    EXPECT_FLOAT_EQ(Height(), 240) << "twelve lines of 20";
    // An empty message adds no line, so the total stays at 3 + 2 + 7 = 12.
    console->Append("");
    EXPECT_EQ(console->messages.size(), 12u);
    EXPECT_EQ(ScrollableText::GetColorHexString(engine::Color(1, 0, 128.0f / 255, 1)), "#FF0080FF");
    console->ClearMessage();
    EXPECT_EQ(text->text, "");
    EXPECT_FLOAT_EQ(Height(), 200);
}

}  // namespace
