/*
 * Draws what the scene's cameras see with OpenGL ES 3. FrameEnd runs a frame in a fixed order:
 * BeginDrawing gathers the live components, merges static scenery and draws the sun's depth map,
 * DrawCamera then runs for each camera, and EndDrawing goes back to the screen. Render takes the
 * same path for one camera apart from the frame. The gathered lists live in Renderer::Impl as raw
 * pointers and are renewed by each BeginDrawing, while a CameraPass holds what belongs to one
 * camera. Materials go through UseMaterial, which picks a shader variant and skips state already
 * set.
 */
#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>
#include <map>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/particles.h"
#include "engine/render/shaders.h"
#include "engine/render/view.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/window.h"

namespace engine {

namespace {

constexpr int kShadowMapSize = 2048;
constexpr float kShadowRadius = 36;  ///< Metres round the point the main camera looks at.
constexpr float kShadowDepth = 160;  ///< Metres along the sun in front of and behind that point.
constexpr float kChunkSize = 48;     ///< Metres: static scenery is merged in squares this wide.
constexpr int kMaxLights = 4;
constexpr int kBillboardPixels = 128;  ///< Height a billboard's picture is drawn at.
constexpr int kFlakePixels = 32;       ///< And a particle's.
// Vertices a merged chunk may reach before another is started. A single submesh larger than this
// is not split; it gets a chunk to itself.
constexpr uint32_t kStaticVertexLimit = 60000;
/// Triangles handed to the driver between flushes. A CPU renderer starts on the pixels only once
/// given the commands, so handing them over in pieces lets its threads shade one piece while the
/// next is prepared, rather than all of them waiting for the whole frame.
constexpr int kFlushTriangles = 5000;

/// Six planes facing inwards, from a view-projection matrix.
struct Frustum {
    Vec4 planes[6];

    // A point is inside when its clip coordinates satisfy -w <= x, y, z <= w. Each plane is one of
    // those six conditions written as a dot product with rows of the matrix; glm stores columns,
    // so row() collects one value from each. The planes are not normalised, since Sees needs only
    // the sign.
    explicit Frustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }
    bool Sees(const Bounds& b) const {
        if (b.Empty()) return false;
        for (const auto& p : planes) {
            Vec3 n(p);
            // The corner farthest along the plane's normal: if even that one is behind the plane,
            // the whole box is outside. A box near the frustum's edge can pass without being
            // visible, which costs a draw but loses nothing.
            Vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, far) + p.w < 0) return false;
        }
        return true;
    }
};

// Measured to the nearest point of the box, so it is 0 inside it. For a box from 0 to 10 on each
// axis, the point (13, 5, 14) is 5 away.
float DistanceTo(const Bounds& b, const Vec3& p) {
    Vec3 nearest = glm::clamp(p, b.min, b.max);
    return glm::length(nearest - p);
}

/// How far anything drawn can be told from the sky. The fog has the horizon's colour unless told
/// otherwise, and beyond this a surface is within a hundredth of it.
float FogReach(const Environment& env) {
    // Solves exp(-(density * distance)^2) = 1/100 for the distance: a density of 0.01 gives about
    // 215 metres. Fog with its own colour sets no limit, because a far surface would then still
    // stand out against the sky.
    if (!env.fog.enabled || env.fog.density <= 0 || env.fog.color.a > 0) return std::numeric_limits<float>::max();
    return std::sqrt(std::log(100.0f)) / env.fog.density;
}

/// One thing to draw with one material.
struct DrawItem {
    // The pointers are borrowed from chunks, models, renderers and materials, so an item is good
    // only for the pass that collected it.
    const GpuMesh* mesh;
    const Material* material;
    const std::string* texture;  ///< In place of the material's when not empty.
    Mat4 model;
    Bounds bounds;
    float distance;
    int triangles;
};

/// What a variant of the lit program computes; see kLitVertex.
enum LitFeature : unsigned {
    kTextured = 1,
    kUnlit = 2,
    kShadowed = 4,
    kSpecular = 8,
    kPointLights = 16,
    // One more than all five bits together, 31, so that it sizes the table of programs indexed by
    // features.
    kLitVariants = 32,
};

/// One stage of the lit program with the lines that choose a variant.
std::string LitSource(const char* stage, unsigned features) {
    std::string source = stage;
    std::string defines;
    if (features & kTextured) defines += "#define TEXTURED\n";
    if (features & kUnlit) defines += "#define UNLIT\n";
    if (features & kShadowed) defines += "#define SHADOWED\n";
    if (features & kSpecular) defines += "#define SPECULAR\n";
    if (features & kPointLights) defines += "#define POINT_LIGHTS\n";
    // The defines go in after the first line, because GLSL wants a #version line ahead of any
    // other code.
    source.insert(source.find('\n') + 1, defines);
    return source;
}

/// Static scenery of one layer and one material in one square of the ground.
struct Chunk {
    int layer;
    std::shared_ptr<const Material> material;
    std::string texture;
    MeshData data;
    std::unique_ptr<GpuMesh> gpu;
    Bounds bounds;
    bool castShadows;
};

// A light with a place and a range, copied from a Light or a Projector, so that each camera can
// sort and cut its own list.
struct ActiveLight {
    Vec3 position;
    Color color;
    float intensity, range;
};

}  // namespace

// ---- Render targets ----

RenderTarget::RenderTarget(int width, int height) : color_(width, height, false) {
    // The colour goes into a texture so it can be shown elsewhere; the depth is never sampled, so
    // a renderbuffer does. The screen's framebuffer is left bound at the end, not the one bound
    // before.
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.Id(), 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget::~RenderTarget() {
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
}

// OpenGL returns rows from the bottom up, just as Picture stores them, so nothing is turned over.
// The read waits for the drawing to finish, and it leaves the screen's framebuffer bound.
Picture RenderTarget::Read() const {
    Picture p{Width(), Height(),
              std::vector<uint8_t>(static_cast<size_t>(Width()) * static_cast<size_t>(Height()) * 4)};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, Width(), Height(), GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return p;
}

// ---- The renderer ----

namespace {

// The mesh is kept in the submesh itself, so all renderers of a shared model draw one upload. That
// field is mutable, which lets a const Model be filled in here.
const GpuMesh* Upload(const Submesh& s) {
    if (!s.gpu) s.gpu = std::make_shared<GpuMesh>(s.data);
    return s.gpu.get();
}

// The shadow map stores one depth a texel and cannot hold a half-covered one, so transparent
// materials are left out.
bool CastsShadow(const Material& m) { return m.castShadows && !m.transparent; }

void SetColor3(int location, const Color& c, float scale = 1) {
    glUniform3f(location, c.r * scale, c.g * scale, c.b * scale);
}

/// The sun of this frame: a directional light of the scene, or the one its settings give.
struct Sun {
    Vec3 direction;  ///< Where its light travels.
    Color color;
    float intensity;
    float shadowStrength;

    // A scene light replaces all four of the environment's values together; they are not mixed.
    Sun(const Environment& env, const Light* light)
        : direction(SafeNormalize(light ? light->GetTransform().Forward() : EulerToQuat(env.sun.angles) * kForward)),
          color(light ? light->color : env.sun.color),
          intensity(light ? light->intensity : env.sun.intensity),
          shadowStrength(light ? light->shadowStrength : env.sun.shadowStrength) {}
};

/// A camera's pixels on its target.
struct Viewport {
    int x, y, width, height;
};

}  // namespace

struct Renderer::Impl {
    std::unique_ptr<ShaderProgram> lit[kLitVariants];  ///< Compiled when first wanted.
    ShaderProgram shadow{shaders::kShadowVertex, shaders::kShadowFragment};
    ShaderProgram sky{shaders::kSkyVertex, shaders::kSkyFragment};
    uint32_t emptyVao = 0;
    uint32_t shadowTexture = 0, shadowFramebuffer = 0;
    std::unique_ptr<GpuMesh> quad;

    // What the frame holds, gathered once.
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Billboard*> billboards;
    std::vector<ParticleField*> fields;
    std::vector<MeshRenderer*> watched;  ///< Those whose objects hear when they are seen.
    std::vector<ActiveLight> lights;
    Light* sunLight = nullptr;
    Camera* mainCamera = nullptr;
    const Texture* white = nullptr;

    // Static scenery, rebuilt when the set of static renderers changes.
    std::vector<std::tuple<const MeshRenderer*, const Model*, uint64_t>> staticSet;
    std::vector<Chunk> chunks;

    // The sun's shadow this frame: from the world to the map's clip space, and to its unit cube.
    Mat4 shadowMatrix{1};
    Mat4 shadowLookup{1};
    bool hasShadow = false;

    TextureCache* textures = nullptr;
    // Where draws are counted: the frame's figures, or the local ones of Render, which points this
    // back before it returns.
    RenderStats* stats = nullptr;
    int unflushed = 0;  ///< Triangles drawn since the last flush.

    Impl();
    ~Impl();

    void Gather(Engine& engine);
    void RebuildStaticChunks();
    void DrawShadowMap(const Sun& sun);
    /// Gathers what is drawn, sets the drawing state up and draws the shadow map.
    Sun BeginDrawing(Engine& engine, const Environment& env, RenderStats& frame);
    static void EndDrawing(const Window& window);
    void DrawCamera(Camera& camera, const Window& window, const Environment& env, const Sun& sun, View& mainView);

private:
    // What one camera's drawing needs. The references point at locals of FrameEnd or Render, so a
    // pass must not outlive the DrawCamera call that makes it.
    struct CameraPass {
        Camera& camera;
        Mat4 viewProjection;
        Vec3 position;
        const Environment& env;
        const Sun& sun;
        std::vector<DrawItem> opaque, blended;
        std::vector<ActiveLight> lights;  ///< The few nearest the camera.
        ShaderProgram* program = nullptr;
        std::vector<ShaderProgram*> prepared;  ///< Programs that have this pass's scene uniforms.
        // The material and texture last sent to the program, compared by address. Code that builds
        // a Material on the stack must clear this before and after using it, or another one at the
        // same address would pass for it.
        std::pair<const Material*, const Texture*> bound{nullptr, nullptr};
    };
    void Collect(CameraPass& pass);
    ShaderProgram& Lit(unsigned features);
    /// What the lit program must compute for this material; without bounds, every light may reach.
    unsigned Features(const CameraPass& pass, const Material& m, const Texture* texture, const Bounds* bounds) const;
    void UseProgram(CameraPass& pass, unsigned features);
    void SetSceneUniforms(const CameraPass& pass, ShaderProgram& program);
    void UseMaterial(CameraPass& pass, const Material& m, const Texture* texture, const Bounds* bounds);
    const Texture* TextureOf(const Material& m, const std::string* picture);
    void Draw(CameraPass& pass, const DrawItem& item);
    /// Counts what was drawn and flushes every kFlushTriangles.
    void Drawn(int triangles);
    void Flush();
    void DrawSky(const CameraPass& pass, const Environment& env, const Sun& sun);
    void DrawBillboards(CameraPass& pass, const Mat4& view);
    void DrawParticles(CameraPass& pass, const Mat4& view);
    void MarkSeen(const CameraPass& pass);
};

// Needs a current OpenGL context, as do the shader members built before this body runs.
Renderer::Impl::Impl() {
    glGenVertexArrays(1, &emptyVao);
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Compared as it is read: the lookup itself filters the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    MeshData q;
    // Bit 0 of the corner's number picks right, bit 1 picks top: corner 2 is the top left, at
    // (-0.5, 0.5) with uv (0, 1).
    for (int i = 0; i < 4; ++i) {
        Vertex v;
        v.position = Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, 0);
        v.normal = Vec3(0, 0, -1);
        v.uv = Vec2((i & 1) ? 1 : 0, (i & 2) ? 1 : 0);
        q.vertices.push_back(v);
    }
    // Bottom left, top left, bottom right: clockwise for a viewer looking along +z, which matches
    // the front face set in BeginDrawing.
    q.indices = {0, 2, 1, 1, 2, 3};
    quad = std::make_unique<GpuMesh>(q);
}

Renderer::Impl::~Impl() {
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowTexture);
    glDeleteVertexArrays(1, &emptyVao);
}

// Refills the lists from enabled components on active objects, then orders the cameras and picks
// the main one. The pointers are good only while those objects live, so they are gathered again
// before each drawing.
void Renderer::Impl::Gather(Engine& engine) {
    cameras.clear();
    renderers.clear();
    billboards.clear();
    fields.clear();
    watched.clear();
    lights.clear();
    sunLight = nullptr;
    engine.ForEachObject([&](SceneObject& o) {
        if (!o.IsActive()) return;
        for (const auto& c : o.Components()) {
            if (!c->IsAlive() || !c->IsEnabled()) continue;
            Component* p = c.get();
            if (auto* r = ComponentAs<MeshRenderer>(p)) {
                renderers.push_back(r);
                if (r->watchVisibility_) {
                    // Cleared here and set again by MarkSeen, so it adds up over the frame's
                    // cameras. A Render call clears it as well, which does no harm since FrameEnd
                    // gathers anew before TellVisibility reads it.
                    r->seen_ = false;
                    watched.push_back(r);
                }
            } else if (auto* f = ComponentAs<ParticleField>(p)) {
                fields.push_back(f);
            } else if (auto* pr = ComponentAs<Projector>(p)) {
                // Projectors join the same list as point lights. Those without intensity or range
                // are dropped, so they cannot take one of the kMaxLights places.
                if (pr->intensity > 0 && pr->range > 0)
                    lights.push_back({pr->GetTransform().Position(), pr->color, pr->intensity, pr->range});
            } else if (auto* cam = ComponentAs<Camera>(p)) {
                cameras.push_back(cam);
            } else if (auto* b = ComponentAs<Billboard>(p)) {
                billboards.push_back(b);
            } else if (auto* l = ComponentAs<Light>(p)) {
                if (l->type == LightType::Directional) {
                    // The first directional light found is the sun, and further ones are ignored.
                    // One with zero intensity still counts and replaces the environment's sun.
                    if (!sunLight) sunLight = l;
                } else if (l->intensity > 0 && l->range > 0) {
                    lights.push_back({l->GetTransform().Position(), l->color, l->intensity, l->range});
                }
            }
        }
    });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
        // Pictures first, so the screen may show them; then by depth.
        if (static_cast<bool>(a->Target()) != static_cast<bool>(b->Target())) return static_cast<bool>(a->Target());
        return a->depth < b->depth;
    });
    // The cameras are sorted by now, so the first match has the lowest depth. A tagged screen
    // camera wins over an untagged one, and a camera with a target is never chosen. When this
    // stays null no shadow map is drawn.
    mainCamera = nullptr;
    for (auto* c : cameras)
        if (!mainCamera && !c->Target() && c->Object().CompareTag("MainCamera")) mainCamera = c;
    for (auto* c : cameras)
        if (!mainCamera && !c->Target()) mainCamera = c;
}

// Merges static submeshes into a few large meshes to save draw calls. The work is done again only
// when the list of renderer, model and materials version differs from last time. Position, layer
// and castShadows are read during a rebuild and are not compared, so changing one of these alone
// does not start one.
void Renderer::Impl::RebuildStaticChunks() {
    std::vector<std::tuple<const MeshRenderer*, const Model*, uint64_t>> now;
    for (auto* r : renderers) {
        if (r->isStatic) {
            if (const auto& m = r->GetModel()) {
                r->MaterialAt(0);  // Brings a changed material list up to date.
                now.emplace_back(r, m.get(), r->MaterialsVersion());
            }
        }
    }
    if (now == staticSet) return;
    staticSet = std::move(now);
    chunks.clear();
    std::map<std::tuple<int, int, int, const Material*, std::string, bool>, size_t> index;
    for (auto* r : renderers) {
        if (!r->isStatic || !r->GetModel()) continue;
        const Model& model = *r->GetModel();
        const Mat4& m = r->GetTransform().LocalToWorld();
        Vec3 centre = Vec3(m * Vec4(model.bounds.Center(), 1));
        // floor, not a plain cast, which would put both sides of zero into square 0: a centre at x
        // = -10 belongs to square -1, one at x = 50 to square 1. The model's centre decides, so a
        // chunk can reach past its square.
        int cx = static_cast<int>(std::floor(centre.x / kChunkSize));
        int cz = static_cast<int>(std::floor(centre.z / kChunkSize));
        int layer = r->Object().Layer();
        for (size_t i = 0; i < model.submeshes.size(); ++i) {
            const auto& s = model.submeshes[i];
            auto material = r->MaterialAt(i);
            // Everything that must be the same within one draw: layer and square for culling,
            // material and texture for drawing, castShadows for the shadow map.
            auto key = std::make_tuple(layer, cx, cz, material.get(), s.texture, r->castShadows);
            auto it = index.find(key);
            if (it == index.end() ||
                chunks[it->second].data.vertices.size() + s.data.vertices.size() > kStaticVertexLimit) {
                chunks.push_back({layer, material, s.texture, {}, nullptr, {}, r->castShadows});
                // A full chunk stays in the list, and the key now leads to the new one, which
                // later submeshes fill.
                it = index.insert_or_assign(key, chunks.size() - 1).first;
            }
            // The vertices are moved into world space here, so chunks are drawn with an identity
            // matrix.
            chunks[it->second].data.Append(s.data, m);
        }
    }
    for (auto& c : chunks) {
        // The bounds come first, because the triangles are dropped as soon as the mesh is built.
        c.bounds = c.data.ComputeBounds();
        c.gpu = std::make_unique<GpuMesh>(c.data);
        c.data = {};
    }
}

void Renderer::Impl::DrawShadowMap(const Sun& sun) {
    // There is one map, placed for the main camera, and other cameras with shadows on read the
    // same one. Features and SetSceneUniforms check this flag, so a map left from an earlier frame
    // is not used.
    hasShadow = mainCamera && mainCamera->shadows && sun.shadowStrength > 0;
    if (!hasShadow) return;
    // Round the point a little ahead of the main camera, where the player looks.
    const Mat4& cm = mainCamera->GetTransform().LocalToWorld();
    // The third column of the matrix is the camera's forward axis and the fourth its position. The
    // centre lies 28.8 metres ahead, which still leaves about 7 metres of the radius behind the
    // camera.
    Vec3 focus = Vec3(cm[3]) + SafeNormalize(Vec3(cm[2])) * (kShadowRadius * 0.8f);
    // A view matrix cannot be built with up parallel to the direction, as happens with the sun
    // straight overhead, so another axis stands in.
    Vec3 up = std::abs(sun.direction.y) > 0.99f ? kForward : kUp;
    // Looks from the world's origin, not from the focus, so the texel grid stays fixed in the
    // world while the sun does not turn. The focus comes in through the projection's bounds
    // instead.
    Mat4 lightView = glm::lookAtLH(Vec3(0), sun.direction, up);
    Vec3 f = Vec3(lightView * Vec4(focus, 1));
    // Whole texels only, so the shadows' edges stand still while the camera moves.
    float texel = 2 * kShadowRadius / static_cast<float>(kShadowMapSize);
    // A texel is 72 / 2048, about 0.035 metres, so a focus at 10.0 snaps down to about 9.984.
    f.x = std::floor(f.x / texel) * texel;
    f.y = std::floor(f.y / texel) * texel;
    Mat4 lightProj = glm::orthoLH_NO(f.x - kShadowRadius, f.x + kShadowRadius, f.y - kShadowRadius, f.y + kShadowRadius,
                                     f.z - kShadowDepth, f.z + kShadowDepth);
    shadowMatrix = lightProj * lightView;
    // Clip space runs from -1 to 1 and texture lookups from 0 to 1, so the result is halved and
    // then shifted by a half: -1 becomes 0 and 1 stays 1.
    shadowLookup = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f)) * shadowMatrix;
    // Casters are tested against the sun's box and not the camera's view, since something out of
    // sight can still throw a shadow into it.
    Frustum reach(shadowMatrix);

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    // glClear obeys both the scissor and the depth mask, so both are set before it; otherwise old
    // depths could remain in the map.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the sun, more on slanted surfaces, so that lit
    // faces do not shadow themselves through rounding.
    glPolygonOffset(1.5f, 3.0f);
    shadow.Use();
    glUniformMatrix4fv(shadow.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    int modelLocation = shadow.Uniform("uModel");
    auto cast = [&](const GpuMesh& mesh, const Mat4& m) {
        glUniformMatrix4fv(modelLocation, 1, GL_FALSE, glm::value_ptr(m));
        mesh.Draw();
        stats->drawCalls++;
        stats->shadowTriangles += static_cast<int>(mesh.TriangleCount());
        Drawn(static_cast<int>(mesh.TriangleCount()));
    };
    for (const auto& c : chunks)
        if (c.castShadows && CastsShadow(*c.material) && reach.Sees(c.bounds)) cast(*c.gpu, Mat4(1));
    for (auto* r : renderers) {
        // Static renderers are already in the chunks above and would be drawn twice.
        if (r->isStatic || !r->castShadows || !r->GetModel() || !reach.Sees(r->WorldBounds())) continue;
        const auto& subs = r->GetModel()->submeshes;
        for (size_t i = 0; i < subs.size(); ++i)
            if (CastsShadow(*r->MaterialAt(i))) cast(*Upload(subs[i]), r->GetTransform().LocalToWorld());
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    Flush();
}

void Renderer::Impl::DrawCamera(Camera& camera, const Window& window, const Environment& env, const Sun& sun,
                                View& mainView) {
    const auto& target = camera.Target();
    int tw = target ? target->Width() : window.Width();
    int th = target ? target->Height() : window.Height();
    Vec4 vp = glm::clamp(camera.viewport, Vec4(0), Vec4(1));
    // The viewport is given in fractions of the target: (0.5, 0, 0.5, 1) on 1280 x 720 is the
    // right half, 640 x 720 from x = 640. At least one pixel each way keeps the aspect ratio below
    // from dividing by zero.
    Viewport port{static_cast<int>(vp.x * static_cast<float>(tw)), static_cast<int>(vp.y * static_cast<float>(th)),
                  std::max(1, static_cast<int>(vp.z * static_cast<float>(tw))),
                  std::max(1, static_cast<int>(vp.w * static_cast<float>(th)))};
    glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
    glViewport(port.x, port.y, port.width, port.height);
    // glClear ignores the viewport but not the scissor. Without it, a camera on part of the screen
    // would wipe what the others drew.
    glEnable(GL_SCISSOR_TEST);
    glScissor(port.x, port.y, port.width, port.height);
    glDepthMask(GL_TRUE);
    const Color& bg = camera.backgroundColor;
    switch (camera.clearFlags) {
        case ClearFlags::Sky:
        case ClearFlags::Color:
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case ClearFlags::Nothing:
            break;
    }

    Mat4 view = camera.ViewMatrix();
    Mat4 projection = camera.ProjectionMatrix(static_cast<float>(port.width) / static_cast<float>(port.height));
    CameraPass pass{camera, projection * view, camera.GetTransform().Position(), env, sun};
    // Records the main camera's matrices for the caller, with the size of the whole target and not
    // of the viewport. For any other camera mainView is left as it was.
    if (&camera == mainCamera) mainView = {view, projection, pass.viewProjection, pass.position, tw, th, true};
    Collect(pass);
    MarkSeen(pass);

    // The point lights nearest the camera.
    pass.lights = lights;
    // Ranked by the distance to the edge of the light's range, not to its centre. A light 30
    // metres off with range 25 scores 5 and comes before one at 10 metres with range 2, which
    // scores 8.
    auto reach = [&](const ActiveLight& l) { return glm::length(l.position - pass.position) - l.range; };
    std::sort(pass.lights.begin(), pass.lights.end(),
              [&](const ActiveLight& a, const ActiveLight& b) { return reach(a) < reach(b); });
    // Cut before the first Draw, because Features and SetSceneUniforms read this list while
    // drawing.
    if (pass.lights.size() > kMaxLights) pass.lights.resize(kMaxLights);

    glDisable(GL_BLEND);
    for (const auto& item : pass.opaque) Draw(pass, item);
    // The sky after the opaque world, on the far plane: only the pixels left open are shaded.
    if (camera.clearFlags == ClearFlags::Sky) {
        DrawSky(pass, env, sun);
        // DrawSky put its own program in use, so the next UseProgram must not take the lit one for
        // current. The lit programs keep their scene uniforms, so `prepared` stays.
        pass.program = nullptr;
    }
    // Blended things last, far to near, without writing depth.
    glEnable(GL_BLEND);
    // Alpha is blended apart from colour, so that coverage adds up in a target: 0.5 drawn over 0.5
    // gives 0.75, where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still tested against the opaque world's depth; they just do not hide one
    // another.
    glDepthMask(GL_FALSE);
    for (const auto& item : pass.blended) Draw(pass, item);
    DrawBillboards(pass, view);
    DrawParticles(pass, view);
    glDisable(GL_BLEND);
    // Opened again, since a closed mask would make the next clear of the depth buffer do nothing.
    glDepthMask(GL_TRUE);
    Flush();  // What draws over the scene, such as the screen's widgets, is prepared while it is shaded.
}

// Sorts what this camera can see into opaque and blended items. Chunks are tested as a whole,
// other renderers by their world bounds.
void Renderer::Impl::Collect(CameraPass& pass) {
    const Camera& cam = pass.camera;
    Frustum frustum(pass.viewProjection);
    const float fogReach = FogReach(pass.env);
    // The layer's bit in the mask is tested first and the frustum last, so the costlier tests are
    // often skipped. Layer 3 is bit value 8. The cast to unsigned keeps the shift from copying a
    // sign bit.
    auto seen = [&](int layer, const Bounds& b) {
        return ((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u) != 0 &&
               DistanceTo(b, pass.position) <= std::min(cam.CullDistance(layer), fogReach) && frustum.Sees(b);
    };
    auto add = [&](const GpuMesh* mesh, const Material* material, const std::string* texture, const Mat4& m,
                   const Bounds& b) {
        DrawItem item{
            mesh, material, texture, m, b, DistanceTo(b, pass.position), static_cast<int>(mesh->TriangleCount())};
        (material->transparent ? pass.blended : pass.opaque).push_back(item);
    };
    for (const auto& c : chunks)
        if (seen(c.layer, c.bounds)) add(c.gpu.get(), c.material.get(), &c.texture, Mat4(1), c.bounds);
    for (auto* r : renderers) {
        if (r->isStatic || !r->GetModel()) continue;
        Bounds b = r->WorldBounds();
        if (!seen(r->Object().Layer(), b)) continue;
        const auto& subs = r->GetModel()->submeshes;
        // All submeshes of a renderer carry the same bounds and distance, so the stable sort below
        // leaves them in the model's order within each list.
        for (size_t i = 0; i < subs.size(); ++i)
            add(Upload(subs[i]), r->MaterialAt(i).get(), &subs[i].texture, r->GetTransform().LocalToWorld(), b);
    }
    // Near to far, so hidden pixels fail the depth test before they are shaded.
    std::stable_sort(pass.opaque.begin(), pass.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // Far to near, because blending mixes with what is already there and so depends on the order.
    std::stable_sort(pass.blended.begin(), pass.blended.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
}

// Judges by layer, distance and frustum alone: something hidden behind a wall counts as seen, and
// the fog's reach plays no part. Static renderers are tested one by one here, as their merged
// chunk says nothing about a single object. Those an earlier camera saw are skipped.
void Renderer::Impl::MarkSeen(const CameraPass& pass) {
    const Camera& cam = pass.camera;
    Frustum frustum(pass.viewProjection);
    for (auto* r : watched) {
        if (r->seen_ || !r->GetModel()) continue;
        Bounds b = r->WorldBounds();
        int layer = r->Object().Layer();
        r->seen_ = ((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u) != 0 &&
                   DistanceTo(b, pass.position) <= cam.CullDistance(layer) && frustum.Sees(b);
    }
}

// Compiles a variant on its first use and keeps it, so the first draw with a new combination pays
// for the compiling. `features` must be below kLitVariants.
ShaderProgram& Renderer::Impl::Lit(unsigned features) {
    auto& program = lit[features];
    if (!program)
        program = std::make_unique<ShaderProgram>(LitSource(shaders::kLitVertex, features).c_str(),
                                                  LitSource(shaders::kLitFragment, features).c_str());
    return *program;
}

// Chooses the least the shader has to compute. A textured, shadowed material without specular and
// with one light in reach gives 1 + 4 + 16 = 21. The answer depends on the item's bounds, so one
// material may use different variants in a single pass.
unsigned Renderer::Impl::Features(const CameraPass& pass, const Material& m, const Texture* texture,
                                  const Bounds* bounds) const {
    // Without a texture cache nothing is bound, and the lookup reads black as it always has.
    unsigned features = texture == white && white ? 0u : kTextured;
    // An unlit material leaves here, without the bits for shadow, specular and lights, which saves
    // compiling variants that would differ in nothing.
    if (m.unlit) return features | kUnlit;
    if (hasShadow && pass.camera.shadows && pass.sun.shadowStrength > 0) features |= kShadowed;
    if (m.specular > 0) features |= kSpecular;
    // A light adds nothing beyond its range.
    for (const auto& l : pass.lights)
        if (!bounds || DistanceTo(*bounds, l.position) < l.range) return features | kPointLights;
    return features;
}

void Renderer::Impl::UseProgram(CameraPass& pass, unsigned features) {
    ShaderProgram& program = Lit(features);
    if (pass.program == &program) return;
    pass.program = &program;
    program.Use();
    pass.bound = {nullptr, nullptr};  // The material's uniforms are the program's own.
    // A program keeps its uniforms while others are in use, so the scene's values are sent once a
    // pass. The list starts empty in the next pass, whose camera and lights differ.
    if (std::find(pass.prepared.begin(), pass.prepared.end(), &program) != pass.prepared.end()) return;
    pass.prepared.push_back(&program);
    SetSceneUniforms(pass, program);
}

// glUniform writes to the program in use, so `program` must be current, as UseProgram makes sure.
void Renderer::Impl::SetSceneUniforms(const CameraPass& pass, ShaderProgram& program) {
    const Environment& env = pass.env;
    const Sun& sun = pass.sun;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowLookup));
    glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(pass.position));
    glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(sun.direction));
    SetColor3(program.Uniform("uSunColor"), sun.color, sun.intensity);
    SetColor3(program.Uniform("uAmbientSky"), env.ambient.sky, env.ambient.intensity);
    SetColor3(program.Uniform("uAmbientGround"), env.ambient.ground, env.ambient.intensity);
    // Fog of the horizon's colour, unless told otherwise: the far ground melts into the sky.
    Color fog = env.fog.color.a > 0 ? env.fog.color : env.sky.horizon;
    // The horizon's colour is scaled by the sky's exposure, so the fog matches the sky drawn
    // behind it. A fog colour given by hand is used as it is.
    float fogScale = env.fog.color.a > 0 ? 1.0f : env.sky.exposure;
    glUniform4f(program.Uniform("uFogColor"), fog.r * fogScale, fog.g * fogScale, fog.b * fogScale,
                env.fog.enabled ? 1.0f : 0.0f);
    glUniform1f(program.Uniform("uFogDensity"), env.fog.enabled ? env.fog.density : 0.0f);
    glUniform1f(program.Uniform("uShadowStrength"), hasShadow && pass.camera.shadows ? sun.shadowStrength : 0.0f);
    glUniform1f(program.Uniform("uShadowTexel"), 1.0f / static_cast<float>(kShadowMapSize));
    glUniform1i(program.Uniform("uLightCount"), static_cast<int>(pass.lights.size()));
    for (size_t i = 0; i < pass.lights.size(); ++i) {
        std::string n = "[" + std::to_string(i) + "]";
        const Vec3& p = pass.lights[i].position;
        // The range travels in the fourth component, beside the position.
        glUniform4f(program.Uniform(("uLightPosition" + n).c_str()), p.x, p.y, p.z, pass.lights[i].range);
        SetColor3(program.Uniform(("uLightColor" + n).c_str()), pass.lights[i].color, pass.lights[i].intensity);
    }
    glUniform1i(program.Uniform("uTexture"), 0);
    glUniform1i(program.Uniform("uShadowMap"), 1);
    // The shadow map sits on unit 1 for the whole pass. Unit 0 is made active again below, because
    // UseMaterial binds its texture to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glActiveTexture(GL_TEXTURE0);
}

// The part's own picture comes first, then the material's texture, then plain white for an empty
// path or a picture that was not found. Only without a texture cache is the result null.
const Texture* Renderer::Impl::TextureOf(const Material& m, const std::string* picture) {
    const std::string& path = picture && !picture->empty() ? *picture : m.texture;
    std::shared_ptr<Texture> texture = !path.empty() && textures ? textures->Find(path, 0, 0, m.repeat) : nullptr;
    if (!texture && textures) texture = textures->White();
    return texture.get();  // The cache keeps what it hands out.
}

void Renderer::Impl::UseMaterial(CameraPass& pass, const Material& m, const Texture* texture, const Bounds* bounds) {
    // Must come before the comparison below: changing the program clears `bound`, so the material
    // is sent again to the new one.
    UseProgram(pass, Features(pass, m, texture, bounds));
    if (pass.bound == std::make_pair(&m, texture)) return;
    pass.bound = {&m, texture};
    ShaderProgram& program = *pass.program;
    glUniform4f(program.Uniform("uColor"), m.color.r, m.color.g, m.color.b, m.color.a);
    SetColor3(program.Uniform("uEmissive"), m.emissive);
    glUniform1f(program.Uniform("uSpecular"), m.specular);
    glUniform1f(program.Uniform("uShininess"), std::max(m.shininess, 1.0f));
    glUniform1i(program.Uniform("uDoubleSided"), m.doubleSided ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->Id() : 0);
    // Culling is state of the whole context, not of a program, so both cases are set; a
    // double-sided material would otherwise leave it off for the next one.
    if (m.doubleSided)
        glDisable(GL_CULL_FACE);
    else
        glEnable(GL_CULL_FACE);
}

void Renderer::Impl::Draw(CameraPass& pass, const DrawItem& item) {
    UseMaterial(pass, *item.material, TextureOf(*item.material, item.texture), &item.bounds);
    glUniformMatrix4fv(pass.program->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals at right angles to their surface when the scale is
    // uneven: under a scale of (2, 1, 1) it multiplies them by (0.5, 1, 1).
    glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(pass.program->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
    item.mesh->Draw();
    stats->drawCalls++;
    stats->triangles += item.triangles;
    Drawn(item.triangles);
}

// Draws of 3000 and 2500 triangles reach 5500, so the second one flushes and the count starts
// again at zero. A single mesh is never split, however large.
void Renderer::Impl::Drawn(int triangles) {
    unflushed += triangles;
    if (unflushed >= kFlushTriangles) Flush();
}

void Renderer::Impl::Flush() {
    // Submits the commands without waiting for them to finish.
    glFlush();
    unflushed = 0;
}

// Relies on the GL_LEQUAL set in BeginDrawing: the cleared depth equals the far plane's, and a
// strict comparison would reject the sky everywhere.
void Renderer::Impl::DrawSky(const CameraPass& pass, const Environment& env, const Sun& sun) {
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky.Use();
    Mat4 inverse = glm::inverse(pass.viewProjection);
    glUniformMatrix4fv(sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
    SetColor3(sky.Uniform("uTop"), env.sky.top);
    SetColor3(sky.Uniform("uHorizon"), env.sky.horizon);
    SetColor3(sky.Uniform("uGround"), env.sky.ground);
    glUniform3fv(sky.Uniform("uSunDirection"), 1, glm::value_ptr(sun.direction));
    SetColor3(sky.Uniform("uSunColor"), sun.color);
    glUniform1f(sky.Uniform("uSunGlow"), env.sky.sunGlow);
    glUniform1f(sky.Uniform("uExposure"), env.sky.exposure);
    // The three vertices have no data behind them, so the shader can place them only by their
    // index. A vertex array must be bound all the same, and this one is empty.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    stats->drawCalls++;
    // Puts culling back to how BeginDrawing set it. DrawCamera then forgets the program, so the
    // next material sets its own culling again.
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::DrawBillboards(CameraPass& pass, const Mat4& view) {
    const Camera& cam = pass.camera;
    Frustum frustum(pass.viewProjection);
    std::vector<std::tuple<float, Billboard*, Bounds>> visible;
    for (auto* b : billboards) {
        int layer = b->Object().Layer();
        Vec3 p = b->GetTransform().Position();
        float dist = glm::length(p - pass.position);
        // The box reaches the longer side's full length from the centre each way, which holds the
        // board however it is turned, as its corners lie nearer than that.
        float r = std::max(b->size.x, b->size.y);
        Bounds bounds;
        bounds.Add(p - Vec3(r));
        bounds.Add(p + Vec3(r));
        if (((static_cast<unsigned>(cam.cullingMask) >> layer) & 1u) && dist <= cam.CullDistance(layer) &&
            frustum.Sees(bounds))
            visible.emplace_back(dist, b, bounds);
    }
    std::sort(visible.begin(), visible.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    // The columns of the inverse view matrix are the camera's right, up and forward axes in the
    // world.
    Mat4 eye = glm::inverse(view);
    for (auto& [dist, b, bounds] : visible) {
        Material m;
        m.color = b->color;
        m.unlit = b->unlit;
        m.doubleSided = true;
        auto picture = textures && !b->picture.empty() ? textures->Find(b->picture, 0, kBillboardPixels) : nullptr;
        pass.bound = {nullptr, nullptr};  // Each board's material is its own.
        UseMaterial(pass, m, picture ? picture.get() : TextureOf(m, nullptr), &bounds);
        Vec3 right = Vec3(eye[0]), up = Vec3(eye[1]), forward = Vec3(eye[2]);
        // An upright board turns about the vertical only, so a tree does not lean back when the
        // camera looks down. With up (0, 1, 0) and forward (0, 0, 1) the cross product gives (1,
        // 0, 0), the right side in this left-handed world.
        if (b->upright) {
            up = kUp;
            forward = SafeNormalize(Vec3(forward.x, 0, forward.z));
            right = glm::cross(up, forward);
        }
        Mat4 model(1);
        // The quad is one unit wide and high about its middle, so scaling the axes by `size` gives
        // the board its full measure.
        model[0] = Vec4(right * b->size.x, 0);
        model[1] = Vec4(up * b->size.y, 0);
        model[2] = Vec4(forward, 0);
        model[3] = Vec4(b->GetTransform().Position(), 1);
        glUniformMatrix4fv(pass.program->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glm::mat3 normal(1);
        glUniformMatrix3fv(pass.program->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
        quad->Draw();
        stats->drawCalls++;
        stats->triangles += 2;
    }
    // The last board's material no longer exists, and a later one could lie at the same address
    // and be taken for already set.
    pass.bound = {nullptr, nullptr};
}

// Builds one mesh a field, so each field costs a single draw call. The flakes within it are not
// sorted by distance.
void Renderer::Impl::DrawParticles(CameraPass& pass, const Mat4& view) {
    if (fields.empty()) return;
    Mat4 eye = glm::inverse(view);
    Vec3 right = Vec3(eye[0]), up = Vec3(eye[1]);
    for (auto* f : fields) {
        const auto& flakes = f->Positions();
        if (flakes.empty()) continue;
        // Built afresh each frame, facing this camera: a few thousand vertices at most.
        MeshData data;
        data.vertices.reserve(flakes.size() * 4);
        data.indices.reserve(flakes.size() * 6);
        Vec3 r = right * (f->size * 0.5f), u = up * (f->size * 0.5f);
        for (const Vec3& flake : flakes) {
            // Folded round this camera's position, so each camera has the field about it whatever
            // the others see.
            Vec3 p = f->Around(flake, pass.position);
            if (glm::length(p - pass.position) < f->nearClip) continue;
            auto base = static_cast<uint32_t>(data.vertices.size());
            for (int i = 0; i < 4; ++i) {
                Vertex v;
                v.position = p + ((i & 1) ? r : -r) + ((i & 2) ? u : -u);
                v.normal = -Vec3(eye[2]);
                v.uv = Vec2((i & 1) ? 1 : 0, (i & 2) ? 1 : 0);
                data.vertices.push_back(v);
            }
            // The same winding as the quad, moved on by the vertices already there: the second
            // flake kept has base 4 and uses 4, 6, 5, 5, 6, 7. Counting from the vertices and not
            // from the loop allows for flakes left out.
            for (uint32_t k : {0u, 2u, 1u, 1u, 2u, 3u}) data.indices.push_back(base + k);
        }
        GpuMesh mesh(data);
        Material m;
        m.color = f->color;
        m.unlit = true;
        m.doubleSided = true;
        m.transparent = true;
        auto picture = textures && !f->picture.empty() ? textures->Find(f->picture, 0, kFlakePixels) : nullptr;
        pass.bound = {nullptr, nullptr};
        // No bounds are needed: the material is unlit, so Features returns before it looks at the
        // lights.
        UseMaterial(pass, m, picture ? picture.get() : TextureOf(m, nullptr), nullptr);
        // The corners were placed in world space above, so the model matrix changes nothing.
        Mat4 model(1);
        glUniformMatrix4fv(pass.program->Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
        glm::mat3 normal(1);
        glUniformMatrix3fv(pass.program->Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
        mesh.Draw();
        stats->drawCalls++;
        stats->triangles += static_cast<int>(mesh.TriangleCount());
    }
    pass.bound = {nullptr, nullptr};
}

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

Renderer* Renderer::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->TryGet<Renderer>() : nullptr;
}

// Returns the library's shared sky when a sky material is named, otherwise the environment's own,
// so an edit through the reference reaches whichever is drawn.
SkySettings& Renderer::CurrentSky() {
    if (!environment_.skyMaterial.empty()) {
        if (auto* library = engine_.TryGet<ModelLibrary>()) {
            try {
                return library->EditSky(environment_.skyMaterial);
            } catch (const std::exception& e) {
                LogError(std::string("Sky ") + environment_.skyMaterial + ": " + e.what());
                // Forgetting the name means the error is logged once and not each frame; from then
                // on the environment's own sky is used.
                environment_.skyMaterial.clear();
            }
        }
    }
    return environment_.sky;
}

// A copy with the current sky filled in, so all cameras of one drawing work from the same values.
Environment Renderer::Drawn() {
    Environment env = environment_;
    env.sky = CurrentSky();
    return env;
}

void Renderer::TellVisibility() {
    // Held as Ref and not as raw pointers, because a listener may destroy another object on the
    // list; the check in the second loop then skips it.
    std::vector<Ref<MeshRenderer>> changed;
    for (auto* r : impl_->watched)
        if (r->seen_ != r->visible_) changed.emplace_back(r);
    // Told after the drawing, since a listener may change what the frame holds.
    for (auto& r : changed) {
        if (!r) continue;
        // Set before the message goes out, so a listener that asks already gets the new state.
        r->visible_ = r->seen_;
        r->Object().SendMessage(r->visible_ ? "OnBecameVisible" : "OnBecameInvisible", {}, false);
    }
}

void Renderer::SceneLoaded(Scene& scene) {
    // A scene loaded beside the active one does not change the light, fog or sky. For the active
    // scene its settings replace the whole environment, changes made at run time included.
    if (&scene != engine_.Scenes().Active()) return;
    environment_ = Environment::FromSettings(scene.Settings(), "scenes/" + scene.Name() + ".json");
}

void Renderer::FrameEnd() {
    drawing_ = autoDraw || requested_;
    // A request counts for one frame and is used up even when there is no window to draw to.
    requested_ = false;
    Window* window = Window::Current();
    if (!drawing_ || !window) return;
    Impl& d = *impl_;
    // Cleared before BeginDrawing, which already counts the shadow map's draws.
    stats_ = {};
    Environment env = Drawn();
    Sun sun = d.BeginDrawing(engine_, env, stats_);
    View mainView;
    for (Camera* camera : d.cameras) d.DrawCamera(*camera, *window, env, sun, mainView);
    Impl::EndDrawing(*window);
    // Listeners may destroy objects, so the gathered pointers are not followed after this; the
    // check below asks only whether the list is empty.
    TellVisibility();
    if (d.cameras.empty()) {
        // No camera: a blank screen rather than last frame's leftovers.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    SetMainView(mainView);
}

// The order matters: `stats` must be set before anything draws, Gather supplies the renderers for
// the chunks and the light for the sun, and the shadow map needs the chunks, the sun and the main
// camera. The OpenGL state is set each time, so it need not survive from the last drawing.
Sun Renderer::Impl::BeginDrawing(Engine& engine, const Environment& env, RenderStats& frame) {
    stats = &frame;
    textures = engine.TryGet<TextureCache>();
    white = textures ? textures->White().get() : nullptr;
    Gather(engine);
    RebuildStaticChunks();
    Sun sun(env, sunLight);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // Our shapes wind clockwise as seen from outside, in this left-handed world.
    DrawShadowMap(sun);
    return sun;
}

// Leaves the whole screen as the target, without scissor or vertex array, for whatever draws next.
void Renderer::Impl::EndDrawing(const Window& window) {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glViewport(0, 0, window.Width(), window.Height());
}

// Gathers the scene again and draws one camera at once, to its target or the screen. The shadow
// map still lies round the main camera, not this one, and no visibility messages are sent. False
// means there is no window.
bool Renderer::Render(Camera& camera) {
    Window* window = Window::Current();
    if (!window) return false;
    RenderStats apart;  // Not the frame's figures.
    Environment env = Drawn();
    Sun sun = impl_->BeginDrawing(engine_, env, apart);
    View unused;
    impl_->DrawCamera(camera, *window, env, sun, unused);
    Impl::EndDrawing(*window);
    // `apart` ends with this call, so the pointer must not be left on it.
    impl_->stats = &stats_;
    return true;
}

}  // namespace engine

namespace engine {

// The same six component types that Gather looks for.
void RegisterRenderTypes() {
    TypeOf<Camera>();
    TypeOf<Light>();
    TypeOf<MeshRenderer>();
    TypeOf<Billboard>();
    TypeOf<Projector>();
    TypeOf<ParticleField>();
}

}  // namespace engine
