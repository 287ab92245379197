#pragma once

#include "ads/ad_network_managers.h"
#include "ads/sdk_component.h"
#include "engine/core/run_local.h"
#include "engine/scene/type.h"

/// A screen that wants a banner while it is on. One of them may ask that the house banner take
/// the place for good whenever it is ready.
class SDKBannerAdComponent : public SDKComponent {
public:
    enum class PromotBannerOption { None = 0, ForcePromotBanner = 1 };

    bool destroyToClose = false;  ///< Closing destroys the banner and reloads it hidden.
    PromotBannerOption promotBannerOption = PromotBannerOption::None;
    BannerShowOptions ShowOption;

    /// A banner component of this run has asked for a load.
    static inline engine::RunLocal<bool> hasInitAdmob{false};

    bool isBannerAdReadyFlag() const;
    void LoadBannerAd();
    void CloseBanner();
    void FreashData() override;

    static void Describe(engine::Type<SDKBannerAdComponent>& type);
    void Start() override;
    void OnDisable() override;
};

/// A panel that must not be covered by a banner: it holds the banner hidden while it shows.
class BannerToggler : public engine::Component {
public:
    bool autoLockBanner = false;
    bool autoUnLockBanner = false;

    void LockBanner() { LockBanner(Object()); }
    void UnLockBanner() { UnLockBanner(Object()); }
    static void LockBanner(engine::SceneObject& item);
    static void UnLockBanner(engine::SceneObject& item);

    static void Describe(engine::Type<BannerToggler>& type);
    void OnEnable() override;
    void OnDisable() override;
};

template <>
struct engine::EnumNames<SDKBannerAdComponent::PromotBannerOption> {
    static constexpr const char* names[] = {"None", "ForcePromotBanner"};
};
