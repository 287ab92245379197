/*
 * Splits store addresses into ids and rebuilds them in the form that the store application or the
 * browser opens. The fragments for each platform sit in a table that is built from the store hosts
 * on the first lookup and emptied whenever the hosts change. Opening a page and converting an
 * address both rest on GetTargetId, which recognises an address by its header; the installed test
 * uses the same parse to get a package id. An address that no header matches passes through
 * unchanged.
 */
#include "promotion/promot_platform.h"

#include <cstdlib>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/system/address_opener.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_managers.h"

namespace PromotSystem {

namespace {

// Empty means not built yet. GetPromotUrlKeys hands out pointers into this vector, so none may be
// kept across ConfigureStoreHosts, which clears it.
engine::RunLocal<std::vector<PromotUrlKeys>> urlKeys;
engine::RunLocal<PromotStoreHosts> storeHosts;
engine::RunLocal<PackageInstalledTest> installedTest;

/// The setting, or `fallback` when it is unset or empty.
std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Reserved example names, so that an address built without a store setting still names a host.
constexpr const char* kDefaultAndroidStoreHost = "store.example.com";
constexpr const char* kDefaultIosStoreHost = "apps.example.com";

void CheckPlatformUrlKeys() {
    auto& keys = *urlKeys;
    if (!keys.empty()) return;
    const PromotStoreHosts& hosts = PromotPlatForm::StoreHosts();
    // The arguments follow the constructor, where the publisher's store header comes before the
    // browser one; the members are declared the other way round.
    keys.emplace_back(PromotPlatformType::Android,
                      "details?id=", "dev?id=", "search?q=pub:", "developer?id=", "market://",
                      "https://" + hosts.android + "/store/apps/");
    // Both publisher name headers are empty here, so only app ids and publisher ids are recognised
    // for this store.
    keys.emplace_back(PromotPlatformType::IOS, "app/id", "developer/id", "", "", "itms://" + hosts.ios + "/",
                      "https://" + hosts.ios + "/");
}

/// Where the last occurrence of the header starts, ignoring letter case; npos when absent.
size_t FindLastIgnoringCase(const std::string& text, const std::string& header) {
    // Lowering ASCII letters keeps the length, so a position found in the lowered copy is valid in
    // the original text.
    std::string lowerText = engine::ToLowerAscii(text);
    std::string lowerHeader = engine::ToLowerAscii(header);
    return lowerText.rfind(lowerHeader);
}

}  // namespace

PromotUrlKeys::PromotUrlKeys(PromotPlatformType platform, std::string appId, std::string publisherId,
                             std::string publisherStoreName, std::string publisherBrowserName, std::string storeStart,
                             std::string browserStart)
    : platformType(platform),
      appUrlIdHeader(std::move(appId)),
      publisherUrlIdHeader(std::move(publisherId)),
      publisherBrowerUrlNameHeader(std::move(publisherBrowserName)),
      publisherAppStoreUrlNameHeader(std::move(publisherStoreName)),
      appStoreUrlStart(std::move(storeStart)),
      browerUrlStart(std::move(browserStart)) {}

std::string PromotUrlKeys::ToString() const {
    return "[" + std::string(PlatformName(platformType)) + ", " + appUrlIdHeader + ", " + publisherUrlIdHeader + ", " +
           publisherAppStoreUrlNameHeader + ", " + appStoreUrlStart + "]";
}

const PromotUrlKeys* PromotUrlKeys::GetPromotUrlKeys(PromotPlatformType platform) {
    // Has to run before the search, since a change of hosts leaves the table empty.
    CheckPlatformUrlKeys();
    for (const auto& k : *urlKeys)
        if (k.platformType == platform) return &k;
    PromotDebug::PrintMessage(std::string("Didn't find ") + PlatformName(platform) + " url keys configure");
    return nullptr;
}

bool PromotUrlKeys::ContainHeaderAndTrim(const std::string& url, std::string& id, size_t& index, bool& flag,
                                         const std::string& header) {
    // An empty header would be found in any text and make every address match.
    if (header.empty()) return false;
    size_t at = FindLastIgnoringCase(url, header);
    if (at == std::string::npos) return false;
    // The outputs are written only on a match, which lets the caller chain attempts with || and
    // keep the first one's results.
    flag = true;
    index = at;
    // The id is cut from the original address, so it keeps its letter case:
    // details?id=com.Example.Game gives com.Example.Game.
    id = url.substr(at + header.size());
    return true;
}

bool PromotUrlKeys::GetTargetId(const std::string& url, bool& isApp, bool& isPublisherName, bool& isPublisherId,
                                std::string& resultId) const {
    resultId.clear();
    // All flags start false and at most one is set, which CheckTargetUrl relies on when it picks a
    // header.
    isApp = isPublisherName = isPublisherId = false;
    if (url.empty()) {
        PromotDebug::LogError("Empty appOrPublisherUrl");
        return false;
    }
    size_t index = 0;
    // The first header that matches wins and the rest are not tried. Both name headers set the
    // same flag, since they are two forms of one kind of address.
    bool found = ContainHeaderAndTrim(url, resultId, index, isApp, appUrlIdHeader) ||
                 ContainHeaderAndTrim(url, resultId, index, isPublisherName, publisherBrowerUrlNameHeader) ||
                 ContainHeaderAndTrim(url, resultId, index, isPublisherName, publisherAppStoreUrlNameHeader) ||
                 ContainHeaderAndTrim(url, resultId, index, isPublisherId, publisherUrlIdHeader);
    if (found) return true;
    PromotDebug::PrintMessage("Unknow Type Url:  " + url + " --> with : " + ToString());
    // The result is false, yet the whole text becomes the id, so a bare package id passes through
    // as itself.
    resultId = url;
    return false;
}

// Drops the flags and the result: an unknown address comes back whole, an empty one as empty.
std::string PromotUrlKeys::GetTargetId(const std::string& url) const {
    bool a = false, b = false, c = false;
    std::string id;
    GetTargetId(url, a, b, c, id);
    return id;
}

std::string PromotUrlKeys::CheckTargetUrl(const std::string& url, bool requireBrowerUrl) const {
    bool isApp = false, isPublisherName = false, isPublisherId = false;
    std::string id;
    // Covers the empty address too, which comes back empty.
    if (!GetTargetId(url, isApp, isPublisherName, isPublisherId, id)) return url;
    // An Android publisher id takes the browser start even when the store form is asked for.
    bool browser = requireBrowerUrl || (isPublisherId && platformType == PromotPlatformType::Android);
    std::string start = browser ? browerUrlStart : appStoreUrlStart;
    std::string header = isApp              ? appUrlIdHeader
                         : isPublisherId    ? publisherUrlIdHeader
                         : requireBrowerUrl ? publisherBrowerUrlNameHeader
                                            : publisherAppStoreUrlNameHeader;
    return start + header + id;
}

std::string PromotUrlKeys::CheckTargetUrl(const std::string& url) const {
    return CheckTargetUrl(url, PromotPlatForm::RunsInEditor());
}

PromotStoreHosts PromotStoreHosts::FromEnvironment() {
    // This only builds the value; it takes effect once passed to ConfigureStoreHosts.
    return {Env("KERBSIDE_ANDROID_STORE_HOST", kDefaultAndroidStoreHost),
            Env("KERBSIDE_IOS_STORE_HOST", kDefaultIosStoreHost)};
}

void PromotPlatForm::ConfigureStoreHosts(PromotStoreHosts hosts) {
    *storeHosts = std::move(hosts);
    // The table's address starts contain the host names, so it must be rebuilt by the next lookup;
    // otherwise conversions would go on using the former hosts.
    urlKeys->clear();
}

const PromotStoreHosts& PromotPlatForm::StoreHosts() { return *storeHosts; }

void PromotPlatForm::SetInstalledTest(PackageInstalledTest test) { *installedTest = std::move(test); }

bool PromotPlatForm::RunsInEditor() { return engine::Engine::Current().GetPlatform() == engine::Platform::Desktop; }

PromotPlatformType PromotPlatForm::GetTargetPromotPlatform() {
    if (auto* m = PromotSystemManagers::Instance()) return m->platform();
    // The table holds no keys for Unknown, so without a manager addresses are opened as given.
    return PromotPlatformType::Unknown;
}

bool PromotPlatForm::OpenMarketPage(const std::string& url) {
    return !OpenMarketPage(url, GetTargetPromotPlatform()).empty();
}

// Returns the address really opened, or an empty string when nothing was; the bool overload
// depends on that.
std::string PromotPlatForm::OpenMarketPage(const std::string& url, PromotPlatformType platform) {
    std::string target = CheckTargetUrl(url, platform);
    if (target.empty()) return target;
    PromotDebug::Log("OpenMarketPage:" + target);
    // A page that the opener refuses (any scheme but the store's and the web's) counts as not opened.
    if (!engine::OpenAddress(target)) return "";
    return target;
}

std::string PromotPlatForm::GetTargetId(const std::string& url, PromotPlatformType platform) {
    const PromotUrlKeys* keys = PromotUrlKeys::GetPromotUrlKeys(platform);
    // No keys gives an empty id, while an address the keys do not recognise gives the address
    // itself.
    return keys ? keys->GetTargetId(url) : "";
}

std::string PromotPlatForm::CheckTargetUrl(const std::string& url, PromotPlatformType platform) {
    return CheckTargetUrl(url, platform, RunsInEditor());
}

std::string PromotPlatForm::CheckTargetUrl(const std::string& url, PromotPlatformType platform, bool requireBrowerUrl) {
    const PromotUrlKeys* keys = PromotUrlKeys::GetPromotUrlKeys(platform);
    // A platform without keys leaves the address as it is.
    return keys ? keys->CheckTargetUrl(url, requireBrowerUrl) : url;
}

bool PromotPlatForm::IsInstalled(const PromotResponseBodyGameInfo& info) {
    // Other platforms stop here, before any address is parsed.
    if (GetTargetPromotPlatform() != PromotPlatformType::Android) return false;
    std::string id = GetTargetId(info.url, PromotPlatformType::Android);
    // Only an empty address gets here, as an unknown one yields itself as the id.
    if (id.empty()) {
        PromotDebug::LogError("Empty Bundle");
        return false;
    }
    // The test is a callable set from outside; if it throws, the package counts as not installed
    // and the caller sees no exception.
    try {
        const PackageInstalledTest& test = *installedTest;
        // The desktop has no package manager: nothing counts as installed there.
        if (!test || !test(id)) return false;
        PromotDebug::PrintMessage(id + " has Installed");
        return true;
    } catch (const std::exception& e) {
        if (!RunsInEditor()) PromotDebug::Log(e.what());
        return false;
    }
}

}  // namespace PromotSystem
