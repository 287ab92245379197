/*
 * Tests the drop-down list: filling it from strings or enumerations, choosing entries, raising the
 * change event, and folding and unfolding the menu. The fixture builds one DropDownItem by hand
 * with its header, its item root and an entry template, and counts the events it raises. Each test
 * calls Init first, since that makes the entries and sets the value, and then works through
 * ToggleFold, the entries or Value. One test also moves the whole drop-down into a panel to follow
 * its change of parent on opening.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "support/test_game.h"
#include "ui/drop_down_item.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

// Holds a canvas with one drop-down named Choice, wired up as Init needs it. The objects belong to
// the game, so drop is valid just as long as the game member lives.
class DropDownItemTest : public ::testing::Test {
protected:
    // Builds one entry with a label and a tick image as children and hands both to the element.
    // The height matters to the tests, as the layout of the list is worked out from it.
    DropDownItemElement& Element(const std::string& name, engine::Transform* parent, float height) {
        auto& o = game->CreateObject(name, parent);
        o.AddComponent<engine::RectTransform>().sizeDelta = {200, height};
        auto& label = game->CreateObject("Label", &o.GetTransform());
        label.AddComponent<engine::RectTransform>();
        auto& e = o.AddComponent<DropDownItemElement>();
        e.elementText = engine::Ref<engine::Text>(&label.AddComponent<engine::Text>());
        auto& tick = game->CreateObject("Tick", &o.GetTransform());
        tick.AddComponent<engine::RectTransform>();
        e.checkImage = engine::Ref<engine::Image>(&tick.AddComponent<engine::Image>());
        return e;
    }
    void SetUp() override {
        auto& canvas = game->CreateObject("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        auto& o = game->CreateObject("Choice", &canvas.GetTransform());
        o.AddComponent<engine::RectTransform>();
        drop = &o.AddComponent<DropDownItem>();
        drop->selectValue = engine::Ref<DropDownItemElement>(&Element("Header", &o.GetTransform(), 30));
        auto& root = game->CreateObject("Items", &o.GetTransform());
        drop->itemButtonRoot = engine::Ref<engine::RectTransform>(&root.AddComponent<engine::RectTransform>());
        // The template is itself a child of the item root, yet it is not counted among
        // itemButtons: three strings give three buttons.
        drop->itemPrefab = engine::Ref<DropDownItemElement>(&Element("Item", &root.GetTransform(), 40));
        // Counts each raise of the event, so a test can tell a silent change from an announced
        // one.
        drop->ValueChangeEvent.AddListener([this] { ++changes; });
    }
    TestGame game;
    DropDownItem* drop = nullptr;
    int changes = 0;
};

TEST_F(DropDownItemTest, InitListsTheStringsTicksTheChoiceAndFoldsQuietly) {
    drop->Init({"A", "B", "C"}, "B");
    ASSERT_EQ(drop->itemButtons.size(), 3u);
    EXPECT_EQ(drop->Value(), "B");
    EXPECT_EQ(drop->selectValue->text(), "B");
    // Init sets the first value without raising the event, so listeners hear of later choices
    // alone.
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(drop->foldFlag);
    EXPECT_TRUE(drop->itemButtons[1]->isOn());
    EXPECT_FALSE(drop->itemButtons[0]->isOn());
    // Entries are stacked below the 30-high header in steps of their own height, 40: the first is
    // at -30 and the second at -30 - 40 = -70. The root spans the header and all three entries, 30
    // + 120 = 150.
    EXPECT_FLOAT_EQ(drop->itemButtons[0]->elementRect()->AnchoredPosition().y, -30);
    EXPECT_FLOAT_EQ(drop->itemButtons[1]->elementRect()->AnchoredPosition().y, -70);
    EXPECT_FLOAT_EQ(drop->itemButtonRoot->Size().y, 30 + 40 * 3);

    drop->ToggleFold(false);
    // Folding is animated, so the scale is read after 0.6 s, when the half second of opening is
    // over.
    game.Run(0.6s);
    EXPECT_NEAR(drop->itemButtonRoot->LocalScale().y, 1, 1e-3) << "the list opens in half a second";
    drop->OnElementToggle(drop->itemButtons[2]);
    EXPECT_EQ(drop->Value(), "C");
    EXPECT_EQ(changes, 1);
    drop->Value("C");
    EXPECT_EQ(changes, 1) << "the same value raises nothing";

    // A second Init replaces the old entries instead of adding to them: three buttons become two.
    // A frame is run before they are counted.
    drop->Init({"A", "B"}, "A");
    game.Frames(1);
    EXPECT_EQ(drop->itemButtons.size(), 2u);
    EXPECT_EQ(drop->itemButtons[1]->text(), "B");

    engine::LogCapture log;
    changes = 0;
    // Z is not in the list, so it is reported under the object's name. Losing the former choice A
    // counts as a change, and the event is raised once even though this is an Init.
    drop->Init({"A"}, "Z");
    EXPECT_EQ(drop->Value(), "");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(log.Contains("Choice didn't have a selection of Value(Z)"));
}

TEST_F(DropDownItemTest, OpeningLiftsTheMenuOverEverythingWithoutMovingItAndFoldingPutsItBack) {
    // The drop-down sits in a panel near the top of the screen, after another widget.
    auto& canvas = *drop->GetTransform().Parent();
    // The canvas needs a real size here, because the panel is anchored to its top edge and the
    // positions below depend on it. The reference cast throws if the parent is not a
    // RectTransform.
    dynamic_cast<engine::RectTransform&>(canvas).sizeDelta = {1280, 720};
    auto& panel = game->CreateObject("Panel", &canvas);
    auto& panelRect = panel.AddComponent<engine::RectTransform>();
    panelRect.anchorMin = panelRect.anchorMax = {0.5f, 1};
    panelRect.sizeDelta = {600, 300};
    panelRect.SetAnchoredPosition({0, -150});
    // The caption takes index 0 in the panel, so the drop-down comes in at 1, the index it must
    // get back on folding.
    game->CreateObject("Caption", &panel.GetTransform()).AddComponent<engine::RectTransform>();
    auto& rect = dynamic_cast<engine::RectTransform&>(drop->GetTransform());
    rect.SetParent(&panel.GetTransform(), false);
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.SetAnchoredPosition({50, -60});
    drop->Init({"A", "B"}, "A");
    game.Frames(1);
    // Taken after Init and one frame, while the list is still folded, and compared with the place
    // after opening and after folding.
    engine::Vec3 before = rect.Position();

    drop->ToggleFold(false);
    game.Frames(2);
    // Opening makes the drop-down the last child of the canvas, so that later siblings in the
    // panel or the canvas cannot cover it. Its world position has to survive the change of parent.
    EXPECT_EQ(rect.Parent(), &canvas);
    EXPECT_EQ(rect.SiblingIndex(), static_cast<int>(canvas.ChildCount()) - 1) << "above everything";
    EXPECT_LT(glm::distance(rect.Position(), before), 1e-3f) << "the list opens where its header was";

    drop->ToggleFold(true);
    game.Frames(2);
    EXPECT_EQ(rect.Parent(), &panel.GetTransform());
    EXPECT_EQ(rect.SiblingIndex(), 1);
    EXPECT_LT(glm::distance(rect.Position(), before), 1e-3f);
}

TEST_F(DropDownItemTest, ClickingAnEntrySelectsIt) {
    drop->Init({"A", "B", "C"}, "A");
    drop->ToggleFold(false);
    drop->itemButtons[2]->Toggle();  // What the entry's button does.
    EXPECT_EQ(drop->Value(), "C");
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(drop->itemButtons[2]->isOn());
    EXPECT_FALSE(drop->itemButtons[0]->isOn());
    // A second click on the chosen entry must not untick it, or the list would be left with a
    // value and no tick.
    drop->itemButtons[2]->Toggle();
    EXPECT_EQ(drop->Value(), "C") << "clicking the chosen entry keeps it";
    EXPECT_TRUE(drop->itemButtons[2]->isOn());
    EXPECT_FALSE(drop->foldFlag) << "the list stays open";
}

TEST_F(DropDownItemTest, EnumerationsFillTheListAndAreReadBack) {
    // Given one enumeration value, Init lists the names of all four enumerators in their order and
    // selects the one passed.
    drop->Init(DropDownItem::DropDownDirction::Left);
    EXPECT_EQ(drop->itemList, (std::vector<std::string>{"Up", "Down", "Left", "Right"}));
    // Starts at a value other than the expected one, so that the read is seen to write Left into
    // it.
    auto read = DropDownItem::DropDownDirction::Up;
    EXPECT_TRUE(drop->TryGetEnumValue(read));
    EXPECT_EQ(read, DropDownItem::DropDownDirction::Left);
    drop->itemList.push_back("");
    drop->Value("");
    engine::LogCapture log;
    // A value that names no enumerator cannot be read back. TryGetEnumValue logs this and returns
    // false, while GetEnumValue throws std::invalid_argument.
    EXPECT_FALSE(drop->TryGetEnumValue(read));
    EXPECT_TRUE(log.Contains("Parse Value() to  EnumType("));
    EXPECT_EQ(read, DropDownItem::DropDownDirction::Left) << "a failed parse leaves the value alone";
    EXPECT_THROW(drop->GetEnumValue<DropDownItem::DropDownDirction>(), std::invalid_argument);

    // A chosen few of the values, over an array with a missing list in it.
    using D = DropDownItem::DropDownDirction;
    // The static Init fills several drop-downs in one call. The entries keep the order given,
    // Right before Up, and the null at index 1 is logged while the other drop-down is still
    // filled.
    DropDownItem::Init(std::vector<D>{D::Right, D::Up}, D::Up, {drop, nullptr});
    EXPECT_EQ(drop->itemList, (std::vector<std::string>{"Right", "Up"}));
    EXPECT_EQ(drop->GetEnumValue<D>(), D::Up);
    EXPECT_TRUE(log.Contains("Init items Null Element Item At Index 1 -> "));
    // Without a chosen set of values the list goes back to all four, replacing the two from
    // before.
    DropDownItem::Init(D::Down, {drop});
    EXPECT_EQ(drop->itemList.size(), 4u);
    EXPECT_EQ(drop->Value(), "Down");
}

}  // namespace
