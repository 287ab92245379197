#include "engine/render/renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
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
constexpr uint32_t kStaticVertexLimit = 60000;

/// Six planes facing inwards, from a view-projection matrix.
struct Frustum {
    Vec4 planes[6];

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
            Vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
            if (glm::dot(n, far) + p.w < 0) return false;
        }
        return true;
    }
};

float DistanceTo(const Bounds& b, const Vec3& p) {
    Vec3 nearest = glm::clamp(p, b.min, b.max);
    return glm::length(nearest - p);
}

/// One thing to draw with one material.
struct DrawItem {
    const GpuMesh* mesh;
    const Material* material;
    const std::string* texture;  ///< In place of the material's when not empty.
    Mat4 model;
    float distance;
    int triangles;
};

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

struct ActiveLight {
    Vec3 position;
    Color color;
    float intensity, range;
};

}  // namespace

// ---- Render targets ----

RenderTarget::RenderTarget(int width, int height) : color_(width, height, false) {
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

struct Renderer::Impl {
    ShaderProgram lit{shaders::kLitVertex, shaders::kLitFragment};
    ShaderProgram shadow{shaders::kShadowVertex, shaders::kShadowFragment};
    ShaderProgram sky{shaders::kSkyVertex, shaders::kSkyFragment};
    uint32_t emptyVao = 0;
    uint32_t shadowTexture = 0, shadowFramebuffer = 0;
    std::unique_ptr<GpuMesh> quad;

    // What the frame holds, gathered once.
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<Billboard*> billboards;
    std::vector<ActiveLight> lights;
    Light* sun = nullptr;

    // Static scenery, rebuilt when the set of static renderers changes.
    std::vector<std::pair<const MeshRenderer*, const Model*>> staticSet;
    std::vector<Chunk> chunks;

    // The sun's shadow this frame.
    Mat4 shadowMatrix{1};
    Frustum shadowFrustum{Mat4(1)};
    bool hasShadow = false;

    Impl() {
        glGenVertexArrays(1, &emptyVao);
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        MeshData q;
        for (int i = 0; i < 4; ++i) {
            Vertex v;
            v.position = Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, 0);
            v.normal = Vec3(0, 0, -1);
            v.uv = Vec2((i & 1) ? 1 : 0, (i & 2) ? 1 : 0);
            q.vertices.push_back(v);
        }
        q.indices = {0, 2, 1, 1, 2, 3};
        quad = std::make_unique<GpuMesh>(q);
    }
    ~Impl() {
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowTexture);
        glDeleteVertexArrays(1, &emptyVao);
    }
};

Renderer::Renderer(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() = default;

Renderer* Renderer::Find() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->TryGet<Renderer>() : nullptr;
}

void Renderer::SceneLoaded(Scene& scene) {
    if (&scene != engine_.Scenes().Active()) return;
    environment_ = Environment::FromSettings(scene.Settings(), "scenes/" + scene.Name() + ".json");
}

namespace {

const GpuMesh* Upload(const Submesh& s) {
    if (!s.gpu) s.gpu = std::make_shared<GpuMesh>(s.data);
    return s.gpu.get();
}

Vec3 SunDirection(const Environment& env, const Light* sun) {
    if (sun) return SafeNormalize(sun->GetTransform().Forward());
    return SafeNormalize(EulerToQuat(env.sun.angles) * kForward);
}

}  // namespace

void Renderer::FrameEnd() {
    drawing_ = autoDraw || requested_;
    requested_ = false;
    if (!drawing_) return;
    Window* window = Window::Current();
    if (!window) return;
    Impl& d = *impl_;
    stats_ = {};

    // 1. Gather what the frame holds.
    d.cameras.clear();
    d.renderers.clear();
    d.billboards.clear();
    d.lights.clear();
    d.sun = nullptr;
    engine_.ForEachObject([&](SceneObject& o) {
        if (!o.IsActive()) return;
        for (const auto& c : o.Components()) {
            if (!c->IsAlive() || !c->IsEnabled()) continue;
            Component* p = c.get();
            if (auto* r = dynamic_cast<MeshRenderer*>(p))
                d.renderers.push_back(r);
            else if (auto* cam = dynamic_cast<Camera*>(p))
                d.cameras.push_back(cam);
            else if (auto* b = dynamic_cast<Billboard*>(p))
                d.billboards.push_back(b);
            else if (auto* l = dynamic_cast<Light*>(p)) {
                if (l->type == LightType::Directional) {
                    if (!d.sun) d.sun = l;
                } else if (l->intensity > 0 && l->range > 0) {
                    d.lights.push_back({l->GetTransform().Position(), l->color, l->intensity, l->range});
                }
            }
        }
    });
    std::stable_sort(d.cameras.begin(), d.cameras.end(), [](Camera* a, Camera* b) {
        // Pictures first, so the screen may show them; then by depth.
        if (static_cast<bool>(a->Target()) != static_cast<bool>(b->Target())) return static_cast<bool>(a->Target());
        return a->depth < b->depth;
    });
    Camera* main = nullptr;
    for (auto* c : d.cameras)
        if (!c->Target() && c->Object().CompareTag("MainCamera")) main = main ? main : c;
    for (auto* c : d.cameras)
        if (!main && !c->Target()) main = c;

    // 2. Static scenery merged in chunks, when the set has changed.
    {
        std::vector<std::pair<const MeshRenderer*, const Model*>> now;
        for (auto* r : d.renderers)
            if (r->isStatic)
                if (const auto& m = r->GetModel()) now.emplace_back(r, m.get());
        if (now != d.staticSet) {
            d.staticSet = now;
            d.chunks.clear();
            std::map<std::tuple<int, int, int, const Material*, std::string, bool>, size_t> index;
            for (auto* r : d.renderers) {
                if (!r->isStatic || !r->GetModel()) continue;
                const Model& model = *r->GetModel();
                const Mat4& m = r->GetTransform().LocalToWorld();
                Vec3 centre = Vec3(m * Vec4(model.bounds.Center(), 1));
                int cx = static_cast<int>(std::floor(centre.x / kChunkSize));
                int cz = static_cast<int>(std::floor(centre.z / kChunkSize));
                for (const auto& s : model.submeshes) {
                    auto key =
                        std::make_tuple(r->Object().Layer(), cx, cz, s.material.get(), s.texture, r->castShadows);
                    auto it = index.find(key);
                    if (it == index.end() ||
                        d.chunks[it->second].data.vertices.size() + s.data.vertices.size() > kStaticVertexLimit) {
                        d.chunks.push_back(
                            {r->Object().Layer(), s.material, s.texture, {}, nullptr, {}, r->castShadows});
                        it = index.insert_or_assign(key, d.chunks.size() - 1).first;
                    }
                    d.chunks[it->second].data.Append(s.data, m);
                }
            }
            for (auto& c : d.chunks) {
                c.bounds = c.data.ComputeBounds();
                c.gpu = std::make_unique<GpuMesh>(c.data);
                c.data = {};
            }
        }
    }

    const Environment& env = environment_;
    Vec3 sunDir = SunDirection(env, d.sun);
    Color sunColor = d.sun ? d.sun->color : env.sun.color;
    float sunIntensity = d.sun ? d.sun->intensity : env.sun.intensity;
    float shadowStrength = d.sun ? d.sun->shadowStrength : env.sun.shadowStrength;
    Vec3 sunLight = Vec3(sunColor.r, sunColor.g, sunColor.b) * sunIntensity;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);

    // 3. The sun's shadow round the main camera's point of interest.
    d.hasShadow = main && main->shadows && shadowStrength > 0;
    if (d.hasShadow) {
        const Mat4& cm = main->GetTransform().LocalToWorld();
        Vec3 camPos = Vec3(cm[3]);
        Vec3 camFwd = SafeNormalize(Vec3(cm[2]));
        Vec3 focus = camPos + camFwd * (kShadowRadius * 0.8f);
        Vec3 up = std::abs(sunDir.y) > 0.99f ? kForward : kUp;
        Mat4 lightView = glm::lookAtLH(Vec3(0), sunDir, up);
        Vec3 f = Vec3(lightView * Vec4(focus, 1));
        // Whole texels only, so the shadows' edges stand still while the camera moves.
        float texel = 2 * kShadowRadius / static_cast<float>(kShadowMapSize);
        f.x = std::floor(f.x / texel) * texel;
        f.y = std::floor(f.y / texel) * texel;
        Mat4 lightProj = glm::orthoLH_NO(f.x - kShadowRadius, f.x + kShadowRadius, f.y - kShadowRadius,
                                         f.y + kShadowRadius, f.z - kShadowDepth, f.z + kShadowDepth);
        Mat4 lightVP = lightProj * lightView;
        d.shadowMatrix = lightVP;
        d.shadowFrustum = Frustum(lightVP);
        glBindFramebuffer(GL_FRAMEBUFFER, d.shadowFramebuffer);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        d.shadow.Use();
        glUniformMatrix4fv(d.shadow.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(lightVP));
        int modelLoc = d.shadow.Uniform("uModel");
        auto cast = [&](const GpuMesh* mesh, const Mat4& m) {
            glUniformMatrix4fv(modelLoc, 1, GL_FALSE, glm::value_ptr(m));
            mesh->Draw();
            stats_.drawCalls++;
            stats_.shadowTriangles += static_cast<int>(mesh->TriangleCount());
        };
        for (const auto& c : d.chunks)
            if (c.castShadows && c.material->castShadows && !c.material->transparent && d.shadowFrustum.Sees(c.bounds))
                cast(c.gpu.get(), Mat4(1));
        for (auto* r : d.renderers) {
            if (r->isStatic || !r->castShadows || !r->GetModel()) continue;
            if (!d.shadowFrustum.Sees(r->WorldBounds())) continue;
            for (const auto& s : r->GetModel()->submeshes)
                if (s.material->castShadows && !s.material->transparent)
                    cast(Upload(s), r->GetTransform().LocalToWorld());
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // 4. Each camera.
    TextureCache* textures = engine_.TryGet<TextureCache>();
    auto white = textures ? textures->White() : nullptr;
    View mainView;
    for (Camera* cam : d.cameras) {
        const auto& target = cam->Target();
        int tw = target ? target->Width() : window->Width();
        int th = target ? target->Height() : window->Height();
        glBindFramebuffer(GL_FRAMEBUFFER, target ? target->Framebuffer() : 0);
        Vec4 vp = glm::clamp(cam->viewport, Vec4(0), Vec4(1));
        int vx = static_cast<int>(vp.x * static_cast<float>(tw)), vy = static_cast<int>(vp.y * static_cast<float>(th));
        int vw = std::max(1, static_cast<int>(vp.z * static_cast<float>(tw)));
        int vh = std::max(1, static_cast<int>(vp.w * static_cast<float>(th)));
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        Mat4 view = cam->ViewMatrix();
        Mat4 proj = cam->ProjectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
        Mat4 viewProj = proj * view;
        Vec3 camPos = cam->GetTransform().Position();
        if (cam == main) mainView = {view, proj, viewProj, camPos, tw, th, true};

        Color bg = cam->backgroundColor;
        switch (cam->clearFlags) {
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
        Vec3 exposedHorizon = Vec3(env.sky.horizon.r, env.sky.horizon.g, env.sky.horizon.b) * env.sky.exposure;
        // Which things this camera sees.
        Frustum frustum(viewProj);
        auto layerSeen = [&](int layer) { return ((static_cast<unsigned>(cam->cullingMask) >> layer) & 1u) != 0; };
        std::vector<DrawItem> opaque, blended;
        auto add = [&](const GpuMesh* mesh, const Material* material, const std::string* texture, const Mat4& m,
                       const Bounds& b) {
            DrawItem item{mesh, material, texture, m, DistanceTo(b, camPos), static_cast<int>(mesh->TriangleCount())};
            (material->transparent ? blended : opaque).push_back(item);
        };
        for (const auto& c : d.chunks)
            if (layerSeen(c.layer) && DistanceTo(c.bounds, camPos) <= cam->CullDistance(c.layer) &&
                frustum.Sees(c.bounds))
                add(c.gpu.get(), c.material.get(), &c.texture, Mat4(1), c.bounds);
        for (auto* r : d.renderers) {
            if (r->isStatic || !r->GetModel()) continue;
            int layer = r->Object().Layer();
            if (!layerSeen(layer)) continue;
            Bounds b = r->WorldBounds();
            if (DistanceTo(b, camPos) > cam->CullDistance(layer) || !frustum.Sees(b)) continue;
            for (const auto& s : r->GetModel()->submeshes)
                add(Upload(s), s.material.get(), &s.texture, r->GetTransform().LocalToWorld(), b);
        }
        // Near to far, so hidden pixels fail the depth test before they are shaded.
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });

        // The lights nearest the camera.
        std::vector<ActiveLight> near = d.lights;
        std::sort(near.begin(), near.end(), [&](const ActiveLight& a, const ActiveLight& b) {
            return glm::length(a.position - camPos) - a.range < glm::length(b.position - camPos) - b.range;
        });
        if (near.size() > kMaxLights) near.resize(kMaxLights);

        ShaderProgram& lit = d.lit;
        lit.Use();
        glUniformMatrix4fv(lit.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(lit.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(d.shadowMatrix));
        glUniform3fv(lit.Uniform("uCameraPosition"), 1, glm::value_ptr(camPos));
        glUniform3fv(lit.Uniform("uSunDirection"), 1, glm::value_ptr(sunDir));
        glUniform3fv(lit.Uniform("uSunColor"), 1, glm::value_ptr(sunLight));
        float amb = env.ambient.intensity;
        glUniform3f(lit.Uniform("uAmbientSky"), env.ambient.sky.r * amb, env.ambient.sky.g * amb,
                    env.ambient.sky.b * amb);
        glUniform3f(lit.Uniform("uAmbientGround"), env.ambient.ground.r * amb, env.ambient.ground.g * amb,
                    env.ambient.ground.b * amb);
        Vec3 fogColor = env.fog.color.a > 0 ? Vec3(env.fog.color.r, env.fog.color.g, env.fog.color.b) : exposedHorizon;
        glUniform4f(lit.Uniform("uFogColor"), fogColor.r, fogColor.g, fogColor.b, env.fog.enabled ? 1.0f : 0.0f);
        glUniform1f(lit.Uniform("uFogDensity"), env.fog.enabled ? env.fog.density : 0.0f);
        glUniform1f(lit.Uniform("uShadowStrength"), d.hasShadow && cam->shadows ? shadowStrength : 0.0f);
        glUniform1f(lit.Uniform("uShadowTexel"), 1.0f / static_cast<float>(kShadowMapSize));
        glUniform1i(lit.Uniform("uLightCount"), static_cast<int>(near.size()));
        for (size_t i = 0; i < near.size(); ++i) {
            std::string n = std::to_string(i);
            glUniform4f(lit.Uniform(("uLightPosition[" + n + "]").c_str()), near[i].position.x, near[i].position.y,
                        near[i].position.z, near[i].range);
            Color c = near[i].color;
            glUniform3f(lit.Uniform(("uLightColor[" + n + "]").c_str()), c.r * near[i].intensity,
                        c.g * near[i].intensity, c.b * near[i].intensity);
        }
        glUniform1i(lit.Uniform("uTexture"), 0);
        glUniform1i(lit.Uniform("uShadowMap"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.shadowTexture);
        glActiveTexture(GL_TEXTURE0);

        std::pair<const Material*, const Texture*> current{nullptr, nullptr};
        auto textureOf = [&](const Material* m, const std::string* path) -> const Texture* {
            const std::string& picture = path && !path->empty() ? *path : m->texture;
            std::shared_ptr<Texture> tex =
                !picture.empty() && textures ? textures->Find(picture, 0, 0, m->repeat) : nullptr;
            return tex ? tex.get() : white.get();  // The cache keeps what it hands out.
        };
        auto useMaterial = [&](const Material* m, const Texture* t) {
            if (current == std::make_pair(m, t)) return;
            current = {m, t};
            glUniform4f(lit.Uniform("uColor"), m->color.r, m->color.g, m->color.b, m->color.a);
            glUniform3f(lit.Uniform("uEmissive"), m->emissive.r, m->emissive.g, m->emissive.b);
            glUniform1f(lit.Uniform("uUnlit"), m->unlit ? 1.0f : 0.0f);
            glUniform1f(lit.Uniform("uSpecular"), m->specular);
            glUniform1f(lit.Uniform("uShininess"), std::max(m->shininess, 1.0f));
            glBindTexture(GL_TEXTURE_2D, t ? t->Id() : 0);
            if (m->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
        };
        auto drawItem = [&](const DrawItem& item) {
            useMaterial(item.material, textureOf(item.material, item.texture));
            glUniformMatrix4fv(lit.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(lit.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
            item.mesh->Draw();
            stats_.drawCalls++;
            stats_.triangles += item.triangles;
        };
        glDisable(GL_BLEND);
        for (const auto& item : opaque) drawItem(item);
        // The sky after the opaque world, on the far plane: only the pixels left open are shaded.
        if (cam->clearFlags == ClearFlags::Sky) {
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            d.sky.Use();
            Mat4 inv = glm::inverse(viewProj);
            glUniformMatrix4fv(d.sky.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inv));
            glUniform3f(d.sky.Uniform("uTop"), env.sky.top.r, env.sky.top.g, env.sky.top.b);
            glUniform3f(d.sky.Uniform("uHorizon"), env.sky.horizon.r, env.sky.horizon.g, env.sky.horizon.b);
            glUniform3f(d.sky.Uniform("uGround"), env.sky.ground.r, env.sky.ground.g, env.sky.ground.b);
            glUniform3fv(d.sky.Uniform("uSunDirection"), 1, glm::value_ptr(sunDir));
            glUniform3f(d.sky.Uniform("uSunColor"), sunColor.r, sunColor.g, sunColor.b);
            glUniform1f(d.sky.Uniform("uSunGlow"), env.sky.sunGlow);
            glUniform1f(d.sky.Uniform("uExposure"), env.sky.exposure);
            glBindVertexArray(d.emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats_.drawCalls++;
            glEnable(GL_CULL_FACE);
            glDepthMask(GL_TRUE);
        }
        lit.Use();

        // Blended things last, far to near, without writing depth.
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        std::stable_sort(blended.begin(), blended.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
        for (const auto& item : blended) drawItem(item);

        // Billboards, far to near.
        std::vector<std::pair<float, Billboard*>> boards;
        for (auto* b : d.billboards) {
            int layer = b->Object().Layer();
            Vec3 p = b->GetTransform().Position();
            float dist = glm::length(p - camPos);
            float r = std::max(b->size.x, b->size.y);
            Bounds bb;
            bb.Add(p - Vec3(r));
            bb.Add(p + Vec3(r));
            if (layerSeen(layer) && dist <= cam->CullDistance(layer) && frustum.Sees(bb)) boards.emplace_back(dist, b);
        }
        std::sort(boards.begin(), boards.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        Mat4 camWorld = glm::inverse(view);
        for (auto& [dist, b] : boards) {
            Material m;
            m.color = b->color;
            m.unlit = b->unlit;
            m.doubleSided = true;
            auto tex = textures && !b->picture.empty() ? textures->Find(b->picture, 0, kBillboardPixels) : nullptr;
            useMaterial(&m, tex ? tex.get() : white.get());
            Vec3 right = Vec3(camWorld[0]), up = Vec3(camWorld[1]), fwd = Vec3(camWorld[2]);
            if (b->upright) {
                up = kUp;
                fwd = SafeNormalize(Vec3(fwd.x, 0, fwd.z));
                right = glm::cross(up, fwd);
            }
            Mat4 model(1);
            model[0] = Vec4(right * b->size.x, 0);
            model[1] = Vec4(up * b->size.y, 0);
            model[2] = Vec4(fwd, 0);
            model[3] = Vec4(b->GetTransform().Position(), 1);
            glUniformMatrix4fv(lit.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
            glm::mat3 normal(1);
            glUniformMatrix3fv(lit.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normal));
            d.quad->Draw();
            stats_.drawCalls++;
            stats_.triangles += 2;
            current = {nullptr, nullptr};
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindVertexArray(0);
    glViewport(0, 0, window->Width(), window->Height());
    SetMainView(mainView);
    if (d.cameras.empty()) {
        // No camera: a blank screen rather than last frame's leftovers.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

}  // namespace engine

namespace engine {

void RegisterRenderTypes() {
    TypeOf<Camera>();
    TypeOf<Light>();
    TypeOf<MeshRenderer>();
    TypeOf<Billboard>();
}

}  // namespace engine
