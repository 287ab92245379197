/*
 * Shows which page of a PageSelect is current by polling its nowPage, so the selector need not
 * know who displays it. PagePoint1 builds one dot per page shortly after start and repaints the
 * dots each frame, while PageShow switches the sprites of images it was given. Creat reads maxPage
 * only when it runs, so a changed page count needs another call.
 */
#include "ui/paging.h"

#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"

// Reachable by name:
//   PagePoint1::Creat   timed call after start

namespace {
/// The page images refresh on every fifth physics step.
constexpr uint64_t kPageShowFrames = 5;

// The sprite goes first because the native size is taken from it; lit and unlit dots may differ in
// size.
void ShowAtNativeSize(engine::Image& image, const std::string& sprite) {
    image.SetSprite(sprite);
    image.SetNativeSize();
}
}  // namespace

void PageSelect::Describe(engine::Type<PageSelect>& type) {
    type.Base<engine::PointerHandler>().Field("nowPage", &PageSelect::nowPage).Field("maxPage", &PageSelect::maxPage);
}

// ---- Dots ----

void PagePoint1::Describe(engine::Type<PagePoint1>& type) {
    type.Field("choosePoint", &PagePoint1::choosePoint)
        .Field("noChoosePoint", &PagePoint1::noChoosePoint)
        .State("points", &PagePoint1::points)
        .Field("xDistance", &PagePoint1::xDistance)
        .Field("yDistance", &PagePoint1::yDistance)
        .Field("positionOffset", &PagePoint1::positionOffset)
        .Field("selector", &PagePoint1::selector)
        .Field("freashPositionInRuntime", &PagePoint1::freashPositionInRuntime)
        .Method("Creat", &PagePoint1::Creat);
}

void PagePoint1::Start() {
    points.clear();
    // The call is found by this string, so it must match the name given to Method in Describe.
    // Until it runs, points is empty and Update paints nothing.
    Invoke("Creat", 0.1f);
}

void PagePoint1::Creat() {
    auto& game = GetEngine();
    // Old dots are destroyed first, so another call replaces the row instead of adding a second
    // one.
    for (auto& p : points)
        if (p) game.Destroy(p->Object());
    points.clear();
    int pages = selector ? selector->maxPage : 0;
    for (int i = 0; i < pages; ++i) {
        engine::SceneObject& dot = game.CreateObject("point" + std::to_string(i), &GetTransform());
        auto& rect = dot.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta(engine::Vec2(0));
        rect.SetLocalScale(engine::Vec3(1));
        auto& image = dot.AddComponent<engine::Image>();
        image.raycastTarget = false;
        points.emplace_back(&image);
    }
    // Update places the dots only when freashPositionInRuntime is set, so a new row is laid out
    // here.
    FreashPosition();
}

void PagePoint1::FreashPosition() {
    for (size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) continue;
        if (auto* rect = points[i]->Rectangle()) {
            float k = static_cast<float>(i);
            // With a spacing of (10, 0) and no offset, dot 3 sits at (30, 0).
            rect->SetAnchoredPosition(engine::Vec2(xDistance * k, yDistance * k) + positionOffset);
        }
    }
}

void PagePoint1::FreashPoint() {
    if (points.empty()) return;
    // Every dot is dimmed before the current one is lit, so the previous page need not be
    // remembered. With no selector, or a page outside the row, none is lit.
    for (auto& p : points)
        if (p) ShowAtNativeSize(*p, noChoosePoint);
    int page = selector ? selector->nowPage : -1;
    if (page >= 0 && page < static_cast<int>(points.size()) && points[static_cast<size_t>(page)])
        ShowAtNativeSize(*points[static_cast<size_t>(page)], choosePoint);
}

void PagePoint1::Update() {
    if (freashPositionInRuntime) FreashPosition();
    FreashPoint();
}

// ---- Page images ----

void PageShow::Describe(engine::Type<PageShow>& type) {
    type.Field("selscttype", &PageShow::selscttype)
        .Field("images", &PageShow::images)
        .Field("ActivateSprite", &PageShow::ActivateSprite)
        .Field("NoActivateSprite", &PageShow::NoActivateSprite)
        .Method("ChangePageShow", &PageShow::ChangePageShow);
}

void PageShow::ChangePageShow(int index) {
    // An index outside the list matches no image and leaves them all with NoActivateSprite.
    for (size_t i = 0; i < images.size(); ++i)
        if (images[i]) images[i]->SetSprite(static_cast<int>(i) == index ? ActivateSprite : NoActivateSprite);
}

void PageShow::PhysicsUpdate() {
    if (GetEngine().GetClock().FrameCount() % kPageShowFrames == 0 && selscttype) ChangePageShow(selscttype->nowPage);
}
