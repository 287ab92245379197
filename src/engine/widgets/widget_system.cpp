/*
 * Runs the widgets through each frame. FrameStart lays the canvases out and turns pointers and
 * keys into widget events; FrameEnd lays them out again, draws them, and then draws the
 * immediate-mode overlay on top. Picking depends on drawing order: Canvases sorts back to front,
 * trees are drawn parent first, and RaycastAll reads that order backwards. Presses, held keys and
 * waiting keys are remembered between frames, so a press and its release can reach the same
 * widget.
 */
#include "engine/widgets/widget_system.h"
#include "engine/render/renderer.h"
#include "engine/widgets/overlay.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/view.h"
#include "engine/scene/engine.h"
#include "engine/system/window.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "engine/widgets/widget_renderer.h"

namespace engine {

namespace {

// The search starts at the object itself and goes up, so a nested canvas is found before its root.
// Disabled canvases are passed over.
Canvas* CanvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->IsEnabled()) return c;
    return nullptr;
}

/// A world point on the screen, in pixels from the bottom left; false behind the camera.
bool Project(const Vec3& world, Vec2& out) {
    const View& view = MainView();
    if (!view.valid) return false;
    Vec4 clip = view.viewProjection * Vec4(world, 1);
    // At or behind the eye w is zero or negative, and dividing by it would fail or mirror the
    // point onto the screen.
    if (clip.w <= 1e-6f) return false;
    Vec2 ndc = Vec2(clip) / clip.w;
    // From -1..1 to pixels: 0 across a view 1280 wide becomes 640.
    out = (ndc * 0.5f + Vec2(0.5f)) * Vec2(static_cast<float>(view.width), static_cast<float>(view.height));
    return true;
}

// The point must lie on the same side of every edge, so corners may run either way round.
bool InsideConvex(const std::vector<Vec2>& poly, Vec2 p) {
    if (poly.size() < 3) return false;
    float sign = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A point on an edge's line has no side there and is left to the other edges, so the
        // border counts as inside.
        if (cross == 0) continue;
        if (sign == 0) sign = cross;
        if ((cross > 0) != (sign > 0)) return false;
    }
    return sign != 0;  // A rectangle of no area holds no point.
}

/// The place of `target` in a depth-first walk of `root`'s tree, counting from 1.
size_t TreeOrder(const SceneObject& root, const SceneObject& target) {
    // Counts parents before children and earlier siblings before later ones, as DrawTree draws
    // them, so a larger number means further in front. Returns 0 when `target` is not in the tree.
    size_t n = 0;
    std::function<bool(const SceneObject&)> walk = [&](const SceneObject& o) {
        ++n;
        if (&o == &target) return true;
        for (auto* c : o.Children())
            if (walk(*c)) return true;
        return false;
    };
    return walk(root) ? n : 0;
}

}  // namespace

WidgetSystem::WidgetSystem(Engine& engine, std::filesystem::path fontFolder)
    : engine_(engine), fonts_(std::move(fontFolder)) {}

// Defined here, where WidgetRenderer is a complete type that `renderer_` can delete.
WidgetSystem::~WidgetSystem() = default;

WidgetSystem& WidgetSystem::Get() { return Engine::Current().Get<WidgetSystem>(); }

// Lists the enabled root canvases from back to front.
std::vector<Canvas*> WidgetSystem::Canvases() const {
    std::vector<Canvas*> out;
    for (auto* c : engine_.FindObjectsOfType<Canvas>()) {
        if (!c->IsEnabled()) continue;
        SceneObject* parent = c->Object().Parent();
        if (parent && CanvasOf(*parent)) continue;  // Nested canvases draw with their root.
        out.push_back(c);
    }
    // Stable, so canvases of equal sortingOrder keep the order in which they were found.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        // World canvases sit behind every screen canvas.
        if (a->IsScreen() != b->IsScreen()) return !a->IsScreen();
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

// Returns four corners, or none when a world canvas has no view or any corner lies behind the
// camera. Callers must therefore check the size. Screen canvases are laid out in pixels, so their
// corners are used as they are.
std::vector<Vec2> WidgetSystem::ScreenCorners(const RectTransform& rect) const {
    Vec3 corners[4];
    rect.GetWorldCorners(corners);
    Canvas* canvas = CanvasOf(rect.Object());
    std::vector<Vec2> out;
    for (auto& c : corners) {
        if (canvas && !canvas->IsScreen()) {
            Vec2 p;
            if (!Project(c, p)) return {};
            out.push_back(p);
        } else {
            out.emplace_back(c);
        }
    }
    return out;
}

Vec2 WidgetSystem::ScreenCenter(const RectTransform& rect) const {
    auto corners = ScreenCorners(rect);
    // A point off the screen stands for "no centre".
    if (corners.size() != 4) return Vec2(-1);
    // Corners 0 and 2 are opposite, so their midpoint is the middle.
    return (corners[0] + corners[2]) * 0.5f;
}

// Maps a screen point into the rectangle's own coordinates. In a screen canvas this is just the
// inverse transform.
Vec2 WidgetSystem::ScreenToLocal(const RectTransform& rect, Vec2 screen) {
    Canvas* canvas = CanvasOf(rect.Object());
    if (!canvas || canvas->IsScreen()) return Vec2(rect.InverseTransformPoint(Vec3(screen, 0)));
    // Along the camera's ray onto the widget's plane.
    const View& view = MainView();
    if (!view.valid) return Vec2(0);
    Mat4 inv = glm::inverse(view.viewProjection);
    Vec2 ndc = screen / Vec2(static_cast<float>(view.width), static_cast<float>(view.height)) * 2.0f - Vec2(1);
    // The same screen point on the near plane (-1) and the far plane (1); the two give the ray in
    // world space.
    Vec4 a = inv * Vec4(ndc, -1, 1), b = inv * Vec4(ndc, 1, 1);
    Vec3 origin = Vec3(a) / a.w, far = Vec3(b) / b.w;
    Vec3 o = rect.InverseTransformPoint(origin), f = rect.InverseTransformPoint(far);
    float dz = f.z - o.z;
    // The ray runs along the widget's plane and never crosses it, so the near point has to do.
    if (std::abs(dz) < 1e-9f) return Vec2(o);
    // Where the ray meets local z = 0. From z 2 to z -8, t is 0.2.
    float t = -o.z / dz;
    return Vec2(o + (f - o) * t);
}

float WidgetSystem::UnitsPerPixel(const RectTransform& rect) const {
    auto corners = ScreenCorners(rect);
    Rect r = rect.GetRect();
    if (corners.size() != 4 || r.size.x <= 0) return 1;
    // Corners 0 and 3 span the width, so a rectangle 200 units wide that covers 400 pixels gives
    // 0.5. Without usable corners or width the answer is 1.
    float pixels = glm::distance(corners[0], corners[3]);
    return pixels > 0 ? r.size.x / pixels : 1;
}

bool WidgetSystem::IsVisible(const SceneObject& object) const {
    if (!object.IsActive() || !CanvasOf(object)) return false;
    if (GroupStateOf(object).alpha <= 0) return false;
    const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
    // Without a rectangle there is nothing to place on the screen, so being active in a canvas
    // with some alpha is enough.
    if (!rect) return true;
    // A panel shrunk to nothing or moved off the screen, as hidden panels are, is not seen.
    auto corners = ScreenCorners(*rect);
    if (corners.size() != 4) return false;
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    constexpr float kSeen = 0.5f;  // Pixels.
    auto* input = engine_.TryGet<Input>();
    float width = input ? static_cast<float>(input->ScreenWidth()) : 1280;
    float height = input ? static_cast<float>(input->ScreenHeight()) : 720;
    // Partly on the screen is enough. Masks and other widgets lying over it are not considered.
    return hi.x - lo.x >= kSeen && hi.y - lo.y >= kSeen && hi.x > 0 && hi.y > 0 && lo.x < width && lo.y < height;
}

void WidgetSystem::Layout() {
    auto* input = engine_.TryGet<Input>();
    int width = input ? input->ScreenWidth() : 1280, height = input ? input->ScreenHeight() : 720;
    const RectTransform* root = nullptr;
    // Works from parent to child, because a child is placed within its parent's rectangle. At each
    // node the rectangle is placed first, then fitted to its content, and then its group arranges
    // the children before they are visited.
    std::function<void(RectTransform&)> node = [&](RectTransform& rect) {
        if (auto* nested = rect.GetComponent<Canvas>(); nested && nested->IsEnabled() && &rect != root)
            nested->FillParent();
        rect.Place();
        if (auto* fitter = rect.GetComponent<ContentSizeFitter>(); fitter && fitter->IsEnabled()) fitter->Fit();
        if (auto* group = rect.GetComponent<LayoutGroup>(); group && group->IsEnabled()) group->Arrange();
        for (auto* child : rect.Object().Children()) {
            if (!child->IsActiveSelf()) continue;
            if (auto* r = dynamic_cast<RectTransform*>(&child->GetTransform())) node(*r);
        }
    };
    for (Canvas* canvas : Canvases()) {
        engine_.Guard(canvas, "layout", [&] {
            canvas->FitScreen(width, height);
            // `node` captures `root` by reference, so this must be set before the calls below. It
            // keeps the canvas already fitted to the screen from being fitted to a parent.
            root = &canvas->Rectangle();
            // Twice: a group's size may hang on what its children's fitters chose.
            node(canvas->Rectangle());
            node(canvas->Rectangle());
        });
    }
}

// Returns every graphic under the point, topmost first. Canvases are taken from front to back, and
// within each one the hits are gathered in drawing order and then reversed.
std::vector<Graphic*> WidgetSystem::RaycastAll(Vec2 screen) const {
    std::vector<Graphic*> hits;
    auto canvases = Canvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        std::vector<Graphic*> inCanvas;
        std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
            if (!o.IsActiveSelf()) return;
            auto* rect = dynamic_cast<RectTransform*>(&o.GetTransform());
            if (!rect) return;
            // A point outside a mask misses the whole subtree, as its children are not shown
            // there.
            if (auto* mask = o.GetComponent<Mask>(); mask && mask->IsEnabled()) {
                if (!InsideConvex(ScreenCorners(*rect), screen)) return;  // Clipped away.
            }
            for (auto* g : o.GetComponents<Graphic>())
                if (g->IsEnabled() && g->raycastTarget && InsideConvex(ScreenCorners(*rect), screen))
                    inCanvas.push_back(g);
            for (auto* child : o.Children()) visit(*child);
        };
        visit((*it)->Object());
        // Graphics in a group that does not block raycasts are left out, so whatever lies behind
        // them can be hit.
        for (auto g = inCanvas.rbegin(); g != inCanvas.rend(); ++g)
            if (GroupStateOf((*g)->Object()).blocksRaycasts) hits.push_back(*g);
    }
    return hits;
}

Graphic* WidgetSystem::Raycast(Vec2 screen) const {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

// One record for each pointer id, made when first needed and kept across frames until
// HandlePointers finds the pointer gone.
WidgetSystem::Press& WidgetSystem::PressFor(int pointer) {
    for (auto& p : presses_)
        if (p.pointer == pointer) return p;
    presses_.push_back({});
    presses_.back().pointer = pointer;
    return presses_.back();
}

void WidgetSystem::Hover(Press& p, SceneObject* over) {
    SceneObject* target = HandlerFor(over, PointerHandler::kEnter | PointerHandler::kExit);
    // Moving between parts of one widget leads to the same handler, so no exit and enter are sent.
    if (target == p.hover.Get()) return;
    if (SceneObject* old = p.hover.Get()) SendPointer(*old, PointerHandler::kExit, p.event);
    p.hover = Ref<SceneObject>(target);
    if (target) SendPointer(*target, PointerHandler::kEnter, p.event);
}

// Takes each pointer through hover, press, drag and release, in that order, so that a press and
// release within one frame are both handled. The wheel comes last.
void WidgetSystem::HandlePointers() {
    auto* input = engine_.TryGet<Input>();
    if (!input) return;
    for (const auto& ptr : input->Pointers()) {
        Press& p = PressFor(ptr.id);
        Graphic* hit = Raycast(ptr.position);
        SceneObject* over = hit ? &hit->Object() : nullptr;
        p.event.pointerId = ptr.id;
        // Must be computed before the position is overwritten on the next line.
        p.event.delta = ptr.position - p.event.position;
        p.event.position = ptr.position;
        // Pointer 0, the mouse, hovers without being pressed; other pointers hover only while they
        // touch.
        if (ptr.id == 0 || ptr.down || ptr.pressedThisFrame) Hover(p, over);
        if (ptr.pressedThisFrame) {
            p.event.pressPosition = ptr.position;
            // The stored position may be left from long before this press, so the jump to the new
            // place is not reported as movement.
            p.event.delta = Vec2(0);
            p.event.dragging = false;
            p.event.eligibleForClick = true;
            p.event.unitsPerPixel = hit && hit->Rectangle() ? UnitsPerPixel(*hit->Rectangle()) : 1;
            // Press, click and drag are looked up separately, so one touch can press a button and
            // still drag the list it lies in.
            SceneObject* down = HandlerFor(over, PointerHandler::kDown);
            SceneObject* click = HandlerFor(over, PointerHandler::kClick);
            // A widget that only handles clicks is stored here too, so that a drag handled by that
            // same widget is not taken for a drag handed to another.
            p.down = Ref<SceneObject>(down ? down : click);
            p.click = Ref<SceneObject>(click);
            p.drag = Ref<SceneObject>(HandlerFor(over, PointerHandler::kDrag));
            p.active = true;
            // The selection goes to the widget that takes the click, else the one that takes the
            // press, else whatever was hit.
            selected_ = Ref<SceneObject>(click ? click : down ? down : over);
            if (down) SendPointer(*down, PointerHandler::kDown, p.event);
        }
        if (p.active && ptr.down && !ptr.pressedThisFrame && p.event.delta != Vec2(0)) {
            SceneObject* drag = p.drag.Get();
            // Distance is measured from where the press began, not from the last frame, so a
            // slight tremble of the finger stays a click but slow movement still adds up to a
            // drag.
            if (drag && !p.event.dragging && glm::distance(ptr.position, p.event.pressPosition) >= kDragThreshold) {
                p.event.dragging = true;
                SendPointer(*drag, PointerHandler::kBeginDrag, p.event);
                if (drag != p.down.Get()) {
                    // The drag went to another widget, a scroll view: the press is no click.
                    if (SceneObject* down = p.down.Get()) SendPointer(*down, PointerHandler::kUp, p.event);
                    // Cleared so that the release does not send this widget a second kUp.
                    p.down = Ref<SceneObject>();
                    p.event.eligibleForClick = false;
                }
            }
            if (drag && p.event.dragging) SendPointer(*drag, PointerHandler::kDrag, p.event);
        }
        // The events go out as up, click and end of drag. The record is reset only afterwards, so
        // handlers still see `dragging` as it was.
        if (p.active && ptr.releasedThisFrame) {
            if (SceneObject* down = p.down.Get()) SendPointer(*down, PointerHandler::kUp, p.event);
            SceneObject* releaseClick = HandlerFor(over, PointerHandler::kClick);
            // A click needs the release to land on the widget that was pressed; sliding off before
            // letting go cancels it.
            if (p.event.eligibleForClick && p.click && releaseClick == p.click.Get())
                SendPointer(*releaseClick, PointerHandler::kClick, p.event);
            if (p.event.dragging && p.drag) SendPointer(*p.drag.Get(), PointerHandler::kEndDrag, p.event);
            p.active = false;
            p.event.dragging = false;
            p.down = p.click = p.drag = Ref<SceneObject>();
            // A lifted finger is no longer over anything, while the mouse goes on hovering.
            if (ptr.id != 0) Hover(p, nullptr);
        }
    }
    // Done after the loop, so a pointer released in this frame has had its last events sent.
    std::erase_if(presses_, [&](const Press& p) { return !input->FindPointer(p.pointer); });
    if (input->Scroll() != 0) {
        if (const auto* mouse = input->FindPointer(0)) {
            Graphic* hit = Raycast(mouse->position);
            if (SceneObject* target = HandlerFor(hit ? &hit->Object() : nullptr, PointerHandler::kScroll)) {
                // A fresh event, so that scrolling does not disturb the press the mouse may be
                // holding.
                PointerEvent e;
                e.position = mouse->position;
                e.scroll = input->Scroll();
                SendPointer(*target, PointerHandler::kScroll, e);
            }
        }
    }
}

// Lets keys press widgets through their KeyShortcut. Releases are handled first, then waiting keys
// are weeded out, then new and waiting keys look for a widget. A key that finds one sends kDown at
// once and its click when it is let go.
void WidgetSystem::HandleKeys() {
    auto* input = engine_.TryGet<Input>();
    if (!input) return;
    auto wentUp = [&](const std::string& key) {
        return std::find(input->KeysUp().begin(), input->KeysUp().end(), key) != input->KeysUp().end();
    };
    for (auto& kp : keyPresses_) {
        if (wentUp(kp.key)) {
            PointerEvent e;
            if (SceneObject* down = kp.down.Get()) SendPointer(*down, PointerHandler::kUp, e);
            // The widget may have been hidden while the key was held; it then gets no click.
            if (SceneObject* click = kp.click.Get(); click && click->IsActive())
                SendPointer(*click, PointerHandler::kClick, e);
            // An empty key marks the record as finished; such records are erased together after
            // the loop.
            kp.key.clear();
        } else if (SceneObject* down = kp.down.Get(); !kp.click && (!down || !down->IsActive())) {
            // The held widget went away under the key; it is pressed again when it is back.
            keysWaiting_.push_back({kp.key, true});
            kp.key.clear();
        }
    }
    std::erase_if(keyPresses_, [](const KeyPress& k) { return k.key.empty(); });
    // A key that the game has acted on in the meantime (the back key opening a dialog) is done.
    std::erase_if(keysWaiting_,
                  [&](const WaitingKey& k) { return !input->GetKey(k.key) || (!k.held && input->IsKeyTaken(k.key)); });
    struct Candidate {
        std::string key;
        bool waiting = false;  ///< Held on from an earlier frame.
        bool held = false;     ///< It held a widget that went away.
    };
    std::vector<Candidate> keys;
    for (const auto& key : input->KeysDown())
        if (!input->IsKeyTaken(key)) keys.push_back({key});
    // Keys that also went down in this frame were dealt with by the loop above, so they are not
    // listed twice.
    for (const auto& k : keysWaiting_)
        if (std::find(input->KeysDown().begin(), input->KeysDown().end(), k.key) == input->KeysDown().end())
            keys.push_back({k.key, true, k.held});
    keysWaiting_.clear();  // those that still find nothing to press wait on
    if (keys.empty()) return;
    // Hidden ones too: a key waits for a hidden pedal that names it.
    auto shortcuts = engine_.FindObjectsOfType<KeyShortcut>(true);
    for (const auto& candidate : keys) {
        const std::string& key = candidate.key;
        // The topmost widget naming the key that a finger on its centre would press.
        SceneObject* best = nullptr;
        size_t bestRank = 0;
        for (auto* s : shortcuts) {
            if (std::find(s->keys.begin(), s->keys.end(), key) == s->keys.end()) continue;
            if (!s->IsActiveAndEnabled()) continue;
            auto* rect = dynamic_cast<RectTransform*>(&s->GetTransform());
            if (!rect) continue;
            // The object that would really take the press, which need not be the one carrying the
            // shortcut.
            SceneObject* self = HandlerFor(&s->Object(), PointerHandler::kClick | PointerHandler::kDown);
            auto hits = RaycastAll(ScreenCenter(*rect));
            if (hits.empty() || !self) continue;
            // The topmost hit must lead to the same handler. A widget under a dialog is passed
            // over, while one covered only by its own label still counts.
            if (HandlerFor(&hits.front()->Object(), PointerHandler::kClick | PointerHandler::kDown) != self) continue;
            // Later canvases, and later objects within one, are drawn on top.
            auto all = Canvases();
            Canvas* canvas = CanvasOf(s->Object());
            // The canvas's place fills the high 32 bits and the place in its tree the low ones, so
            // anything in canvas 2 outranks everything in canvas 1.
            size_t rank = static_cast<size_t>(std::find(all.begin(), all.end(), canvas) - all.begin()) << 32;
            if (canvas) rank += TreeOrder(canvas->Object(), s->Object());
            // On equal ranks the first one found stays.
            if (!best || rank > bestRank) {
                best = self;
                bestRank = rank;
            }
        }
        // A key held down waits for a widget to take it: the level's pedals and steering come
        // a frame after the level, and a cover may lie over them for a moment.
        if (!best) {
            // Goes back on the list with its flag unchanged, to be tried again next frame.
            keysWaiting_.push_back({key, candidate.held});
            continue;
        }
        // A key held on from before presses what it finds, but never clicks: one press does one
        // thing, so a key that closed a tip does not also press the button under it.
        SceneObject* click = candidate.waiting ? nullptr : HandlerFor(best, PointerHandler::kClick);
        PointerEvent e;
        e.position = e.pressPosition = ScreenCenter(dynamic_cast<RectTransform&>(best->GetTransform()));
        SceneObject* down = HandlerFor(best, PointerHandler::kDown);
        if (down) SendPointer(*down, PointerHandler::kDown, e);
        // Marks the key as used, so that others who ask IsKeyTaken leave it alone.
        input->TakeKey(key);
        // Either reference may be empty. Without a click target, the record goes back to waiting
        // as soon as the pressed widget is gone or inactive.
        keyPresses_.push_back({key, Ref<SceneObject>(down), Ref<SceneObject>(click)});
    }
}

void WidgetSystem::FrameStart() {
    // Presses land on the layout the player saw.
    Layout();
    HandlePointers();
    HandleKeys();
}

namespace {
/// The overlay items of the frame being drawn; filled only inside OnOverlay.
std::vector<WidgetRenderer::OverlayItem>* overlayItems = nullptr;
// Keeps the last drawn frame's size between frames.
Vec2 overlaySize{0};
// Null outside the OnOverlay calls, like overlayItems; the drawing functions then do nothing.
WidgetSystem* overlaySystem = nullptr;
}  // namespace

// Makes the texture of a label once and hands out the same one while it stays in the cache.
// Returns null when fonts are not available.
std::shared_ptr<Texture> OverlayLabel(WidgetSystem& system, const std::string& text, int pixelSize, int width,
                                      int height, Color color) {
    std::string key = text + "|" + std::to_string(pixelSize) + "|" + std::to_string(width) + "x" +
                      std::to_string(height) + "|" + std::to_string(color.r) + std::to_string(color.g) +
                      std::to_string(color.b);
    auto it = system.overlayLabels_.find(key);
    if (it != system.overlayLabels_.end()) return it->second;
    Fonts& fonts = system.GetFonts();
    if (!fonts.Available()) return nullptr;
    TextStyle style;
    style.pixelSize = pixelSize;
    style.alignment = TextAnchor::MiddleCenter;
    // With wrapping off, the width of 0 passed to Layout sets no limit.
    style.wrap = false;
    TextLayout layout = fonts.Layout({TextRun{text, color, true}}, style, 0);
    auto texture = std::make_shared<Texture>(fonts.Rasterise(layout, style, width, height));
    // A few labels are shown at a time; a long run of changing ones starts the cache afresh.
    if (system.overlayLabels_.size() > 64) system.overlayLabels_.clear();
    // Emptying the cache does not harm labels already queued for this frame, since each overlay
    // item shares ownership of its texture.
    system.overlayLabels_.emplace(key, texture);
    return texture;
}

// Lays out again because widgets may have changed since FrameStart, then draws if there is a
// window and drawing is wanted.
void WidgetSystem::FrameEnd() {
    Layout();
    // Widgets are drawn in every frame the scene is drawn in, screenshots included.
    auto* scene = engine_.TryGet<Renderer>();
    bool sceneDrawn = scene && scene->IsDrawing();
    if ((!drawing && !sceneDrawn) || !Window::Current()) return;
    // Made on first need, because its constructor already issues GL calls.
    if (!renderer_) renderer_ = std::make_unique<WidgetRenderer>();
    int w = Window::Current()->Width(), h = Window::Current()->Height();
    renderer_->Draw(*this, Canvases(), w, h);
    // The immediate-mode overlay, over everything, from the components that draw in it.
    std::vector<WidgetRenderer::OverlayItem> items;
    // Points at a local list, so it is valid only while the components run and is reset before
    // this function ends.
    overlayItems = &items;
    overlaySize = {static_cast<float>(w), static_cast<float>(h)};
    overlaySystem = this;
    engine_.ForEachComponent([&](Component& c) {
        if (c.IsActiveAndEnabled()) engine_.Guard(&c, "OnOverlay", [&c] { c.OnOverlay(); });
    });
    overlayItems = nullptr;
    overlaySystem = nullptr;
    // The items are drawn in the order they were queued, so later calls cover earlier ones.
    renderer_->DrawOverlay(items, w, h);
}

namespace overlay {

PixelRect FullScreen() { return {{0, 0}, overlaySize}; }

// Only queues the picture; FrameEnd draws it. An empty path gives a plain rectangle in the tint,
// as Button uses for its panel.
void DrawPicture(const std::string& path, const PixelRect& rect, const Color& tint) {
    if (overlayItems) overlayItems->push_back({path, rect.min, rect.max, tint, nullptr});
}

void DrawLabel(const std::string& text, const PixelRect& rect, const Color& color, int pixelSize) {
    if (!overlayItems || !overlaySystem || text.empty()) return;
    // The queued rectangle takes these same whole sizes, so the texture is drawn pixel for pixel
    // and not stretched. The text colour is already in the texture, which is why the item's tint
    // is white.
    int w = std::max(1, static_cast<int>(rect.max.x - rect.min.x));
    int h = std::max(1, static_cast<int>(rect.max.y - rect.min.y));
    if (auto texture = OverlayLabel(*overlaySystem, text, std::max(6, pixelSize), w, h, color))
        overlayItems->push_back({"", rect.min, rect.min + Vec2(w, h), kWhite, texture});
}

// Keeps no state: each call looks at the pointers, queues the button and returns true in the frame
// when a pointer is released inside the rectangle.
bool Button(const PixelRect& rect, const std::string& label) {
    bool over = false, held = false, released = false;
    if (auto* input = Engine::Current().TryGet<Input>()) {
        for (const auto& p : input->Pointers()) {
            bool inside = p.position.x >= rect.min.x && p.position.x <= rect.max.x && p.position.y >= rect.min.y &&
                          p.position.y <= rect.max.y;
            if (!inside) continue;
            over = true;
            held = held || p.down;
            released = released || p.releasedThisFrame;
        }
    }
    // Held wins over hovered, so a pressed button shows its pressed colour.
    Color panel = held   ? Color{0.95f, 0.62f, 0.18f, 0.95f}
                  : over ? Color{0.22f, 0.3f, 0.4f, 0.92f}
                         : Color{0.1f, 0.14f, 0.2f, 0.85f};
    DrawPicture("", rect, panel);
    // The label's size is 45% of the height: a button 40 pixels high gets 18.
    DrawLabel(label, rect, kWhite, static_cast<int>((rect.max.y - rect.min.y) * 0.45f));
    return released;
}

}  // namespace overlay

// Draws just the canvases over a plain background and reads the window back. The scene and the
// immediate-mode overlay are not in the picture. Without a window the picture is empty.
Picture WidgetSystem::Capture(Color background) {
    Window* window = Window::Current();
    if (!window) return {};
    Layout();
    if (!renderer_) renderer_ = std::make_unique<WidgetRenderer>();
    // Wipes whatever the frame held, so the pixels read below show only the widgets.
    renderer_->Clear(background, window->Width(), window->Height());
    renderer_->Draw(*this, Canvases(), window->Width(), window->Height());
    Picture p;
    p.width = window->Width();
    p.height = window->Height();
    p.rgba = window->ReadPixels();
    return p;
}

// Gives the wording of each text on the screen, canvas by canvas from back to front.
std::vector<std::string> WidgetSystem::VisibleTexts() const {
    std::vector<std::string> out;
    for (Canvas* canvas : Canvases()) {
        for (auto* t : canvas->Object().GetComponentsInChildren<Text>()) {
            if (!t->IsEnabled() || t->text.empty() || !IsVisible(t->Object())) continue;
            std::string plain;
            // Joining the runs leaves out the markup tags that were understood: "<b>Go</b>" is
            // listed as "Go".
            for (const auto& run : t->Runs()) plain += run.text;
            out.push_back(plain);
        }
    }
    return out;
}

void WidgetSystem::SceneUnloading(Scene&) {
    // Dropped without sending kUp or kEndDrag, as the widgets that would get them are going away
    // with the scene.
    presses_.clear();
    // Keys still held wait for what the next scene offers them: the gas held through the
    // loading screen drives the vehicle from the level's first frame.
    for (const auto& kp : keyPresses_) keysWaiting_.push_back({kp.key, true});
    // Cleared only after the keys have been copied to the waiting list. As waiting keys they can
    // press a new widget but will not click it on release.
    keyPresses_.clear();
}

}  // namespace engine
