#pragma once

#include <functional>
#include <string>

#include "promotion/promot_records.h"

namespace PromotSystem {

/// The fragments of one store's addresses.
struct PromotUrlKeys {
    PromotPlatformType platformType = PromotPlatformType::Unknown;
    std::string appUrlIdHeader;
    std::string publisherUrlIdHeader;
    std::string publisherBrowerUrlNameHeader;
    std::string publisherAppStoreUrlNameHeader;
    std::string appStoreUrlStart;
    std::string browerUrlStart;

    PromotUrlKeys(PromotPlatformType platform, std::string appId, std::string publisherId,
                  std::string publisherStoreName, std::string publisherBrowserName, std::string storeStart,
                  std::string browserStart);

    std::string ToString() const;
    /// Fills the list on first use; none, logged, for a platform without keys.
    static const PromotUrlKeys* GetPromotUrlKeys(PromotPlatformType platform);

    bool GetTargetId(const std::string& url, bool& isApp, bool& isPublisherName, bool& isPublisherId,
                     std::string& resultId) const;
    std::string GetTargetId(const std::string& url) const;
    std::string CheckTargetUrl(const std::string& url, bool requireBrowerUrl) const;
    std::string CheckTargetUrl(const std::string& url) const;

private:
    static bool ContainHeaderAndTrim(const std::string& url, std::string& id, size_t& index, bool& flag,
                                     const std::string& header);
};

/// Where the two stores live: public settings (KERBSIDE_ANDROID_STORE_HOST, KERBSIDE_IOS_STORE_HOST),
/// each a reserved example name when unset.
struct PromotStoreHosts {
    std::string android;
    std::string ios;
    static PromotStoreHosts FromEnvironment();
};

/// Asks the device whether a package is installed. The desktop installs none.
using PackageInstalledTest = std::function<bool(const std::string& packageId)>;

/// Store addresses: their ids, their forms for the store application or the browser, opening
/// them, and the installed test.
class PromotPlatForm {
public:
    static void ConfigureStoreHosts(PromotStoreHosts hosts);
    static const PromotStoreHosts& StoreHosts();
    /// Replaces the device's installed test; empty restores the platform's own.
    static void SetInstalledTest(PackageInstalledTest test);

    static PromotPlatformType GetTargetPromotPlatform();
    static bool OpenMarketPage(const std::string& url);
    static std::string OpenMarketPage(const std::string& url, PromotPlatformType platform);
    static std::string GetTargetId(const std::string& url, PromotPlatformType platform);
    static std::string CheckTargetUrl(const std::string& url, PromotPlatformType platform);
    static std::string CheckTargetUrl(const std::string& url, PromotPlatformType platform, bool requireBrowerUrl);
    static bool IsInstalled(const PromotResponseBodyGameInfo& info);
    /// The desktop counts as the editor: store addresses open in the browser.
    static bool RunsInEditor();
};

}  // namespace PromotSystem
