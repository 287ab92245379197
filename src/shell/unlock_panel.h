#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/sdk_component.h"
#include "engine/core/run_local.h"
#include "engine/scene/event.h"

namespace engine {
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine
namespace GameDataEditor {
class GDECarData;
class GDEUnlockTypeData;
}  // namespace GameDataEditor

/// The garage's panel for a locked vehicle: the ways its unlock record allows, with the price.
class UnlockTypePanel : public SDKComponent {
public:
    using Action = std::function<void()>;

    std::string analyticsKeyWord;
    int coin = 0;
    Action successCallback;
    engine::Event successAdditionAction;
    engine::Ref<engine::SceneObject> unlockTypesRoot;
    engine::Ref<engine::SceneObject> unlockTypeMaskRoot;
    engine::Ref<engine::Text> coinPriceText;
    engine::Ref<engine::SceneObject> coinUnlockRoot;
    engine::Ref<engine::SceneObject> coinUnlockMaskRoot;
    engine::Ref<engine::SceneObject> watchUnlockRoot;
    engine::Ref<engine::SceneObject> watchUnlockMaskRoot;
    Action coinClickAnalyticsAction, coinSuccessAnalyticsAction, watchAdClickAnalyticsAction,
        watchAdSuccessAnalyticsAction;

    void SetUnlockData(const GameDataEditor::GDECarData& carData, Action unlockSuccessCallback);
    void SetUnlockData(const std::string& unlockType, bool availableFlag, int coinPrice, Action unlockSuccessCallback);
    void SetUnlockType(const std::string& unlockType, bool availableFlag);
    void SetUnlockAnalyticsAction(const std::string& keyword);

    void UnLockByCashBuy();
    void UnLockByWatchAd();
    void GoShop();
    void ShowNoAdDialog();
    void UnlockSuccess();
    void UpdateCoinPriceText();
    void UpdatePriceTexts() { UpdateCoinPriceText(); }
    void OnRewardAdCompleted() override;

    static bool UnlockTypeAvailable(const std::string& unlockType, const std::string& targetType);
    static bool CoinUnlockAvailable(const std::string& unlockType) { return UnlockTypeAvailable(unlockType, "Coin"); }
    static bool WatchUnlockAvailable(const std::string& unlockType) {
        return UnlockTypeAvailable(unlockType, "WatchAd");
    }
    static bool OnlyUnlockTypeAvailable(const std::string& unlockType, const std::string& targetType) {
        return unlockType == targetType;
    }
    static bool OnlyCoinUnlockAvailable(const std::string& unlockType) {
        return OnlyUnlockTypeAvailable(unlockType, "Coin");
    }
    static bool OnlyWatchUnlockAvailable(const std::string& unlockType) {
        return OnlyUnlockTypeAvailable(unlockType, "WatchAd");
    }
    static std::string KeyOf(const std::shared_ptr<GameDataEditor::GDEUnlockTypeData>& record);

    /// Sets the active flag only where it differs; missing objects are passed over.
    static void ToggleOjectActive(engine::SceneObject* item, bool flag);
    static void ToggleOjectActive(const std::vector<engine::SceneObject*>& items, bool flag);
    /// The same for the objects of components.
    template <class C>
    static void ToggleOjectActive(const std::vector<C*>& components, bool flag) {
        for (C* c : components)
            if (c) ToggleOjectActive(&c->Object(), flag);
    }
    static void ToggleButtonInteractable(engine::Button* button, bool flag);
    static void ToggleButtonInteractable(const std::vector<engine::Button*>& buttons, bool flag);
    /// Puts the items on the show list when `flag` is set, else on the hide list.
    template <class T>
    static void AddList(std::vector<T>& showList, std::vector<T>& hideList, bool flag, const std::vector<T>& items) {
        std::vector<T>& to = flag ? showList : hideList;
        to.insert(to.end(), items.begin(), items.end());
    }
    /// Removes from `list` each of `items` that it holds.
    template <class T>
    static void RemoveRanger(std::vector<T>& list, const std::vector<T>& items) {
        for (const T& item : items)
            if (auto at = std::find(list.begin(), list.end(), item); at != list.end()) list.erase(at);
    }
    static void InvokeAction(const Action& action);
    static void InvokeAction(const engine::Event& action);
    /// A line for the log about one bound call: its target and method.
    static std::string GetActionInfo(const engine::Event::Binding* action);

    static void Describe(engine::Type<UnlockTypePanel>& type);

private:
    void RunHook(const Action& hook);
};

/// The modal question for a locked paint, wheel or side rail: buy it for coins, or watch a
/// video. It answers its caller by method name.
class WatchAdToUnlockItem : public SDKComponent {
public:
    static constexpr const char* kTemplate = "WatchAdToUnlockItem";
    static inline engine::RunLocal<engine::Ref<WatchAdToUnlockItem>> sington;

    engine::Ref<engine::Text> info;
    engine::Ref<engine::Text> itembuyText;
    engine::Ref<engine::SceneObject> messTarget;
    std::string buyFunction;
    std::string watchadFunction;
    engine::Ref<engine::Image> buttonimage;
    std::string havead;
    std::string noad;
    engine::Ref<engine::Transform> body;

    static WatchAdToUnlockItem* AddInfo(engine::SceneObject* target, const std::string& info,
                                        const std::string& itemtext, const std::string& buyFunction,
                                        const std::string& watchadFunction);
    void OnBuy();
    void OnWatchAd();
    void Close();
    void OnRewardAdCompleted() override;

    static void Describe(engine::Type<WatchAdToUnlockItem>& type);
    void Update() override;

private:
    void Answer(const std::string& method);
};
