/*
 * Tests the scene-authoring components: searching and filtering objects, swapping materials and
 * prefabs, capturing and rebuilding prefab nodes, and laying out transforms. Most tests build a
 * Yard, add objects under its root, call a component's method directly and compare the outcome,
 * where the order of a list counts as much as its content. The snow test instead runs a game with
 * an offscreen window and feeds it pointer presses.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/test_game.h"
#include "tools/easy_prefab.h"
#include "tools/layout_helpers.h"
#include "tools/replace_tools.h"
#include "tools/selector.h"

using engine::Ref;
using engine::SceneObject;
using testing_support::TestGame;

namespace {

// Keeps the order of the results. An empty reference becomes "-", so it shows up in a failed
// comparison instead of being followed.
std::vector<std::string> Names(const GameObjectSelector& s) {
    std::vector<std::string> out;
    for (const auto& r : s.results) out.push_back(r ? r->Object().Name() : "-");
    return out;
}

// The order of the members matters: each initializer uses the one before it, from the game to its
// root to the selector on that root. Objects added without a parent go under the root, where the
// selector finds them.
struct Yard {
    TestGame game;
    SceneObject& root = game->CreateObject("Root");
    GameObjectSelector& selector = root.AddComponent<GameObjectSelector>();
    SceneObject& Add(const char* name, const char* tag = "Untagged", SceneObject* parent = nullptr) {
        auto& o = game->CreateObject(name, &(parent ? *parent : root).GetTransform());
        o.SetTag(tag);
        return o;
    }
};

}  // namespace

TEST(Selector, ConditionsNarrowTheSearch) {
    Yard y;
    y.Add("Tree");
    y.Add("Tree_LOD1", "PlayerCar");
    auto& box = y.Add("Box", "Player");
    box.AddComponent<engine::BoxCollider>();
    auto& name = y.root.AddComponent<SelectorNameCondition>();
    name.Reset();
    y.selector.Reset();
    // "lod" drops Tree_LOD1, so case is ignored. The empty word must exclude nothing, although
    // every name contains an empty string.
    name.selfExceptWords = {"lod", ""};
    name.CullResultWithResearch();
    EXPECT_EQ(Names(y.selector), (std::vector<std::string>{"Root", "Tree", "Box"}));
    name.selfExceptWords = {};
    // One matching word is enough: "B" brings in Box, and "t" the other three, Tree by its
    // capital. Tree_LOD1 is back because the call searches again before it culls.
    name.selfExpectWords = {"B", "t"};
    name.CullResultWithResearch();
    EXPECT_EQ(Names(y.selector), (std::vector<std::string>{"Root", "Tree", "Tree_LOD1", "Box"}));

    auto& tag = y.root.AddComponent<SelectorTagAndLayerCondition>();
    tag.Reset();
    tag.expectTags = {"Player"};
    tag.CullResultWithResearch();
    EXPECT_EQ(Names(y.selector), (std::vector<std::string>{"Tree_LOD1", "Box"})) << "a substring test";

    auto& component = y.root.AddComponent<SelectorComponentCondition>();
    component.Reset();
    // Box, the one object with a collider, is left out. Root and Tree return although the tag
    // condition is still on the root, so a condition's call applies its own test to a new search
    // and not those of its neighbours.
    component.CullResultWithResearch();
    EXPECT_EQ(Names(y.selector), (std::vector<std::string>{"Root", "Tree", "Tree_LOD1"}));

    auto& height = y.root.AddComponent<SelectorTransformCondition>();
    height.Reset();
    y.game->Find("Root/Tree")->GetTransform().SetLocalPosition({0, 2, 0});
    // Fills the list again, Box included, before the transform culls, which are called here
    // without a search of their own. Flag 1 then leaves Tree, the one object that was raised.
    y.selector.SearchType();
    height.flag = 1;
    height.CullTranformLocalPositionY();
    EXPECT_EQ(Names(y.selector), (std::vector<std::string>{"Tree"}));
    height.flag = 7;
    height.CullTranformLocalScaleZ();
    EXPECT_TRUE(y.selector.results.empty());
}

TEST(Selector, HelpersAndAMissingRoot) {
    Yard y;
    engine::LogCapture log;
    // The empty root at index 0 is logged and skipped, and the search still goes on to the valid
    // one at index 1.
    y.selector.roots = {Ref<engine::Transform>(), Ref<engine::Transform>(&y.root.GetTransform())};
    y.selector.SearchType();
    EXPECT_TRUE(log.Contains("Null Root Item Elemnt At Index0"));
    EXPECT_EQ(Names(y.selector), (std::vector<std::string>{"Root"}));

    auto& a = y.Add("a");
    auto& b = y.Add("b");
    auto& c = y.Add("c");
    std::vector<Ref<SceneObject>> list{Ref<SceneObject>(&a), Ref<SceneObject>(&b), Ref<SceneObject>(&a),
                                       Ref<SceneObject>(), Ref<SceneObject>(&c)};
    // Five entries shrink to three: the empty one goes, and of the two mentions of a the later one
    // stays, which puts b in front.
    SelectorCondition::CullDuplicateItems(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Get(), &b);
    EXPECT_EQ(list[1].Get(), &a);

    // The enum form gives the bare type name, with All widened to "object". The string form takes
    // off the leading "engine." but keeps further qualifiers, and ends in a space.
    EXPECT_EQ(GameObjectSelector::GetFilterStr(GameObjectSelector::AssetType::Material), "t:Material");
    EXPECT_EQ(GameObjectSelector::GetFilterStr(GameObjectSelector::AssetType::All), "t:object");
    EXPECT_EQ(GameObjectSelector::GetFilterStr("engine.Material"), "t:Material ");
    EXPECT_EQ(GameObjectSelector::GetFilterStr("engine.widgets.Image"), "t:widgets.Image ");
    EXPECT_TRUE(GameObjectSelector::IsSubAssetType("engine.Sprite"));
    EXPECT_FALSE(GameObjectSelector::IsSubAssetType("engine.Material"));

    // The root has three children here, hence ":3". A number after the colon is replaced, even
    // with spaces and a sign around it as in ": -7 ", while other text such as ":A" is part of the
    // name and stays.
    struct Rename {
        const char* name;
        const char* expected;
    } cases[] = {{"Road", "Road:3"}, {"Road:5", "Road:3"}, {"Road:A", "Road:A:3"}, {"Road: -7 ", "Road:3"}};
    for (const auto& r : cases) {
        y.root.SetName(r.name);
        GameObjectSelector::RenameWithChildCount(y.root);
        EXPECT_EQ(y.root.Name(), r.expected) << r.name;
    }
    EXPECT_EQ(GameObjectSelector::FirstOrLastChildren(&y.root.GetTransform(), 3), &c.GetTransform());
    EXPECT_EQ(GameObjectSelector::GetRootParent(&a.GetTransform(), &y.root.GetTransform()), &y.root.GetTransform());
}

TEST(MaterialReplace, SwapsFollowChainsAndStopOnAMissingPair) {
    Yard y;
    auto& cone = y.Add("Cone");
    auto& mesh = cone.AddComponent<engine::MeshRenderer>();
    mesh.model = "Cone";
    auto original = mesh.SharedMaterials();
    ASSERT_FALSE(original.empty());
    y.selector.Reset();
    auto& renderers = y.root.AddComponent<SelectorRendererCondition>();
    renderers.Reset();
    auto& replace = y.root.AddComponent<MaterialReplace>();
    replace.Reset();
    // Narrows the selector's results to Cone, the one object with a mesh renderer, before Replace
    // is called without a target of its own.
    renderers.CullResultWithResearch();
    ASSERT_EQ(y.selector.results.size(), 1u);
    // Pairs are matched by index and applied in order, each to the result of the last: the
    // original becomes Paint, and Paint becomes Chrome, within one call.
    replace.oldMaterials = {original[0], "Paint"};
    replace.newMaterials = {"Paint", "Chrome"};
    replace.Replace();
    EXPECT_EQ(mesh.SharedMaterials()[0], "Chrome");
    EXPECT_EQ(mesh.materials[0], "Chrome") << "saved with the renderer";

    std::vector<std::string> list{"A", "A", "B"};
    MaterialReplace::ReplaceMaterial(list, "A", "C");
    EXPECT_EQ(list, (std::vector<std::string>{"C", "C", "B"}));

    // Two old names against one new one: Glass at index 1 has no partner, which must throw rather
    // than be passed over.
    replace.oldMaterials = {"Chrome", "Glass"};
    replace.newMaterials = {"Glass"};
    EXPECT_THROW(replace.Replace(), engine::ContentError);
}

TEST(PrefabList, SortsReportsConflictsAndCopiesPlaces) {
    Yard y;
    auto& holder = y.Add("{Props} list");
    auto& list = holder.AddComponent<SceneObjectPrefabList>();
    // Sorting goes by the last part of the path, so Rock comes before both Trees, which keep their
    // order. The empty entry is dropped, and the conflict is logged with the indices after
    // sorting, 1 and 2. A lookup of the shared name gives the later entry.
    list.prefabs = {"Scenery/Tree", "", "Props/Rock", "Other/Tree"};
    engine::LogCapture log;
    list.SortPrefabList();
    EXPECT_EQ(list.prefabs, (std::vector<std::string>{"Props/Rock", "Scenery/Tree", "Other/Tree"}));
    EXPECT_TRUE(log.Contains("{Props} listError name Conflict with element index 1 and 2")) << "the braces stay";
    EXPECT_EQ(list.GetPrefab("Tree"), "Other/Tree");
    EXPECT_EQ(list.GetPrefab("Bush"), "");

    auto& source = y.Add("Old");
    // A sibling behind the source makes the place check count: a target merely appended to the
    // root would land after this one.
    y.Add("After");
    source.GetTransform().SetLocalPosition({1, 2, 3});
    source.GetTransform().SetLocalScale({2, 2, 2});
    int place = source.GetTransform().SiblingIndex();
    auto& target = y.game->CreateObject("New");
    // Differs from the source's scale of 2, so the last check can tell that scale is not copied.
    target.GetTransform().SetLocalScale({5, 5, 5});
    SceneObjectPrefabReplace::CopyTransformInfo(Ref<engine::Transform>(&source.GetTransform()),
                                                Ref<engine::Transform>(&target.GetTransform()), true, true);
    EXPECT_EQ(target.Name(), "New");
    EXPECT_EQ(target.GetTransform().Parent(), &y.root.GetTransform());
    EXPECT_EQ(target.GetTransform().SiblingIndex(), place);
    EXPECT_EQ(target.GetTransform().LocalPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(target.GetTransform().LocalScale(), engine::Vec3(5, 5, 5));
}

namespace {
class Speedy : public EasyPrefabExData {
public:
    float speed = 0;
    bool fast = false;
    // The names registered here are the ones that SetExData entries must match, and each
    // registered value becomes one entry of dataList.
    void GetExData() override {
        EasyPrefabExData::GetExData();
        RegisterValue(speed, "speed");
        RegisterValue(fast, "fast");
    }
    static void Describe(engine::Type<Speedy>& type) {
        type.Base<EasyPrefabExData>().Field("speed", &Speedy::speed).Field("fast", &Speedy::fast);
    }
};
}  // namespace

TEST(EasyPrefabNode, CapturesInPreOrderAndRebuilds) {
    Yard y;
    engine::TypeOf<Speedy>();
    auto& node = y.root.AddComponent<EasyPrefabNode>();
    auto make = [&](const char* name, SceneObject& parent, const char* asset) -> SceneObject& {
        auto& o = y.Add(name, "Untagged", &parent);
        o.AddComponent<EasyPrefabNode>().assetName = asset;
        return o;
    };
    auto& a = make("A", y.root, "Props/Cone");
    a.GetTransform().SetLocalPosition({1, 0, 0});
    auto& a1 = make("A1", a, "Props/Cone");
    a1.GetTransform().SetLocalPosition({0, 1, 0});
    auto& b = make("B", y.root, "Props/Cone");
    make("Hidden", b, "Props/Cone");
    b.GetComponent<EasyPrefabNode>()->CreatBySelf = true;
    auto& loose = y.Add("Loose");
    make("UnderLoose", loose, "Props/Cone");

    // The capture goes parent first: A at depth 0, A1 at depth 1, B at depth 0, with the flag set
    // on the first of each group of siblings. Hidden is left out because its parent B has
    // CreatBySelf set, and UnderLoose because its parent carries no node.
    node.GetNowData();
    ASSERT_EQ(node.nodeList.size(), 3u);
    EXPECT_EQ(node.nodeList[0].depth, 0);
    EXPECT_TRUE(node.nodeList[0].isFirsrOfChild);
    EXPECT_EQ(node.nodeList[1].depth, 1);
    EXPECT_TRUE(node.nodeList[1].isFirsrOfChild);
    EXPECT_EQ(node.nodeList[2].depth, 0);
    EXPECT_FALSE(node.nodeList[2].isFirsrOfChild);
    EXPECT_TRUE(node.nodeList[0].prefab.empty());
    node.FillPrefabs();

    node.LoadAsset();
    // The replaced nodes leave during this frame. Loose then moves to the front, as the rebuilt A
    // and B were added behind it.
    y.game.Frames(1);
    ASSERT_EQ(y.root.Children().size(), 3u) << "the rebuilt nodes and the loose child";
    EXPECT_EQ(y.root.Children()[0]->Name(), "Loose");
    auto* newA = y.root.Children()[1];
    ASSERT_EQ(newA->Children().size(), 1u);
    EXPECT_EQ(newA->GetTransform().LocalPosition(), engine::Vec3(1, 0, 0));
    EXPECT_EQ(newA->Children()[0]->GetTransform().LocalPosition(), engine::Vec3(0, 1, 0));

    auto& carrier = y.Add("Carrier").AddComponent<Speedy>();
    // An entry must match in type as well as name: speed is a float, so the System.Double entry
    // with 9 does not overwrite 2.5. The boolean is read whatever its case.
    carrier.SetExData(
        {{"speed", "System.Single", "2.5"}, {"speed", "System.Double", "9"}, {"fast", "System.Boolean", "TRUE"}});
    EXPECT_FLOAT_EQ(carrier.speed, 2.5f);
    EXPECT_TRUE(carrier.fast);
    carrier.GetExData();
    ASSERT_EQ(carrier.dataList.size(), 2u);
    EXPECT_EQ(carrier.dataList[0].type, "System.Single");
    EXPECT_EQ(carrier.dataList[0].value, "2.5");
    EXPECT_THROW(carrier.SetExData({{"nothing", "System.Int32", "1"}}), engine::ContentError);
    EXPECT_THROW(carrier.SetExData({{"speed", "System.Single", "fast"}}), engine::ContentError);
}

TEST(EasyPrefabNode, ARebuildTwiceInOneFrameLeavesOneSetAndACaptureAfterItKeepsTheList) {
    Yard y;
    auto& node = y.root.AddComponent<EasyPrefabNode>();
    auto& a = y.Add("A", "Untagged", &y.root);
    a.AddComponent<EasyPrefabNode>().assetName = "Props/Cone";
    auto& a1 = y.Add("A1", "Untagged", &a);
    a1.AddComponent<EasyPrefabNode>().assetName = "Props/Cone";
    node.GetNowData();
    node.FillPrefabs();
    ASSERT_EQ(node.nodeList.size(), 2u);

    node.LoadAsset();
    // The second rebuild comes while the nodes of the first and the originals may still hang under
    // the root. It must retire both, and the capture that follows must count neither, or the list
    // would grow beyond A and A1.
    node.LoadAsset();
    node.GetNowData();
    EXPECT_EQ(node.nodeList.size(), 2u) << "the nodes on their way out are not captured";
    y.game.Frames(1);
    ASSERT_EQ(y.root.Children().size(), 1u) << "one rebuilt set";
    EXPECT_EQ(y.root.Children()[0]->Children().size(), 1u);
    node.GetNowData();
    EXPECT_EQ(node.nodeList.size(), 2u);
}

TEST(LayoutHelpers, SnapAdjustAndGrid) {
    // 1.26 / 0.5 = 2.52 goes to 3 units, or 1.5, but the exact half 1.25 / 0.5 = 2.5 goes to 2
    // units, or 1.0, and negatives mirror this. A unit of 0 returns the value unchanged.
    struct Snap {
        float value, unit, expected;
    } cases[] = {
        {1.26f, 0.5f, 1.5f}, {1.25f, 0.5f, 1.0f}, {-1.25f, 0.5f, -1.0f}, {-1.3f, 0.5f, -1.5f}, {3.7f, 0, 3.7f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(SnapTransformValue::snapFloat(c.value, c.unit), c.expected) << c.value;

    Yard y;
    auto& adjust = y.root.AddComponent<TransformAdjust>();
    adjust.targetProperties = TransformProperties::Scale;
    adjust.targetSpace = TransformAdjustSpace::World;
    // The value is added to the scale: 1 + 1 = 2 on x, while the zeros leave y and z at 1.
    // Multiplying would have flattened them.
    adjust.adjustValue = {1, 0, 0};
    adjust.Adjust();
    EXPECT_EQ(y.root.GetTransform().LocalScale(), engine::Vec3(2, 1, 1));

    auto& grid = y.root.AddComponent<GridSetPosition>();
    grid.targetRoot = Ref<engine::Transform>(&y.root.GetTransform());
    // Thirty cells overfill the default grid of five by five with a step of 10. Cell 7 is column 2
    // of row 1, so (20, 0, 10); cell 26 starts over as 26 - 25 = 1, so (10, 0, 0).
    for (int i = 0; i < 30; ++i) y.Add("cell");
    EXPECT_TRUE(grid.CheckNeedSortPosition());
    grid.SortPosition();
    EXPECT_FALSE(grid.CheckNeedSortPosition());
    auto at = [&](size_t i) { return y.root.GetTransform().Child(i).LocalPosition(); };
    EXPECT_EQ(at(0), engine::Vec3(0, 0, 0));
    EXPECT_EQ(at(7), engine::Vec3(20, 0, 10));
    EXPECT_EQ(at(24), engine::Vec3(40, 0, 40));
    EXPECT_EQ(at(26), engine::Vec3(10, 0, 0)) << "a second layer at the same height";
}

TEST(DrawingSnow, OverlayButtonsSwitchOneEffectOn) {
    testing_support::GameOptions options;
    options.windowWidth = 640;
    options.windowHeight = 360;
    TestGame game(options);
    auto& holder = game->CreateObject("Snow");
    auto& snow = holder.AddComponent<Snow>();
    auto& blizzard = game->CreateObject("Blizzard");
    auto& fast = game->CreateObject("FastSnow");
    auto& fluffy = game->CreateObject("FluffySnow");
    snow.Blizzard = Ref<SceneObject>(&blizzard);
    snow.FastSnow = Ref<SceneObject>(&fast);
    snow.FluffySnow = Ref<SceneObject>(&fluffy);
    game.Frames(2);
    EXPECT_FALSE(blizzard.IsActiveSelf() || fast.IsActiveSelf() || fluffy.IsActiveSelf()) << "all off at start";

    // The buttons stand in a column from the top left: 25 px high with gaps of 6 px.
    auto press = [&](int row) {
        float h = 360 * 0.07f, gap = h * 0.25f;
        // Pointer positions count y from the bottom, so rows are subtracted from the window
        // height. For row 1 that is 360 - 6.3 - 31.5 - 12.6 = 309.6, the middle of the button.
        engine::Vec2 at{gap + 20, 360 - gap - row * (h + gap) - h / 2};
        auto& input = engine::Input::Get();
        input.QueuePointer(0, at, true);
        // Press and release get a frame each, so that the overlay sees the button held before it
        // is let go.
        game.Frames(1);
        input.QueuePointer(0, at, false);
        game.Frames(1);
    };
    press(1);
    EXPECT_TRUE(fast.IsActiveSelf());
    EXPECT_FALSE(blizzard.IsActiveSelf() || fluffy.IsActiveSelf());
    press(0);
    EXPECT_TRUE(blizzard.IsActiveSelf());
    EXPECT_FALSE(fast.IsActiveSelf());
    // Row 3 turns no effect on, and switches off the one that was running.
    press(3);
    EXPECT_FALSE(blizzard.IsActiveSelf() || fast.IsActiveSelf() || fluffy.IsActiveSelf());
}
