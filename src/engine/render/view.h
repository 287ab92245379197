#pragma once

#include "engine/core/math.h"

namespace engine {

/// How the main camera saw the world this frame, for those who draw in it after the scene
/// (world-space canvases, overlays) or turn screen points into rays.
struct View {
    Mat4 view{1};
    Mat4 projection{1};
    Mat4 viewProjection{1};
    Vec3 position{0};
    int width = 0;  ///< Pixels of the target.
    int height = 0;
    bool valid = false;
};

/// The main camera's view of the frame being drawn; invalid while no camera draws.
const View& MainView();
void SetMainView(const View& view);

}  // namespace engine
