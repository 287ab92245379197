/*
 * Signs and posts JSON requests to the promotion server and turns each reply into a success or
 * failure callback. The Request and Send methods build a body, pick an API path and pass both to
 * ConnectAPI. Connect is the coroutine that signs the address, waits for the transfer, parses the
 * reply and checks its code. Settings come from Configure and must be in place before a request
 * starts, since an empty host ends it without sending. Requests made with checkActioning share one
 * busy flag.
 */
#include "promotion/server_connector.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/run_local.h"
#include "engine/scene/engine.h"
#include "engine/system/digest.h"
#include "engine/system/http.h"
#include "promotion/promot_debug.h"

namespace PromotSystem {

namespace {

engine::RunLocal<PromotServerSettings> settings;
// Raised and lowered by Connect for requests that pass checkActioning, and read by inActioning().
engine::RunLocal<bool> actioning;

// Compared as text, so a reply code of "0" does not count as success.
constexpr const char* kSuccessCode = "0000";

std::string Env(const char* name) {
    // An unset variable gives a null pointer, from which a std::string must not be built, so it
    // reads as empty text.
    const char* v = std::getenv(name);
    return v ? v : "";
}

/// UTF-8 text as UTF-16 code units; a broken sequence reads as U+FFFD.
std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        auto byte = static_cast<unsigned char>(text[i]);
        // These defaults cover a byte that cannot start a sequence: it is consumed alone and
        // yields one U+FFFD.
        char32_t cp = 0xFFFD;
        size_t length = 1;
        if (byte < 0x80) {
            cp = byte;
        } else if ((byte >> 5) == 6) {
            length = 2;
        } else if ((byte >> 4) == 14) {
            length = 3;
        } else if ((byte >> 3) == 30) {
            length = 4;
        }
        if (length > 1) {
            // A sequence cut off by the end of the text uses up only its first byte; the bytes
            // left over are then judged one by one.
            if (i + length > text.size()) {
                length = 1;
            } else {
                // The mask keeps the payload bits of the first byte: 0x1F for length 2, 0x0F for 3
                // and 0x07 for 4. For C3 A9, C3 gives 3, and (3 << 6) | 0x29 is U+00E9.
                cp = byte & (0x7F >> length);
                for (size_t k = 1; k < length; ++k) {
                    auto next = static_cast<unsigned char>(text[i + k]);
                    if ((next >> 6) != 2) {
                        cp = 0xFFFD;
                        // Only the bytes before the offending one are skipped, so that byte is
                        // read again as a possible start. This keeps a valid character that
                        // follows a broken one.
                        length = k;
                        break;
                    }
                    cp = (cp << 6) | (next & 0x3F);
                }
            }
        }
        i += length;
        // Code points above U+FFFF need two units. U+1F600 less 0x10000 is 0xF600; its upper ten
        // bits, 0x3D, give D83D and its lower ten, 0x200, give DE00.
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            // A four-byte form can encode a number above U+10FFFF, which is replaced here. An
            // encoded surrogate passes through as a single unit and is left to ToUtf8.
            out += static_cast<char16_t>(cp > 0x10FFFF ? 0xFFFD : cp);
        }
    }
    return out;
}

// Writes one to four bytes by the size of the code point. U+20AC falls in the three-byte range and
// becomes E2 82 AC. Surrogates are not checked here, so the caller must replace them first.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

/// UTF-16 code units as UTF-8; a surrogate without its partner becomes U+FFFD.
std::string ToUtf8(const std::u16string& units) {
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        char16_t u = units[i];
        bool high = u >= 0xD800 && u <= 0xDBFF;
        bool low = u >= 0xDC00 && u <= 0xDFFF;
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            // Reverses the split made in ToUtf16: D83D and DE00 give 0x10000 + 0xF400 + 0x200,
            // which is U+1F600. The extra increment skips the low half, which would otherwise be
            // written again as U+FFFD.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, high || low ? 0xFFFD : u);
        }
    }
    return out;
}

}  // namespace

PromotServerSettings PromotServerSettings::FromEnvironment() {
    // The values fill the fields by position, so their order must follow the declaration of
    // PromotServerSettings.
    return {Env("KERBSIDE_PROMO_HOST"), Env("KERBSIDE_PROMO_SECRET_ID"), Env("KERBSIDE_PROMO_APP_KEY")};
}

void ServerConnector::Configure(PromotServerSettings s) { *settings = std::move(s); }

const PromotServerSettings& ServerConnector::Settings() { return *settings; }

std::string ServerConnector::address() { return std::string(addressHeader) + "://" + addressIP() + ":" + port; }

bool ServerConnector::inActioning() { return *actioning; }

// Unix time in milliseconds as decimal text, or "0" when no engine is running.
std::string ServerConnector::GetTimeStamp() {
    auto* e = engine::Engine::CurrentOrNull();
    return std::to_string(e ? e->GetClock().NowUnixMilliseconds() : 0);
}

std::string ServerConnector::GetSign(const std::string& timeStamp, const std::string& bodyjsonData) {
    return GetSHA1(bodyjsonData + timeStamp + Settings().appSecretId + Settings().appKey);
}

// Hashes a normalised form of the text: spaces are removed and the rest is sorted, so "b a1" is
// hashed as "1ab". An exception is logged and gives an empty signature, so it does not escape into
// the request.
std::string ServerConnector::GetSHA1(const std::string& input) {
    try {
        std::u16string units = ToUtf16(input);
        // Only U+0020 is removed; tabs and line breaks stay in the hashed text.
        std::erase(units, u' ');
        // The order is that of UTF-16 units, not bytes or whole characters, and changing it
        // changes the signature. Sorting can part surrogate pairs: with two emoji the high halves
        // gather before the low halves, only the middle two units still pair up, and ToUtf8
        // replaces the outer ones with U+FFFD.
        std::sort(units.begin(), units.end());
        return engine::Sha1Hex(ToUtf8(units));
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("SHA1 Error:") + e.what());
        return "";
    }
}

// Changes the address in place and returns the body unchanged. One timestamp goes into both the
// signature and the query, as the two must agree. The query is started with "?", so the address
// passed in must not have one already.
std::string ServerConnector::SignConnectUrl(std::string& url, const std::string& json) {
    std::string ts = GetTimeStamp();
    std::string sign = GetSign(ts, json);
    url += "?timestamp=" + ts + "&sign=" + sign + "&appkey=" + Settings().appKey;
    return json;
}

// Makes a signed address fit for the log: "?timestamp=5&sign=ab&appkey=k" becomes
// "?timestamp=5&sign=(hidden)&appkey=(hidden)". The keys include the leading "&", so a parameter
// placed first after "?" would not be matched.
std::string ServerConnector::RedactedUrl(const std::string& url) {
    std::string shown = url;
    for (const char* key : {"&appkey=", "&sign="}) {
        size_t at = shown.find(key);
        if (at == std::string::npos) continue;
        size_t start = at + std::char_traits<char>::length(key);
        size_t end = shown.find('&', start);
        // The last parameter has no "&" after it, so everything up to the end of the text is
        // replaced.
        shown.replace(start, end == std::string::npos ? std::string::npos : end - start, "(hidden)");
    }
    return shown;
}

// The parameters are taken by value because the coroutine frame must own them while the transfer
// is awaited; references to a caller's strings or callbacks could dangle by then. The fail helper
// refers to the copy in that frame, so it stays usable after the wait.
template <class T>
engine::Routine ServerConnector::Connect(std::string url, std::string json, Success<T> success, Failure failure,
                                         bool checkActioning) {
    auto fail = [&failure](const std::string& text) { InvokeAction(failure, text); };
    if (checkActioning) {
        if (*actioning) fail(PromotDebug::WaitForLastOneRequest);
        *actioning = true;
    }
    // Copied before signing changes the address, so log lines can name the request without its
    // signature.
    const std::string unsignedUrl = url;
    PromotDebug::Log("Start Connect:" + unsignedUrl);
    SignConnectUrl(url, json);
    const std::string shownUrl = RedactedUrl(url);
    engine::Engine& engine = engine::Engine::Current();
    const double started = engine.GetClock().RealTimeSinceStartup();
    PromotDebug::Log("Start Connect Body:" + json);

    std::shared_ptr<engine::HttpTransfer> transfer;
    auto* http = engine.TryGet<engine::Http>();
    // The flag is lowered before the failure callback on this early exit too, since the code at
    // the end of the routine is not reached.
    if (Settings().host.empty() || !http) {
        // No server is set: nothing leaves the machine.
        if (checkActioning) *actioning = false;
        fail("www.Error:no promotion server is set www.Text ");
        co_return;
    }
    engine::HttpLimits limits = http->Limits();
    // The limits are a local copy, so the shorter time applies to this transfer alone. The smaller
    // of the two values wins, so a stricter general limit is kept.
    limits.totalSeconds = std::min(limits.totalSeconds, kRequestSeconds);
    // The body must be exactly the text that was signed, so json must not change between signing
    // and sending.
    transfer = http->Send({.url = url, .method = "POST", .body = json, .maxBytes = kMaxReplyBytes, .limits = limits});
    co_await engine::Await(transfer);

    try {
        if (transfer->Error().empty()) {
            PromotDebug::Log("url:" + shownUrl + " -> Result Text:" + transfer->Text());
            bool parsed = false;
            std::unique_ptr<T> record = JsonCustom::ToObject<T>(transfer->Text(), parsed);
            // Lowered before either callback runs, so a callback that asks inActioning() is not
            // told that this finished request is still busy.
            if (checkActioning) *actioning = false;
            PromotDebug::Log(unsignedUrl + " Use Time:" +
                             std::to_string(engine::Engine::Current().GetClock().RealTimeSinceStartup() - started));
            // A reply counts only if a record exists, it was parsed fully and its code is the
            // success code. The pointer is tested first because the last check reads through it.
            if (record && parsed && record->code == kSuccessCode) {
                // This inner block keeps an error thrown by the success callback apart from a
                // connection error: it is logged as such, and the failure callback is not called
                // for a request the server accepted.
                try {
                    record->CheckAndFixNullError();
                    InvokeAction(success, *record);
                } catch (const std::exception& e) {
                    PromotDebug::LogError("End Connect:" + shownUrl + " success callback Error:" + e.what());
                }
            } else {
                // Both an unreadable reply and one with another code arrive here, and the caller
                // gets the raw text.
                fail(" www.Text " + transfer->Text());
            }
        } else {
            if (checkActioning) *actioning = false;
            fail("www.Error:" + transfer->Error() + " www.Text " + transfer->Text());
        }
    } catch (const std::exception& e) {
        PromotDebug::LogError("Connect " + shownUrl + ", Exception:" + e.what());
    }
    if (checkActioning) *actioning = false;
}

engine::Routine ServerConnector::RequestGamePromotFlag(std::string bundle, PromotPlatformType platform,
                                                       Success<PromotResponseBodyPromotFlag> success, Failure failure) {
    // The body is a local that dies when this function returns, so the returned routine must not
    // keep a reference to it.
    PromotRequestBodyGameKey body(std::move(bundle), platform);
    // The final true makes this request take part in the busy flag.
    return ConnectAPI<PromotResponseBodyPromotFlag>(getGamePromotFlagAPI, body, std::move(success), std::move(failure),
                                                    true);
}

engine::Routine ServerConnector::RequestPromotGameList(std::string bundle, PromotPlatformType platform,
                                                       Success<PromotResponseBodyOnPromotGames> success,
                                                       Failure failure, const std::vector<PromotResourceType>& types) {
    PromotRequestBodyResourceType body(std::move(bundle), platform, types);
    // Passes false, so this request neither tests nor raises the busy flag and can overlap with
    // others.
    return ConnectAPI<PromotResponseBodyOnPromotGames>(getPromotGameListAPI, body, std::move(success),
                                                       std::move(failure), false);
}

engine::Routine ServerConnector::RequestUnPromotGameList(std::string bundle, PromotPlatformType platform, int pageIndex,
                                                         Success<PromotResponseBodyUnPromotGames> success,
                                                         Failure failure,
                                                         const std::vector<PromotResourceType>& types) {
    PromotRequestBodyResourceTypeAndPage body(std::move(bundle), platform, pageIndex, types);
    // Unlike the promoted list, this paged request takes part in the busy flag.
    return ConnectAPI<PromotResponseBodyUnPromotGames>(getUnPromotGameListAPI, body, std::move(success),
                                                       std::move(failure), true);
}

engine::Routine ServerConnector::RequestGamePromotResources(Success<PromotResponseBodyAdditionPromotGames> success,
                                                            Failure failure,
                                                            std::vector<PromotRequestBodyGameResource> games) {
    PromotRequestBodyGameResourceList body(std::move(games));
    return ConnectAPI<PromotResponseBodyAdditionPromotGames>(getGameResourceListAPI, body, std::move(success),
                                                             std::move(failure), false);
}

engine::Routine ServerConnector::SendGameStartEvent(std::string bundle, PromotPlatformType platform,
                                                    Success<PromotResponseBodyMessage> success, Failure failure,
                                                    bool checkActioning) {
    return SendPromotEvent(sendGameStartEventApi, std::move(bundle), platform, std::move(success), std::move(failure),
                           checkActioning);
}

engine::Routine ServerConnector::SendPromotEvent(const char* path, std::string bundle, PromotPlatformType platform,
                                                 Success<PromotResponseBodyMessage> success, Failure failure,
                                                 bool checkActioning) {
    // The device id is read from the running engine's configuration, so an engine must exist when
    // the event is created, not just when it is sent.
    PromotEventBodyClientDevice body(engine::Engine::Current().Config().deviceId, std::move(bundle), platform);
    return ConnectAPI<PromotResponseBodyMessage>(path, body, std::move(success), std::move(failure), checkActioning);
}

// Overload for events about promotions, identified by a list of ids instead of a game's bundle.
// The second argument, a callback here and a bundle above, decides which overload a call picks.
engine::Routine ServerConnector::SendPromotEvent(const char* path, Success<PromotResponseBodyMessage> success,
                                                 Failure failure, bool checkActioning,
                                                 std::vector<PromotEventBodyPromotIDs> ids) {
    PromotEventBodyDeviceAndPromotIds body(engine::Engine::Current().Config().deviceId, std::move(ids));
    return ConnectAPI<PromotResponseBodyMessage>(path, body, std::move(success), std::move(failure), checkActioning);
}

engine::Routine ServerConnector::SendClickEvenst(Success<PromotResponseBodyMessage> success, Failure failure,
                                                 bool checkActioning, std::vector<PromotEventBodyPromotIDs> ids) {
    // Click and display events differ only in the API path; the body and callbacks are handled
    // alike.
    return SendPromotEvent(sendResourceClickEventApi, std::move(success), std::move(failure), checkActioning,
                           std::move(ids));
}

engine::Routine ServerConnector::SendDisplayedEvenst(Success<PromotResponseBodyMessage> success, Failure failure,
                                                     bool checkActioning, std::vector<PromotEventBodyPromotIDs> ids) {
    return SendPromotEvent(sendResourceDisplayedEventApi, std::move(success), std::move(failure), checkActioning,
                           std::move(ids));
}

}  // namespace PromotSystem
