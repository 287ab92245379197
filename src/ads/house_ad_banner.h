#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/sdk_component.h"
#include "engine/core/run_local.h"
#include "engine/scene/routine.h"
#include "engine/scene/type.h"

namespace engine {
struct Picture;
}

/// Where the house-ad server is and who this game is to it: deployment settings.
struct HouseAdSettings {
    std::string host;  ///< Host or host:port; empty: no server, and nothing is ever sent.
    std::string bannerId = "KS-20260301-01";
    std::string account = "6b65726273696465";  ///< 16 lowercase hexadecimal digits.

    /// KERBSIDE_HOUSE_AD_HOST, KERBSIDE_HOUSE_AD_BANNER_ID and KERBSIDE_HOUSE_AD_ACCOUNT.
    static HouseAdSettings FromEnvironment();
    static void Configure(HouseAdSettings settings);
    static const HouseAdSettings& Current();
};

/// Shows an object on some of its creations only: a chance draw, then a persisted count of
/// creations to skip between showings that grows step by step.
struct ShowSpacing {
    /// True when the object shows this time; moves the stored counters.
    static bool Apply(float chance, const std::vector<int>& showCount, const std::string& skippedKey,
                      const std::string& indexKey);
};

/// The maker's own house-ad banner on a raw image: asks the house-ad server which banner to show,
/// downloads the picture, shows it and reports the display; a click asks for the target and
/// opens it. Kept for scenes that still carry it; the promotion client's banner replaces it.
class houseadnew : public SDKComponent {
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 250;
    static constexpr const char* kSeparator = "-vg-";

    std::string analyticsKeyWord;
    bool sendAnalyticsEvnet = true;
    std::string bannerid;
    float showChangce = 1;
    std::vector<int> showCount;
    std::string saveKey = "Ad";
    std::string bannerurl;
    std::shared_ptr<const engine::Picture> bannerimg;

    houseadnew();
    /// The request for the banner to show, or empty with no server set.
    std::string RequestAddress() const;
    void OnClick();
    void FreashData() override {}

    static void Describe(engine::Type<houseadnew>& type);
    void OnCreate() override;

private:
    engine::Routine Download();
    engine::Routine Click();
    bool clicking_ = false;
};

/// The house banner's spacing rule on any object.
class VelmarItemShowCtrl : public engine::Component {
public:
    float showChangce = 1;
    std::vector<int> showCount;
    std::string saveKey = "Ad";

    static void Describe(engine::Type<VelmarItemShowCtrl>& type);
    void OnCreate() override;
};

/// A small placement helper.
struct VelmarComponentEx {
    /// Moves the component's object to a world x, keeping y and z.
    static void SetPX(SDKComponent& component, float newX);
};
