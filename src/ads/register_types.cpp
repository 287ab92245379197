/*
 * Gathers the ad layer's type registration in one function, which makes an engine::TypeOf call for
 * each listed type and discards the result.
 */
#include "ads/register_types.h"

#include "ads/ad_network_managers.h"
#include "ads/ad_test_scenes.h"
#include "ads/analytics_event.h"
#include "ads/banner_components.h"
#include "ads/house_ad_banner.h"
#include "ads/house_ad_widgets.h"
#include "ads/interstitial_widgets.h"
#include "ads/sdk_component.h"
#include "ads/sdk_manager.h"
#include "ads/store_links.h"

namespace ads {

// A new component that content must find by name needs its own line here and its header included
// above. Plain helpers such as ShowSpacing and VelmarComponentEx are not components and have no
// entry. A type's own fields and callable methods belong in its Describe, so adding one of those
// does not change this list.
void RegisterTypes() {
    engine::TypeOf<AnalyticsEvent>();
    engine::TypeOf<AnalyticsSington>();
    engine::TypeOf<AdNetworkManagers>();
    engine::TypeOf<SDKManager>();
    engine::TypeOf<SDKComponent>();
    engine::TypeOf<AdsTestDemo>();
    engine::TypeOf<SDKBannarTest>();
    engine::TypeOf<SDKDemoScene>();
    engine::TypeOf<WatchAdButtonWithTwoStates>();
    engine::TypeOf<WatchAdGetRewardButtonEffect>();
    engine::TypeOf<NoADAvailable>();
    engine::TypeOf<InterstitialAdStateButton>();
    engine::TypeOf<InterstitialAdConflictObjects>();
    engine::TypeOf<showad>();
    engine::TypeOf<AppInfos>();
    engine::TypeOf<PublisherInfos>();
    engine::TypeOf<OpenApp>();
    engine::TypeOf<TwitterButton>();
    engine::TypeOf<FaceBookButton>();
    engine::TypeOf<SDKBannerAdComponent>();
    engine::TypeOf<BannerToggler>();
    engine::TypeOf<houseadnew>();
    engine::TypeOf<VelmarItemShowCtrl>();
    engine::TypeOf<InterstitalHouseAdPanel>();
    engine::TypeOf<InterstitalHouseAdPanelButton>();
    engine::TypeOf<MoreGameButton>();
    engine::TypeOf<MoreGameAnimation>();
}

}  // namespace ads
