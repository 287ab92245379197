/*
 * Checks the static helpers of ExtensityMethod: digit grouping in text, component searches by type
 * name, clearing and sorting of object lists, and layer mask tests. The grouping cases come from a
 * table and need no game, while the other two tests each build their objects in a fresh TestGame.
 * The search test reads its first results from a DemoScript1 component after one frame and then
 * calls the library directly.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/test_game.h"
#include "tools/extensity_method.h"

using ExtensityMethodLibrary::ExtensityMethod;
using testing_support::TestGame;

TEST(ExtensityMethod, ToSeparatedNumberGroupsTheWholePart) {
    // Groups are counted from the right end of the whole part, so 1234 in threes gives 1,234 and
    // the digits after the point stay as they are. A group size of 0 leaves the text whole, and -3
    // groups like 3.
    struct Case {
        const char* text;
        int group;
        const char* sep;
        const char* expected;
    } cases[] = {
        {"120000", 3, ",", "120,000"},
        {"123", 3, ",", "123"},
        {"1234", 3, ",", "1,234"},
        {"25000", 3, ",", "25,000"},
        {"1234.5678", 3, ",", "1,234.5678"},
        {"120000", 3, " ", "120 000"},
        {"123", 1, ",", "1,2,3"},
        {"", 3, ",", ""},
        {"120000", 0, ",", "120000"},
        {"120000", -3, ",", "120,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtensityMethod::ToSeparatedNumber(c.text, c.group, c.sep), c.expected) << c.text;
}

TEST(ExtensityMethod, SearchesByTypeNameWalkPreOrder) {
    TestGame game;
    auto& root = game->CreateObject("Root");
    auto& a = game->CreateObject("A", &root.GetTransform());
    auto& b = game->CreateObject("B", &root.GetTransform());
    auto& deep = game->CreateObject("Deep", &a.GetTransform());
    // Deep lies one level below B, so a level-by-level walk would meet B first. The pre-order walk
    // goes Root, A, Deep, B.
    deep.AddComponent<DemoScript2>();
    b.AddComponent<DemoScript2>();
    auto& demo = root.AddComponent<DemoScript1>();
    demo.targetTypeName = "DemoScript2";
    game.Frames(1);
    EXPECT_EQ(demo.current.Get(), deep.GetComponent<DemoScript2>()) << "the first child's subtree wins";
    ASSERT_EQ(demo.list.size(), 2u);
    EXPECT_EQ(demo.list[1].Get(), b.GetComponent<DemoScript2>());

    // Deep goes inactive along with its parent A, which leaves B's component as the one active
    // match.
    a.SetActive(false);
    EXPECT_EQ(ExtensityMethod::GetComponentsInChildren(root, "DemoScript2", false).size(), 1u);
    EXPECT_EQ(ExtensityMethod::GetComponentsInChildren(root, "DemoScript2", true).size(), 2u);
    EXPECT_EQ(ExtensityMethod::GetComponentInChildren(root, "Transform", false), &root.GetTransform());

    engine::LogCapture log;
    EXPECT_EQ(ExtensityMethod::GetComponentInChildren(a, "", false), nullptr);
    EXPECT_TRUE(log.Lines().empty()) << "an inactive root answers before the name is tested";
    EXPECT_TRUE(ExtensityMethod::GetComponentsInChildren(root, "", true).empty());
    EXPECT_TRUE(log.Contains("is NUll"));
}

TEST(ExtensityMethod, ListsLoseTheirDestroyedEntriesAndSortByName) {
    TestGame game;
    auto& c = game->CreateObject("c");
    auto& gone = game->CreateObject("gone");
    auto& a = game->CreateObject("a");
    // Two kinds of empty entry are covered: a reference that is null from the start and one whose
    // object is destroyed later. Four entries therefore shrink to two.
    std::vector<engine::Ref<engine::SceneObject>> list{&c, nullptr, &gone, &a};
    game->DestroyImmediate(gone);
    ExtensityMethod::ClearNullItem(list);
    ASSERT_EQ(list.size(), 2u);
    ExtensityMethod::SortByName(list, false);
    EXPECT_EQ(list[0]->Name(), "a");
    ExtensityMethod::SortByName(list, true);
    EXPECT_EQ(list[0]->Name(), "c");
    c.SetLayer(31);
    // Layer 31 is the sign bit of an int, so this mask is negative and must still match. A mask of
    // -1 has every bit set and 0 has none.
    EXPECT_TRUE(ExtensityMethod::IsInLayerMask(c, static_cast<int>(1u << 31)));
    EXPECT_TRUE(ExtensityMethod::IsInLayerMask(a, -1));
    EXPECT_FALSE(ExtensityMethod::IsInLayerMask(a, 0));
}
