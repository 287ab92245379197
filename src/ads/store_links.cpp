/*
 * Builds the store addresses of the game and its publisher from configured values and opens them.
 * Game and publisher pages go through SDKManager::OpenStorePage, which hands them to a promotion
 * client if one is registered, while OpenApp and the social links open directly. The two social
 * buttons call the facade, which logs the tap and then returns to PublisherInfos for the link.
 * AppInfos also keeps the rate-me flag in the settings store.
 */
#include "ads/store_links.h"

// Reachable by name: AppInfos's "ShowGameRatePage", "ResetRateme"; PublisherInfos's
// "GoToPublisherPage", "OpenFacebookWebsite", "OpenTwitterWebsite"; OpenApp's "OpenApplication".

#include <cctype>
#include <cstdlib>

#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/system/address_opener.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "shell/scene_changes.h"

namespace {

engine::Engine& Game() { return engine::Engine::Current(); }
constexpr const char* kMarketDetails = "market://details?id=";
constexpr const char* kMarketPublisherSearch = "market://search?q=pub:";

/// A name as it may stand in an address's query.
std::string QueryText(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Walks bytes as unsigned char, because isalnum is undefined for negative values and a
    // negative byte would index outside the hex table. A UTF-8 letter of two bytes becomes two
    // escapes.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High half first, then the low half: '&' is 0x26, so it becomes %26, and a space
            // becomes %20.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

// ---- The game's page ----

bool AppInfos::IsRatemeDisabled() const { return Game().Settings().GetInt(ratemePrefsKey, 0) == 1; }

// The reader falls back to 0, so a player with nothing stored counts as not disabled. Changing
// ratemePrefsKey would leave the earlier answer behind under the old key.
void AppInfos::SetIsRatemeDisabled(bool disabled) { Game().Settings().SetInt(ratemePrefsKey, disabled ? 1 : 0); }

void AppInfos::ResetRateme() { SetIsRatemeDisabled(false); }

void AppInfos::ShowGameRatePage() {
    // Set before the page opens, so the flag stands whether or not the player rates or the page
    // appears.
    SetIsRatemeDisabled(true);
    SDKManager::OpenStorePage(GetGameMarketUrl());
}

std::string AppInfos::GetGameMarketUrl() {
    std::string address = appMarkDetailUrl;
    if (address.empty()) {
        // Only reached without a configured address. It overwrites AndroidBundleID with the
        // running application's id, so a value entered for that field does not affect the result.
        AndroidBundleID = GetBundleIdentifier();
        address = kMarketDetails + AndroidBundleID;
    }
    engine::LogInfo("app Page:" + address);
    return address;
}

std::string AppInfos::GetBundleIdentifier() { return Game().Config().applicationId; }

std::string AppInfos::GetCurrentSceneName() { return SceneLoading::GetCurrentSceneName(); }

void AppInfos::Describe(engine::Type<AppInfos>& type) {
    type.Field("appMarkDetailUrl", &AppInfos::appMarkDetailUrl)
        .Field("AndroidBundleID", &AppInfos::AndroidBundleID)
        .Field("ratemePrefsKey", &AppInfos::ratemePrefsKey)
        .Property("IsRatemeDisabled", &AppInfos::IsRatemeDisabled, &AppInfos::SetIsRatemeDisabled, false)
        .Method("ShowGameRatePage", &AppInfos::ShowGameRatePage)
        .Method("ResetRateme", &AppInfos::ResetRateme)
        .Method("GetGameMarketUrl", &AppInfos::GetGameMarketUrl);
}

// ---- The publisher's pages ----

std::string PublisherInfos::StoreWebHost() {
    const char* host = std::getenv("KERBSIDE_STORE_HOST");
    // An unset and an empty variable both give the default host. The pointer is tested before it
    // is read, since getenv returns null for an unset name.
    return host && *host ? host : "store.example.com";
}

std::string PublisherInfos::GetPublisherPageUrl() const {
    // An explicit address wins, then the publisher id. With neither, the store is searched by
    // name, which is escaped because it may hold spaces: "Two Cats" is searched as Two%20Cats.
    if (!publisherMarkDetailUrl.empty()) return publisherMarkDetailUrl;
    if (AndroidPublisherID.empty()) return kMarketPublisherSearch + QueryText(AndroidPublisherName);
    return "https://" + StoreWebHost() + "/store/apps/dev?id=" + AndroidPublisherID;
}

void PublisherInfos::GoToPublisherPage() {
    std::string address = GetPublisherPageUrl();
    engine::LogInfo("Publisher Page:" + address);
    SDKManager::OpenStorePage(address);
}

// Not a store address, so it skips OpenStorePage and the client's rewriting.
void PublisherInfos::OpenFacebookWebsite() { engine::OpenAddress(facebookWebsiteLink); }

void PublisherInfos::OpenTwitterWebsite() { engine::OpenAddress(twitterWebsiteLink); }

void PublisherInfos::Describe(engine::Type<PublisherInfos>& type) {
    using P = PublisherInfos;
    type.Field("publisherMarkDetailUrl", &P::publisherMarkDetailUrl)
        .Field("AndroidPublisherID", &P::AndroidPublisherID)
        .Field("AndroidPublisherName", &P::AndroidPublisherName)
        .Field("facebookWebsiteLink", &P::facebookWebsiteLink)
        .Field("twitterWebsiteLink", &P::twitterWebsiteLink)
        .Method("GoToPublisherPage", &P::GoToPublisherPage)
        .Method("GetPublisherPageUrl", &P::GetPublisherPageUrl)
        .Method("OpenFacebookWebsite", &P::OpenFacebookWebsite)
        .Method("OpenTwitterWebsite", &P::OpenTwitterWebsite);
}

// ---- Buttons ----

std::string OpenApp::StoreForm(const std::string& url) {
    // Already in store form, so it passes through unchanged.
    if (url.starts_with("market")) return url;
    std::string webPrefix = "https://" + PublisherInfos::StoreWebHost() + "/store/apps/";
    // Only the prefix is exchanged: a tail of details?id=abc is kept as it is. The prefix uses
    // StoreWebHost, so an overridden host is recognised here as well. Other addresses are returned
    // untouched.
    if (url.starts_with(webPrefix)) return "market://" + url.substr(webPrefix.size());
    return url;
}

void OpenApp::OpenApplication() { engine::OpenAddress(StoreForm(url)); }

void OpenApp::Start() {
    // Without a Button on the same object nothing is hooked up, and OpenApplication has to be
    // called by name.
    if (auto* button = GetComponent<engine::Button>()) {
        // The button may outlive this component; the reference then comes back empty and the click
        // does nothing.
        engine::Ref<OpenApp> self(this);
        button->onClick.AddListener([self] {
            if (auto* live = self.Get()) live->OpenApplication();
        });
    }
}

void OpenApp::Describe(engine::Type<OpenApp>& type) {
    type.Field("url", &OpenApp::url).Method("OpenApplication", &OpenApp::OpenApplication);
}

void TwitterButton::OpenTwitter() {
    // Instance() can return null once the facade is gone, and the tap is then ignored.
    // FaceBookButton works the same way.
    if (auto* sdk = SDKManager::Instance()) sdk->OpenTwitter();
}

void TwitterButton::Describe(engine::Type<TwitterButton>& type) {
    type.Base<engine::PointerHandler>().Method("OpenTwitter", &TwitterButton::OpenTwitter);
}

void FaceBookButton::OpenFacebook() {
    if (auto* sdk = SDKManager::Instance()) sdk->OpenFacebook();
}

void FaceBookButton::Describe(engine::Type<FaceBookButton>& type) {
    type.Base<engine::PointerHandler>().Method("OpenFacebook", &FaceBookButton::OpenFacebook);
}
