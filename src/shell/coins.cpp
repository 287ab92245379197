/*
 * Pays out coins and shows them arriving. Rewards enter the balance at once, while the display
 * catches up: CoinReward adds its coins to a shared in-flight count, which the coin label
 * subtracts until they land. The other reward path leaves that count alone and runs number labels
 * up after the flying label is done. The flying label is a clone that rises, fades and is
 * destroyed. The shop grants its video coins directly and leads back to the scene the player came
 * from.
 */
#include "shell/coins.h"

#include <algorithm>
#include <cstdlib>

#include "ads/sdk_component.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "services/tween/tween.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "shell/time_manager.h"
#include "shell/watch_ad_reward.h"

// Reachable by name:
//   Coins::OnShop, FreashCoins                       the label's button; timed call
//   RewardResponses::CoinReward, CoinCountRewardWithAnim, CoinRewardWithAnim, ToggleWatchAdButton
//                                                    reward events of video buttons
//   Shop::Back, GetVideoRew                          the shop's buttons and its video's reward

namespace {
constexpr float kFadeSpeed = 2;
/// Seconds of game time between refreshes of the coin label.
constexpr float kCoinRefresh = 0.5f;
/// How far the flying label rises, in canvas units.
constexpr float kLabelRise = 20;
/// Seconds the reward and total numbers take to count up.
constexpr float kRewardCount = 2;
constexpr float kTotalCount = 1;

// Reads leading digits with an optional sign, so "+50" gives 50; a missing label or text that does
// not start with a number gives 0.
int NumberIn(const engine::Ref<engine::Text>& text) { return text ? std::atoi(text->GetText().c_str()) : 0; }

void AddCoins(int coins) { Main::AddMoney(coins); }
}  // namespace

// ---- Coin label ----

void Coins::Describe(engine::Type<Coins>& type) {
    type.Field("text", &Coins::text).Method("OnShop", &Coins::OnShop).Method("FreashCoins", &Coins::FreashCoins);
}

// The method is found by this string, so it must match the name registered in Describe.
void Coins::Start() { InvokeRepeating("FreashCoins", 0.01f, kCoinRefresh); }

void Coins::FreashCoins() {
    // With 550 in the balance and 50 still flying the label shows 500, then 550 at the first
    // refresh after landing. The floor of 0 covers a balance smaller than the coins in flight.
    long long shown = Main::Sington().GetUserData()->money() - *RewardResponses::coinsInFlight;
    if (text) text->SetText(std::to_string(std::max<long long>(shown, 0)));
}

void Coins::OnShop() {
    // In the shop already: opening it again would make the shop the scene its back button
    // returns to, and the player could never leave.
    if (GetEngine().Scenes().ActiveName() == "Shop") return;
    ChangeScene::StartChange("Shop", kFadeSpeed);
}

// ---- Flying label ----

void GetRewardAnim::Describe(engine::Type<GetRewardAnim>& type) {
    type.Field("targetText", &GetRewardAnim::targetText)
        .Field("animTime", &GetRewardAnim::animTime)
        .Method("PlayAnim", &GetRewardAnim::PlayAnim);
}

void GetRewardAnim::PlayAnim() {
    if (!targetText) return;
    auto& game = GetEngine();
    engine::Transform& templ = *targetText;
    // The template stays where it is and a copy flies, so several rewards can be in the air
    // together. The copy is activated explicitly, as the template may be inactive.
    engine::SceneObject& label = game.Clone(templ.Object(), templ.Parent());
    label.GetTransform().SetPositionAndRotation(templ.Position(), templ.Rotation());
    label.SetActive(true);
    label.GetTransform().SetLocalScale(engine::Vec3(1));
    engine::Vec3 up = label.GetTransform().Position() + engine::Vec3(0, kLabelRise, 0);
    engine::Ref<GetRewardAnim> self(this);
    engine::Ref<engine::SceneObject> flying(&label);
    // The rise takes 80 percent of animTime and the fade in Anim2 the other 20, so both end
    // together with a timer of animTime. Unscaled time keeps it moving while the game is paused,
    // and the target ends the tween if the label is destroyed. The callback holds references it
    // can test, since either object may be gone by then.
    tween::Service::Get()
        .Move(label.GetTransform(), up, animTime * 0.8f)
        .SetUpdate(true)
        .SetTarget(&label)
        .OnComplete([self, flying] {
            if (self && flying) self->Anim2(*flying);
        });
}

// Fades the whole label through a canvas group, added if the clone has none, then destroys the
// clone. Because the label is the tween's target, the setter stops being called when the label
// goes.
void GetRewardAnim::Anim2(engine::SceneObject& _targetText) {
    auto& group = _targetText.GetOrAddComponent<engine::CanvasGroup>();
    engine::Ref<engine::CanvasGroup> g(&group);
    engine::Ref<engine::SceneObject> label(&_targetText);
    tween::Service::Get()
        .To<float>([g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0, animTime * 0.2f)
        .SetUpdate(true)
        .SetTarget(&_targetText)
        .OnComplete([label] {
            if (label) engine::Engine::Current().Destroy(*label);
        });
}

// ---- Reward receivers ----

void RewardResponses::Describe(engine::Type<RewardResponses>& type) {
    type.Field("cashAnim", &RewardResponses::cashAnim)
        .Field("cashAnimText", &RewardResponses::cashAnimText)
        .Field("TargetText", &RewardResponses::TargetText)
        .Field("TargetTotalText", &RewardResponses::TargetTotalText)
        .Field("TargetMultiText", &RewardResponses::TargetMultiText)
        .State("pendingCoins", &RewardResponses::pendingCoins)
        .Method("CoinReward", &RewardResponses::CoinReward)
        .Method("CoinCountRewardWithAnim", &RewardResponses::CoinCountRewardWithAnim)
        .Method("CoinRewardWithAnim", &RewardResponses::CoinRewardWithAnim)
        .Method("ToggleWatchAdButton", &RewardResponses::ToggleWatchAdButton);
}

void RewardResponses::Start() {
    if (cashAnim) cashAnim->SetActive(false);
}

float RewardResponses::AnimTime() const {
    auto* anim = cashAnim ? cashAnim->GetComponent<GetRewardAnim>() : nullptr;
    return anim ? anim->animTime : 0;
}

void RewardResponses::Land(bool withSound) {
    // One landing releases everything this object has pending: with 50 and 30 in the air the first
    // timer takes 80 off the shared count, and the second finds 0 and leaves, so nothing is
    // subtracted twice.
    if (pendingCoins == 0) return;
    *coinsInFlight -= std::exchange(pendingCoins, 0);
    if (withSound) SoundSetting::PlaySoundDelay("Buy", 0);
}

void RewardResponses::CoinReward(int coin) {
    auto* anim = cashAnim ? cashAnim->GetComponent<GetRewardAnim>() : nullptr;
    // With no label to fly, the coins are paid with their sound and never counted as in flight.
    if (!cashAnimText || !anim) {
        AddCoins(coin);
        SoundSetting::PlaySoundDelay("Buy", 0);
        return;
    }
    cashAnimText->SetText("+" + std::to_string(coin));
    anim->PlayAnim();
    // In the balance at once, in the same save as the watch that earned them, so that a game
    // killed while they fly keeps both or neither; the coin label counts them when they land.
    AddCoins(coin);
    // The object keeps its own share beside the shared total, so that landing takes back exactly
    // what it added. Both must grow by the same amount.
    pendingCoins += coin;
    *coinsInFlight += coin;
    engine::Ref<RewardResponses> self(this);
    // Runs on unscaled time by default, like the label's tweens, so the coins land as the label
    // disappears even in a pause.
    tween::Service::Get().DelayedCall(anim->animTime, [self] {
        if (self) self->Land(true);
    });
}

void RewardResponses::CoinCountRewardWithAnim(int targetReward) {
    CoinCountReward(NumberIn(TargetText), targetReward, -1);
}

void RewardResponses::CoinRewardWithAnim(float pesent) {
    int reward = NumberIn(TargetText);
    // The bonus is a fraction of the number on show, cut to whole coins: 200 on the label with 0.5
    // pays 100.
    CoinCountReward(reward, static_cast<int>(static_cast<float>(reward) * pesent), pesent);
}

void RewardResponses::CoinCountReward(int reward, int targetReward, float pesent) {
    // Paid before any animation, so a missing animation or an object destroyed meanwhile costs the
    // player only the show. These coins are not marked as in flight, so the coin label may count
    // them before the flying label is gone.
    AddCoins(targetReward);
    if (cashAnimText) cashAnimText->SetText("+" + std::to_string(targetReward));
    auto* anim = cashAnim ? cashAnim->GetComponent<GetRewardAnim>() : nullptr;
    if (!anim) return;
    anim->PlayAnim();
    engine::Ref<RewardResponses> self(this);
    tween::Service::Get().DelayedCall(anim->animTime, [self, reward, targetReward, pesent] {
        if (!self) return;
        RewardResponses& r = *self;
        SoundSetting::PlaySoundDelay("Buy", 0);
        // Passed to both counts below, so it can run twice; switching the buttons off again
        // changes nothing. It holds its own reference because it runs seconds later.
        auto toggle = [self] {
            if (self) self->ToggleWatchAdButton();
        };
        if (r.TargetText) {
            SoundSetting::PlaySoundDelay("GetReward", 0);
            r.StartRoutine(r.DoAnim(r.TargetText, reward, reward + targetReward, kRewardCount, toggle));
        }
        if (r.TargetTotalText) {
            // Counts on from the number the label shows at this moment, not from the saved
            // balance.
            int total = NumberIn(r.TargetTotalText);
            r.StartRoutine(r.DoAnim(r.TargetTotalText, total, total + targetReward, kTotalCount, toggle));
        }
        if (r.TargetMultiText) {
            std::string t = r.TargetMultiText->GetText();
            // Skips the leading "x" and reads the whole number after it; with a share of 0.5, "x2"
            // becomes 3. Text of one character or none counts as 0.
            int a = t.size() > 1 ? std::atoi(t.c_str() + 1) : 0;
            r.TargetMultiText->SetText("x" + engine::ShortestText((pesent + 1) * static_cast<float>(a)));
        }
    });
}

// Parameters are taken by value because the routine is suspended between frames and outlives the
// call that started it. The time must be above zero, since it is a divisor.
engine::Routine RewardResponses::DoAnim(engine::Ref<engine::Text> numberText, int from, int to, float time,
                                        std::function<void()> callback) {
    float elapsed = 0;
    auto& clock = GetEngine().GetClock();
    while (elapsed <= time) {
        // With the time scale at 0 the scaled delta would stay 0 and the count would never end, so
        // real time is used then.
        elapsed += TimeManager::scale() == 0 ? clock.UnscaledDeltaTime() : clock.DeltaTime();
        // From 200 to 300 in 2 seconds, 0.5 seconds in shows 225. The last pass may run past the
        // end, for example 302 at 2.05 seconds.
        int shown = from + static_cast<int>(static_cast<float>(to - from) * elapsed / time);
        if (numberText) numberText->SetText(std::to_string(shown));
        co_await engine::NextFrame();
    }
    // Sets the exact end value after a possible overshoot, before the callback runs.
    if (numberText) numberText->SetText(std::to_string(to));
    if (callback) callback();
}

// Handles whichever of the two button components sits on this object: it disables the component
// and hides its visible part. Nothing here turns them on again.
void RewardResponses::ToggleWatchAdButton() {
    if (auto* watch = GetComponent<WatchAdGetReward>()) {
        watch->SetEnabled(false);
        if (watch->watchAdButton) watch->watchAdButton->Object().SetActive(false);
    }
    if (auto* two = GetComponent<WatchAdButtonWithTwoStates>()) {
        two->SetEnabled(false);
        if (two->availableObject) two->availableObject->SetActive(false);
    }
}

// ---- Shop ----

void Shop::Describe(engine::Type<Shop>& type) {
    type.Method("Back", &Shop::Back).Method("GetVideoRew", &Shop::GetVideoRew);
}

void Shop::Back() {
    const std::string& last = *ChangeScene::lastSceneName;
    // The garage is entered through its loading scene; other scenes are changed to directly, and
    // with no last scene recorded the way leads to Cover.
    if (last == "Garage") Loading::LoadScene("Garage", "Loading");
    // Ignored when the way to the garage has already begun.
    ChangeScene::StartChange(last.empty() ? "Cover" : last, kFadeSpeed);
}

void Shop::GetVideoRew() {
    // No label flies here, so the coins show at the coin label's next refresh.
    AddCoins(kVideoCoins);
    SoundSetting::PlaySoundDelay("Buy", 0);
}
