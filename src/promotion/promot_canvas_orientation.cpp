/*
 * Keeps a canvas's reference resolution and its portrait or landscape items in step with the
 * screen, and can push an orientation setting to the device. Screen access goes through the
 * replaceable functions of ScreenDevice, which by default report the window's shape. On enable the
 * component checks the canvas and applies its target setting; Update then repeats the check once a
 * delay has run out, and disabling applies the old setting. A change runs as a routine over
 * several frames, and inChangeCanvasOrientation keeps Update from interfering until it ends.
 */
#include "promotion/promot_canvas_orientation.h"

#include <algorithm>

#include "engine/core/run_local.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/canvas.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_detail_fill_item.h"

namespace PromotSystem {

namespace {

// Width must exceed height for landscape, so a square window counts as portrait. With no engine or
// input the answer is landscape.
ScreenOrientation WindowShape() {
    auto* e = engine::Engine::CurrentOrNull();
    auto* input = e ? e->TryGet<engine::Input>() : nullptr;
    if (!input) return ScreenOrientation::LandscapeLeft;
    return input->ScreenWidth() > input->ScreenHeight() ? ScreenOrientation::LandscapeLeft
                                                        : ScreenOrientation::Portrait;
}

// The current and the held orientation both come from the window, and the two setters do nothing,
// so orientation requests have no effect with this device.
ScreenDevice DesktopScreen() {
    return {WindowShape, WindowShape, [](ScreenOrientation) {}, [](bool, bool, bool, bool) {}};
}

engine::RunLocal<ScreenDevice> device(DesktopScreen());

bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

}  // namespace

// A negative value turns into a huge index when cast, so the one bound check covers both ends.
const char* OrientationName(ScreenOrientation o) {
    auto i = static_cast<size_t>(o);
    return i < std::size(engine::EnumNames<ScreenOrientation>::names) ? engine::EnumNames<ScreenOrientation>::names[i]
                                                                      : "Unknown";
}

// Callers get the live object, so functions they assign to it stay in use until Reset puts the
// desktop ones back.
ScreenDevice& ScreenDevice::Get() { return *device; }

void ScreenDevice::Reset() { *device = DesktopScreen(); }

// ---- Configs ----

std::string ScreenOrientationConfig::ToString() const {
    return tempName + " Config " + OrientationName(orientation) + ":" + engine::BoolText(autorotateToLandscapeLeft) +
           "," + engine::BoolText(autorotateToLandscapeRight) + "," + engine::BoolText(autorotateToPortrait) + "," +
           engine::BoolText(autorotateToPortraitUpsideDown);
}

// Reduces an orientation to its shape: LandscapeRight becomes LandscapeLeft and PortraitUpsideDown
// becomes Portrait. AutoRotation and Unknown pass through unchanged, so callers must expect them.
ScreenOrientation ScreenOrientationConfig::ClampScreenOrientationType(ScreenOrientation value) {
    if (IsLandscape(value)) return ScreenOrientation::LandscapeLeft;
    if (value == ScreenOrientation::PortraitUpsideDown) return ScreenOrientation::Portrait;
    return value;
}

// The autorotate flags count even for a fixed orientation: Portrait with both portrait flags off
// is refused. One flag admits the whole shape, so AutoRotation with only LandscapeRight allowed
// still accepts LandscapeLeft.
bool ScreenOrientationConfig::IsAvailableOrientation(ScreenOrientation target) const {
    ScreenOrientation reduced = ClampScreenOrientationType(target);
    if (reduced == ScreenOrientation::LandscapeLeft && !autorotateToLandscapeLeft && !autorotateToLandscapeRight)
        return false;
    if (reduced == ScreenOrientation::Portrait && !autorotateToPortrait && !autorotateToPortraitUpsideDown)
        return false;
    return orientation == ScreenOrientation::AutoRotation || reduced == ClampScreenOrientationType(orientation);
}

void ScreenOrientationConfig::Describe(engine::Type<ScreenOrientationConfig>& type) {
    type.Field("tempName", &ScreenOrientationConfig::tempName)
        .Field("orientation", &ScreenOrientationConfig::orientation)
        .Field("autorotateToPortrait", &ScreenOrientationConfig::autorotateToPortrait)
        .Field("autorotateToPortraitUpsideDown", &ScreenOrientationConfig::autorotateToPortraitUpsideDown)
        .Field("autorotateToLandscapeRight", &ScreenOrientationConfig::autorotateToLandscapeRight)
        .Field("autorotateToLandscapeLeft", &ScreenOrientationConfig::autorotateToLandscapeLeft);
}

// ---- The rule ----

ScreenOrientation PromotCanvasOrientation::screenOrientation() {
    // Gives just two values, as canvasOrientation does, which is why the two can be compared
    // directly.
    return IsLandscape(ScreenDevice::Get().current()) ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

ScreenOrientation PromotCanvasOrientation::deviceOrientation() {
    ScreenDevice& d = ScreenDevice::Get();
    ScreenOrientation held = d.held();
    // Only the two flipped positions are taken from how the device is held; otherwise the screen's
    // current orientation is the answer.
    if (held == ScreenOrientation::LandscapeRight || held == ScreenOrientation::PortraitUpsideDown) return held;
    return d.current();
}

// ---- The component ----

engine::CanvasScaler* PromotCanvasOrientation::rootCanvasScaler() {
    // The search runs once, even if it finds nothing, so a scaler added to a parent later is not
    // noticed. A scaler that is already assigned is kept.
    if (!looked_) {
        looked_ = true;
        if (!_rootCanvasScaler)
            _rootCanvasScaler = engine::Ref<engine::CanvasScaler>(GetComponentInParent<engine::CanvasScaler>());
        engine::Transform* root = &GetTransform();
        while (root->Parent()) root = root->Parent();
        _rootParentItem = engine::Ref<engine::Transform>(root);
    }
    return _rootCanvasScaler.Get();
}

ScreenOrientation PromotCanvasOrientation::canvasOrientation() {
    engine::CanvasScaler* s = rootCanvasScaler();
    // A reference of 1080 by 1920 is portrait and 1920 by 1080 landscape. A square one, or no
    // scaler at all, counts as landscape.
    if (s && s->referenceResolution.x < s->referenceResolution.y) return ScreenOrientation::Portrait;
    return ScreenOrientation::LandscapeLeft;
}

void PromotCanvasOrientation::CheckCanvasOrientation() {
    if (!rootCanvasScaler()) return;
    ScreenOrientation screen = screenOrientation();
    if (screen != canvasOrientation()) SetCanvasToOrientation(screen);
}

void PromotCanvasOrientation::SetCanvasToOrientation(ScreenOrientation target) { StartRoutine(ChangeRoutine(target)); }

// Turns the canvas to the target's shape, then tells the listeners. AutoRotation and Unknown name
// no shape, so the resolution stays as it is, but the event still fires.
engine::Routine PromotCanvasOrientation::ChangeRoutine(ScreenOrientation target) {
    if (target == ScreenOrientation::AutoRotation || target == ScreenOrientation::Unknown) {
        TriggerOrientationChangeEvent();
        PromotDebug::Log(engine::Format(" Ignore SetCanvasOrientation : {0}", OrientationName(target)));
        co_return;
    }
    // While this is set, Update neither starts another change nor touches the state items.
    inChangeCanvasOrientation = true;
    target = ScreenOrientationConfig::ClampScreenOrientationType(target);
    if (engine::CanvasScaler* s = rootCanvasScaler()) {
        // Sorting the two sides instead of swapping them makes a repeat harmless: 1920 by 1080
        // becomes 1080 by 1920 for portrait, and stays so if asked again.
        float small = std::min(s->referenceResolution.x, s->referenceResolution.y);
        float large = std::max(s->referenceResolution.x, s->referenceResolution.y);
        s->referenceResolution =
            target == ScreenOrientation::Portrait ? engine::Vec2{small, large} : engine::Vec2{large, small};
    }
    SetScreenStateItems(target);
    // The event fires at the end of the frame, after the resolution and items are set. The flag is
    // held until one more frame end, so Update does not step in right after the listeners run.
    co_await engine::EndOfFrame();
    TriggerOrientationChangeEvent();
    co_await engine::EndOfFrame();
    inChangeCanvasOrientation = false;
    if (showDebugLog) PromotDebug::Log(engine::Format(" End SetCanvasOrientation : {0}", OrientationName(target)));
}

void PromotCanvasOrientation::SetScreenStateItems() {
    // The canvas's own shape decides when there is a scaler, so the items match the layout even
    // before a turn of the screen has reached the canvas.
    SetScreenStateItems(rootCanvasScaler() ? canvasOrientation() : screenOrientation());
}

void PromotCanvasOrientation::SetScreenStateItems(ScreenOrientation state) {
    // Whatever is not portrait shows the landscape items, AutoRotation and Unknown included.
    bool portrait = ScreenOrientationConfig::ClampScreenOrientationType(state) == ScreenOrientation::Portrait;
    PromotDetailFillItem::SetActive(portraitStateItems, portrait);
    PromotDetailFillItem::SetActive(landscapeStateItems, !portrait);
}

void PromotCanvasOrientation::SetDeviceToScreenOrientation(const ScreenOrientationConfig& config) {
    if (!setDeviceOrientation || !rootCanvasScaler() || config.orientation == ScreenOrientation::Unknown) return;
    ScreenDevice& d = ScreenDevice::Get();
    // AutoRotation never equals a plain shape, so it is always set. A fixed orientation is set
    // only if the shape differs: PortraitUpsideDown on a portrait screen changes nothing here.
    if (ScreenOrientationConfig::ClampScreenOrientationType(config.orientation) != screenOrientation())
        d.set(config.orientation);
    d.setAutorotation(config.autorotateToLandscapeLeft, config.autorotateToLandscapeRight, config.autorotateToPortrait,
                      config.autorotateToPortraitUpsideDown);
    // The rest is needed only when autorotation is on and the screen now stands in a shape that
    // the flags forbid.
    if (config.orientation != ScreenOrientation::AutoRotation || config.IsAvailableOrientation(screenOrientation()))
        return;
    if (screenOrientation() == ScreenOrientation::LandscapeLeft) {
        // The flipped variant is used only if it is allowed and the device is held that way;
        // otherwise the upright one is set.
        bool upsideDown = config.autorotateToPortraitUpsideDown && d.held() == ScreenOrientation::PortraitUpsideDown;
        d.set(upsideDown ? ScreenOrientation::PortraitUpsideDown : ScreenOrientation::Portrait);
    } else {
        bool right = config.autorotateToLandscapeRight && d.held() == ScreenOrientation::LandscapeRight;
        d.set(right ? ScreenOrientation::LandscapeRight : ScreenOrientation::LandscapeLeft);
    }
    // The fixed orientation above only forces the turn out of the forbidden shape. Without this
    // last step the device would stay locked to it.
    d.set(ScreenOrientation::AutoRotation);
}

void PromotCanvasOrientation::OnEnable() {
    CheckCanvasOrientation();
    inChangeCanvasOrientation = false;
    // The countdown starts over on each enable, so it holds back the checks in Update but not the
    // one made above.
    detectCanvasOrientationLeft = detectCanvasOrientationDelay;
    if (showDebugLog)
        PromotDebug::Log(engine::Format(" detect : {0}, delay : {1}", engine::BoolText(detectCanvasOrientation),
                                        detectCanvasOrientationDelay));
    SetDeviceToScreenOrientation(targetScreenOrientation);
}

// Applies the configured old setting, not a reading taken on enable, and under the same conditions
// as the target setting.
void PromotCanvasOrientation::OnDisable() { SetDeviceToScreenOrientation(oldScreenOrientation); }

void PromotCanvasOrientation::Update() {
    // The debug line is logged in frames where the check is skipped, whether by the switch, a
    // running change or the delay.
    if (detectCanvasOrientation && !inChangeCanvasOrientation && detectCanvasOrientationLeft <= 0)
        CheckCanvasOrientation();
    else if (showDebugLog)
        PromotDebug::Log(std::string("screen ") + OrientationName(screenOrientation()) + ", canvas " +
                         OrientationName(canvasOrientation()));
    // Unscaled time keeps the delay running while game time is slowed or paused. Counting stops
    // once the value falls below zero.
    if (detectCanvasOrientationLeft >= 0) detectCanvasOrientationLeft -= GetEngine().GetClock().UnscaledDeltaTime();
    // Runs even when canvas detection is off, so items switched by other code are put right in the
    // next frame.
    if (!inChangeCanvasOrientation && (!portraitStateItems.empty() || !landscapeStateItems.empty()))
        SetScreenStateItems();
}

void PromotCanvasOrientation::Describe(engine::Type<PromotCanvasOrientation>& type) {
    type.Field("showDebugLog", &PromotCanvasOrientation::showDebugLog)
        .Field("_canvasOrientationChangeEvent", &PromotCanvasOrientation::_canvasOrientationChangeEvent)
        .Field("portraitStateItems", &PromotCanvasOrientation::portraitStateItems)
        .Field("landscapeStateItems", &PromotCanvasOrientation::landscapeStateItems)
        .Field("detectCanvasOrientation", &PromotCanvasOrientation::detectCanvasOrientation)
        .Field("detectCanvasOrientationDelay", &PromotCanvasOrientation::detectCanvasOrientationDelay)
        .Field("setDeviceOrientation", &PromotCanvasOrientation::setDeviceOrientation)
        .Field("oldScreenOrientation", &PromotCanvasOrientation::oldScreenOrientation)
        .Field("targetScreenOrientation", &PromotCanvasOrientation::targetScreenOrientation)
        .State("inChangeCanvasOrientation", &PromotCanvasOrientation::inChangeCanvasOrientation)
        .Method("CheckCanvasOrientation", &PromotCanvasOrientation::CheckCanvasOrientation);
}

}  // namespace PromotSystem
