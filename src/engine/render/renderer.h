#pragma once

#include <memory>

#include "engine/render/environment.h"
#include "engine/render/picture.h"
#include "engine/render/texture.h"
#include "engine/scene/subsystem.h"

namespace engine {

class Camera;
class Engine;

/// A picture that a camera draws into, with a depth buffer of its own.
class RenderTarget {
public:
    RenderTarget(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    int Width() const { return color_.Width(); }
    int Height() const { return color_.Height(); }
    const Texture& Color() const { return color_; }
    uint32_t Framebuffer() const { return framebuffer_; }
    /// What was drawn, rows from the bottom.
    Picture Read() const;

private:
    Texture color_;
    uint32_t framebuffer_ = 0, depth_ = 0;
};

/// What the last drawn frame cost.
struct RenderStats {
    int triangles = 0;  ///< Drawn by the cameras, shadows not counted.
    int drawCalls = 0;  ///< Shadows included.
    int shadowTriangles = 0;
};

/// Draws every camera's view in one forward pass each: the sky, the sun with one shadow map
/// round the main camera, ambient light, fog, a few point lights, models and billboards.
/// Runs in the frame's drawing step; the interface draws after it, the window shows the frame.
class Renderer : public Subsystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    static Renderer* Find();

    /// Draws every frame; when false, only the frames asked for with RequestFrame.
    bool autoDraw = true;
    void RequestFrame() { requested_ = true; }
    /// True while the frame being made is drawn, for those who draw after the scene.
    bool IsDrawing() const { return drawing_; }
    const RenderStats& LastFrame() const { return stats_; }

    /// Draws one camera now, into its target (or the screen), apart from the frame's drawing.
    /// False when there is nothing to draw with.
    bool Render(Camera& camera);

    /// The active scene's light, fog and sky; game code may change them.
    Environment& GetEnvironment() { return environment_; }
    /// The sky drawn now: the shared sky material the environment names, or its own sky.
    SkySettings& CurrentSky();

    void FrameEnd() override;
    void SceneLoaded(Scene& scene) override;

private:
    struct Impl;
    Environment Drawn();
    void TellVisibility();
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    Environment environment_;
    RenderStats stats_;
    bool requested_ = false;
    bool drawing_ = false;
};

/// Registers the drawing components with the type registry.
void RegisterRenderTypes();

}  // namespace engine
