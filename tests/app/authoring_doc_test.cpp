/*
 * Runs the shell commands printed in docs/authoring.md on a temporary copy of the workbench
 * template and checks the JSON that the tool saves. Run(i) takes the i-th command from Examples(),
 * points it at the built binary and the copy, and returns the parsed file, which the test then
 * searches with Child(). Examples are picked by position, so reordering the commands on the page
 * breaks the checks here. Two further tests start the tool themselves, one with steps that must
 * fail and one for the text that `show` prints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "engine/core/value.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using engine::Value;

namespace {

/// The commands of the page's shell blocks, continuation lines joined.
std::vector<std::string> Examples() {
    std::string page = testing_support::ReadFile(fs::path(KERBSIDE_SOURCE_DIR) / "docs/authoring.md");
    std::vector<std::string> out;
    std::istringstream lines(page);
    std::string line, command;
    bool inBlock = false;
    while (std::getline(lines, line)) {
        // A fence line with a language after the backticks toggles too, so blocks of any language
        // are read; the prefix test below picks the commands out of them.
        if (line.rfind("```", 0) == 0) {
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock) continue;
        // The backslash is dropped and the next line is appended as it stands, so a command split
        // over three lines comes out as one string, with the indentation of its later lines kept.
        bool more = !line.empty() && line.back() == '\\';
        if (more) line.pop_back();
        command += line;
        if (!more) {
            // The command has to start the line, which Run() relies on when it replaces the
            // program name at index 0.
            if (command.rfind("kerbside-author ", 0) == 0) out.push_back(command);
            command.clear();
        }
    }
    return out;
}

// Looks at direct children only and returns the first match, or nullptr. The pointer leads into
// `v`, so the caller has to keep that value alive while using it.
const Value* Child(const Value& v, const std::string& name) {
    for (const auto& c : v["children"].AsArray())
        if (c["name"].IsString() && c["name"].AsString() == name) return &c;
    return nullptr;
}

class AuthoringDoc : public ::testing::Test {
protected:
    /// Runs example `i` on a copy of the workbench; the saved file.
    Value Run(size_t i) {
        auto examples = Examples();
        // The ASSERT macros need a function that returns void, so the checks in here only record a
        // failure; for a missing example, `at` then throws and ends the test.
        EXPECT_LT(i, examples.size());
        std::string cmd = examples.at(i);
        const std::string file = "content/templates/Playground/Workbench.json";
        auto at = cmd.find(file);
        EXPECT_NE(at, std::string::npos);
        fs::path copy = dir.Path() / "Workbench.json";
        // One test calls Run() seven times in the same folder. Overwriting gives every example the
        // untouched workbench, and without the option the second copy would throw.
        fs::copy_file(fs::path(KERBSIDE_SOURCE_DIR) / file, copy, fs::copy_options::overwrite_existing);
        // The file name is replaced before the program name because `at` was measured in the
        // unchanged command; a longer program path put in first would shift it. The single quotes
        // keep a path with spaces as one shell word.
        cmd.replace(at, file.size(), "'" + copy.string() + "'");
        cmd.replace(0, std::string("kerbside-author").size(),
                    "'" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-author'");
        int status = std::system((cmd + " 2>&1").c_str());
        // WIFEXITED tells a normal exit from death by a signal, for which WEXITSTATUS has no
        // meaning.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        return Value::Parse(testing_support::ReadFile(copy));
    }
    testing_support::TempDir dir;
};

TEST_F(AuthoringDoc, EveryExampleRunsAndDoesWhatThePageSays) {
    // An example added to the page fails here until it gets a check of its own below.
    ASSERT_EQ(Examples().size(), 7u);

    Value selected = Run(0);
    const Value& results = selected["components"][0]["results"];
    ASSERT_EQ(results.Size(), 1u) << selected.ToPrettyJson();
    EXPECT_NE(results[0].AsString().find("LampEast"), std::string::npos);

    Value swapped = Run(1);
    // Searching the child's whole JSON finds the material wherever it sits in that subtree.
    EXPECT_NE(Child(swapped, "LampEast")->ToJson().find("Glow"), std::string::npos) << swapped.ToPrettyJson();
    EXPECT_EQ(Child(swapped, "LampSpare")->ToJson().find("Glow"), std::string::npos);

    Value rebuilt = Run(2);
    const Value* stack = Child(rebuilt, "ConeStack");
    ASSERT_NE(stack, nullptr);
    const Value& nodes = (*stack)["components"][0]["nodeList"];
    ASSERT_EQ(nodes.Size(), 3u) << stack->ToPrettyJson();
    EXPECT_EQ(nodes[0]["prefab"].AsString(), "Scenery/LampPost");
    EXPECT_EQ(nodes[1]["depth"].AsInt(), 1);
    EXPECT_EQ(nodes[2]["prefab"].AsString(), "Props/Cone");
    // Three records but two direct children: the record with depth 1 is nested under another node.
    EXPECT_EQ((*stack)["children"].Size(), 2u) << "the old nodes are gone, the rebuilt ones saved";

    Value thinned = Run(3);
    const Value* draft = Child(thinned, "LayoutDraft");
    ASSERT_NE(draft, nullptr);
    // A tag that never occurs reads as 0 from the map, so it fails the counts below like any wrong
    // number.
    std::map<std::string, int> tags;
    std::vector<double> stopZ;
    for (const auto& c : (*draft)["children"].AsArray()) {
        if (!c["tag"].IsString()) continue;
        ++tags[c["tag"].AsString()];
        if (c["tag"].AsString() == "MissionPoint") stopZ.push_back(c["position"][2].AsDouble());
    }
    EXPECT_EQ(tags["MissionPoint"], 2) << draft->ToPrettyJson();
    EXPECT_EQ(tags["FinalPoint"], 1);
    EXPECT_EQ(tags["RoadPoint"], 2) << "the road markers stay in the file";
    const Value* start = Child(*draft, "Start");
    ASSERT_NE(start, nullptr);
    EXPECT_DOUBLE_EQ((*start)["position"][1].AsDouble(), 2.5);
    double startZ = (*start)["position"][2].AsDouble();
    // Any of the four stops will do, as long as the next check finds no remaining MissionPoint at
    // the same z. With stops left at 4 and 12, for example, a start at 8 passes and one at 12
    // fails.
    EXPECT_TRUE(startZ == 4 || startZ == 8 || startZ == 12 || startZ == 16) << "on one of the stops";
    EXPECT_EQ(std::count(stopZ.begin(), stopZ.end(), startZ), 0) << "one that went";

    Value marked = Run(4);
    const Value* marks = Child(marked, "BayMarks");
    ASSERT_NE(marks, nullptr);
    // A child saved without a position or angles counts as 0 for that value.
    std::vector<std::pair<double, double>> cones;  // x and yaw of each cone made
    for (const auto& c : (*marks)["children"].AsArray())
        if (c["from"].IsString() && c["from"].AsString() == "Props/Cone")
            cones.emplace_back(c["position"].IsNull() ? 0 : c["position"][0].AsDouble(),
                               c["angles"].IsNull() ? 0 : c["angles"][1].AsDouble());
    ASSERT_EQ(cones.size(), 2u) << marks->ToPrettyJson();
    EXPECT_EQ(cones[0].first, 0);
    EXPECT_EQ(cones[1].first, 5);
    EXPECT_NEAR(cones[1].second, 45, 1e-3);
    EXPECT_EQ((*marks)["components"][0]["autoGenerate"][0]["CreatePosition"].Size(), 2u);

    Value snapped = Run(5);
    const Value* marker = Child(snapped, "Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_DOUBLE_EQ((*marker)["position"][0].AsDouble(), 1.5);
    EXPECT_DOUBLE_EQ((*marker)["position"][2].AsDouble(), 4.0);
    EXPECT_NEAR((*marker)["angles"][1].AsDouble(), 45.0, 1e-3);

    Value measured = Run(6);
    const Value* crate = Child(measured, "LooseCrate");
    ASSERT_NE(crate, nullptr);
    const Value& pivot = (*crate)["components"][0];
    EXPECT_NEAR(pivot["lowest"].AsDouble(), -0.4, 1e-5) << crate->ToPrettyJson();
    EXPECT_NEAR(pivot["offset"].AsDouble(), 0.8, 1e-5);
}

TEST_F(AuthoringDoc, AFailedOperationSavesNothing) {
    // Each stops with an error part-way; the file must stay as it was.
    const char* cases[] = {
        // Too few new materials for the old ones.
        "'call SelectorRendererCondition.Reset' 'call SelectorRendererCondition.CullResultWithResearch' "
        "'set MaterialReplace.oldMaterials [\"Lamp\", \"Glass\"]' 'call MaterialReplace.Reset' "
        "'call MaterialReplace.Replace'",
        // A renderer cull over results that are not renderers.
        "'call SelectorRendererCondition.Reset' 'set GameObjectSelector.targetTypeName Transform' "
        "'call GameObjectSelector.SearchType' 'call SelectorRendererCondition.CullResult'",
        // A nested-template record without its template, after the old nodes are gone.
        "'set ConeStack:EasyPrefabNode.nodeList [{\"name\": \"Loose\", \"depth\": 0}]' "
        "'call ConeStack:EasyPrefabNode.LoadAsset'",
        // A value the component works out itself.
        "'call Marker:SnapTransformValue.SnapValue' 'set LooseCrate:PivotBottomOffset.lowest 3'",
    };
    // All the cases share this one copy. That works because each must leave it unchanged, so the
    // next starts from the same bytes.
    fs::path copy = dir.Path() / "Workbench.json";
    fs::copy_file(fs::path(KERBSIDE_SOURCE_DIR) / "content/templates/Playground/Workbench.json", copy);
    std::string before = testing_support::ReadFile(copy);
    for (const char* steps : cases) {
        std::string cmd = "'" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-author' '" + copy.string() + "' " +
                          steps + " 2>/dev/null";
        int status = std::system(cmd.c_str());
        // Exactly 1 is asked for, so a binary the shell cannot find, which gives 127, does not
        // pass as a refused operation.
        EXPECT_EQ(WEXITSTATUS(status), 1) << steps;
        EXPECT_EQ(testing_support::ReadFile(copy), before) << steps;
    }
}

TEST_F(AuthoringDoc, ShowPrintsFieldsAndMarksTheWorkedOutOnes) {
    fs::path copy = dir.Path() / "Workbench.json";
    fs::copy_file(fs::path(KERBSIDE_SOURCE_DIR) / "content/templates/Playground/Workbench.json", copy);
    fs::path out = dir.Path() / "shown.txt";
    std::string cmd = "'" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-author' '" + copy.string() +
                      "' 'show Marker:SnapTransformValue' 'show LooseCrate:PivotBottomOffset' > '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string shown = testing_support::ReadFile(out);
    EXPECT_NE(shown.find("SnapTransformValue on \"Marker\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("localRotationSnapUnit: [0,45,0]"), std::string::npos) << shown;
    // This copy has not been measured, so the stored 0 is printed; the last example on the page is
    // what turns it into -0.4.
    EXPECT_NE(shown.find("lowest (worked out): 0"), std::string::npos) << shown;
}

}  // namespace
