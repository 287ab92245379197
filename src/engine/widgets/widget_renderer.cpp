/*
 * Draws widget meshes with OpenGL, back to front, in as few calls as their textures and clips
 * allow. Draw walks each canvas's tree and DrawOverlay a flat list; both hand their meshes to
 * Flush, which moves vertices into canvas space and appends them to the one shared batch.
 * DrawBatch sends that batch to the GPU whenever the texture, clip or matrix is about to change,
 * and once more at the end of a pass. Everything here needs a current GL context.
 */
#include "engine/widgets/widget_renderer.h"

#include "engine/render/shaders.h"

#include <GLES3/gl3.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "engine/render/view.h"
#include "engine/scene/engine.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"

namespace engine {

namespace {

// Flush has already applied each object's own matrix, so uMatrix is only the projection and one
// value serves a whole batch. The locations match the attribute indices set in the constructor.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// With a white texture the vertex colour comes through unchanged, which is how untextured meshes
// are drawn.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Nine packed floats, 36 bytes. The constructor's attribute offsets of 0, 3 and 5 floats follow
// this order, so a change here must be made there too.
struct GpuVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

}  // namespace

/// Consecutive meshes with one texture and one clip, drawn in one call: a screen of widgets
/// is a few dozen calls rather than hundreds, each with its own upload.
struct WidgetRenderer::Batch {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    std::shared_ptr<Texture> texture;
    Clip clip;

    // An empty batch takes anything. The clip's corners are compared only when clipping is on,
    // since they mean nothing otherwise.
    bool Takes(const std::shared_ptr<Texture>& t, const Clip& c) const {
        if (indices.empty()) return true;
        if (t != texture || c.on != clip.on) return false;
        return !c.on || (c.lo == clip.lo && c.hi == clip.hi);
    }
};

WidgetRenderer::WidgetRenderer() : batch_(std::make_unique<Batch>()) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader), fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // GL keeps an attached shader alive until its program is deleted, so the names can be dropped
    // now.
    glDeleteShader(vs);
    glDeleteShader(fs);
    matrixLoc_ = glGetUniformLocation(program_, "uMatrix");
    textureLoc_ = glGetUniformLocation(program_, "uTexture");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The index buffer binding is stored in the vertex array, so DrawBatch need not repeat it. The
    // vertex buffer binding is not, but each glVertexAttribPointer call records the buffer bound
    // at that moment.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    // GL takes an offset into the bound buffer in the place of a pointer.
    auto offset = [](size_t o) { return reinterpret_cast<const void*>(o); };  // NOLINT(performance-no-int-to-ptr)
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), offset(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), offset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(GpuVertex), offset(5 * sizeof(float)));
    glBindVertexArray(0);
}

WidgetRenderer::~WidgetRenderer() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

std::shared_ptr<Texture> WidgetRenderer::Picture(const std::string& path, int width, int height) {
    auto* cache = Engine::Current().TryGet<TextureCache>();
    return cache ? cache->Find(path, width, height) : nullptr;
}

// Remembers the answer for each path, including zero for a picture that could not be read, so a
// missing file is not tried again on later calls.
Vec2 WidgetRenderer::NaturalSize(const std::string& path) {
    if (auto it = natural_.find(path); it != natural_.end()) return it->second;
    Vec2 size(0);
    if (auto* cache = Engine::Current().TryGet<TextureCache>())
        if (auto pic = cache->Read(path)) size = Vec2(static_cast<float>(pic->width), static_cast<float>(pic->height));
    natural_.emplace(path, size);
    return size;
}

std::shared_ptr<Texture> WidgetRenderer::White() {
    auto* cache = Engine::Current().TryGet<TextureCache>();
    return cache ? cache->White() : nullptr;
}

void WidgetRenderer::Clear(Color color, int width, int height) {
    glViewport(0, 0, width, height);
    // An enabled scissor would limit glClear to its rectangle.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void WidgetRenderer::BeginPass(int width, int height) {
    glViewport(0, 0, width, height);
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(textureLoc_, 0);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the frame's alpha builds up as coverage: 0.5 over 0.5
    // gives 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Mirrored widgets, and world canvases seen from behind, have reversed winding and would
    // otherwise vanish.
    glDisable(GL_CULL_FACE);
}

void WidgetRenderer::Draw(WidgetSystem& system, const std::vector<Canvas*>& canvases, int width, int height) {
    width_ = width;
    height_ = height;
    BeginPass(width, height);
    // Widgets cover one another by drawing order alone. World canvases are still tested against
    // the depth the scene left, but write none.
    glDepthMask(GL_FALSE);
    for (Canvas* canvas : canvases) {
        DrawBatch();  // Before this canvas's matrix and depth test.
        bool world = !canvas->IsScreen();
        if (world) {
            const View& view = MainView();
            // Without a camera view there is no projection for a world canvas, so it is skipped
            // for this frame.
            if (!view.valid) continue;
            projection_ = view.viewProjection;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            // One unit is one pixel, with the origin at the bottom left.
            projection_ =
                glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
            glDisable(GL_DEPTH_TEST);
        }
        glUniformMatrix4fv(matrixLoc_, 1, GL_FALSE, glm::value_ptr(projection_));
        Engine::Current().Guard(canvas, "drawing", [&] { DrawTree(system, canvas->Object(), world, Clip{}); });
    }
    DrawBatch();
    // Scissor and depth writes go back to what a following clear needs: with depth writes off,
    // glClear would leave the depth buffer as it was.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void WidgetRenderer::DrawOverlay(const std::vector<OverlayItem>& items, int width, int height) {
    if (items.empty()) return;
    BeginPass(width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    projection_ = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(matrixLoc_, 1, GL_FALSE, glm::value_ptr(projection_));
    for (const auto& item : items) {
        // A ready texture wins over a path. With neither, the mesh has no texture and Flush takes
        // the white one, giving a plain rectangle in the tint.
        WidgetMesh mesh;
        Vec2 size = item.max - item.min;
        if (item.texture)
            mesh.texture = item.texture;
        else if (!item.path.empty())
            mesh.texture = Picture(item.path, PixelStep(std::max(1.0f, size.x)), PixelStep(std::max(1.0f, size.y)));
        mesh.AddQuad(item.min, item.max, {0, 0}, {1, 1}, item.tint.ToVec4());
        Flush(mesh, Mat4(1), 1, Clip{});
    }
    DrawBatch();
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws an object's own graphics, then its children over them. An inactive object, one without a
// RectTransform or one whose group alpha is zero hides its whole subtree.
void WidgetRenderer::DrawTree(WidgetSystem& system, SceneObject& object, bool world, Clip clip) {
    if (!object.IsActiveSelf()) return;
    auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform());
    if (!rect) return;
    GroupState group = GroupStateOf(object);
    if (group.alpha <= 0) return;
    auto* mask = object.GetComponent<Mask>();
    bool masking = mask && mask->IsEnabled();
    for (auto* g : object.GetComponents<Graphic>()) {
        // A mask that does not show its graphic still clips its children.
        if (!g->IsEnabled() || (masking && !mask->showMaskGraphic)) continue;
        // Half a unit per pixel gives a scale of 2. The floor keeps the division finite.
        float pixelScale = 1 / std::max(system.UnitsPerPixel(*rect), 1e-4f);
        // `mesh_` is one buffer shared by every graphic; Flush copies it out at once, before the
        // next graphic fills it.
        g->Populate(mesh_, pixelScale, *this);
        Flush(mesh_, rect->LocalToWorld(), group.alpha, clip);
    }
    // Set after the object's own graphics are flushed, so the new clip applies only to its
    // children. Scissoring works in screen rectangles, so masks in world canvases do not clip
    // here, and a rotated mask clips to the box around its corners.
    if (masking && !world) {
        auto corners = system.ScreenCorners(*rect);
        if (corners.size() == 4) {
            Vec2 lo = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
            Vec2 hi = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
            if (clip.on) {
                lo = glm::max(lo, clip.lo);
                hi = glm::min(hi, clip.hi);
            }
            // Nested masks that do not overlap give an empty clip: lo 100 with hi 80 becomes 100
            // to 100. glScissor rejects a negative size.
            clip = {true, lo, glm::max(lo, hi)};
        }
    }
    for (auto* child : object.Children()) DrawTree(system, *child, world, clip);
}

// Moves the vertices on the CPU so that objects with different transforms can share a draw call.
void WidgetRenderer::Flush(const WidgetMesh& mesh, const Mat4& toWorld, float alpha, const Clip& clip) {
    if (mesh.indices.empty()) return;
    std::shared_ptr<Texture> texture = mesh.texture ? mesh.texture : White();
    // Must come before the batch's texture and clip are overwritten, as DrawBatch uses them for
    // the meshes already held.
    if (!batch_->Takes(texture, clip)) DrawBatch();
    Batch& b = *batch_;
    b.texture = texture;
    b.clip = clip;
    // Indices are shifted past the vertices already there: after one quad of four, index 0 becomes
    // 4.
    auto base = static_cast<uint32_t>(b.vertices.size());
    for (const auto& v : mesh.vertices) {
        Vec3 p = Vec3(toWorld * Vec4(v.position, 0, 1));
        b.vertices.push_back({p.x, p.y, p.z, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a * alpha});
    }
    for (uint32_t index : mesh.indices) b.indices.push_back(base + index);
}

void WidgetRenderer::DrawBatch() {
    Batch& b = *batch_;
    if (b.indices.empty()) return;
    const Clip& clip = b.clip;
    if (clip.on) {
        glEnable(GL_SCISSOR_TEST);
        // Rounded outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes x 10 and
        // width 11.
        auto x = static_cast<GLint>(std::floor(clip.lo.x)), y = static_cast<GLint>(std::floor(clip.lo.y));
        glScissor(x, y, static_cast<GLsizei>(std::ceil(clip.hi.x) - static_cast<float>(x)),
                  static_cast<GLsizei>(std::ceil(clip.hi.y) - static_cast<float>(y)));
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture->Id() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.vertices.size() * sizeof(GpuVertex)), b.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * sizeof(uint32_t)),
                 b.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
    // Clearing keeps the vectors' memory for the next batch. The texture reference was held until
    // the draw and is given up here.
    b.vertices.clear();
    b.indices.clear();
    b.texture.reset();
}

}  // namespace engine
