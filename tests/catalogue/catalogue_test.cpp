#include <gtest/gtest.h>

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
    EXPECT_EQ(&all, &SRResources::GetContentsRecursive()) << "built once";
    ASSERT_GT(all.size(), 60u);
    for (const auto& r : all) {
        switch (r.kind) {
            case ResourceKind::Template: {
                auto* made = game->Instantiate(r.path);
                EXPECT_NE(made, nullptr) << r.path;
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
                EXPECT_NO_THROW(engine::ModelLibrary::Find()->LoadMaterial(r.path)) << r.path;
                break;
            default:
                ADD_FAILURE() << "no such resources in the game: " << r.path;
        }
    }
    EXPECT_EQ(SRResources::Level::GetContentsRecursive(), SRResources::Level::GetContents());
    EXPECT_EQ(SRResources::gde_data().path, "gde_data");
    EXPECT_EQ(SRResources::GetContents(ResourceKind::Text).size(), 1u);
    EXPECT_EQ(SRResources::Level::Level1().path, "Level/Level1");
}

TEST(Catalogue, NamesAgreeWithTheEngine) {
    TestGame game;
    const auto& config = game->Config();
    ASSERT_EQ(SRScenes::All().size(), 8u);
    EXPECT_EQ(SRScenes::ingame().buildIndex, 7);
    for (const auto& s : SRScenes::All()) EXPECT_EQ(config.buildOrder.at(static_cast<size_t>(s.buildIndex)), s.name);
    EXPECT_EQ(config.buildOrder.size(), SRScenes::All().size());

    ASSERT_EQ(SRLayers::All().size(), 28u);
    EXPECT_EQ(SRLayers::NpcCar().layer, 22);
    EXPECT_EQ(SRLayerMask::NpcCar, 4194304);
    EXPECT_EQ(SRLayerMask::Vehicle, 256);
    EXPECT_EQ(SRLayerMask::CarCreatTrigger, 1073741824);
    size_t named = 0;
    for (size_t i = 0; i < config.layers.size(); ++i) named += !config.layers[i].empty();
    EXPECT_EQ(named, SRLayers::All().size());
    for (const auto& l : SRLayers::All()) {
        EXPECT_EQ(engine::LayerMask::NameToLayer(l.name), l.layer) << l.name;
        EXPECT_EQ(static_cast<int>(engine::LayerMask::FromNames({l.name}).bits), 1 << l.layer);
    }

    EXPECT_EQ(config.tags, SRTags::All());
    EXPECT_STREQ(SRTags::Car_Collider, "Car Collider");

    std::vector<std::string> axes;
    for (const auto& a : SRInput::All()) axes.push_back(a.name);
    EXPECT_EQ(axes, engine::Input::AxisNames());
    EXPECT_EQ(SRInput::Mouse_X.name, "Mouse X");
}
