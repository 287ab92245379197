#include "shell/daily_bonus.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"

// Reachable by name:
//   DailyBonusCtrl::ShowWindow, ShowCloseButton,
//   BlockClicks                                   timed calls
//   DailyBonusCtrl::Close                         the close button
//   DayItem::PlayGetCoins                         timed call

namespace {
/// Width of the "TODAY" caption's outline, in canvas units.
constexpr float kTodayOutlineWidth = 2;
/// Where the window waits, off screen, before it shows.
const engine::Vec3 kOffScreen{0, -10000, 0};
/// Seconds of game time before the window shows, before a cell pays, and before it can close.
constexpr float kShowDelay = 1;
constexpr float kPayDelay = 1;
constexpr float kCloseDelay = 1;
/// Seconds after the window shows in which a click beside it still reaches the garage: less than
/// a player takes to see the window and hold back a click already on its way (to Play, say).
constexpr float kPassThroughTime = 0.4f;
}  // namespace

// ---- Cell ----

void DayItem::Describe(engine::Type<DayItem>& type) {
    type.Field("day", &DayItem::day)
        .Field("image", &DayItem::image)
        .Field("hasImage", &DayItem::hasImage)
        .Field("money", &DayItem::money)
        .Field("coins", &DayItem::coins)
        .Field("hideMoney", &DayItem::hideMoney)
        .Field("todayColor", &DayItem::todayColor)
        .Field("sound", &DayItem::sound)
        .Method("SetToHasGet", &DayItem::SetToHasGet)
        .Method("SetToNoGet", &DayItem::SetToNoGet)
        .Method("ShowAnimate", &DayItem::ShowAnimate)
        .Method("PlayGetCoins", &DayItem::PlayGetCoins)
        .Method("PlaySound", &DayItem::PlaySound);
}

void DayItem::OnCreate() {
    auto& source = Object().AddComponent<engine::AudioSource>();
    if (auto* audio = GetEngine().TryGet<engine::AudioSystem>(); audio && !sound.empty())
        source.clip = audio->LoadClip(sound);
    source.loop = false;
    source.playOnAwake = false;
    getCoinsAudio = engine::Ref<engine::AudioSource>(&source);
    showAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    if (money) money->SetText(hideMoney ? "+???" : "+" + std::to_string(coins));
}

void DayItem::SetToHasGet() {
    if (money) money->SetText("");
    if (image) image->SetEnabled(false);
    if (hasImage) hasImage->SetEnabled(true);
}

void DayItem::ShowAnimate() {
    if (day) {
        day->SetText("TODAY");
        day->SetColor(todayColor);
        // The caption's outline is set up in the scene with no width; today's cell draws it.
        if (day->outlineColor.a > 0 && day->outlineWidth <= 0) day->outlineWidth = kTodayOutlineWidth;
    }
    Invoke("PlayGetCoins", kPayDelay);
}

void DayItem::PlayGetCoins() {
    Main::AddMoney(coins);
    if (onPaid) std::exchange(onPaid, nullptr)();
    if (money) money->SetText("+" + std::to_string(coins));
    if (image) image->SetEnabled(false);
    if (hasImage) hasImage->SetEnabled(true);
    if (showAnimator) showAnimator->SetTrigger("GetCoins");
    PlaySound();
}

void DayItem::PlaySound() {
    if (getCoinsAudio) getCoinsAudio->Play();
}

// ---- Window ----

void DailyBonusCtrl::Describe(engine::Type<DailyBonusCtrl>& type) {
    type.Field("list", &DailyBonusCtrl::list)
        .Field("days", &DailyBonusCtrl::days)
        .Field("closeButton", &DailyBonusCtrl::closeButton)
        .Field("dim", &DailyBonusCtrl::dim)
        .Method("BlockClicks", &DailyBonusCtrl::BlockClicks)
        .Method("ShowWindow", &DailyBonusCtrl::ShowWindow)
        .Method("FreashData", &DailyBonusCtrl::FreashData)
        .Method("ShowCloseButton", &DailyBonusCtrl::ShowCloseButton)
        .Method("Close", &DailyBonusCtrl::Close);
}

int DailyBonusCtrl::Today() { return engine::Engine::Current().GetClock().LocalDate().tm_yday + 1; }

long long DailyBonusCtrl::TodayDate() { return engine::Engine::Current().GetClock().LocalDayNumber(); }

std::optional<long long> DailyBonusCtrl::LastDate() {
    auto& store = engine::Engine::Current().Settings();
    if (store.HasKey(kDateKey)) return store.GetLong(kDateKey);
    if (!store.HasKey(kDayKey)) return std::nullopt;
    // A save that kept only the day of the year: that day this year, or last year when it lies ahead.
    int day = store.GetInt(kDayKey, 0);
    if (day < 1 || day > 366) return std::nullopt;
    std::tm jan1 = engine::Engine::Current().GetClock().LocalDate();
    long long firstOfYear = TodayDate() - jan1.tm_yday;
    long long date = firstOfYear + day - 1;
    if (date > TodayDate()) {
        std::tm lastJan1{};
        lastJan1.tm_year = jan1.tm_year - 1;
        lastJan1.tm_mday = 1;
        date = engine::Clock::DayNumber(lastJan1) + day - 1;
    }
    return date;
}

// A clock put back to an earlier date counts as collected: it pays nothing new.
bool DailyBonusCtrl::IsGot() {
    auto last = LastDate();
    return last && TodayDate() <= *last;
}

void DailyBonusCtrl::Start() {
    GetTransform().SetLocalPosition(kOffScreen);
    Invoke("ShowWindow", kShowDelay);
}

void DailyBonusCtrl::ShowWindow() {
    FreashData();
    GetTransform().SetLocalPosition(engine::Vec3(0));
    if (dim) {
        dim->raycastTarget = false;
        Invoke("BlockClicks", kPassThroughTime);
    }
}

void DailyBonusCtrl::BlockClicks() {
    if (dim) dim->raycastTarget = true;
}

void DailyBonusCtrl::FreashData() {
    auto& store = GetEngine().Settings();
    int last = store.GetInt(kCellKey, -1);
    std::optional<long long> lastDate = LastDate();
    long long today = TodayDate();
    int dayOfYear = Today();
    int cells = std::min(days, static_cast<int>(list.size()));
    auto cell = [&](int i) -> DayItem* {
        return i >= 0 && i < static_cast<int>(list.size()) && list[static_cast<size_t>(i)]
                   ? list[static_cast<size_t>(i)].Get()
                   : nullptr;
    };
    // A stored cell that the window does not have starts the walk again.
    if (last < -1 || last >= cells) last = -1;
    if (lastDate && today <= *lastDate) {
        for (int i = 0; i <= last; ++i)
            if (auto* c = cell(i)) c->SetToHasGet();
        return;
    }
    if (last + 1 == cells) last = -1;
    int next = lastDate && *lastDate == today - 1 ? last + 1 : 0;  // No difference: a stored date may be anything.
    for (int i = 0; i < next; ++i)
        if (auto* c = cell(i)) c->SetToHasGet();
    if (auto* c = cell(next)) {
        // The day is marked collected in the frame that pays it, never before: leaving the
        // window in the meantime leaves the bonus to collect next time.
        c->onPaid = [next, today, dayOfYear] {
            auto& s = engine::Engine::Current().Settings();
            s.SetInt(kCellKey, next);
            s.SetInt(kDayKey, dayOfYear);
            s.SetInt(kDateKey, today);
        };
        c->ShowAnimate();
    }
    if (closeButton) closeButton->SetActive(false);
    Invoke("ShowCloseButton", kCloseDelay);
}

void DailyBonusCtrl::ShowCloseButton() {
    if (closeButton) closeButton->SetActive(true);
}

void DailyBonusCtrl::Close() { GetEngine().Destroy(Object()); }
