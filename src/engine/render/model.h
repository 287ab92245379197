#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/subsystem.h"

namespace engine {

class GpuMesh;
class Resources;
template <class T>
class Type;

/// One shape of a model file (content/models), in the model's space.
struct ModelPart {
    std::string shape = "box";  ///< box, cylinder, sphere, lathe, extrude or wedge.
    Vec3 size{1};               ///< box and wedge; extrude takes its width from x.
    float bevel = 0;            ///< Metres cut off the edges of boxes and cylinders.
    float radius = 0.5f;        ///< cylinder and sphere.
    float radiusTop = -1;       ///< cylinder: the top's radius; below zero, the same as `radius`.
    float length = 1;           ///< cylinder: along its axis.
    std::string axis = "y";     ///< cylinder and lathe: x, y or z.
    int segments = 16;          ///< Around cylinders, lathes and spheres.
    std::vector<Vec2> profile;  ///< extrude: (z, y) outline; lathe: (radius, y) from the bottom up.
    Vec3 position{0};
    Vec3 angles{0};
    bool mirror = false;  ///< Also a copy reflected across x = 0: the other half.
    Color color = kWhite;
    std::string material;  ///< Material path; empty for the plain lit one.
    std::string texture;   ///< Picture path, in place of the material's own texture.
    float uvScale = 1;     ///< Texture repeats a metre.

    static void Describe(Type<ModelPart>& type);
};

/// The triangles of one material in a model.
struct Submesh {
    std::string materialPath;
    std::string texture;  ///< The parts' own picture; empty: the material's.
    std::shared_ptr<const Material> material;
    MeshData data;
    mutable std::shared_ptr<GpuMesh> gpu;  ///< Uploaded on first draw.
};

/// A model merged into one mesh a material.
struct Model {
    std::string path;
    std::vector<Submesh> submeshes;
    Bounds bounds;
    size_t TriangleCount() const;
};

/// Models and materials of the content by path, built once each. Works without a window, so
/// content can be checked anywhere; the renderer uploads what it draws.
class ModelLibrary : public Subsystem {
public:
    explicit ModelLibrary(Resources& resources);
    static ModelLibrary* Find();

    /// Throws ContentError naming the file and the place.
    std::shared_ptr<const Model> Load(std::string_view path);
    /// A load of this model has failed before, so its users need not report it again.
    bool HasFailed(std::string_view path) const { return failed_.count(path) > 0; }
    std::shared_ptr<const Material> LoadMaterial(std::string_view path);
    /// The shared material itself: a change shows at once on every model that uses it, as a
    /// vehicle's paint does. Throws ContentError like LoadMaterial.
    Material& EditMaterial(std::string_view path);
    /// A sky material (content/skies) by path, shared like EditMaterial: a scene that draws it
    /// shows a change at once. Throws ContentError naming the file.
    SkySettings& EditSky(std::string_view path);
    /// Forget the loaded copy, so the next use reads the file again; false when none was
    /// loaded. Users of a material keep the copy they hold.
    bool UnloadMaterial(std::string_view path);
    bool UnloadSky(std::string_view path);
    /// The plain lit white material.
    std::shared_ptr<const Material> Default();
    /// Builds a model from a list of parts, as a model file does.
    std::shared_ptr<Model> Build(std::string path, const std::vector<ModelPart>& parts);

private:
    std::shared_ptr<const Model> Parse(std::string_view path);

    Resources& resources_;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> models_;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> materials_;
    std::map<std::string, SkySettings, std::less<>> skies_;
    std::set<std::string, std::less<>> failed_;
    std::shared_ptr<const Material> default_;
};

/// Adds one part's triangles to `out`, placed by its position and angles (not mirrored).
void BuildPart(MeshData& out, const ModelPart& part);

}  // namespace engine
