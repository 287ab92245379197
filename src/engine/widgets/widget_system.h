#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/picture.h"
#include "engine/scene/ref.h"
#include "engine/scene/subsystem.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/text_layout.h"

namespace engine {

class Texture;

class Canvas;
class Engine;
class Graphic;
class RectTransform;
class WidgetRenderer;

/// Lays out and draws every canvas, and turns pointers and keys into widget events. Added
/// after the input, and after the 3D renderer so that widgets are drawn over the scene.
class WidgetSystem : public Subsystem {
public:
    /// How far a press must move, in screen pixels, before it is a drag.
    static constexpr float kDragThreshold = 10;

    WidgetSystem(Engine& engine, std::filesystem::path fontFolder);
    ~WidgetSystem() override;

    static WidgetSystem& Get();

    Fonts& GetFonts() { return fonts_; }
    /// Widgets are drawn in FrameEnd while this is set and there is a window.
    bool drawing = true;

    /// Active canvases, back to front.
    std::vector<Canvas*> Canvases() const;
    /// The topmost graphic that takes presses at a screen point, or null.
    Graphic* Raycast(Vec2 screen) const;
    /// Every graphic under a screen point, topmost first.
    std::vector<Graphic*> RaycastAll(Vec2 screen) const;
    /// The screen pixels a widget covers, as the corners of its rectangle.
    std::vector<Vec2> ScreenCorners(const RectTransform& rect) const;
    Vec2 ScreenCenter(const RectTransform& rect) const;
    /// A screen point in a widget's own space (on its plane, for world canvases).
    static Vec2 ScreenToLocal(const RectTransform& rect, Vec2 screen);
    /// Canvas units per screen pixel at a widget.
    float UnitsPerPixel(const RectTransform& rect) const;
    /// Whether the widget and the canvas groups above it are seen: active, not faded out, and
    /// covering some of the screen.
    bool IsVisible(const SceneObject& object) const;

    /// The object last pressed (an input field stays focused while it is this).
    SceneObject* Selected() const { return selected_.Get(); }

    /// Fits the canvases to the screen and lays out every widget.
    void Layout();
    /// Lays out and draws the canvases alone over `background`, and reads the window's
    /// pixels back; empty without a window.
    Picture Capture(Color background);
    /// Every text now visible, markup left out, in drawing order.
    std::vector<std::string> VisibleTexts() const;

    void FrameStart() override;
    void FrameEnd() override;
    void SceneUnloading(Scene& scene) override;

private:
    struct Press {
        int pointer = -1;
        PointerEvent event;
        Ref<SceneObject> down;   ///< Took the down; gets the up.
        Ref<SceneObject> click;  ///< Gets the click if the release is over it.
        Ref<SceneObject> drag;   ///< Gets the drag once the pointer moves far enough.
        Ref<SceneObject> hover;
        bool active = false;
    };
    void HandlePointers();
    void HandleKeys();
    void Hover(Press& p, SceneObject* over);
    Press& PressFor(int pointer);

    Engine& engine_;
    Fonts fonts_;
    /// The overlay's labels, drawn once each and kept while they are shown.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> overlayLabels_;
    friend std::shared_ptr<Texture> OverlayLabel(WidgetSystem&, const std::string&, int, int, int, Color);
    std::unique_ptr<WidgetRenderer> renderer_;
    std::vector<Press> presses_;
    struct KeyPress {
        std::string key;
        Ref<SceneObject> down;
        Ref<SceneObject> click;
    };
    std::vector<KeyPress> keyPresses_;
    /// Keys held down that press no widget yet, though one may come: a press-and-hold widget
    /// (a pedal) that was hidden, covered or not yet made while the key was down is pressed once
    /// it is seen.
    struct WaitingKey {
        std::string key;
        bool held = false;  ///< It held a widget that went away.
    };
    std::vector<WaitingKey> keysWaiting_;
    Ref<SceneObject> selected_;
};

}  // namespace engine
