/*
 * Runs MissionHandle and its MissionNode children through wiring, starting, finishing, saving and
 * rebuilding. The fixture puts one node per letter under a level object and calls InitNodes, which
 * fills the handle's node list and the nodes' successors; tests then finish nodes by hand and read
 * the flags, object names and nowTarget. A rebuild goes SaveNodes, LoadNode, one frame, InitNodes,
 * in that order. The last two tests load the game's own item templates and need no graph.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/builder.h"
#include "gameplay/mission/mission_node.h"
#include "support/test_game.h"

using engine::Vec3;
using testing_support::TestGame;
using Type = MissionNode::MissionNodeType;

namespace {

/// A step that counts its starts and completes only when told.
class CountingNode : public MissionNode {
public:
    int starts = 0;
    void MissionStart() override {
        // The base call sets isActive, the name suffix and the handle's nowTarget; without it only
        // the count would change.
        MissionNode::MissionStart();
        ++starts;
    }
    // Ends the step and passes control on: for S1 in "SPPS" this clears S1 and then starts P1 and
    // P2 before returning.
    void Finish() {
        MissionComplete();
        StartNextNodes();
    }
    static void Describe(engine::Type<CountingNode>& type) { type.Base<MissionNode>(); }
};

class MissionGraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeOf<CountingNode>();
        level = &game->CreateObject("Level1");
        handle = &level->AddComponent<MissionHandle>();
    }

    /// Nodes below the level, one per letter: 'S' a sequence node, 'P' a parallel one.
    std::vector<CountingNode*> Graph(std::string_view types) {
        std::vector<CountingNode*> out;
        // The letters are counted apart, so "SPSPPS" yields S1, P1, S2, P2, P3, S3.
        int s = 0, p = 0;
        for (char c : types) {
            std::string name = c == 'S' ? "S" + std::to_string(++s) : "P" + std::to_string(++p);
            auto& node = game->CreateObject(name, &level->GetTransform()).AddComponent<CountingNode>();
            node.nodeName = name;
            node.type = c == 'S' ? Type::Sequence : Type::Parallel;
            out.push_back(&node);
        }
        // Wiring waits until every node exists, because a node's successors are siblings created
        // after it.
        handle->InitNodes();
        return out;
    }

    // Joins the successors' names in link order, as in "P1,P2"; a node with nothing behind it
    // gives an empty string.
    static std::string Successors(const MissionNode& node) {
        std::string out;
        for (const auto& next : node.nextNodes) out += (out.empty() ? "" : ",") + next->nodeName;
        return out;
    }

    TestGame game;
    engine::SceneObject* level = nullptr;
    MissionHandle* handle = nullptr;
};

// A sequence node leads to the whole run of parallel nodes behind it, or to the next sequence node
// if there is no run. Each parallel node leads to the sequence node that ends its run, not to its
// neighbour: in "SPPS", S1 gives "P1,P2" while P1 and P2 both give "S2".
TEST_F(MissionGraphTest, WiresSequencesToTheRunOfParallelNodesBehindThem) {
    struct Case {
        const char* types;
        std::vector<std::string> successors;
    } cases[] = {
        {"SSS", {"S2", "S3", ""}}, {"SPPS", {"P1,P2", "S2", "S2", ""}},
        {"SP", {"P1", ""}},        {"SPSPPS", {"P1", "S2", "P2,P3", "S3", "S3", ""}},
        {"PPS", {"S1", "S1", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.types);
        // The child list is copied first because destroying a child changes it. The nodes must go
        // at once, or InitNodes would still meet those of the previous case.
        for (auto* child : std::vector(level->Children())) game->DestroyImmediate(*child);
        auto nodes = Graph(c.types);
        ASSERT_EQ(handle->nodes.size(), nodes.size());
        for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(Successors(*nodes[i]), c.successors[i]) << "node " << i;
    }
}

// Successors start in link order within Finish, so after S1 ends P1 starts first and P2 last,
// which leaves nowTarget on P2.
TEST_F(MissionGraphTest, ANodeShowsItsStateInItsNameAndTheHandleTracksTheLastStarted) {
    auto nodes = Graph("SPPS");
    EXPECT_EQ(nodes[0]->Object().Name(), "S1") << "initialised nodes bear their node name";
    nodes[0]->MissionStart();
    EXPECT_TRUE(nodes[0]->isActive);
    EXPECT_EQ(nodes[0]->Object().Name(), "S1--Running...");
    EXPECT_EQ(handle->nowTarget.Get(), nodes[0]);

    nodes[0]->Finish();
    EXPECT_FALSE(nodes[0]->isActive);
    EXPECT_EQ(nodes[0]->Object().Name(), "S1-Finish");
    EXPECT_TRUE(nodes[1]->isActive && nodes[2]->isActive) << "both branches run";
    EXPECT_EQ(handle->nowTarget.Get(), nodes[2]) << "the last one started";

    // No join: the node behind the run starts once for each branch that ends.
    nodes[1]->Finish();
    EXPECT_EQ(nodes[3]->starts, 1);
    nodes[2]->Finish();
    EXPECT_EQ(nodes[3]->starts, 2);
}

TEST_F(MissionGraphTest, SavedNodesAreRebuiltFromTheirTemplatesInPlace) {
    // The template path is this prefix plus the node's name, so both names below must exist as
    // templates under "Items/".
    handle->loadPath = "Items/";
    auto nodes = Graph("SS");
    nodes[0]->nodeName = "(引导点)GuidePoint";
    nodes[0]->GetTransform().SetPosition({5, 0, 12});
    nodes[0]->GetTransform().SetEulerAngles({0, 90, 0});
    nodes[1]->nodeName = "(完成任务)MissionComplete";
    nodes[1]->type = Type::Parallel;
    // The record has to carry name, type, position and rotation, as the placed nodes are replaced
    // and nothing else remembers them.
    handle->SaveNodes();
    ASSERT_EQ(handle->nodesSave.size(), 2u);
    EXPECT_EQ(handle->nodesSave[1].type, Type::Parallel);

    handle->LoadNode();
    game.Frames(1);  // The old nodes go at the end of the frame.
    // Called after that frame so that the handle lists the two rebuilt nodes and not the ones they
    // replace.
    handle->InitNodes();
    ASSERT_EQ(handle->nodes.size(), 2u);
    auto& guide = handle->nodes[0]->Object();
    EXPECT_EQ(guide.Parent(), level);
    EXPECT_EQ(guide.TemplatePath(), "Items/(引导点)GuidePoint");
    EXPECT_NEAR(glm::length(guide.GetTransform().Position() - Vec3(5, 0, 12)), 0, 1e-4);
    EXPECT_NEAR(guide.GetTransform().EulerAngles().y, 90, 1e-3);
    EXPECT_EQ(handle->nodes[0]->missionHandle.Get(), handle);
    EXPECT_EQ(handle->nodes[1]->type, Type::Parallel);
    EXPECT_EQ(game->Faults(), 0);
}

// "arrwos" is a template without a MissionNode. LoadNode builds the first record, logs the second
// and gives up there, so one node is left of three records.
TEST_F(MissionGraphTest, ASavedRecordWithoutANodeStopsTheRebuild) {
    handle->loadPath = "Items/";
    handle->nodesSave = {{"(引导点)GuidePoint"}, {"arrwos"}, {"(完成任务)MissionComplete"}};
    engine::LogCapture log;
    handle->LoadNode();
    EXPECT_TRUE(log.Contains("没有绑定节点:arrwos"));
    // No frame is needed before this call, as no nodes were placed that would have to go first.
    handle->InitNodes();
    ASSERT_EQ(handle->nodes.size(), 1u) << "the records after the broken one are not built";
    EXPECT_EQ(handle->nodes[0]->Object().Name(), "(引导点)GuidePoint");
}

TEST_F(MissionGraphTest, AnEmptySaveKeepsThePlacedNodes) {
    auto nodes = Graph("SS");
    handle->LoadNode();
    // The frame gives a deferred destroy the chance to happen, so nodes wrongly marked for removal
    // would be gone by the check.
    game.Frames(1);
    handle->InitNodes();
    EXPECT_EQ(handle->nodes.size(), 2u);
    EXPECT_EQ(handle->nodes[0].Get(), nodes[0]);
}

}  // namespace

namespace {

// A node has a field called type, and a saved component already uses the key "type" for its class.
// The field is therefore written as "_type", and it must survive both a build from the saved value
// and a clone.
TEST(MissionNodeContentTest, ANodesTypeIsWrittenBesideItsComponentType) {
    TestGame game;
    engine::SceneObject& tip = game->InstantiateOrThrow("Items/(Level1Tip1)");
    ASSERT_EQ(tip.GetComponent<MissionNode>()->type, Type::Parallel);
    engine::Value saved = engine::Builder::Save(game.Engine(), tip);
    const engine::Value& entry = saved["components"][0];
    EXPECT_EQ(entry["type"].AsString(), "TipNode");
    EXPECT_EQ(entry["_type"].AsString(), "Parallel");

    engine::Builder builder(game.Engine(), "saved tip", true);
    engine::SceneObject& again = builder.BuildRoot(saved);
    builder.Finish();
    EXPECT_EQ(again.GetComponent<MissionNode>()->type, Type::Parallel);
    builder.Abandon();
    EXPECT_EQ(game->Clone(tip).GetComponent<MissionNode>()->type, Type::Parallel);
}

TEST(MissionNodeContentTest, EveryStepTemplateLoadsWithItsNode) {
    TestGame game;
    int steps = 0;
    for (const auto& path : game->GetResources().List("template")) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (path.rfind("Items/", 0) != 0) continue;
        SCOPED_TRACE(path);
        engine::SceneObject& o = game->InstantiateOrThrow(path);
        if (path == "Items/arrwos") continue;  // Painted arrows, a decoration.
        auto* node = o.GetComponent<MissionNode>();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ("Items/" + node->nodeName, path) << "a saved node finds its template by its name";
        ++steps;
    }
    // A lower bound, so that an empty or shortened template list cannot pass by skipping the loop.
    EXPECT_GE(steps, 12);
    for (const char* root : {"MissionArrow", "Tip1", "Tip2"}) game->InstantiateOrThrow(root);
    // Lets the loaded objects live through two frames, so faults raised while they run are counted
    // too.
    game.Frames(2);
    EXPECT_EQ(game->Faults(), 0);
}

}  // namespace
