#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "promotion/promot_records.h"
#include "promotion/resource_loader.h"

namespace PromotSystem {

class PromotBanner;
class PromotInterstital;
class PromotFullScreenInterstital;
class PromotMoregames;
class PromotDetailFillItem;
struct PromotBannerShowOptions;

/// The one promotion manager: asks the server whether this game promotes others, keeps the
/// game lists and their downloads, reports the start, displays and clicks, and shows the house
/// banner, interstitials and the more-games window. Kept across scene changes.
class PromotSystemManagers : public engine::Component {
public:
    // ---- Configuration ----
    bool debugFlag = false;
    bool simulateInstallInEditor = false;
    bool _cullInstalledGames = true;
    int failReconnectDelay = 10;      ///< Seconds before a failed download is tried again; doubles with each failure.
    int maxFailReconnectDelay = 300;  ///< Seconds: the longest wait before a download, or a restart for expired
                                      ///< addresses, is tried again.
    int maxCulledPagesInRow = 3;      ///< Pages of other games that bring none to show, before paging ends.
    float autoFreshResourceTypeTimeInterval = 10;  ///< Seconds between ready-list refreshes.
    std::vector<PromotResourceType> promotListResourceTypes;
    std::vector<PromotResourceType> promotBannerResourceTypes{PromotResourceType::Icon};
    std::vector<PromotResourceType> promotInterstitialResourceTypes;
    std::vector<PromotResourceType> promotFullScreenInterstitialResourceTypes;
    std::vector<PromotResourceType> promotVideoResourceTypes;
    std::vector<PromotResourceType> unPromotResourceTypes{PromotResourceType::Icon};
    int maxVideoCacheResourceCount = 10;
    int maxImageCacheResourceCount = 200;
    int preLoadPromotInterstitialResourceCount = 5;
    int maxResourceLoading = 5;
    std::string expireErrorCode = "403";
    std::string expireErrorKeyWord = "<Expires>";
    int maxExpiresResourceUrlCount = 0;
    float minSendEventOffsetTime = 60;  ///< Seconds between two statistics sends of one kind.
    std::string _bundle;
    PromotPlatformType _platform = PromotPlatformType::Unknown;

    // ---- Run-time state ----
    PromotResponseBodyPromotFlag promotFlag;
    bool hasRetryRequestPromotFlag = false;
    bool hasRetryRequestPromotList = false;
    std::string nowLoadScene;
    std::vector<PromotResourceType> requireAutoFreshResourceTypes;
    float autoFreshResourceTypeTimeLeft = 0;
    int expiredRestarts = 0;          ///< Restarts for expired addresses since the last full start.
    double nextExpiredRestartAt = 0;  ///< Unscaled seconds: no restart for expired addresses before.
    int culledPagesInRow = 0;         ///< Pages in a row from which no game was kept.

    engine::Ref<PromotBanner> currentPromotBannerItem;
    engine::Ref<PromotInterstital> currentPromotInterstital;
    engine::Ref<PromotFullScreenInterstital> currentPromotFullScreenInterstital;
    engine::Ref<PromotMoregames> currentPromotMoregames;

    PromotGameList promotGames;
    PromotGameList promotInterstitialGames;
    PromotGameList promotFullScreenInterstitialGames;
    PromotGameList promotVideoGames;
    PromotGameList promotGames_Installed;
    PromotGameList promotGames_Addition;
    PromotGameList unPromotGames;
    int unPromotGamesCurrentPage = 1;  ///< -1 once an empty page came back.
    int unPromotGamesPageElementCount = -1;
    std::vector<RequestPtr> cacheGetPromotGameInfosCallbacks;
    std::vector<RequestPtr> cacheGetUnPromotGameInfosCallbacks;

    std::vector<PromotResourceInfoLoaderArray> items;
    PromotResourceInfoLoader::List inRequestingInfoLoaderList;
    PromotResourceInfoLoader::List waitingInfoLoaderList;
    PromotResourceInfoLoader::List expiresUrlInfoLoaderList;
    PromotGameList promotBannerResourceReadyGames;
    PromotGameList promotInterstitialResourceReadyGames;
    PromotGameList promotFullScreenInterstitialResourceReadyGames;
    PromotGameList promotVideoResourceReadyGames;
    std::vector<ReadyGroup> unSpeicalItemResourceReadyInfoList;

    std::vector<PromotEventBodyPromotIDs> currentClickEventIds;
    std::vector<PromotEventBodyPromotIDs> inSendingClickEventIds;
    std::vector<PromotEventBodyPromotIDs> currentDisplayedEventIds;
    std::vector<PromotEventBodyPromotIDs> inSendingDisplayedEventIds;
    float preSendClickEventTime = 0;
    float preSendDisplayEventTime = 0;

    std::vector<engine::Ref<engine::SceneObject>> lockBannerItems;
    /// Scratch list of the random pick.
    PromotGameList temp_Cache_randomGamesList;

    // ---- The singleton ----
    static PromotSystemManagers* Instance();

    void Init(bool forceClearAll = true);

    std::string bundle();
    void bundle(std::string value) { _bundle = std::move(value); }
    PromotPlatformType platform();
    void platform(PromotPlatformType value) { _platform = value; }
    bool cullInstalledGames() const { return _cullInstalledGames; }
    void SetCullInstallFlag(bool flag);
    bool enablePromot() const { return promotFlag.enable_promote_other; }
    static bool inActioning();
    bool IsInstalled(const PromotResponseBodyGameInfo& info);

    // ---- Request chain ----
    void RequestPromotFlagFromServer();
    void RequestPromotListFromServer();

    // ---- Game lists and paging ----
    int promotGamesCount() const { return enablePromot() ? static_cast<int>(promotGames.size()) : 0; }
    bool hasLoadPromotGameList() const { return promotGamesCount() > 0; }
    void RequestUnPromotListFromServer();
    bool HasReachUnPromotListEnd() const { return unPromotGamesCurrentPage == -1; }
    void CheckAndRemoveInstallGames();
    RequestPtr GetPromotGameInfos(engine::SceneObject& view, std::function<void(const PromotGameList*)> callback);
    RequestPtr GetUnPromotGameInfos(engine::SceneObject& view, std::function<void(const PromotGameList*)> callback,
                                    int startIndex);
    static void RemoveInstallGameFromList(PromotGameList& list, const std::string& gameId);
    static void CullUnMatchResourceTypesGameList(PromotGameList& list, const std::vector<PromotResourceType>& kinds);
    static bool ContainTargetResourceTypes(const PromotResponseBodyGameInfoAndResource& game,
                                           const std::vector<PromotResourceType>& kinds);
    static bool ContainOneTargetResourceType(const std::vector<PromotResourceType>& list,
                                             const std::vector<PromotResourceType>& kinds);

    // ---- Readiness and downloads ----
    bool IsPromotBannerReady();
    bool IsPromotInterstitialReady();
    bool IsPromotFullScreenInterstitialReady();
    bool IsPromotVideoReady();
    PromotGame GetPromotBannerInfo(const PromotGame& cullItem) { return GetPromotBannerInfo(true, cullItem); }
    PromotGame GetPromotBannerInfo(bool requireReady, const PromotGame& cullItem);
    PromotGame GetPromotInterstitialInfo(const PromotGame& cullItem) {
        return GetPromotInterstitialInfo(true, cullItem);
    }
    PromotGame GetPromotInterstitialInfo(bool requireReady, const PromotGame& cullItem);
    PromotGame GetPromotFullScreenInterstitialInfo(const PromotGame& cullItem) {
        return GetPromotFullScreenInterstitialInfo(true, cullItem);
    }
    PromotGame GetPromotFullScreenInterstitialInfo(bool requireReady, const PromotGame& cullItem);
    PromotGame GetPromotVideoInfo(const PromotGame& cullItem) { return GetPromotVideoInfo(true, cullItem); }
    PromotGame GetPromotVideoInfo(bool requireReady, const PromotGame& cullItem);
    bool IsPromotResourceReady(int gameCount, const std::vector<PromotResourceType>& kinds);
    bool IsPromotResourceReady(ReadyGroup& group, std::vector<PromotResourceType>& kinds);
    PromotGame GetPromotResourceInfo(ReadyGroup& group, std::vector<PromotResourceType>& kinds,
                                     const PromotGame& cullItem) {
        return GetPromotResourceInfo(group, true, kinds, cullItem);
    }
    PromotGame GetPromotResourceInfo(ReadyGroup& group, bool requireReady, std::vector<PromotResourceType>& kinds,
                                     const PromotGame& cullItem);
    ReadyGroup ChechAndGetPromotGameReadyInfo(std::vector<PromotResourceType>& kinds);
    static ReadyGroup ChechAndGetPromotGameReadyInfo(std::vector<ReadyGroup>& groups,
                                                     std::vector<PromotResourceType>& kinds);
    static bool CheckSameResourceTypesArray(const std::vector<PromotResourceType>& list,
                                            const std::vector<PromotResourceType>& kinds);
    /// A placement's pick: a ready game other than the one shown, or none.
    using GetPromotGameFunc = std::function<PromotGame(const PromotGame& cullItem)>;
    using GetPromotGameFunc2 = std::function<PromotGame(ReadyGroup& group, std::vector<PromotResourceType>& kinds,
                                                        const PromotGame& cullItem)>;
    /// Promotion is on and the ready list holds a game, or the pick finds one.
    bool IsPromotReady(PromotGameList& ready, const GetPromotGameFunc& pick);
    bool IsPromotReady(PromotGameList& ready, ReadyGroup& group, std::vector<PromotResourceType>& kinds,
                       const GetPromotGameFunc2& pick);

    LoaderPtr GetResourceLoader(bool forceLoad, const PromotResponseBodyResourceInfo* resource);
    LoaderPtr GetResourceLoader(bool forceLoad, PromotResourceInfoLoader::List& list,
                                const PromotResponseBodyResourceInfo* resource);
    void StartLoadNextResourceDatas(bool reloadFail = false);
    void StartReLoadFailResourceDatas(const LoaderPtr& loader);
    void CheckAutoFreshResourceReadyGameList();

    // ---- Cache ----
    void ClampCacheResourceCount();

    // ---- Statistics ----
    void AddClickEvent(const PromotResponseBodyGameInfo& game, const std::vector<std::string>& resourceIds,
                       const engine::Entity* context = nullptr);
    void AddDisplayedEvent(const PromotResponseBodyGameInfo& game, const std::vector<std::string>& resourceIds,
                           bool checkSendCondition = false, const engine::Entity* context = nullptr);
    /// The game the view shows now, with the resources it shows for it; a view without a game
    /// reports nothing.
    void AddClickEvent(const PromotDetailFillItem& view);
    void AddDisplayedEvent(const PromotDetailFillItem& view, bool checkSendCondition = false);

    // ---- House banner, interstitials, links ----
    bool InShowingPromotMoregames() const;
    bool InShowingInterstitalTypePromotItem() const;
    void ShowBannerAd();
    void ShowBannerAd(const PromotBannerShowOptions& options);
    void LoadBanner(const PromotBannerShowOptions& options) { ShowBannerAd(options); }
    void LoadBanner(const PromotBannerShowOptions& options, bool hide);
    void HideBannerAd();
    void DestroyBannerAd();
    static bool IsInShowingBanner();
    static void LockBanner(engine::SceneObject& object);
    static void UnLockBanner(engine::SceneObject& object);
    static std::string GetOptionsInfo(const PromotBannerShowOptions& options);
    void ShowInterstitialAds();
    void ShowFullScreenInterstitialAds();
    bool OpenPromotMoreGames(bool isPublisher);
    bool OpenGameMarketPage();

    /// The banner options in force; the ad facade writes them in place.
    static PromotBannerShowOptions& preBannerShowOptions();
    static bool isBannerWantShowNow();
    /// Taken around the walks of the download queues. Everything runs on the main thread, so it
    /// is never contended; it is re-entrant because a finished download may restart the manager.
    static std::recursive_mutex& loaderListLockObj();

    static void Describe(engine::Type<PromotSystemManagers>& type);

protected:
    void Start() override;
    void Update() override;

private:
    // Request chain replies.
    void OnPromotFlag(PromotResponseBodyPromotFlag& reply);
    void OnPromotFlagFail(const std::string& text);
    void OnPromotList(PromotResponseBodyOnPromotGames& reply);
    void OnPromotListFail(const std::string& text);
    void SendGameStart();
    void OnUnPromotPage(PromotResponseBodyUnPromotGames& reply, int page);
    /// Runs a server exchange on the manager, to be stopped by any restart.
    void StartExchange(engine::Routine exchange);
    /// Seconds before the n-th retry in a row: failReconnectDelay doubled each time, capped.
    double RetryDelay(int failures) const;
    void RequestAdditionResourceFromServer(const PromotGameList& batch);
    void OnAddition(PromotResponseBodyAdditionPromotGames& reply);
    void OnAdditionFail(const std::string& text);

    // Pending view requests.
    void ServeRequests(std::vector<RequestPtr>& list, const GetGameInfoRequest::InvokRequestMethod& serve);
    void ServePromotRequests();
    void ServeUnPromotRequests();
    bool ServePromot(GetGameInfoRequest& request);
    bool ServeUnPromot(GetGameInfoRequest& request);

    // Readiness.
    PromotGame Pick(const PromotGameList& games, PromotGameList& ready, const std::vector<PromotResourceType>& kinds,
                    bool requireReady, const PromotGame& cullItem);
    bool IsGameReady(const PromotResponseBodyGameInfoAndResource& game, const std::vector<PromotResourceType>& kinds,
                     bool startLoaders);
    void RefreshAllReadyLists();
    void CheckGroup(ReadyGroup& group, std::vector<PromotResourceType>& kinds);

    // Downloads.
    void StartLoadResourceDatas(const LoaderPtr& loader, float delay);
    engine::Routine LoadResource(LoaderPtr loader, float delay);
    void FinishLoad(const LoaderPtr& loader, bool expired);
    std::vector<engine::RoutineId> exchanges;

    // Statistics.
    struct EventQueue {
        std::vector<PromotEventBodyPromotIDs>* current;
        std::vector<PromotEventBodyPromotIDs>* inSending;
        float* lastSend;
        bool clicks;
    };
    EventQueue Clicks() { return {&currentClickEventIds, &inSendingClickEventIds, &preSendClickEventTime, true}; }
    EventQueue Displays() {
        return {&currentDisplayedEventIds, &inSendingDisplayedEventIds, &preSendDisplayEventTime, false};
    }
    void QueueEvent(const EventQueue& queue, const std::string& gameName, PromotEventBodyPromotIDs entry,
                    const engine::Entity* context);
    void TrySendEvents(const EventQueue& queue);

    bool AnyBannerLock();
    void DestroyPlacements();
    void ResetBannerWish();
};

}  // namespace PromotSystem
