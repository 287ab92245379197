/*
 * Draws world objects on a flat panel by turning world x and z into panel x and y. Points and road
 * blocks find the map through the shared single reference, which OnCreate fills, and register
 * themselves from their own Start. Blocks are placed once when added, while point icons are placed
 * again in each AfterUpdate, held at the panel's edge if asked, and then used to move the map and
 * turn its center for the player. The range that bounds the icons is measured from the edge
 * markers at Start, and again at intervals while autoFreshRange is on.
 */
#include "gameplay/world/minimap.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "services/tween/tween.h"

// Reachable by name: MiniMap::FreashPoints (each frame, after the updates).

namespace {

enum Limit { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3 };
constexpr float kRangeRefresh = 2;  ///< Seconds of game time.
constexpr float kFlashTime = 1;     ///< Seconds, real time.

/// An image on the map named after the world object it stands for.
engine::Image& MakeIcon(engine::Engine& engine, const std::string& name, engine::RectTransform& parent,
                        const std::string& sprite, engine::Vec2 size, engine::Color color) {
    auto& o = engine.CreateObject(name, &parent);
    auto& rect = o.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta(size);
    rect.SetLocalScale(engine::Vec3(1));
    auto& image = o.AddComponent<engine::Image>();
    image.sprite = sprite;
    image.color = color;
    return image;
}

float Yaw(const engine::Transform& t) { return t.EulerAngles().y; }

}  // namespace

// ---- MiniMap ----

void MiniMap::OnCreate() {
    rectTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&GetTransform()));
    *single = engine::Ref<MiniMap>(this);
}

// Clears the shared reference only if it still names this map, so a map that has since taken its
// place stays reachable.
void MiniMap::OnDestroy() {
    if (single->Get() == this) *single = {};
}

// A short list or an empty entry among the first four counts as no limits. Callers rely on this
// before they index limits with kTop to kRight.
bool MiniMap::HasLimits() const {
    return limits.size() >= 4 && std::all_of(limits.begin(), limits.begin() + 4, [](const auto& l) { return bool(l); });
}

// Half the height between the top and bottom markers: top at y 300 and bottom at y 100 give 100.
// Without limits the present range is kept, so a value set by hand stays in force.
float MiniMap::MeasureRange() const {
    if (!HasLimits()) return range;
    return (limits[kTop]->Position().y - limits[kBottom]->Position().y) * 0.5f;
}

void MiniMap::Start() {
    range = MeasureRange();
    StartRoutine(Move());
}

// The flag is read once per pass, so switching it off ends the routine at the next check, up to
// two seconds of game time later. Switching it on again does not revive a routine that has ended.
engine::Routine MiniMap::Move() {
    while (autoFreshRange) {
        range = MeasureRange();
        co_await engine::Seconds(kRangeRefresh);
    }
    co_await engine::NextFrame();
}

void MiniMap::AddPoint(MiniMapPoint& point) {
    if (!map) return;
    // A point registers from both Start and OnEnable, so a repeated call must not build a second
    // icon.
    for (auto& p : points)
        if (p.Get() == &point) return;
    auto& icon = MakeIcon(GetEngine(), point.Object().Name(), *map, point.pointSptite,
                          engine::Vec2(point.width, point.height), point.uiColor);
    point.inMiniMapUI = engine::Ref<engine::Image>(&icon);
    if (point.flashPoint) {
        // The tween loops without end and may outlive the icon, so its callbacks hold a reference
        // and test it on each call. Alpha runs from its present value to 0 in one second and back
        // in the next.
        engine::Ref<engine::Image> image(&icon);
        tween::Service::Get()
            .To<float>([image] { return image ? image->GetAlpha() : 0.0f; },
                       [image](float a) {
                           if (image) image->SetAlpha(a);
                       },
                       0.0f, kFlashTime)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::InOutSine)
            .SetUpdate(true)
            .SetTarget(&icon);
    }
    points.emplace_back(&point);
    if (point.type == MiniMapPoint::MiniPointType::Player) {
        // Puts the player's icon in the first slot after the blocks, ahead of the other icons.
        // With 10 blocks and 3 points, this one included, 13 - 3 gives index 10. The count holds
        // as long as the map's children are just blocks and icons.
        int children = static_cast<int>(map->Object().Children().size());
        icon.GetTransform().SetSiblingIndex(std::max(0, children - static_cast<int>(points.size())));
    }
}

// Also drops entries whose point is gone. The icon reference is emptied so that a later AddPoint
// starts afresh.
void MiniMap::RemovePoint(MiniMapPoint& point) {
    std::erase_if(points, [&](const engine::Ref<MiniMapPoint>& p) { return !p || p.Get() == &point; });
    if (point.inMiniMapUI) GetEngine().Destroy(point.inMiniMapUI->Object());
    point.inMiniMapUI = {};
}

void MiniMap::AddMapKuai(MiniMapKuai& block) {
    if (!map) return;
    auto& image = MakeIcon(GetEngine(), block.Object().Name(), *map, block.mapSprite, block.size, block.uiColor);
    auto& rect = static_cast<engine::RectTransform&>(image.GetTransform());
    // Blocks lie at one panel unit per metre, whatever scale and centeroffset say, and offset then
    // shifts them in panel units.
    engine::Vec3 world = block.GetTransform().Position();
    rect.SetLocalPosition(engine::Vec3(world.x, world.z, 0));
    rect.SetAnchoredPosition(rect.AnchoredPosition() + block.offset);
    rect.SetLocalEulerAngles(engine::Vec3(0, 0, -Yaw(block.GetTransform())));
    // Blocks go to the start of the child list, which keeps the icons after them; the player's
    // slot in AddPoint counts on that order.
    rect.SetSiblingIndex(0);
    block.inMiniMapUI = engine::Ref<engine::Image>(&image);
}

void MiniMap::AfterUpdate() { FreashPoints(); }

void MiniMap::FreashPoints() {
    std::erase_if(points, [](const engine::Ref<MiniMapPoint>& p) { return !p; });
    // Walks a copy, so a change to points during the loop cannot invalidate the iteration.
    for (auto& p : std::vector(points)) {
        if (!p || !p->inMiniMapUI) continue;
        auto& icon = static_cast<engine::RectTransform&>(p->inMiniMapUI->GetTransform());
        engine::Vec3 world = p->GetTransform().Position();
        // With scale 2 and centeroffset (0, 10), a point at x 30, z 40 lands at (60, 90).
        icon.SetAnchoredPosition(centeroffset + engine::Vec2(world.x, world.z) * scale);
        icon.SetLocalEulerAngles(engine::Vec3(0, 0, -Yaw(p->GetTransform())));
        if (p->alwaysShow) {
            // Clamping works on Position, the space the center and edge markers are read in, and
            // so has to follow the anchored placement above. With range 100, an icon 250 away from
            // the center is pulled in along the same line to 100. If useRange is set without a
            // center, the rectangle of limits applies instead.
            engine::Vec3 v = icon.Position();
            if (useRange && center) {
                engine::Vec3 c = center->Position();
                if (glm::length(v - c) > range) v = c + engine::SafeNormalize(v - c) * range;
            } else if (HasLimits()) {
                v.y = std::min(v.y, limits[kTop]->Position().y);
                v.y = std::max(v.y, limits[kBottom]->Position().y);
                v.x = std::max(v.x, limits[kLeft]->Position().x);
                v.x = std::min(v.x, limits[kRight]->Position().x);
            }
            icon.SetPosition(v);
        }
        if (p->type == MiniMapPoint::MiniPointType::Player) {
            // The map moves by the opposite of the player's icon: an icon at (60, 90) puts the map
            // at (-60, -90). The center likewise turns against the icon, so a heading of 30 gives
            // the icon -30 and the center +30.
            if (followPlayer && map) map->SetAnchoredPosition(-icon.AnchoredPosition());
            if (isAngleFollowPlayer && center) center->SetLocalEulerAngles(-icon.LocalEulerAngles());
        }
    }
}

void MiniMap::Describe(engine::Type<MiniMap>& type) {
    using T = MiniMap;
    type.State("points", &T::points)
        .Field("limits", &T::limits)
        .Field("map", &T::map)
        .Field("center", &T::center)
        .Field("scale", &T::scale)
        .Field("centeroffset", &T::centeroffset)
        .Field("followPlayer", &T::followPlayer)
        .Field("isAngleFollowPlayer", &T::isAngleFollowPlayer)
        .State("rectTransform", &T::rectTransform)
        .Field("useRange", &T::useRange)
        .Field("range", &T::range)
        .Field("autoFreshRange", &T::autoFreshRange)
        .Method("FreashPoints", &T::FreashPoints);
}

// ---- MiniMapPoint ----

void MiniMapPoint::Start() {
    started_ = true;
    if (auto* m = MiniMap::single->Get()) m->AddPoint(*this);
}

// OnDisable destroys the icon, so enabling the point again has to build a new one.
void MiniMapPoint::OnEnable() {
    if (!started_) return;  // Start registers the first time.
    if (auto* m = MiniMap::single->Get()) m->AddPoint(*this);
}

void MiniMapPoint::OnDisable() {
    if (auto* m = MiniMap::single->Get()) m->RemovePoint(*this);
}

void MiniMapPoint::Describe(engine::Type<MiniMapPoint>& type) {
    using T = MiniMapPoint;
    type.Field("type", &T::type)
        .Field("pointSptite", &T::pointSptite)
        .State("inMiniMapUI", &T::inMiniMapUI)
        .Field("uiColor", &T::uiColor)
        .Field("alwaysShow", &T::alwaysShow)
        .Field("flashPoint", &T::flashPoint)
        .Field("width", &T::width)
        .Field("height", &T::height);
}

// ---- MiniMapKuai ----

void MiniMapKuai::Start() {
    if (auto* m = MiniMap::single->Get()) m->AddMapKuai(*this);
}

// Leaves the block's image alone if the map has already gone. Nothing here adds the block again
// when it is enabled later.
void MiniMapKuai::OnDisable() {
    if (!MiniMap::single->Get() || !inMiniMapUI) return;
    GetEngine().Destroy(inMiniMapUI->Object());
    inMiniMapUI = {};
}

void MiniMapKuai::Describe(engine::Type<MiniMapKuai>& type) {
    using T = MiniMapKuai;
    type.Field("size", &T::size)
        .Field("offset", &T::offset)
        .State("inMiniMapUI", &T::inMiniMapUI)
        .Field("uiColor", &T::uiColor)
        .Field("mapSprite", &T::mapSprite);
}
