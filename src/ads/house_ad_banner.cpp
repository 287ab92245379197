/*
 * Shows a banner picture named by an ad server and opens the advertiser's address when it is
 * clicked. On creation houseadnew blanks its image, starts a download in two steps, first the
 * server's short reply and then the picture that reply names, and asks ShowSpacing whether this
 * appearance counts. A click makes a further request, whose answer is the address to open.
 * ShowSpacing keeps its counters in the settings store, so they carry over from one object to the
 * next, and VelmarItemShowCtrl applies the same spacing to other objects.
 */
#include "ads/house_ad_banner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "ads/analytics_event.h"
#include "engine/core/log.h"
#include "engine/render/picture.h"
#include "engine/scene/engine.h"
#include "engine/system/address_opener.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"

// Reachable by name: houseadnew::OnClick, for the image's button.

namespace {

engine::RunLocal<HouseAdSettings> settings;

// A variable that is set but empty counts as unset and gives the fallback.
std::string Env(const char* name, std::string fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : std::move(fallback);
}

/// A server's answer can be long; the banner needs a few short fields of it.
constexpr size_t kMaxReplyBytes = 64u << 10;
// Passed with each request as its size limit, as is the smaller one for replies.
constexpr size_t kMaxPictureBytes = 4u << 20;
constexpr double kTimeoutSeconds = 20;

// Yields one field more than there are separators, empty ones included: "a,,b" split at "," gives
// "a", "" and "b", and an empty text gives one empty field. The separator must not be empty, or
// the search would find it at the same place for ever.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size())
        fields.push_back(text.substr(from, at - from));
    fields.push_back(text.substr(from));
    return fields;
}

std::string Trim(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

std::shared_ptr<engine::HttpTransfer> Get(engine::Engine& game, const std::string& url, size_t maxBytes) {
    auto& http = game.Get<engine::Http>();
    engine::HttpLimits limits = http.Limits();
    // Only tightens the engine's own limit: 60 s would become 20, while 10 s would stay 10.
    limits.totalSeconds = std::min(limits.totalSeconds, kTimeoutSeconds);
    return http.Send({.url = url, .method = "GET", .body = {}, .maxBytes = maxBytes, .limits = limits});
}

// Scaling to zero takes the object out of sight without switching it off, so its components and
// routines carry on.
void Hide(engine::SceneObject& o) { o.GetTransform().SetLocalScale({0, 0, 0}); }

}  // namespace

// ---- Settings ----

HouseAdSettings HouseAdSettings::FromEnvironment() {
    HouseAdSettings s;
    s.host = Env("KERBSIDE_HOUSE_AD_HOST", "");
    s.bannerId = Env("KERBSIDE_HOUSE_AD_BANNER_ID", s.bannerId);
    s.account = Env("KERBSIDE_HOUSE_AD_ACCOUNT", s.account);
    return s;
}

// Has to run before a houseadnew is constructed, because the constructor copies the banner id; the
// host and account are read later, when the request address is built.
void HouseAdSettings::Configure(HouseAdSettings s) { *settings = std::move(s); }

const HouseAdSettings& HouseAdSettings::Current() { return *settings; }

// ---- Spacing ----

bool ShowSpacing::Apply(float chance, const std::vector<int>& showCount, const std::string& skippedKey,
                        const std::string& indexKey) {
    auto& game = engine::Engine::Current();
    // A refusal by chance leaves both counters untouched, so it does not count as a skipped turn.
    // With an empty list, chance alone decides.
    if (game.GetRandom().Value01() > chance) return false;
    if (showCount.empty()) return true;
    auto& store = game.Settings();
    int skipped = store.GetInt(skippedKey, 0);
    // A stored step from an older list may lie outside this one: the nearest step stands.
    int last = static_cast<int>(showCount.size()) - 1;
    int step = std::clamp(store.GetInt(indexKey, 0), 0, last);
    // Each entry says how many turns to skip before one is shown. With {2, 5} and chance always
    // passing, two turns are skipped and the third is shown; then five are skipped and the sixth
    // is shown. The step stays at the last entry, so that 5 repeats from there on.
    if (skipped >= showCount[static_cast<size_t>(step)]) {
        store.SetInt(skippedKey, 0);
        if (step + 1 <= last) store.SetInt(indexKey, step + 1);
        return true;
    }
    store.SetInt(skippedKey, skipped + 1);
    return false;
}

// ---- House-ad banner ----

houseadnew::houseadnew() : bannerid(HouseAdSettings::Current().bannerId) {}

void houseadnew::Describe(engine::Type<houseadnew>& type) {
    type.Base<SDKComponent>()
        .Field("analyticsKeyWord", &houseadnew::analyticsKeyWord)
        .Field("sendAnalyticsEvnet", &houseadnew::sendAnalyticsEvnet)
        .Field("bannerid", &houseadnew::bannerid)
        .Field("showChangce", &houseadnew::showChangce)
        .Field("showCount", &houseadnew::showCount)
        .Field("saveKey", &houseadnew::saveKey)
        .State("bannerurl", &houseadnew::bannerurl)
        .Method("OnClick", &houseadnew::OnClick);
}

std::string houseadnew::RequestAddress() const {
    const HouseAdSettings& s = HouseAdSettings::Current();
    // Without a host there is no address, and Download ends before sending anything.
    if (s.host.empty()) return {};
    return "http://" + s.host + "/md.request.php?s=" + bannerid + "&o=" + s.account +
           "&rt=android_app&u=Mozilla&o2=null&t=0&connection_type=null&listads=&c.mraid=1&sdk=banner&u_wv="
           "MozillaAndroid";
}

void houseadnew::OnCreate() {
    engine::LogError("Wait for delete  -> " + Object().Name());
    Object().SetName("housead");
    if (auto* image = GetComponent<engine::RawImage>()) {
        // Picture and texture are cleared and the image made transparent, so that nothing is drawn
        // in its place until Download has a picture to show.
        image->SetPicture(nullptr);
        image->SetTexture(nullptr);
        image->SetEnabled(false);
        image->SetColor({1, 1, 1, 0});
    }
    // Started whatever the spacing decides; Hide changes only the scale and does not stop it.
    StartRoutine(Download());
    // The keys are built from bannerid and saveKey, so banners that share both also share their
    // counters.
    if (!ShowSpacing::Apply(showChangce, showCount, bannerid + saveKey + "Timse", bannerid + saveKey + "Index"))
        Hide(Object());
}

engine::Routine houseadnew::Download() {
    std::string address = RequestAddress();
    if (address.empty()) co_return;
    engine::LogInfo(" load" + address);
    auto& game = GetEngine();
    auto reply = Get(game, address, kMaxReplyBytes);
    co_await engine::Await(reply);
    if (!reply->Error().empty()) {
        engine::LogError("house ad Error:" + reply->Error());
        co_return;
    }
    std::vector<std::string> fields = Split(reply->Text(), kSeparator);
    // Field 1 is the click address and field 2 the picture's address, so a reply with fewer than
    // three fields is of no use and the banner stays blank.
    if (fields.size() < 3) co_return;
    bannerurl = Trim(fields[1]);
    std::string pictureAddress = Trim(fields[2]);
    // Only the web is fetched, whatever the server names.
    if (!engine::Http::SpeaksScheme(pictureAddress)) co_return;
    auto picture = Get(game, pictureAddress, kMaxPictureBytes);
    co_await engine::Await(picture);
    // Looked up after the wait so that no component pointer is held across it. The object may have
    // no image, hence the null tests below.
    auto* image = GetComponent<engine::RawImage>();
    if (!picture->Error().empty()) {
        if (image) image->SetPicture(nullptr);
        engine::LogError("house ad Error:" + picture->Error());
        co_return;
    }
    std::vector<uint8_t> bytes(picture->Bytes().begin(), picture->Bytes().end());
    auto decoded = engine::DecodePicture(bytes);
    // A picture that cannot be decoded, or is smaller than the banner in either direction, is
    // dropped; a larger one is accepted.
    if (!decoded || decoded->width < kWidth || decoded->height < kHeight) co_return;
    // Also the mark that the banner is live: OnClick does nothing until this is set.
    bannerimg = std::make_shared<const engine::Picture>(std::move(*decoded));
    if (image) {
        image->SetColor({1, 1, 1, 1});
        image->SetPicture(bannerimg);
        image->SetEnabled(true);
    }
    if (sendAnalyticsEvnet) AnalyticsEvent::LogItemShowEvent("HouseAdBanner", analyticsKeyWord);
}

void houseadnew::OnClick() {
    // A click while an earlier one still waits for its answer is ignored, so it is neither
    // reported nor requested again.
    if (!bannerimg || clicking_) return;
    if (sendAnalyticsEvnet) AnalyticsEvent::LogItemClickEvent("HouseAdBanner", analyticsKeyWord);
    StartRoutine(Click());
}

engine::Routine houseadnew::Click() {
    clicking_ = true;
    auto answer = Get(GetEngine(), bannerurl + "&givelink=1", kMaxReplyBytes);
    co_await engine::Await(answer);
    // Cleared before the error test, so that a failed request leaves the banner clickable.
    clicking_ = false;
    // A failed request names no target: an error page is not an address to open.
    if (!answer->Error().empty()) co_return;
    // The reply's text is itself the address; trimming removes a line break or blanks around it.
    engine::OpenAddress(Trim(answer->Text()));
}

// ---- Spacing on any object ----

void VelmarItemShowCtrl::Describe(engine::Type<VelmarItemShowCtrl>& type) {
    type.Field("showChangce", &VelmarItemShowCtrl::showChangce)
        .Field("showCount", &VelmarItemShowCtrl::showCount)
        .Field("saveKey", &VelmarItemShowCtrl::saveKey);
}

// The keys hold only saveKey, so objects meant to be spaced separately need different ones.
void VelmarItemShowCtrl::OnCreate() {
    if (!ShowSpacing::Apply(showChangce, showCount, saveKey + "Timse", saveKey + "Index")) Hide(Object());
}

// Position is read, changed and written back as a whole, which keeps y and z as they were.
void VelmarComponentEx::SetPX(SDKComponent& component, float newX) {
    engine::Transform& t = component.Object().GetTransform();
    engine::Vec3 p = t.Position();
    t.SetPosition({newX, p.y, p.z});
}
