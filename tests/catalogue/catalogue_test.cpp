/*
 * Holds the catalogue to what the game can load: each record is loaded according to its kind,
 * unloading is followed in the game's resources, and scene, layer, tag and axis names are compared
 * with the engine's own. One test instead runs the kerbside-catalogue tool on a small invented
 * content tree, reads the header it writes, and runs it again to see when the output changes. The
 * catalogue's static calls take no game argument, so the tests that load or unload through them
 * create a TestGame first.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "catalogue/catalogue_data.h"
#include "catalogue/catalogue_names.h"
#include "engine/input/input.h"
#include "engine/render/model.h"
#include "engine/scene/engine.h"
#include "engine/scene/layer_mask.h"
#include "support/test_game.h"

using namespace catalogue;
using testing_support::TestGame;

TEST(Catalogue, EveryRecordLoads) {
    TestGame game;
    auto& resources = game->GetResources();
    const auto& all = SRResources::GetContentsRecursive();
    // Compares addresses, not contents: both calls must return the same list.
    EXPECT_EQ(&all, &SRResources::GetContentsRecursive()) << "built once";
    ASSERT_GT(all.size(), 60u);
    for (const auto& r : all) {
        switch (r.kind) {
            case ResourceKind::Template: {
                auto* made = game->Instantiate(r.path);
                EXPECT_NE(made, nullptr) << r.path;
                // Taken down at once, so the templates do not pile up in the scene while the loop
                // runs.
                if (made) game->DestroyImmediate(*made);
                break;
            }
            case ResourceKind::Texture:
                EXPECT_TRUE(resources.Exists("picture", r.path)) << r.path;
                break;
            case ResourceKind::Text:
                EXPECT_NO_THROW(resources.LoadJson("text", r.path)) << r.path;
                break;
            case ResourceKind::Material:
                // Sky materials live with the skies, the others with the models' materials.
                if (resources.Exists("sky", r.path))
                    EXPECT_NO_THROW(engine::ModelLibrary::Find()->EditSky(r.path)) << r.path;
                else
                    EXPECT_NO_THROW(engine::ModelLibrary::Find()->LoadMaterial(r.path)) << r.path;
                break;
            default:
                // A record of any other kind fails the test, so a new kind needs a case here that
                // loads it.
                ADD_FAILURE() << "no such resources in the game: " << r.path;
        }
    }
    // Equal because the Level folder has no folders below it.
    EXPECT_EQ(SRResources::Level::GetContentsRecursive(), SRResources::Level::GetContents());
    EXPECT_EQ(SRResources::gde_data().path, "gde_data");
    EXPECT_EQ(SRResources::GetContents(ResourceKind::Text).size(), 1u);
    EXPECT_EQ(SRResources::Level::Level1().path, "Level/Level1");
    EXPECT_EQ(SRResources::Level::GetContents().front().name, "Level1") << "levels in their number order";
    EXPECT_EQ(SRResources::CarTex::Wheel1().path, "CarTex/Wheel1");
    EXPECT_EQ(SRResources::CarTex::Wheel1().kind, ResourceKind::Texture);
    EXPECT_EQ(SRResources::skymat::Sky1().kind, ResourceKind::Material);

    // The root lists its own records, then the game's folders in their order.
    const auto& own = SRResources::GetContents();
    // Guards the index on the next line. If the root had 3 records of its own, they would be 0 to
    // 2 in the full list and the first level would be at 3.
    ASSERT_GT(all.size(), own.size());
    EXPECT_EQ(all[own.size()], SRResources::Level::GetContents().front());
}

TEST(Catalogue, UnloadAllForgetsWhatWasLoaded) {
    TestGame game;
    auto& resources = game->GetResources();
    resources.LoadJson("template", SRResources::Level::Level1().path);
    // A second folder is loaded so that the test can tell unloading one folder from unloading
    // everything.
    resources.LoadJson("template", SRResources::Items::Node().path);
    ASSERT_TRUE(resources.IsLoaded("template", "Level/Level1"));
    SRResources::Level::UnloadAll();
    EXPECT_FALSE(resources.IsLoaded("template", "Level/Level1"));
    EXPECT_TRUE(resources.IsLoaded("template", "Items/Node")) << "another folder keeps its own";
    SRResources::UnloadAllRecursive();
    EXPECT_FALSE(resources.IsLoaded("template", "Items/Node"));

    // An edited sky is read again from its file after unloading.
    auto* library = engine::ModelLibrary::Find();
    const auto& sky = SRResources::skymat::Sky1();
    // EditSky gives access to the shared sky itself, so the change on the next line is seen by
    // later calls too. The old exposure is kept as a plain number; if unloading did not drop the
    // sky, the last check would read one more than it.
    float exposure = library->EditSky(sky.path).exposure;
    library->EditSky(sky.path).exposure = exposure + 1;
    SRResources::skymat::UnloadAll();
    EXPECT_FLOAT_EQ(library->EditSky(sky.path).exposure, exposure);
}

namespace {
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Creates missing parent folders first, since ofstream does not. An existing file is overwritten.
void Touch(const std::filesystem::path& p, const std::string& text = "{}") {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}
}  // namespace

TEST(Catalogue, TheBuildListsNewContentWithoutEditing) {
    testing_support::TempDir dir;
    auto content = dir.Path() / "content", out = dir.Path() / "out";
    // The levels are listed out of order and include a two-digit one, which the ordering check
    // below needs.
    for (const char* f : {"templates/Level/Level2.json", "templates/Level/Level10.json", "templates/Level/Level1.json",
                          "templates/Skin/Rail.json", "templates/Tip1.json", "templates/(停车点)ParkPoint.json",
                          "skies/skymat/Sky1.json", "pictures/CarTex/Wheel1.svg", "data/gde_data.json"})
        Touch(content / f);
    std::string tool = "'" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-catalogue' '" + content.string() + "' '" +
                       out.string() + "'";
    ASSERT_EQ(std::system(tool.c_str()), 0);
    std::string header = ReadFile(out / "catalogue/catalogue_data.h");
    // Index 2 shows that levels are sorted by number: 1, 2, 10. Sorted as text they would be 1,
    // 10, 2, and Level10 would be at index 1.
    EXPECT_NE(header.find("Level10() { return Folder().GetContents()[2]; }"), std::string::npos) << header;
    // The brackets in the file name cannot be part of a C++ identifier, so they are dropped and
    // the characters inside them stay.
    EXPECT_NE(header.find("停车点ParkPoint()"), std::string::npos);
    EXPECT_NE(header.find("struct CarTex"), std::string::npos);
    EXPECT_NE(header.find("struct skymat"), std::string::npos);
    EXPECT_EQ(header.find("Skin"), std::string::npos) << "the garage's decorations are not listed";
    EXPECT_LT(header.find("struct Level"), header.find("struct skymat"));
    EXPECT_NE(ReadFile(out / "catalogue/catalogue_data.cpp").find("\"Level/Level10\""), std::string::npos);

    // The time is taken before the second run on the same content; a rewrite, even with equal
    // text, would normally move it.
    auto stamp = std::filesystem::last_write_time(out / "catalogue/catalogue_data.h");
    ASSERT_EQ(std::system(tool.c_str()), 0);
    EXPECT_EQ(std::filesystem::last_write_time(out / "catalogue/catalogue_data.h"), stamp)
        << "an unchanged catalogue is not rewritten, so nothing rebuilds";
    Touch(content / "templates/Level/Level11.json");
    ASSERT_EQ(std::system(tool.c_str()), 0);
    EXPECT_NE(ReadFile(out / "catalogue/catalogue_data.h").find("Level11()"), std::string::npos);
}

TEST(Catalogue, NamesAgreeWithTheEngine) {
    TestGame game;
    const auto& config = game->Config();
    ASSERT_EQ(SRScenes::All().size(), 8u);
    EXPECT_EQ(SRScenes::ingame().buildIndex, 7);
    // buildIndex is a position in the engine's build order. `at` throws on an index outside it,
    // and the size check that follows catches scenes the table lacks.
    for (const auto& s : SRScenes::All()) EXPECT_EQ(config.buildOrder.at(static_cast<size_t>(s.buildIndex)), s.name);
    EXPECT_EQ(config.buildOrder.size(), SRScenes::All().size());

    ASSERT_EQ(SRLayers::All().size(), 28u);
    EXPECT_EQ(SRLayers::NpcCar().layer, 22);
    // A mask is 1 shifted left by the layer number: layer 22 gives 4194304, layer 8 gives 256 and
    // layer 30 gives 1073741824.
    EXPECT_EQ(SRLayerMask::NpcCar, 4194304);
    EXPECT_EQ(SRLayerMask::Vehicle, 256);
    EXPECT_EQ(SRLayerMask::CarCreatTrigger, 1073741824);
    size_t named = 0;
    // Layers without a name are empty strings in the configuration. Each comparison adds 0 or 1,
    // so this counts the named ones.
    for (size_t i = 0; i < config.layers.size(); ++i) named += !config.layers[i].empty();
    EXPECT_EQ(named, SRLayers::All().size());
    for (const auto& l : SRLayers::All()) {
        EXPECT_EQ(engine::LayerMask::NameToLayer(l.name), l.layer) << l.name;
        EXPECT_EQ(static_cast<int>(engine::LayerMask::FromNames({l.name}).bits), 1 << l.layer);
    }

    EXPECT_EQ(config.tags, SRTags::All());
    // The identifier has an underscore where the real tag has a space; the string must keep the
    // space. The same goes for Mouse_X below.
    EXPECT_STREQ(SRTags::Car_Collider, "Car Collider");

    std::vector<std::string> axes;
    for (const auto& a : SRInput::All()) axes.push_back(a.name);
    // Compares order as well as names.
    EXPECT_EQ(axes, engine::Input::AxisNames());
    EXPECT_EQ(SRInput::Mouse_X.name, "Mouse X");
}
