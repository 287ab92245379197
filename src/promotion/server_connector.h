#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/routine.h"
#include "promotion/promot_records.h"

namespace PromotSystem {

/// Where the promotion server is and who this game is to it: deployment settings.
struct PromotServerSettings {
    std::string host;         ///< Empty: no server, and nothing is ever sent.
    std::string appSecretId;  ///< 32 lowercase hexadecimal characters; never shown or logged.
    std::string appKey;       ///< 32 lowercase hexadecimal characters; never shown or logged.

    /// From KERBSIDE_PROMO_HOST, KERBSIDE_PROMO_SECRET_ID and KERBSIDE_PROMO_APP_KEY.
    static PromotServerSettings FromEnvironment();
};

/// The promotion server's endpoint, its signing and one exchange. Each request operation builds
/// its body and returns a routine that the caller runs on its own component.
class ServerConnector {
public:
    template <class T>
    using Success = std::function<void(T&)>;
    using Failure = std::function<void(const std::string&)>;

    static constexpr const char* addressHeader = "https";
    static constexpr const char* port = "8090";

    static constexpr const char* getGamePromotFlagAPI = "/game/promote/enable";
    static constexpr const char* getPromotGameListAPI = "/game/promote/active/list";
    static constexpr const char* getUnPromotGameListAPI = "/game/promote/inactive/list";
    static constexpr const char* getGameResourceListAPI = "/game/resource/list";
    static constexpr const char* sendGameStartEventApi = "/statistic/game/start";
    static constexpr const char* sendResourceClickEventApi = "/statistic/resource/click";
    static constexpr const char* sendResourceDisplayedEventApi = "/statistic/resource/show";

    /// Replies larger than this are cut off and fail.
    static constexpr size_t kMaxReplyBytes = 4u << 20;
    /// The longest a request may take, within the HTTP client's own limits.
    static constexpr double kRequestSeconds = 30;

    static void Configure(PromotServerSettings settings);
    static const PromotServerSettings& Settings();
    static std::string addressIP() { return Settings().host; }
    static std::string address();

    /// A single-flight exchange is marked in flight. Nothing waits on the mark.
    static bool inActioning();

    static engine::Routine RequestGamePromotFlag(std::string bundle, PromotPlatformType platform,
                                                 Success<PromotResponseBodyPromotFlag> success, Failure failure);
    static engine::Routine RequestPromotGameList(std::string bundle, PromotPlatformType platform,
                                                 Success<PromotResponseBodyOnPromotGames> success, Failure failure,
                                                 const std::vector<PromotResourceType>& types);
    static engine::Routine RequestUnPromotGameList(std::string bundle, PromotPlatformType platform, int pageIndex,
                                                   Success<PromotResponseBodyUnPromotGames> success, Failure failure,
                                                   const std::vector<PromotResourceType>& types);
    static engine::Routine RequestGamePromotResources(Success<PromotResponseBodyAdditionPromotGames> success,
                                                      Failure failure,
                                                      std::vector<PromotRequestBodyGameResource> games);
    static engine::Routine SendGameStartEvent(std::string bundle, PromotPlatformType platform,
                                              Success<PromotResponseBodyMessage> success, Failure failure,
                                              bool checkActioning);
    static engine::Routine SendClickEvenst(Success<PromotResponseBodyMessage> success, Failure failure,
                                           bool checkActioning, std::vector<PromotEventBodyPromotIDs> ids);
    static engine::Routine SendDisplayedEvenst(Success<PromotResponseBodyMessage> success, Failure failure,
                                               bool checkActioning, std::vector<PromotEventBodyPromotIDs> ids);

    /// Milliseconds since 1970 as decimal text.
    static std::string GetTimeStamp();
    static std::string GetSign(const std::string& timeStamp, const std::string& bodyjsonData);
    /// SHA-1 of the input's characters without spaces, sorted by UTF-16 code unit; "" on failure.
    static std::string GetSHA1(const std::string& input);
    /// Appends the query to the address and answers the body's JSON.
    static std::string SignConnectUrl(std::string& url, const std::string& json);
    /// The address with the key and the signature hidden, for the log.
    static std::string RedactedUrl(const std::string& url);
    /// Calls the callback only when there is one.
    template <class F, class... A>
    static void InvokeAction(const F& callback, A&&... argument) {
        if (callback) callback(std::forward<A>(argument)...);
    }

private:
    /// One exchange with the body of the path's request, read into the path's reply record.
    template <class T, class T2>
    static engine::Routine ConnectAPI(const char* path, const T2& body, Success<T> success, Failure failure,
                                      bool checkActioning) {
        return Connect<T>(address() + path, JsonCustom::ToJson(body), std::move(success), std::move(failure),
                          checkActioning);
    }
    template <class T>
    static engine::Routine Connect(std::string url, std::string json, Success<T> success, Failure failure,
                                   bool checkActioning);
    static engine::Routine SendPromotEvent(const char* path, Success<PromotResponseBodyMessage> success,
                                           Failure failure, bool checkActioning,
                                           std::vector<PromotEventBodyPromotIDs> ids);
    static engine::Routine SendPromotEvent(const char* path, std::string bundle, PromotPlatformType platform,
                                           Success<PromotResponseBodyMessage> success, Failure failure,
                                           bool checkActioning);
};

}  // namespace PromotSystem
