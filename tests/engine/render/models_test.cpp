/*
 * Checks how models get from JSON to triangles: the shapes that parts are built from, the loading
 * of model and material files, and the game's own models. The shape tests build meshes directly
 * and prove them by geometry, such as facing and area. The file tests write small JSON files into
 * a temporary folder and load them through a library of their own, to pin exact error texts and
 * the merging of parts by material. The last tests use a whole game and count its faults.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/errors.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/shapes.h"
#include "engine/scene/scene_manager.h"
#include "support/test_game.h"

namespace {

using namespace engine;
using testing_support::TempDir;

/// Every triangle of a convex solid faces away from its middle.
void ExpectFacesOutward(const MeshData& mesh, const std::string& what) {
    ASSERT_FALSE(mesh.indices.empty()) << what;
    Vec3 middle(0);
    // The mean of the vertices lies inside a convex solid however often a corner is repeated,
    // which is all the facing check needs.
    for (const auto& v : mesh.vertices) middle += v.position;
    middle /= static_cast<float>(mesh.vertices.size());
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vertex &a = mesh.vertices[mesh.indices[i]], &b = mesh.vertices[mesh.indices[i + 1]],
                     &c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product follows the order of the corners: (0,0,0), (1,0,0), (0,1,0) gives
        // (0,0,1), and swapping the last two gives (0,0,-1). A triangle without area gives zero
        // and fails the checks as well.
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        Vec3 centroid = (a.position + b.position + c.position) / 3.0f;
        ASSERT_GT(glm::dot(face, centroid - middle), 0) << what << ", triangle " << i / 3;
        ASSERT_GT(glm::dot(a.normal + b.normal + c.normal, face), 0) << what << ", normals of triangle " << i / 3;
    }
}

TEST(ShapesTest, SolidsFaceOutwardAndMirroredHalvesToo) {
    struct Case {
        const char* json;
    };
    const Case cases[] = {
        {R"({"shape": "box", "size": [2, 1, 3]})"},
        {R"({"shape": "box", "size": [2, 1, 3], "bevel": 0.2})"},
        {R"({"shape": "cylinder", "radius": 0.5, "length": 0.3, "axis": "x", "bevel": 0.05})"},
        {R"({"shape": "cylinder", "radius": 0.5, "radiusTop": 0.1, "length": 2})"},
        {R"({"shape": "sphere", "radius": 1, "segments": 10})"},
        {R"({"shape": "wedge", "size": [3, 1, 5]})"},
        {R"({"shape": "extrude", "size": [2, 1, 1], "profile": [[0, 0], [0, 1], [2, 1.5], [2, 0]]})"},
        {R"({"shape": "lathe", "profile": [[0.5, 0], [0.1, 1], [0, 1.2]], "axis": "z"})"},
        {R"({"shape": "box", "size": [1, 1, 1], "position": [2, 0, 0], "angles": [0, 30, 0], "mirror": true})"},
    };
    // A context with just enough to load a part on its own: the shapes name no materials, so
    // references are ignored, and an error in the JSON is thrown with its bare cause.
    struct NoRefs : LoadContext {
        void ResolveRef(const Value&, const TypeInfo*, std::function<void(Entity*)>) override {}
        [[noreturn]] void Fail(std::string_view cause) override { throw ContentError(std::string(cause)); }
    } ctx;
    for (const auto& c : cases) {
        ModelPart part;
        TypeOf<ModelPart>().Load(&part, Value::Parse(c.json), ctx);
        MeshData one;
        BuildPart(one, part);
        ExpectFacesOutward(one, c.json);
        if (part.mirror) {
            MeshData mirrored;
            // Scaling x by -1 turns each triangle inside out, so Append has to reverse the corner
            // order for the outward check to hold.
            mirrored.Append(one, glm::scale(Mat4(1), Vec3(-1, 1, 1)));
            ExpectFacesOutward(mirrored, std::string(c.json) + " mirrored");
        }
    }
}

TEST(ShapesTest, AConcaveOutlineIsFilledWithoutSpillingOut) {
    // An L seen from the side: the notch must stay empty.
    std::vector<Vec2> l = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    auto tris = shapes::Triangulate(l);
    // An outline of n points splits into n - 2 triangles, here 6 - 2 = 4, with three indices each.
    ASSERT_EQ(tris.size(), 12u);
    float area = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
        Vec2 a = l[tris[i]], b = l[tris[i + 1]], c = l[tris[i + 2]];
        // Twice the signed area, positive when the triangle runs counterclockwise like the
        // outline, so halves can be summed without signs cancelling.
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        EXPECT_GT(cross, 0);
        area += cross / 2;
        Vec2 centroid = (a + b + c) / 3.0f;
        EXPECT_FALSE(centroid.x > 1 && centroid.y > 1) << "a triangle in the notch";
    }
    // The foot of the L is 3 by 1 and the stem above it 1 by 2, so 3 + 2 = 5; a gap or an overlap
    // alone would change the sum.
    EXPECT_FLOAT_EQ(area, 5);
}

class ModelFileTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(dir.Path() / "models");
        std::filesystem::create_directories(dir.Path() / "materials");
        // The stream is a temporary, closed at the end of this statement, so the text is written
        // out before a load reads it. An existing file is replaced, which lets one name serve
        // every case.
        std::ofstream(dir.Path() / (name + ".json")) << text;
    }
    std::string ErrorOf(const std::string& model) {
        // A new library per call, because a library keeps what it has built and the same name is
        // written again with other content.
        Resources resources(dir.Path());
        ModelLibrary library(resources);
        try {
            library.Load(model);
        } catch (const ContentError& e) {
            return e.what();
        }
        // An empty text means that the model loaded; errors of another type pass through and fail
        // the test.
        return "";
    }
    TempDir dir;
};

TEST_F(ModelFileTest, AWrongFieldNamesTheFileAndThePlace) {
    struct Case {
        const char* parts;
        const char* message;
    };
    const Case cases[] = {
        {R"([{"shape": "box"}, {"shape": "cylinder", "colour": "#ff0000"}])",
         "models/Bad.json: parts[1].colour: no field \"colour\" on ModelPart"},
        {R"([{"shape": "hexagon"}])",
         "models/Bad.json: parts[0].shape: no shape \"hexagon\" (box, cylinder, sphere, lathe, extrude or wedge)"},
        {R"([{"shape": "cylinder", "axis": "w"}])", "models/Bad.json: parts[0].axis: an axis is x, y or z"},
        {R"([{"shape": "extrude", "profile": [[0, 0], [1, 1]]}])",
         "models/Bad.json: parts[0].profile: an outline needs three points or more"},
        {R"([{"shape": "box", "size": [1, 2]}])",
         "models/Bad.json: parts[0].size: expected an array of 3 numbers, found 2 entries"},
        {R"([{"shape": "box", "material": "Nope"}])", "models/Bad.json: parts[0].material: no material \"Nope\""},
        {R"([{"shape": "box", "texture": "Nope"}])", "models/Bad.json: parts[0].texture: no picture \"Nope\""},
        {R"([])", "models/Bad.json: parts: a model lists one part or more"},
    };
    for (const auto& c : cases) {
        Write("models/Bad", std::string(R"({ "parts": )") + c.parts + " }");
        EXPECT_EQ(ErrorOf("Bad"), c.message) << c.parts;
    }
}

TEST_F(ModelFileTest, AWrongFieldInAMaterialNamesItsFile) {
    Write("materials/Shiny", R"({ "specular": 0.5, "glossy": true })");
    Write("models/Car", R"({ "parts": [ { "shape": "box", "material": "Shiny" } ] })");
    EXPECT_EQ(ErrorOf("Car"), "materials/Shiny.json: glossy: no field \"glossy\" on Material");
}

TEST_F(ModelFileTest, PartsOfOneMaterialMergeIntoOneMesh) {
    Write("materials/Glass", R"({ "transparent": true })");
    Write("models/Van", R"({ "parts": [
        { "shape": "box", "size": [2, 1, 4] },
        { "shape": "box", "size": [0.1, 0.5, 0.5], "position": [1, 0.5, 0], "material": "Glass", "mirror": true },
        { "shape": "cylinder", "radius": 0.3, "length": 0.2, "axis": "x", "position": [1, -0.5, 1.2] } ] })");
    Resources resources(dir.Path());
    ModelLibrary library(resources);
    auto van = library.Load("Van");
    // Three parts share two materials: the box and the cylinder name none and go together, and the
    // pane is Glass.
    ASSERT_EQ(van->submeshes.size(), 2u);
    EXPECT_FALSE(van->submeshes[0].material->transparent);
    EXPECT_TRUE(van->submeshes[1].material->transparent);
    EXPECT_EQ(van->submeshes[1].data.TriangleCount(), 24u);  // Two panes of twelve: the mirror made the second.
    EXPECT_NEAR(van->bounds.min.x, -1.05f, 1e-4f);           // The mirrored pane reaches the other side.
    EXPECT_EQ(library.Load("Van"), van);                     // Built once.
}

TEST(ModelContentTest, EveryModelLoadsAndTheVisualVehiclesHaveTheirWheels) {
    testing_support::TestGame game;
    auto& library = game->Get<ModelLibrary>();
    for (const auto& path : game->GetResources().List("model")) {
        SCOPED_TRACE(path);
        EXPECT_GT(library.Load(path)->TriangleCount(), 0u);
    }
    for (const char* vehicle : {"Visual/Truck1", "Visual/Trailer1"}) {
        SceneObject& o = game->InstantiateOrThrow(vehicle);
        for (const char* wheel : {"FL", "FR", "RL", "RR"}) {
            SceneObject* w = o.FindChild(wheel);
            ASSERT_NE(w, nullptr) << vehicle << " " << wheel;
            EXPECT_NE(w->GetComponent<MeshRenderer>(), nullptr);
        }
    }
    game->Scenes().LoadNow("Yard");
    game.Frames(2);
    EXPECT_EQ(game->Faults(), 0);
}

TEST(ModelContentTest, ABrokenModelIsOneFaultHoweverManyUseIt) {
    testing_support::TestGame game({.fixtures = true});
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = game->CreateObject("Sign");
        // The object is switched off while it is put together, so that the renderer has its model
        // name before it becomes active.
        o.SetActive(false);
        o.AddComponent<MeshRenderer>().model = "Broken";
        o.SetActive(true);
    }
    game.Frames(1);
    EXPECT_EQ(game->Faults(), 1) << "one message for the file, not one for each of its users";
}

}  // namespace
