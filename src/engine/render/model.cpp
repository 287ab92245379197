/*
 * Turns JSON files into materials, skies and models, and keeps each loaded one by its path. A
 * model goes from Load through Parse, which reads and checks its parts, to Build, which shapes
 * each part with BuildPart and merges those of like material and texture into one submesh. Build
 * fetches materials through LoadMaterial, so models that name the same path share one object.
 * FileLoad follows the reading and turns failures into ContentErrors that name the file and place.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/errors.h"
#include "engine/render/mesh.h"
#include "engine/render/shapes.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/scene/type.h"

namespace engine {

namespace {

// CheckPart accepts these names, and BuildPart needs a branch for each, since a shape it does not
// know adds no triangles.
constexpr std::string_view kShapes[] = {"box", "cylinder", "sphere", "lathe", "extrude", "wedge"};

/// Reads one content file; every error names the file and the place in it.
class FileLoad : public LoadContext {
public:
    FileLoad(Resources& resources, std::string file) : resources_(resources), file_(std::move(file)) {}

    void ResolveRef(const Value&, const TypeInfo*, std::function<void(Entity*)>) override {
        Fail("a model holds no references to objects");
    }
    // An empty path passes, as it means that none is wanted.
    void CheckResource(std::string_view kind, std::string_view path) override {
        if (!path.empty() && !resources_.Exists(kind, path))
            Fail("no " + std::string(kind) + " \"" + std::string(path) + "\"");
    }
    [[noreturn]] void Fail(std::string_view cause) override {
        std::string place = Place();
        // With nothing pushed the place is left out, as in `models/car.json: a model is an
        // object...`.
        throw ContentError(file_ + (place.empty() ? "" : ": " + place) + ": " + std::string(cause));
    }

private:
    Resources& resources_;
    std::string file_;
};

Mat4 PartMatrix(const ModelPart& part) {
    // The rightmost matrix acts first: the part is turned onto its axis, then by its angles, and
    // moved last. In another order the position would be rotated too.
    Mat4 m = glm::translate(Mat4(1), part.position) * glm::mat4_cast(EulerToQuat(part.angles));
    // Cylinders and lathes are built about y; turn them onto their axis.
    if (part.shape == "cylinder" || part.shape == "lathe") {
        // A quarter turn about z lays y along x, and one about x lays it along z. Axis "y" needs
        // no turn.
        if (part.axis == "x") m = m * glm::mat4_cast(AngleAxis(90, kForward));
        if (part.axis == "z") m = m * glm::mat4_cast(AngleAxis(90, kRight));
    }
    return m;
}

// Stops at the first broken rule. FileLoad's Fail throws, so failAt has no Pop to match its Push;
// the checks that pass must pop, or later errors would name the wrong place.
void CheckPart(const ModelPart& part, LoadContext& ctx) {
    auto failAt = [&](const char* field, const std::string& cause) {
        ctx.Push(field);
        ctx.Fail(cause);
    };
    if (std::find(std::begin(kShapes), std::end(kShapes), part.shape) == std::end(kShapes))
        failAt("shape", "no shape \"" + part.shape + "\" (box, cylinder, sphere, lathe, extrude or wedge)");
    if (part.axis != "x" && part.axis != "y" && part.axis != "z") failAt("axis", "an axis is x, y or z");
    if (part.shape == "extrude" && part.profile.size() < 3) failAt("profile", "an outline needs three points or more");
    if (part.shape == "lathe" && part.profile.size() < 2) failAt("profile", "a lathe needs two points or more");
    if (part.shape == "lathe")
        for (const auto& p : part.profile)
            if (p.x < 0) failAt("profile", "a lathe's radii are zero or more");
    if (part.segments < 3 || part.segments > 128) failAt("segments", "segments are 3 to 128");
    ctx.Push("material");
    ctx.CheckResource("material", part.material);
    ctx.Pop();
    ctx.Push("texture");
    ctx.CheckResource("picture", part.texture);
    ctx.Pop();
}

}  // namespace

void Material::Describe(Type<Material>& type) {
    type.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("repeat", &Material::repeat)
        .Field("unlit", &Material::unlit)
        .Field("emissive", &Material::emissive)
        .Field("transparent", &Material::transparent)
        .Field("doubleSided", &Material::doubleSided)
        .Field("specular", &Material::specular)
        .Field("shininess", &Material::shininess)
        .Field("castShadows", &Material::castShadows);
}

void ModelPart::Describe(Type<ModelPart>& type) {
    type.Field("shape", &ModelPart::shape)
        .Field("size", &ModelPart::size)
        .Field("bevel", &ModelPart::bevel)
        .Field("radius", &ModelPart::radius)
        .Field("radiusTop", &ModelPart::radiusTop)
        .Field("length", &ModelPart::length)
        .Field("axis", &ModelPart::axis)
        .Field("segments", &ModelPart::segments)
        .Field("profile", &ModelPart::profile)
        .Field("position", &ModelPart::position)
        .Field("angles", &ModelPart::angles)
        .Field("mirror", &ModelPart::mirror)
        .Field("color", &ModelPart::color)
        .Field("material", &ModelPart::material)
        .Field("texture", &ModelPart::texture)
        .Field("uvScale", &ModelPart::uvScale);
}

size_t Model::TriangleCount() const {
    size_t n = 0;
    // Counts the triangles held on the CPU, including the mirrored twins that Build adds.
    for (const auto& s : submeshes) n += s.data.TriangleCount();
    return n;
}

// Expects a part that has passed CheckPart. The shape is made about its own origin in `local` and
// placed by PartMatrix on the way into `out`. The part's `mirror` is left to Build.
void BuildPart(MeshData& out, const ModelPart& part) {
    MeshData local;
    shapes::Paint paint{part.color, part.uvScale};
    if (part.shape == "box")
        shapes::Box(local, part.size, part.bevel, paint);
    else if (part.shape == "cylinder") {
        // A negative radiusTop means the same radius at both ends: 0.5 with -1 gives 0.5 and 0.5.
        // Zero is a real value and closes the top to a point.
        shapes::Cylinder(local, part.radius, part.radiusTop < 0 ? part.radius : part.radiusTop, part.length, part.bevel,
                         part.segments, paint);
    } else if (part.shape == "sphere") {
        shapes::Sphere(local, part.radius, part.segments, paint);
    } else if (part.shape == "lathe") {
        shapes::Lathe(local, part.profile, part.segments, paint);
    } else if (part.shape == "extrude") {
        // Only size.x counts for an extrusion, as its depth; the outline comes from the profile.
        shapes::Extrude(local, part.profile, part.size.x, paint);
    } else if (part.shape == "wedge") {
        shapes::Wedge(local, part.size, paint);
    }
    out.Append(local, PartMatrix(part));
}

// The loading methods ask for these kinds by name, so they are registered before the first load
// can happen. The library keeps a reference, so `resources` must outlive it.
ModelLibrary::ModelLibrary(Resources& resources) : resources_(resources) {
    resources_.AddKind("model", "models", {".json"});
    resources_.AddKind("material", "materials", {".json"});
    resources_.AddKind("sky", "skies", {".json"});
    AddPictureKind(resources_);
}

// Only the library's hold is dropped. Models already built keep the old material through their own
// pointers, while the next LoadMaterial makes a new object. False means that the path was not
// loaded.
bool ModelLibrary::UnloadMaterial(std::string_view path) {
    auto it = materials_.find(path);
    if (it == materials_.end()) return false;
    materials_.erase(it);
    return true;
}

// Skies are stored by value, so a reference handed out by EditSky is dead after this.
bool ModelLibrary::UnloadSky(std::string_view path) {
    auto it = skies_.find(path);
    if (it == skies_.end()) return false;
    skies_.erase(it);
    return true;
}

// Null when no engine is current or the engine has no library, so callers must check.
ModelLibrary* ModelLibrary::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->TryGet<ModelLibrary>() : nullptr;
}

std::shared_ptr<const Material> ModelLibrary::Default() {
    // Made on first use, then shared by all who ask with an empty path.
    if (!default_) default_ = std::make_shared<Material>();
    return default_;
}

std::shared_ptr<const Material> ModelLibrary::LoadMaterial(std::string_view path) {
    if (path.empty()) return Default();
    if (auto it = materials_.find(path); it != materials_.end()) return it->second;
    const Value& v = resources_.LoadJson("material", path);
    FileLoad ctx(resources_, "materials/" + std::string(path) + ".json");
    if (!v.IsObject()) ctx.Fail("a material is an object of fields");
    auto material = std::make_shared<Material>();
    TypeOf<Material>().Load(material.get(), v, ctx);
    // The field load only fills in the string, so the existence of the picture is checked here,
    // under its own place.
    ctx.Push("texture");
    ctx.CheckResource("picture", material->texture);
    ctx.Pop();
    // Stored only once every check has passed, so a broken file leaves no half-filled material
    // behind and fails again on the next call.
    materials_.emplace(std::string(path), material);
    return material;
}

Material& ModelLibrary::EditMaterial(std::string_view path) {
    // An empty path would mean the default material, which is not kept in materials_ and so would
    // not be found below.
    if (path.empty()) throw ContentError("a shared material to edit needs a path");
    // Makes sure that the entry exists, so the lookup below cannot miss. The object returned is
    // the shared one: a change shows in every model that holds it.
    LoadMaterial(path);
    return *materials_.find(path)->second;
}

// Loads the sky on first use and returns the stored settings themselves, so a change is seen by
// later calls with the same path.
SkySettings& ModelLibrary::EditSky(std::string_view path) {
    if (auto it = skies_.find(path); it != skies_.end()) return it->second;
    const Value& v = resources_.LoadJson("sky", path);
    FileLoad ctx(resources_, "skies/" + std::string(path) + ".json");
    if (!v.IsObject()) ctx.Fail("a sky is an object of fields");
    SkySettings sky;
    TypeOf<SkySettings>().Load(&sky, v, ctx);
    return skies_.emplace(std::string(path), sky).first->second;
}

std::shared_ptr<const Model> ModelLibrary::Load(std::string_view path) {
    if (auto it = models_.find(path); it != models_.end()) return it->second;
    try {
        auto model = Parse(path);
        models_.emplace(std::string(path), model);
        return model;
    } catch (const ContentError&) {
        // The failure is noted and still passed on to the caller. Nothing goes into models_, so
        // Load would parse the file again; MeshRenderer::GetModel asks HasFailed first.
        failed_.emplace(path);
        throw;
    }
}

std::shared_ptr<const Model> ModelLibrary::Parse(std::string_view path) {
    const Value& v = resources_.LoadJson("model", path);
    FileLoad ctx(resources_, "models/" + std::string(path) + ".json");
    if (!v.IsObject()) ctx.Fail("a model is an object with a list of \"parts\"");
    // Makes a misspelt key an error instead of an ignored one. It runs before the list is read, so
    // a file with only "part" is told about that key, not about missing parts.
    for (const auto& [key, value] : v.AsObject()) {
        if (key != "parts") {
            ctx.Push(key);
            ctx.Fail("unknown key \"" + key + "\"");
        }
    }
    const Value& list = v["parts"];
    ctx.Push("parts");
    if (!list.IsArray() || list.Size() == 0) ctx.Fail("a model lists one part or more");
    // Sized up front, so each part starts from its defaults and the load changes it in place.
    std::vector<ModelPart> parts(list.Size());
    for (size_t i = 0; i < list.Size(); ++i) {
        // Counted from zero: an error in the third part names [2].
        ctx.Push("[" + std::to_string(i) + "]");
        if (!list[i].IsObject()) ctx.Fail("a part is an object of fields");
        TypeOf<ModelPart>().Load(&parts[i], list[i], ctx);
        CheckPart(parts[i], ctx);
        ctx.Pop();
    }
    return Build(std::string(path), parts);
}

// Does not check the parts itself, but a material that cannot be loaded throws from here.
// Submeshes stand in the order in which their material and texture first appear.
std::shared_ptr<Model> ModelLibrary::Build(std::string path, const std::vector<ModelPart>& parts) {
    auto model = std::make_shared<Model>();
    model->path = std::move(path);
    const Mat4 reflect = glm::scale(Mat4(1), Vec3(-1, 1, 1));
    for (const auto& part : parts) {
        auto it = std::find_if(model->submeshes.begin(), model->submeshes.end(), [&](const Submesh& s) {
            // Both must match: two parts of one material with different textures become two
            // submeshes, while ten alike share one.
            return s.materialPath == part.material && s.texture == part.texture;
        });
        if (it == model->submeshes.end()) {
            model->submeshes.push_back({part.material, part.texture, LoadMaterial(part.material), {}, nullptr});
            // push_back may move the whole vector, which would leave the old iterator dangling.
            it = model->submeshes.end() - 1;
        }
        // Built apart from the submesh, so that the same triangles can be added a second time
        // through `reflect`. A part at x = 0.8 gets its twin at -0.8, and Append turns the winding
        // back.
        MeshData one;
        BuildPart(one, part);
        it->data.Append(one, Mat4(1));
        if (part.mirror) it->data.Append(one, reflect);
    }
    // Done last, when the submeshes hold all their triangles, so the box takes in the mirrored
    // twins as well.
    for (const auto& s : model->submeshes) model->bounds.Add(s.data.ComputeBounds());
    return model;
}

}  // namespace engine
