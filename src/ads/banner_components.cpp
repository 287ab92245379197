/*
 * Ties banners to the life of screens and panels through the shared SDKManager.
 * SDKBannerAdComponent loads or shows its banner on Start and closes it when disabled, and
 * FreashData brings it back in line with whether the manager counts the banner as open.
 * BannerToggler works the other way round, locking the banner for its own object while a panel is
 * on.
 */
#include "ads/banner_components.h"

#include "ads/sdk_manager.h"

// Reachable by name: BannerToggler::LockBanner, UnLockBanner, for buttons and events.

void BannerShowOptions::Describe(engine::Type<BannerShowOptions>& type) {
    type.Field("Position", &BannerShowOptions::Position).Field("Size", &BannerShowOptions::Size);
}

// ---- Banner component ----

void SDKBannerAdComponent::Describe(engine::Type<SDKBannerAdComponent>& type) {
    type.Base<SDKComponent>()
        .Field("destroyToClose", &SDKBannerAdComponent::destroyToClose)
        .Field("promotBannerOption", &SDKBannerAdComponent::promotBannerOption)
        .Field("ShowOption", &SDKBannerAdComponent::ShowOption);
}

bool SDKBannerAdComponent::isBannerAdReadyFlag() const { return SDKManager::IsBannerAdReady(ShowOption); }

void SDKBannerAdComponent::Start() { LoadBannerAd(); }

void SDKBannerAdComponent::OnDisable() { CloseBanner(); }

void SDKBannerAdComponent::LoadBannerAd() {
    SDKManager* sdk = SDKManager::Instance();
    if (!sdk) return;
    // The flag is shared by the run's banner components: the first one here asks for a load, and a
    // later one shows at once if a banner is ready for its own ShowOption, or else loads again.
    if (*hasInitAdmob && isBannerAdReadyFlag()) {
        sdk->ShowBannerAd(ShowOption);
    } else {
        *hasInitAdmob = true;
        sdk->LoadBannerAd(ShowOption, false);
    }
    // Registered after either branch; CloseBanner takes the registration back.
    sdk->AddSpecialPromotBannerOptionComponent(*this);
}

void SDKBannerAdComponent::CloseBanner() {
    // Closing as the run ends must not bring the facade back.
    SDKManager* sdk = SDKManager::instance->Get();
    if (!sdk) return;
    if (destroyToClose) {
        sdk->DestroyBannerAd();
        // The replacement is requested hidden, so a later LoadBannerAd may find it ready.
        sdk->LoadBannerAd(ShowOption, true);
    } else {
        sdk->HideBannerAd();
    }
    sdk->RemoveSpecialPromotBannerOptionComponent(*this);
}

void SDKBannerAdComponent::FreashData() {
    SDKManager* sdk = SDKManager::instance->Get();
    if (sdk && sdk->isAdmobBannerOpen)
        LoadBannerAd();
    else
        CloseBanner();
}

// ---- Banner toggler ----

void BannerToggler::Describe(engine::Type<BannerToggler>& type) {
    type.Field("autoLockBanner", &BannerToggler::autoLockBanner)
        .Field("autoUnLockBanner", &BannerToggler::autoUnLockBanner)
        .Method("LockBanner", static_cast<void (BannerToggler::*)()>(&BannerToggler::LockBanner))
        .Method("UnLockBanner", static_cast<void (BannerToggler::*)()>(&BannerToggler::UnLockBanner));
}

void BannerToggler::LockBanner(engine::SceneObject& item) { SDKManager::LockBanner(item); }

void BannerToggler::UnLockBanner(engine::SceneObject& item) { SDKManager::UnLockBanner(item); }

void BannerToggler::OnEnable() {
    if (autoLockBanner) LockBanner();
}

// The two flags are independent: with only autoLockBanner set, disabling the panel does not
// release the lock.
void BannerToggler::OnDisable() {
    if (autoUnLockBanner) UnLockBanner();
}
