// The promotion manager's downloads and readiness queries: which games a placement can show now.
#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/system/digest.h"
#include "engine/system/http.h"
#include "promotion/promot_cache.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_managers.h"

namespace PromotSystem {

namespace {

/// The largest resource a download takes: a short video.
constexpr size_t kMaxResourceBytes = 64u << 20;

// The comparison depends on order, so it finds equal sets only when both lists are sorted;
// ChechAndGetPromotGameReadyInfo sorts before it searches.
bool SameKinds(const std::vector<PromotResourceType>& a, const std::vector<PromotResourceType>& b) { return a == b; }

}  // namespace

// ---- Loaders ----

LoaderPtr PromotSystemManagers::GetResourceLoader(bool forceLoad, const PromotResponseBodyResourceInfo* resource) {
    // A game without the resource ends here, and IsGameReady reads the null as not ready.
    if (!resource) return nullptr;
    return GetResourceLoader(forceLoad, PromotResourceInfoLoaderArray::GetLoaders(items, resource->Type()), resource);
}

LoaderPtr PromotSystemManagers::GetResourceLoader(bool forceLoad, PromotResourceInfoLoader::List& list,
                                                  const PromotResponseBodyResourceInfo* resource) {
    if (!resource) return nullptr;
    int i = PromotResourceInfoLoader::IndexOf(list, *resource);
    LoaderPtr loader;
    if (i < 0) {
        // Without forceLoad no new loader is made, but one that already exists is still started
        // below.
        if (!forceLoad) return nullptr;
        loader = std::make_shared<PromotResourceInfoLoader>(*resource);
        list.push_back(loader);
    } else {
        loader = list[static_cast<size_t>(i)];
        // A known entry with another digest stands for new content, so its loader takes the new
        // info instead of a second loader joining the list.
        if (loader->resourceInfo.md5 != resource->md5) loader->ResetInfo(*resource);
    }
    // Runs on every lookup and relies on the checks in StartLoadResourceDatas to ignore loaders
    // that are done, running or waiting out a failure. The loader returned can be in any state, so
    // callers test it.
    StartLoadResourceDatas(loader, 0);
    return loader;
}

void PromotSystemManagers::StartLoadResourceDatas(const LoaderPtr& loader, float delay) {
    // Readiness queries come through here again and again; a finished loader must not be fetched
    // twice.
    if (loader->state == PromotResourceInfoLoaderState::Success) return;
    // However it is asked for again (a readiness query each frame, the queue, a view), a failed
    // download waits out its delay.
    if (loader->state == PromotResourceInfoLoaderState::Failed &&
        GetEngine().GetClock().UnscaledTime() + delay < loader->retryAt)
        return;
    // The state alone is not enough: DelayInRequesting marks a queued loader as well as one
    // sleeping before its request. Being in the requesting list tells the running one.
    if (loader->InRequesting() && PromotResourceInfoLoader::Contains(inRequestingInfoLoaderList, *loader)) return;
    // A limit of 0 or less means no limit. With a limit of 3 and three loads running, the fourth
    // goes to the waiting list.
    if (maxResourceLoading > 0 && static_cast<int>(inRequestingInfoLoaderList.size()) >= maxResourceLoading) {
        // This also replaces Failed once the retry time has come, so StartLoadNextResourceDatas
        // will treat the loader as one it may start.
        loader->state = PromotResourceInfoLoaderState::DelayInRequesting;
        PromotResourceInfoLoader::AddWithCheck(waitingInfoLoaderList, loader);
        return;
    }
    PromotResourceInfoLoader::RemoveWithCheck(waitingInfoLoaderList, *loader);
    // Joins the list before the routine starts, so the loader counts against the limit even while
    // it sleeps through its delay.
    PromotResourceInfoLoader::AddWithCheck(inRequestingInfoLoaderList, loader);
    StartRoutine(LoadResource(loader, delay));
}

void PromotSystemManagers::StartReLoadFailResourceDatas(const LoaderPtr& loader) {
    if (!loader) return;
    double wait = loader->retryAt - GetEngine().GetClock().UnscaledTime();
    // The remaining wait becomes the delay, which gets a failed loader past the retry check: at
    // time 90 with retryAt 100 the delay is 10, and the routine sleeps it off. A time already past
    // gives 0.
    StartLoadResourceDatas(loader, static_cast<float>(std::max(wait, 0.0)));
}

// Takes the pointer by value, so the loader stays alive while the routine is suspended. It tries
// the cached copy first, then the network; SetData settles the state, and FinishLoad moves the
// loader between lists.
engine::Routine PromotSystemManagers::LoadResource(LoaderPtr loader, float delay) {
    if (delay > 0) {
        loader->state = PromotResourceInfoLoaderState::DelayInRequesting;
        co_await engine::Seconds(delay);
    }
    loader->state = PromotResourceInfoLoaderState::InRequesting;
    bool expired = false;
    std::vector<uint8_t> bytes;
    const std::string cacheName = loader->resourceInfo.GetCacheFileName();
    // An empty path means there is no cached copy and leads straight to the download.
    std::string cached = loader->GetCachesDirFilePath();
    if (!cached.empty()) {
        // The cached copy is read as a file of ours; it stands only while it matches the digest.
        if (!engine::ReadLocalFile(cached, bytes) || bytes.empty() ||
            !PromotResourceInfoLoader::CheckMd5(bytes, loader->resourceInfo.md5)) {
            PromotDebug::LogError("Cached file does not match its digest, fetching it again:" + cacheName);
            PromotCache::DeleteCachesDirFile(cacheName);
            // The rejected bytes must go, or a failed download would pass them to SetData.
            // Emptying the path sends the routine into the download branch.
            bytes.clear();
            cached.clear();
        }
    }
    if (cached.empty()) {
        auto* http = GetEngine().TryGet<engine::Http>();
        std::shared_ptr<engine::HttpTransfer> transfer;
        // Without an Http service the bytes stay empty, and SetData receives them that way.
        if (http) {
            // Only http and https: a server's address never reaches a file or another scheme.
            transfer = http->Send({.url = loader->resourceInfo.url, .maxBytes = kMaxResourceBytes});
            co_await engine::Await(transfer);
            // An answer with an error or an empty body adds no bytes.
            if (transfer->Error().empty() && !transfer->Text().empty()) {
                auto span = transfer->Bytes();
                bytes.assign(span.begin(), span.end());
            }
            // Both the code in the error and the keyword in the body are needed; either one alone
            // is an ordinary failure.
            expired = transfer->Error().find(expireErrorCode) != std::string::npos &&
                      transfer->Text().find(expireErrorKeyWord) != std::string::npos;
        }
    }
    // Decides between the states tested below, so the retry bookkeeping has to come after it. The
    // bytes are moved away and must not be read again.
    loader->SetData(std::move(bytes));
    if (loader->state == PromotResourceInfoLoaderState::Failed) {
        // Counts failures in a row: the second one asks for RetryDelay(2), and a load that works
        // sets the count back to 0.
        ++loader->failures;
        loader->retryAt = GetEngine().GetClock().UnscaledTime() + RetryDelay(loader->failures);
    } else {
        loader->failures = 0;
    }
    if (loader->state == PromotResourceInfoLoaderState::Success) {
        auto kind = loader->resourceInfo.Type();
        // Notes each kind once, for CheckAutoFreshResourceReadyGameList to refresh only the
        // placements that use it.
        if (std::find(requireAutoFreshResourceTypes.begin(), requireAutoFreshResourceTypes.end(), kind) ==
            requireAutoFreshResourceTypes.end())
            requireAutoFreshResourceTypes.push_back(kind);
    }
    // Comes last, as it sorts the loader by its final state and may start the next load.
    FinishLoad(loader, expired);
}

std::recursive_mutex& PromotSystemManagers::loaderListLockObj() {
    // Recursive because FinishLoad holds it while calling StartLoadNextResourceDatas, which takes
    // it again; a plain mutex would lock up there. Being static, it is shared by all managers.
    static std::recursive_mutex lock;
    return lock;
}

void PromotSystemManagers::FinishLoad(const LoaderPtr& loader, bool expired) {
    std::lock_guard<std::recursive_mutex> guard(loaderListLockObj());
    if (loader->state == PromotResourceInfoLoaderState::Success ||
        loader->state == PromotResourceInfoLoaderState::Failed) {
        // A failed loader goes to the front of the queue, once at most. It does not block the one
        // behind it, since StartLoadNextResourceDatas moves it to the back when that one has not
        // failed.
        if (loader->state == PromotResourceInfoLoaderState::Failed &&
            !PromotResourceInfoLoader::Contains(waitingInfoLoaderList, *loader))
            waitingInfoLoaderList.insert(waitingInfoLoaderList.begin(), loader);
        // Frees the slot before the next load is started; otherwise the limit check would still
        // count this loader and could start nothing.
        PromotResourceInfoLoader::RemoveWithCheck(inRequestingInfoLoaderList, *loader);
    }
    if (expired) {
        expiresUrlInfoLoaderList.push_back(loader);
        // Fresh addresses come with the list; asking for it again waits longer each time.
        double now = GetEngine().GetClock().UnscaledTime();
        // Both the count and the time must allow it. With a limit of 3 the third expired answer is
        // the first that can call Init, and one that comes before nextExpiredRestartAt is only
        // recorded.
        if (static_cast<int>(expiresUrlInfoLoaderList.size()) >= maxExpiresResourceUrlCount &&
            now >= nextExpiredRestartAt) {
            // The counter goes up first, so the first restart waits by RetryDelay(1) and the next
            // by RetryDelay(2).
            nextExpiredRestartAt = now + RetryDelay(++expiredRestarts);
            Init(false);
        }
        // This finish does not advance the queue; waiting loaders start through another finish or
        // a readiness query.
        return;
    }
    StartLoadNextResourceDatas(false);
}

void PromotSystemManagers::StartLoadNextResourceDatas(bool reloadFail) {
    std::lock_guard<std::recursive_mutex> guard(loaderListLockObj());
    if (waitingInfoLoaderList.empty()) return;
    if (maxResourceLoading > 0 && static_cast<int>(inRequestingInfoLoaderList.size()) >= maxResourceLoading) return;
    LoaderPtr first = waitingInfoLoaderList.front();
    // Here the front loader is tried even if it failed, but with a delay of 0 its retry time still
    // holds.
    if (reloadFail) {
        StartLoadResourceDatas(first, 0);
        return;
    }
    // Lets a loader that has not failed overtake a failed one: failed, queued becomes queued,
    // failed, and the queued one starts.
    if (first->state == PromotResourceInfoLoaderState::Failed && waitingInfoLoaderList.size() >= 2 &&
        waitingInfoLoaderList[1]->state != PromotResourceInfoLoaderState::Failed) {
        waitingInfoLoaderList.erase(waitingInfoLoaderList.begin());
        waitingInfoLoaderList.push_back(first);
        first = waitingInfoLoaderList.front();
    }
    // A failed loader left at the front is not started here; its retry comes from a later request
    // for it.
    if (first->state != PromotResourceInfoLoaderState::Failed) StartLoadResourceDatas(first, 0);
}

// ---- Readiness ----

bool PromotSystemManagers::IsGameReady(const PromotResponseBodyGameInfoAndResource& game,
                                       const std::vector<PromotResourceType>& kinds, bool startLoaders) {
    // The loop does not stop at the first miss, because each lookup can also start a download;
    // leaving early would load a game's resources one after another. With no kinds at all the game
    // is ready.
    bool ready = true;
    for (auto kind : kinds) {
        const auto* resource = game.GetResource(kind, false);
        LoaderPtr loader = resource ? GetResourceLoader(startLoaders, resource) : nullptr;
        if (!loader || loader->state != PromotResourceInfoLoaderState::Success) ready = false;
    }
    return ready;
}

PromotGame PromotSystemManagers::Pick(const PromotGameList& games, PromotGameList& ready,
                                      const std::vector<PromotResourceType>& kinds, bool requireReady,
                                      const PromotGame& cullItem) {
    // Equal sizes mean every game is ready and the scan can be skipped: with 3 of 5 ready each
    // call scans again, with 5 of 5 none does. Replacing the games therefore calls for emptying
    // the ready list too.
    if (ready.size() != games.size()) {
        ready.clear();
        for (size_t i = 0; i < games.size(); ++i) {
            // Only the first games of the list may create loaders: a count of 2 allows indexes 0
            // and 1, while 0 or less allows all. Later games are ready only if other requests
            // loaded their resources. Despite its name, the count applies to every placement.
            bool start = preLoadPromotInterstitialResourceCount <= 0 ||
                         static_cast<int>(i) < preLoadPromotInterstitialResourceCount;
            if (IsGameReady(*games[i], kinds, start)) ready.push_back(games[i]);
        }
    }
    // Games that are not ready are used only when the caller accepts them and none is ready.
    const PromotGameList& source = requireReady || !ready.empty() ? ready : games;
    if (source.empty()) return nullptr;
    // Returned even when it is the game to skip, so a slot with a single candidate keeps showing
    // it.
    if (source.size() == 1) return source.front();
    // A scratch list kept as a member, so that taking out the skipped game leaves the ready list
    // whole.
    PromotGameList& copy = temp_Cache_randomGamesList;
    copy = source;
    if (cullItem && !cullItem->game_id.empty()) {
        // Compared by id, not by pointer, so the same game held in another object is still
        // recognised.
        auto it = std::find_if(copy.begin(), copy.end(),
                               [&](const PromotGame& g) { return g->game_id == cullItem->game_id; });
        if (it != copy.end()) copy.erase(it);
    }
    int n = static_cast<int>(copy.size());
    if (n == 0) return nullptr;
    int r = GetEngine().GetRandom().Range(0, n * 100);
    // The remainder brings the draw into range: 250 with 3 games gives index 1.
    PromotGame picked = copy[static_cast<size_t>(r % n)];
    // Emptied so that the scratch list holds no games between calls.
    copy.clear();
    return picked;
}

bool PromotSystemManagers::IsPromotReady(PromotGameList& ready, const GetPromotGameFunc& pick) {
    if (!enablePromot()) return false;
    // A list with any game answers at once, without a scan; games that finish later join it at the
    // next Pick.
    if (!ready.empty()) return true;
    // The call matters for its side effects too: the pick fills the ready list and can start
    // downloads. Null means no game to skip.
    return pick(nullptr) != nullptr;
}

bool PromotSystemManagers::IsPromotReady(PromotGameList& ready, ReadyGroup& group,
                                         std::vector<PromotResourceType>& kinds, const GetPromotGameFunc2& pick) {
    if (!enablePromot()) return false;
    if (!ready.empty()) return true;
    // The group and kinds go by reference, so the pick may replace the one and sort the other.
    return pick(group, kinds, nullptr) != nullptr;
}

bool PromotSystemManagers::IsPromotBannerReady() {
    return IsPromotReady(promotBannerResourceReadyGames,
                         [this](const PromotGame& c) { return GetPromotBannerInfo(c); });
}

bool PromotSystemManagers::IsPromotInterstitialReady() {
    return IsPromotReady(promotInterstitialResourceReadyGames,
                         [this](const PromotGame& c) { return GetPromotInterstitialInfo(c); });
}

bool PromotSystemManagers::IsPromotFullScreenInterstitialReady() {
    return IsPromotReady(promotFullScreenInterstitialResourceReadyGames,
                         [this](const PromotGame& c) { return GetPromotFullScreenInterstitialInfo(c); });
}

bool PromotSystemManagers::IsPromotVideoReady() {
    return IsPromotReady(promotVideoResourceReadyGames, [this](const PromotGame& c) { return GetPromotVideoInfo(c); });
}

PromotGame PromotSystemManagers::GetPromotBannerInfo(bool requireReady, const PromotGame& cullItem) {
    // The banner draws on the general game list, as the slots with freely named kinds do; the
    // other placements have lists of their own.
    return Pick(promotGames, promotBannerResourceReadyGames, promotBannerResourceTypes, requireReady, cullItem);
}

PromotGame PromotSystemManagers::GetPromotInterstitialInfo(bool requireReady, const PromotGame& cullItem) {
    return Pick(promotInterstitialGames, promotInterstitialResourceReadyGames, promotInterstitialResourceTypes,
                requireReady, cullItem);
}

PromotGame PromotSystemManagers::GetPromotFullScreenInterstitialInfo(bool requireReady, const PromotGame& cullItem) {
    return Pick(promotFullScreenInterstitialGames, promotFullScreenInterstitialResourceReadyGames,
                promotFullScreenInterstitialResourceTypes, requireReady, cullItem);
}

PromotGame PromotSystemManagers::GetPromotVideoInfo(bool requireReady, const PromotGame& cullItem) {
    return Pick(promotVideoGames, promotVideoResourceReadyGames, promotVideoResourceTypes, requireReady, cullItem);
}

bool PromotSystemManagers::CheckSameResourceTypesArray(const std::vector<PromotResourceType>& list,
                                                       const std::vector<PromotResourceType>& kinds) {
    return SameKinds(list, kinds);
}

ReadyGroup PromotSystemManagers::ChechAndGetPromotGameReadyInfo(std::vector<ReadyGroup>& groups,
                                                                std::vector<PromotResourceType>& kinds) {
    if (kinds.empty()) return nullptr;
    // Sorts the caller's own list, so that the same kinds in another order find the same group.
    // Repeated kinds are kept, so a list with one twice is a different group.
    if (kinds.size() > 1) std::sort(kinds.begin(), kinds.end());
    // Searches from the newest group back.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        if (CheckSameResourceTypesArray((*it)->resourceTypes, kinds)) return *it;
    auto group = std::make_shared<PromotResourceReadyInfo>();
    group->resourceTypes = kinds;
    // The list and the slots share ownership, so all slots with these kinds see one ready list.
    groups.push_back(group);
    return group;
}

ReadyGroup PromotSystemManagers::ChechAndGetPromotGameReadyInfo(std::vector<PromotResourceType>& kinds) {
    return ChechAndGetPromotGameReadyInfo(unSpeicalItemResourceReadyInfoList, kinds);
}

void PromotSystemManagers::CheckGroup(ReadyGroup& group, std::vector<PromotResourceType>& kinds) {
    // A group that still fits is kept without a search. Kinds in another order do not match at
    // first; they are sorted and then lead to the existing group.
    if (!group || !CheckSameResourceTypesArray(group->resourceTypes, kinds))
        group = ChechAndGetPromotGameReadyInfo(kinds);
}

bool PromotSystemManagers::IsPromotResourceReady(ReadyGroup& group, std::vector<PromotResourceType>& kinds) {
    if (kinds.empty() || !enablePromot()) return false;
    // Must run before the group's games are read: a new slot has no group yet, and after a change
    // of kinds the former group's games would answer for the new ones.
    CheckGroup(group, kinds);
    if (!group) return false;
    return IsPromotReady(group->resourceReadyGames, group, kinds,
                         [this](ReadyGroup& g, std::vector<PromotResourceType>& k, const PromotGame& cull) {
                             return GetPromotResourceInfo(g, k, cull);
                         });
}

PromotGame PromotSystemManagers::GetPromotResourceInfo(ReadyGroup& group, bool requireReady,
                                                       std::vector<PromotResourceType>& kinds,
                                                       const PromotGame& cullItem) {
    if (kinds.empty()) return nullptr;
    CheckGroup(group, kinds);
    if (!group) return nullptr;
    // The ready list belongs to the group, so a scan made for one slot also serves the others with
    // the same kinds.
    return Pick(promotGames, group->resourceReadyGames, kinds, requireReady, cullItem);
}

bool PromotSystemManagers::IsPromotResourceReady(int gameCount, const std::vector<PromotResourceType>& kinds) {
    // A negative count becomes 0 and a large one is cut to the list: 5 with three games checks
    // three. A count of 0, or an empty list, gives true.
    size_t n = std::min(promotGames.size(), static_cast<size_t>(std::max(gameCount, 0)));
    // Stops at the first game that is not ready, so downloads for later games begin only once the
    // earlier ones are complete.
    for (size_t i = 0; i < n; ++i)
        if (!IsGameReady(*promotGames[i], kinds, true)) return false;
    return true;
}

void PromotSystemManagers::RefreshAllReadyLists() {
    // The results are dropped; the calls are made to fill ready lists that are still empty and to
    // start downloads for them.
    IsPromotBannerReady();
    IsPromotInterstitialReady();
    IsPromotFullScreenInterstitialReady();
    IsPromotVideoReady();
}

void PromotSystemManagers::CheckAutoFreshResourceReadyGameList() {
    // The countdown stands still while no new kind has been loaded.
    if (requireAutoFreshResourceTypes.empty()) return;
    if (autoFreshResourceTypeTimeLeft > 0) autoFreshResourceTypeTimeLeft -= GetEngine().GetClock().UnscaledDeltaTime();
    // Kinds loaded in the meantime gather in the list and are handled together when the time runs
    // out.
    if (autoFreshResourceTypeTimeLeft > 0) return;
    autoFreshResourceTypeTimeLeft = autoFreshResourceTypeTimeInterval;
    // Does work only while the banner's ready list is empty, as IsPromotReady returns early
    // otherwise; the same goes for the other placements below.
    if (ContainOneTargetResourceType(requireAutoFreshResourceTypes, promotBannerResourceTypes)) IsPromotBannerReady();
    if (ContainOneTargetResourceType(requireAutoFreshResourceTypes, promotInterstitialResourceTypes))
        IsPromotInterstitialReady();
    if (ContainOneTargetResourceType(requireAutoFreshResourceTypes, promotFullScreenInterstitialResourceTypes))
        IsPromotFullScreenInterstitialReady();
    if (ContainOneTargetResourceType(requireAutoFreshResourceTypes, promotVideoResourceTypes)) IsPromotVideoReady();
    // Cleared after all four placements have been compared with it, since one kind can serve
    // several of them.
    requireAutoFreshResourceTypes.clear();
}

}  // namespace PromotSystem
