#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/widgets/graphic.h"

namespace engine {

class Canvas;
class WidgetSystem;

/// Draws canvases with OpenGL ES 3, over whatever the frame holds already.
class WidgetRenderer : public WidgetTextures {
public:
    WidgetRenderer();
    ~WidgetRenderer() override;

    void Clear(Color color, int width, int height);
    void Draw(WidgetSystem& system, const std::vector<Canvas*>& canvases, int width, int height);

    /// One picture of the immediate-mode overlay, in screen pixels.
    struct OverlayItem {
        std::string path;
        Vec2 min, max;
        Color tint;
        std::shared_ptr<Texture> texture;  ///< Drawn in place of the picture when set.
    };
    void DrawOverlay(const std::vector<OverlayItem>& items, int width, int height);

    std::shared_ptr<Texture> Picture(const std::string& path, int width, int height) override;
    Vec2 NaturalSize(const std::string& path) override;
    std::shared_ptr<Texture> White() override;

private:
    struct Clip {
        bool on = false;
        Vec2 lo{0}, hi{0};
    };
    /// The drawing state every widget pass starts from: blending, no culling, the widget shader.
    void BeginPass(int width, int height);
    void DrawTree(WidgetSystem& system, SceneObject& object, bool world, Clip clip);
    /// Adds a mesh to the batch, which is drawn first when the texture or the clip changes.
    void Flush(const WidgetMesh& mesh, const Mat4& toWorld, float alpha, const Clip& clip);
    /// Draws what the batch holds, in the order it was added.
    void DrawBatch();

    uint32_t program_ = 0;
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    int matrixLoc_ = -1, textureLoc_ = -1;
    Mat4 projection_{1};
    int width_ = 0, height_ = 0;
    WidgetMesh mesh_;
    struct Batch;
    std::unique_ptr<Batch> batch_;
    std::map<std::string, Vec2, std::less<>> natural_;
};

}  // namespace engine
