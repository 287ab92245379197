#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine::overlay {

/// A rectangle in screen pixels from the bottom left.
struct PixelRect {
    Vec2 min{0};
    Vec2 max{0};
};

/// The whole screen.
PixelRect FullScreen();

/// Draws a picture (or a flat colour when `path` is "") in the immediate-mode overlay pass, over
/// the scene and every canvas. Only valid inside a component's OnOverlay.
void DrawPicture(const std::string& path, const PixelRect& rect, const Color& tint);
/// Draws one line of text centred in the rectangle, `pixelSize` pixels high.
void DrawLabel(const std::string& text, const PixelRect& rect, const Color& color, int pixelSize);
/// A button of the overlay: a panel with its label, lit while a pointer is over it or holds
/// it. True in the frame a pointer is let go over it.
bool Button(const PixelRect& rect, const std::string& label);

}  // namespace engine::overlay
