#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/type.h"

/// The promotion server's wire records. Field names are the JSON names; every scalar of a
/// request travels as text.
namespace PromotSystem {

class PromotDetailFillItem;

enum class PromotPlatformType { Unknown = -1, Android = 0, IOS = 1, Android_TapTap = 2 };
enum class PromotResourceType {
    Icon = 0,
    InterstitialHouseAd = 1,
    RectangleHouseAd = 2,
    FullScreenHouseAd = 3,
    ShortVideo = 4
};

const char* PlatformName(PromotPlatformType type);
/// The enumerator's name; the decimal value for a number the server invented.
std::string ResourceTypeName(int type);
inline std::string ResourceTypeName(PromotResourceType type) { return ResourceTypeName(static_cast<int>(type)); }

// ---- Requests ----

struct PromotRequestBodyGameKey {
    std::string bundle;
    std::string platform;
    PromotRequestBodyGameKey(std::string bundle, PromotPlatformType platform);
};

struct PromotRequestBodyResourceType : PromotRequestBodyGameKey {
    std::vector<std::string> resource_type;
    PromotRequestBodyResourceType(std::string bundle, PromotPlatformType platform,
                                  const std::vector<PromotResourceType>& types);
    static void SetResourceTypesJson(std::vector<std::string>& list, const std::vector<PromotResourceType>& types);
};

struct PromotRequestBodyResourceTypeAndPage : PromotRequestBodyResourceType {
    std::string page;
    PromotRequestBodyResourceTypeAndPage(std::string bundle, PromotPlatformType platform, int page,
                                         const std::vector<PromotResourceType>& types);
};

struct PromotRequestBodyGameResource {
    std::string game_id;
    std::vector<std::string> resource_type;
    PromotRequestBodyGameResource(std::string gameId, const std::vector<PromotResourceType>& types);
    PromotRequestBodyGameResource(std::string gameId, std::vector<std::string> types);
};

struct PromotRequestBodyGameResourceList {
    std::vector<PromotRequestBodyGameResource> game_ids;
    explicit PromotRequestBodyGameResourceList(std::vector<PromotRequestBodyGameResource> list);
};

struct PromotEventBodyClientDevice : PromotRequestBodyGameKey {
    std::string device_id;
    PromotEventBodyClientDevice(std::string deviceId, std::string bundle, PromotPlatformType platform);
};

struct PromotEventBodyPromotIDs {
    std::string game_id;
    std::vector<std::string> resource_ids;
    PromotEventBodyPromotIDs(std::string gameId, std::vector<std::string> resourceIds)
        : game_id(std::move(gameId)), resource_ids(std::move(resourceIds)) {}
    /// The game a view shows and the resources it shows for it, as they are now.
    explicit PromotEventBodyPromotIDs(const PromotDetailFillItem& view);
};

struct PromotEventBodyDeviceAndPromotIds {
    std::string device_id;
    std::vector<PromotEventBodyPromotIDs> info;
    PromotEventBodyDeviceAndPromotIds(std::string deviceId, std::vector<PromotEventBodyPromotIDs> ids);
};

// ---- Replies ----

struct PromotResponseBodyResourceInfo {
    std::string resource_id;
    int resource_type = 0;  ///< A PromotResourceType; the server may name others.
    std::string name;       ///< File name with its ending.
    std::string size;
    std::string md5;  ///< 32 lowercase hexadecimal characters.
    std::string url;

    PromotResourceType Type() const { return static_cast<PromotResourceType>(resource_type); }
    /// "(id,Type,url)".
    std::string ToString() const;
    /// "(name,size,Type)".
    std::string Info() const;
    /// The file's name in the cache; "" when the server's id or name would leave the folder.
    std::string GetCacheFileName() const;
};

struct PromotResponseBodyGameInfo {
    std::string name;
    std::string game_id;
    std::string price;  ///< Empty: free.
    std::string url;    ///< The store page.
    bool interstitial = false;
    std::string install;
    double rating_value = 0;  ///< 0 to 5.
    std::string rating_count;

    std::string ToString() const;
    std::string GetRatingValueShowString() const;
    std::string GetRatingCountShowString() const;
    std::string GetInstallCountShowString() const;
    bool IsFreeDownload() const { return price.empty(); }
};

struct PromotResponseBodyGameInfoAndResource : PromotResponseBodyGameInfo {
    std::vector<PromotResponseBodyResourceInfo> resources;

    std::string ToString() const;
    /// The first resource of the kind, or none.
    const PromotResponseBodyResourceInfo* GetResource(PromotResourceType type, bool logTargetTypeError) const;
    void CheckAndFixNullError();
    static void CheckAndFixNullError(std::vector<std::shared_ptr<PromotResponseBodyGameInfoAndResource>>& list);
};

/// A game is shared by every list that holds it.
using PromotGame = std::shared_ptr<PromotResponseBodyGameInfoAndResource>;
using PromotGameList = std::vector<PromotGame>;

/// Games read from one list of a reply; the rest are left out.
inline constexpr size_t kMaxGamesInReply = 100;
/// Resources read for one game: one of each kind and a few spare.
inline constexpr size_t kMaxResourcesOfGame = 16;

struct PromotResponseBodyMessage {
    std::string code;  ///< "0000": success.
    std::string msg;

    virtual ~PromotResponseBodyMessage() = default;
    virtual std::string ToString() const { return ResponeState(); }
    virtual void CheckAndFixNullError() {}
    /// "{code,msg}".
    std::string ResponeState() const { return "{" + code + "," + msg + "}"; }
};

struct PromotResponseBodyPromotFlag : PromotResponseBodyMessage {
    bool enable_promote_other = false;
    std::string account_url;  ///< The maker's page in the store.
    std::string game_url;     ///< This game's page in the store.
};

struct PromotResponseBodyOnPromotGames : PromotResponseBodyMessage {
    PromotGameList inner_games;
    PromotGameList ext_games;
    void CheckAndFixNullError() override;
};

struct PromotResponseBodyUnPromotGames : PromotResponseBodyMessage {
    PromotGameList games;
    void CheckAndFixNullError() override;
};

struct PromotResponseBodyAdditionPromotGames : PromotResponseBodyMessage {
    PromotGameList results;
    void CheckAndFixNullError() override;
};

/// Records to and from compact JSON.
class JsonCustom {
public:
    static std::string ToJson(const PromotRequestBodyGameKey& body);
    static std::string ToJson(const PromotRequestBodyResourceType& body);
    static std::string ToJson(const PromotRequestBodyResourceTypeAndPage& body);
    static std::string ToJson(const PromotRequestBodyGameResourceList& body);
    static std::string ToJson(const PromotEventBodyClientDevice& body);
    static std::string ToJson(const PromotEventBodyDeviceAndPromotIds& body);

    /// Reads a reply; none, with the error logged, when the text is not one. Instantiated for
    /// the reply records above.
    template <class T>
    static std::unique_ptr<T> ToObject(const std::string& json, bool& successFlag);
    template <class T>
    static std::unique_ptr<T> ToObject(const std::string& json) {
        bool ok = false;
        return ToObject<T>(json, ok);
    }

    static std::vector<std::string> EnumIntToString(const std::vector<PromotResourceType>& types);
};

}  // namespace PromotSystem

template <>
struct engine::EnumNames<PromotSystem::PromotResourceType> {
    static constexpr const char* names[] = {"Icon", "InterstitialHouseAd", "RectangleHouseAd", "FullScreenHouseAd",
                                            "ShortVideo"};
};
