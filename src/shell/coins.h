#pragma once

#include <functional>
#include <string>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Text;
class Transform;
}  // namespace engine

/// The menus' coin label; tapping it opens the shop.
class Coins : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void OnShop();
    void FreashCoins();

    static void Describe(engine::Type<Coins>& type);
    void Start() override;
};

/// A "+500" label that flies up and fades.
class GetRewardAnim : public engine::Component {
public:
    engine::Ref<engine::Transform> targetText;  ///< The label template.
    float animTime = 2;                         ///< Seconds of real time.

    void PlayAnim();
    void Anim2(engine::SceneObject& _targetText);

    static void Describe(engine::Type<GetRewardAnim>& type);
};

/// Receivers for the reward events of video buttons: add coins, with a flying label and
/// counting numbers.
class RewardResponses : public engine::Component {
public:
    engine::Ref<engine::SceneObject> cashAnim;  ///< Carries a GetRewardAnim; hidden at start.
    engine::Ref<engine::Text> cashAnimText;
    engine::Ref<engine::Text> TargetText;       ///< Holds the reward amount.
    engine::Ref<engine::Text> TargetTotalText;  ///< Holds a total.
    engine::Ref<engine::Text> TargetMultiText;  ///< Holds a multiplier such as "x2".
    int pendingCoins = 0;                       ///< In the balance, still flying to the coin label.
    /// Coins in the balance that the coin labels leave out until their flying label has landed.
    static inline engine::RunLocal<long long> coinsInFlight{0};

    void CoinReward(int coin);
    void CoinCountRewardWithAnim(int targetReward);
    void CoinRewardWithAnim(float pesent);
    void ToggleWatchAdButton();
    engine::Routine DoAnim(engine::Ref<engine::Text> numberText, int from, int to, float time,
                           std::function<void()> callback);

    static void Describe(engine::Type<RewardResponses>& type);
    void Start() override;
    void OnDestroy() override { Land(false); }
    void OnApplicationQuit() override { Land(false); }

private:
    void CoinCountReward(int reward, int targetReward, float pesent);
    /// The flying coins reach the coin label, once.
    void Land(bool withSound);
    float AnimTime() const;
};

/// The shop scene: a video worth coins, and the way back.
class Shop : public engine::Component {
public:
    static constexpr int kVideoCoins = 10000;

    void Back();
    void GetVideoRew();

    static void Describe(engine::Type<Shop>& type);
};
