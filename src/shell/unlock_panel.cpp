/*
 * Offers locked items for coins or for a rewarded ad, in a panel and in a dialog. In
 * UnlockTypePanel, SetUnlockData stores price and callback and shows the objects for the allowed
 * ways; a button then leads through UnLockByCashBuy, or through UnLockByWatchAd and the later
 * OnRewardAdCompleted, to UnlockSuccess, which runs the callback. WatchAdToUnlockItem unlocks
 * nothing itself: AddInfo builds the one open dialog and stores two method names, and Answer sends
 * the chosen one to messTarget and closes. In both classes an ad counts only when
 * OnRewardAdCompleted arrives.
 */
#include "shell/unlock_panel.h"

#include "ads/analytics_event.h"
#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "shell/dialogs.h"
#include "shell/scene_changes.h"
#include "tools/extensity_method.h"

// Reachable by name:
//   UnlockTypePanel::UnLockByCashBuy, UnLockByWatchAd     its two ways' buttons
//   UnlockTypePanel::GoShop                               the not-enough-cash answer
//   WatchAdToUnlockItem::OnBuy, OnWatchAd, Close          the dialog's buttons

namespace {
constexpr float kFadeSpeed = 2;
constexpr const char* kNotEnoughCash = "Not enough cash!\nDo you want to buy some?";

// For the static AddInfo, which has no component of its own to ask for the engine.
engine::Engine& Game() { return engine::Engine::Current(); }
}  // namespace

// ---- Unlock panel ----

void UnlockTypePanel::Describe(engine::Type<UnlockTypePanel>& type) {
    type.Base<SDKComponent>()
        .Field("analyticsKeyWord", &UnlockTypePanel::analyticsKeyWord)
        .State("coin", &UnlockTypePanel::coin)
        .Field("successAdditionAction", &UnlockTypePanel::successAdditionAction)
        .Field("unlockTypesRoot", &UnlockTypePanel::unlockTypesRoot)
        .Field("unlockTypeMaskRoot", &UnlockTypePanel::unlockTypeMaskRoot)
        .Field("coinPriceText", &UnlockTypePanel::coinPriceText)
        .Field("coinUnlockRoot", &UnlockTypePanel::coinUnlockRoot)
        .Field("coinUnlockMaskRoot", &UnlockTypePanel::coinUnlockMaskRoot)
        .Field("watchUnlockRoot", &UnlockTypePanel::watchUnlockRoot)
        .Field("watchUnlockMaskRoot", &UnlockTypePanel::watchUnlockMaskRoot)
        .Method("UnLockByCashBuy", &UnlockTypePanel::UnLockByCashBuy)
        .Method("UnLockByWatchAd", &UnlockTypePanel::UnLockByWatchAd)
        .Method("GoShop", &UnlockTypePanel::GoShop)
        .Method("ShowNoAdDialog", &UnlockTypePanel::ShowNoAdDialog)
        .Method("UnlockSuccess", &UnlockTypePanel::UnlockSuccess)
        .Method("SetUnlockAnalyticsAction", &UnlockTypePanel::SetUnlockAnalyticsAction);
}

// A missing record gives an empty key, which UnlockTypeAvailable reads as every way being allowed.
std::string UnlockTypePanel::KeyOf(const std::shared_ptr<GameDataEditor::GDEUnlockTypeData>& record) {
    return record ? record->Key : std::string();
}

void UnlockTypePanel::SetUnlockData(const GameDataEditor::GDECarData& carData, Action unlockSuccessCallback) {
    SetUnlockData(KeyOf(carData.unlockType()), !carData.isunlcok(), carData.money(), std::move(unlockSuccessCallback));
}

void UnlockTypePanel::SetUnlockData(const std::string& unlockType, bool availableFlag, int coinPrice,
                                    Action unlockSuccessCallback) {
    // The price has to be stored before SetUnlockType runs, because that call writes it into the
    // price text.
    coin = coinPrice;
    successCallback = std::move(unlockSuccessCallback);
    SetUnlockType(unlockType, availableFlag);
}

// A case-sensitive substring test, so one key can allow several ways: "Coin" allows coins only,
// "CoinWatchAd" allows both, and an empty key allows both as well.
bool UnlockTypePanel::UnlockTypeAvailable(const std::string& unlockType, const std::string& targetType) {
    return unlockType.empty() || unlockType.find(targetType) != std::string::npos;
}

// Each way has a normal object and a mask, and at most one of the two is shown. An allowed way
// shows the normal one when availableFlag is set and the mask otherwise; a way that is not allowed
// shows neither. With key "Coin" and the flag off, only coinUnlockMaskRoot and the common
// unlockTypeMaskRoot end up active.
void UnlockTypePanel::SetUnlockType(const std::string& unlockType, bool availableFlag) {
    ToggleOjectActive(unlockTypesRoot.Get(), availableFlag);
    ToggleOjectActive(unlockTypeMaskRoot.Get(), !availableFlag);
    bool byCoin = CoinUnlockAvailable(unlockType);
    if (byCoin) UpdateCoinPriceText();
    ToggleOjectActive(coinUnlockRoot.Get(), availableFlag && byCoin);
    ToggleOjectActive(coinUnlockMaskRoot.Get(), byCoin && !availableFlag);
    bool byWatch = WatchUnlockAvailable(unlockType);
    ToggleOjectActive(watchUnlockRoot.Get(), availableFlag && byWatch);
    ToggleOjectActive(watchUnlockMaskRoot.Get(), byWatch && !availableFlag);
}

void UnlockTypePanel::SetUnlockAnalyticsAction(const std::string& keyword) {
    analyticsKeyWord = keyword;
    // An empty keyword turns the reporting off: RunHook passes over the emptied hooks.
    if (keyword.empty()) {
        coinClickAnalyticsAction = coinSuccessAnalyticsAction = watchAdClickAnalyticsAction =
            watchAdSuccessAnalyticsAction = nullptr;
        return;
    }
    // The keyword is captured by value, since the hooks run long after the caller's string may
    // have gone.
    coinClickAnalyticsAction = [keyword] {
        AnalyticsEvent::LogUnlockItemClickEvent(keyword, "", AnalyticsEvent::_byCoins);
    };
    coinSuccessAnalyticsAction = [keyword] {
        AnalyticsEvent::LogUnlockItemSuccessEvent(keyword, "", AnalyticsEvent::_byCoins);
    };
    watchAdClickAnalyticsAction = [keyword] {
        AnalyticsEvent::LogUnlockItemClickEvent(keyword, "", AnalyticsEvent::_byWatchAd);
    };
    watchAdSuccessAnalyticsAction = [keyword] {
        AnalyticsEvent::LogUnlockItemSuccessEvent(keyword, "", AnalyticsEvent::_byWatchAd);
    };
}

void UnlockTypePanel::UpdateCoinPriceText() {
    if (coinPriceText)
        coinPriceText->SetText(
            ExtensityMethodLibrary::ExtensityMethod::ToSeparatedNumber(std::to_string(coin), 3, ","));
}

// An exception from the reporting is logged and goes no further, so it cannot stop a purchase that
// is under way.
void UnlockTypePanel::RunHook(const Action& hook) {
    if (!hook) return;
    try {
        hook();
    } catch (const std::exception& e) {
        engine::LogError(std::string("Invoke Click Action Error:") + e.what());
    }
}

void UnlockTypePanel::UnLockByCashBuy() {
    RunHook(coinClickAnalyticsAction);
    auto user = Main::Sington().GetUserData();
    // A balance equal to the price is enough: 500 coins buy an item for 500 and leave 0.
    if (user->money() < coin) {
        // The player's answer comes back by method name, here to GoShop on this object.
        InfoWindowsCtrl::AddInfo(&Object(), kNotEnoughCash, "GoShop", false, "");
        return;
    }
    // The price is taken before UnlockSuccess, so the callback already sees the reduced balance.
    user->set_money(user->money() - coin);
    RunHook(coinSuccessAnalyticsAction);
    UnlockSuccess();
}

// Only starts the ad. Nothing is unlocked until OnRewardAdCompleted is called on this panel.
void UnlockTypePanel::UnLockByWatchAd() {
    RunHook(watchAdClickAnalyticsAction);
    if (SDKManager::IsRewardAdReady()) {
        if (auto* ads = SDKManager::Instance()) ads->WatchRewardAd(this);
    } else {
        ShowNoAdDialog();
    }
}

void UnlockTypePanel::OnRewardAdCompleted() {
    RunHook(watchAdSuccessAnalyticsAction);
    UnlockSuccess();
}

void UnlockTypePanel::GoShop() { ChangeScene::StartChange("Shop", kFadeSpeed); }

void UnlockTypePanel::ShowNoAdDialog() {
    InfoWindowsCtrl::AddInfo(&Object(), InfoWindowsCtrl::notAdCheckinternet, "", true, "");
}

// The callback runs first and unguarded: an exception from it leaves this method before
// successAdditionAction is invoked. Without a callback the error is logged and the additional
// action still runs.
void UnlockTypePanel::UnlockSuccess() {
    if (successCallback)
        successCallback();
    else
        engine::LogError("Success Callback is null");
    try {
        successAdditionAction.Invoke();
    } catch (const std::exception& e) {
        engine::LogError(e.what());
    }
}

void UnlockTypePanel::ToggleOjectActive(engine::SceneObject* item, bool flag) {
    if (item && item->IsActiveSelf() != flag) item->SetActive(flag);
}

void UnlockTypePanel::ToggleOjectActive(const std::vector<engine::SceneObject*>& items, bool flag) {
    for (auto* i : items) ToggleOjectActive(i, flag);
}

void UnlockTypePanel::ToggleButtonInteractable(engine::Button* button, bool flag) {
    if (button && button->interactable != flag) button->interactable = flag;
}

void UnlockTypePanel::ToggleButtonInteractable(const std::vector<engine::Button*>& buttons, bool flag) {
    for (auto* b : buttons) ToggleButtonInteractable(b, flag);
}

// Gives, for example, " -> null target --> GoShop -- " for a binding to GoShop whose target is
// missing.
std::string UnlockTypePanel::GetActionInfo(const engine::Event::Binding* action) {
    if (!action) return " null Action";
    std::string target = action->target ? action->target->DebugName() : " -> null target";
    return target + " --> " + action->method + " -- ";
}

void UnlockTypePanel::InvokeAction(const Action& action) {
    // Calling an empty std::function would throw, so an unset action is skipped.
    if (action) action();
}

void UnlockTypePanel::InvokeAction(const engine::Event& action) { action.Invoke(); }

// ---- Item dialog ----

void WatchAdToUnlockItem::Describe(engine::Type<WatchAdToUnlockItem>& type) {
    type.Base<SDKComponent>()
        .Field("info", &WatchAdToUnlockItem::info)
        .Field("itembuyText", &WatchAdToUnlockItem::itembuyText)
        .State("messTarget", &WatchAdToUnlockItem::messTarget)
        .State("buyFunction", &WatchAdToUnlockItem::buyFunction)
        .State("watchadFunction", &WatchAdToUnlockItem::watchadFunction)
        .Field("buttonimage", &WatchAdToUnlockItem::buttonimage)
        .Field("havead", &WatchAdToUnlockItem::havead)
        .Field("noad", &WatchAdToUnlockItem::noad)
        .Field("body", &WatchAdToUnlockItem::body)
        .Method("OnBuy", &WatchAdToUnlockItem::OnBuy)
        .Method("OnWatchAd", &WatchAdToUnlockItem::OnWatchAd)
        .Method("Close", &WatchAdToUnlockItem::Close);
}

// Replaces any dialog that is open. Returns null when the scene has no holder or the template
// yields no dialog component, so callers must check the result.
WatchAdToUnlockItem* WatchAdToUnlockItem::AddInfo(engine::SceneObject* target, const std::string& info,
                                                  const std::string& itemtext, const std::string& buyFunction,
                                                  const std::string& watchadFunction) {
    auto& game = Game();
    if (auto* open = sington->Get()) {
        // Hidden first, so that the old dialog does not show beside the new one however long its
        // destruction takes.
        open->Object().SetActive(false);
        game.Destroy(open->Object());
    }
    *sington = {};
    // The reference is cleared before this point, so the early returns below leave no dialog
    // registered.
    engine::SceneObject* holder = game.Find(InfoWindowsCtrl::kHolder);
    if (!holder) {
        engine::LogError(std::string("WatchAdToUnlockItem: this scene has no active ") + InfoWindowsCtrl::kHolder);
        return nullptr;
    }
    engine::SceneObject* o = game.Instantiate(kTemplate, &holder->GetTransform());
    auto* dialog = o ? o->GetComponent<WatchAdToUnlockItem>() : nullptr;
    if (!dialog) {
        // An object without the dialog component could never be closed through Close, so it is
        // removed here.
        if (o) game.Destroy(*o);
        return nullptr;
    }
    *sington = engine::Ref<WatchAdToUnlockItem>(dialog);
    o->GetTransform().SetLocalScale(engine::Vec3(1));
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&o->GetTransform())) rect->SetAnchoredPosition({0, 0});
    if (dialog->info) dialog->info->SetText(info);
    if (dialog->itembuyText) dialog->itembuyText->SetText(itemtext);
    // Held as a Ref because the target may be gone by the time the player answers; Answer tests it
    // first.
    dialog->messTarget = engine::Ref<engine::SceneObject>(target);
    dialog->buyFunction = buyFunction;
    dialog->watchadFunction = watchadFunction;
    return dialog;
}

void WatchAdToUnlockItem::Update() {
    // Checked on every update, so the picture follows an ad that becomes ready or runs out while
    // the dialog is open.
    if (buttonimage) buttonimage->SetSprite(SDKManager::IsRewardAdReady() ? havead : noad);
}

// The message goes out before the dialog closes. With an empty method name or a vanished target
// the dialog just closes.
void WatchAdToUnlockItem::Answer(const std::string& method) {
    if (messTarget && !method.empty()) messTarget->SendMessage(method);
    Close();
}

void WatchAdToUnlockItem::OnBuy() { Answer(buyFunction); }

void WatchAdToUnlockItem::OnWatchAd() {
    // With no method to report to, the button does nothing and the dialog stays open, whereas
    // OnBuy with an empty name closes it.
    if (watchadFunction.empty()) return;
    if (SDKManager::IsRewardAdReady()) {
        if (auto* ads = SDKManager::Instance()) ads->WatchRewardAd(this);
    } else {
        // The dialog stays open behind this notice, so the player can still buy or try again.
        InfoWindowsCtrl::AddInfo(&Object(), InfoWindowsCtrl::notAdCheckinternet, "", true, "");
    }
}

// The dialog has stayed open during the ad, and only the finished reward sends the answer and
// closes it.
void WatchAdToUnlockItem::OnRewardAdCompleted() { Answer(watchadFunction); }

void WatchAdToUnlockItem::Close() {
    // The method called by Answer may have opened another dialog through AddInfo; the test keeps
    // that newer one registered.
    if (sington->Get() == this) *sington = {};
    GetEngine().Destroy(Object());
}
