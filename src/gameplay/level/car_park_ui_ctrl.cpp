#include "gameplay/level/car_park_ui_ctrl.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/scene/engine.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/vehicle/touch_tilt_controls.h"
#include "services/tween/tween.h"
#include "shell/sound_setting.h"
#include "ui/ui_tween.h"

namespace {
constexpr float kBlackMaskTime = 0.5f;  ///< Seconds of game time.
constexpr float kPauseCloseDelay = 1;   ///< Seconds of real time.

void SetText(engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

/// Whether a panel stands over the game: it dims the screen behind its frame and catches the
/// presses meant for what lies beneath.
void SetStandsOver(engine::SceneObject& panel, bool over) {
    auto* group = panel.GetComponent<engine::CanvasGroup>();
    if (!group) group = &panel.AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = over;
    if (auto* dimming = panel.GetComponent<engine::Image>()) dimming->SetEnabled(over);
}
}  // namespace

void CarParkUICtrl::ShowInfo(const std::string& info) {
    SetText(infoText, info);
    UITween::ShowTween("ShowInfo");
}

void CarParkUICtrl::OpenFail() {
    if (isShowFail) return;
    if (fail) fail->SetActive(true);
    UITween::ShowTween("Fail");
    isShowFail = true;
}

void CarParkUICtrl::SetFailReason(const std::string& reason) {
    if (!isShowFail) SetText(failReason, reason);
}

void CarParkUICtrl::OpenWin() {
    if (win) win->SetActive(true);
    UITween::ShowTween("win");
}

void CarParkUICtrl::SetWinInfo(int starB, int timeB, const std::string& starsinfoB, const std::string& timeinfoB) {
    SetText(starBonue, std::to_string(starB));
    SetText(timeBonus, std::to_string(timeB));
    SetText(totalBonus, std::to_string(starB + timeB));
    SetText(starInfo, starsinfoB);
    SetText(timeInfo, timeinfoB);
}

void CarParkUICtrl::OpenPause() {
    ++pauseOpenings_;
    if (pause) {
        pause->SetActive(true);
        SetStandsOver(*pause, true);
    }
    UITween::ShowTween("Pause");
}

void CarParkUICtrl::ClosePause() {
    FreashCtrl();
    UITween::HideTween("Pause");
    // The game runs on while the frame shrinks away: the screen brightens and the controls
    // answer at once.
    if (pause) SetStandsOver(*pause, false);
    // Paused again while it slid away, the panel stays.
    engine::Ref<CarParkUICtrl> self(this);
    tween::Service::Get().DelayedCall(kPauseCloseDelay, [self, openings = pauseOpenings_] {
        if (self && self->pause && self->pauseOpenings_ == openings) self->pause->SetActive(false);
    });
}

void CarParkUICtrl::FreashGoodData(const std::string& info) {
    SetText(goodText, info);
    if (!goodText || info.empty()) return;
    // Only levels with goods count them: the counter and its crate show from the first count on.
    for (engine::SceneObject* o = &goodText->Object(); o && o != &Object(); o = o->Parent()) o->SetActive(true);
}

void CarParkUICtrl::FreashCtrl() {
    int layout = CtrlChoose::TypeId_PrefsValue();
    // A saved value that names no layout leaves the controls as they are.
    if (!CtrlChoose::IsLayout(layout)) return;
    auto pads = GetEngine().FindObjectsOfType<MobileButtonDirHandle>();
    int i = 0;
    for (auto* ui : GetEngine().FindObjectsOfType<CarControlUI>()) {
        ui->ChangeCtrl(layout);
        // A layout that disappears under a held finger must not leave the steering held.
        if (i < static_cast<int>(pads.size())) {
            pads[static_cast<size_t>(i)]->OnAddUp(nullptr);
            pads[static_cast<size_t>(i)]->OnSubUp(nullptr);
        }
        ++i;
    }
}

std::string CarParkUICtrl::GetTimeString(float mtime) {
    int m = static_cast<int>(mtime / 60);
    int s = static_cast<int>(mtime - 60.f * static_cast<float>(m));
    return fmt::format("{:02}:{:02}", m, s);
}

std::string CarParkUICtrl::ClockString(float seconds) {
    // A time span's components: whole seconds, then minutes within the hour.
    long long total = static_cast<long long>(std::trunc(seconds));
    long long m = (total / 60) % 60, s = total % 60;
    // The last frame of a run-out clock is a fraction below zero: it reads 00:00, not -00:00.
    if (total < 0) return fmt::format("-{:02}:{:02}", -m, -s);
    return fmt::format("{:02}:{:02}", m, s);
}

void CarParkUICtrl::Start() {
    // Real time: a level that pauses at once must not stay covered.
    engine::Ref<engine::SceneObject> mask = blackmask;
    tween::Service::Get().DelayedCall(kBlackMaskTime, [mask] {
        if (mask) mask->GetEngine().Destroy(mask.Get());
    });
    FreashCtrl();
}

void CarParkUICtrl::Update() {
    if (gameRule) SetText(gameTimeText, ClockString(gameRule->time));
}

void CarParkUICtrl::Describe(engine::Type<CarParkUICtrl>& type) {
    using U = CarParkUICtrl;
    type.Field("gameRule", &U::gameRule)
        .Field("gameTimeText", &U::gameTimeText)
        .Field("goodText", &U::goodText)
        .Field("infoText", &U::infoText)
        .Field("pause", &U::pause)
        .Field("win", &U::win)
        .Field("fail", &U::fail)
        .Field("failReason", &U::failReason)
        .Field("starBonue", &U::starBonue)
        .Field("timeBonus", &U::timeBonus)
        .Field("totalBonus", &U::totalBonus)
        .Field("starInfo", &U::starInfo)
        .Field("timeInfo", &U::timeInfo)
        .Field("bestTime", &U::bestTime)
        .Field("blackmask", &U::blackmask)
        .State("isShowFail", &U::isShowFail)
        .Field("ctrls", &U::ctrls)
        .Method("ShowInfo", &U::ShowInfo)
        .Method("OpenFail", &U::OpenFail)
        .Method("SetFailReason", &U::SetFailReason)
        .Method("OpenWin", &U::OpenWin)
        .Method("OpenPause", &U::OpenPause)
        .Method("ClosePause", &U::ClosePause)
        .Method("FreashGoodData", &U::FreashGoodData)
        .Method("FreashCtrl", &U::FreashCtrl);
}
