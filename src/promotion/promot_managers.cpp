/*
 * Runs the promotion's dealings with the server and holds the game lists they fill. Start or Init
 * asks for the promotion flag, its reply asks for the promoted games, and that reply asks for
 * pages of other games, so the callbacks alone keep the order. Installed games leave the promoted
 * list and are replaced from those pages. Views that ask too early wait in two callback lists,
 * served as pages and replacements arrive. Clicks and displays are queued and sent in batches.
 * Server exchanges are recorded, so Init can stop them before it empties the shared lists.
 */
#include "promotion/promot_managers.h"

#include <algorithm>

#include "ads/sdk_manager.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/http.h"
#include "promotion/promot_ad_side.h"
#include "promotion/promot_cache.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_platform.h"
#include "promotion/server_connector.h"

// Reached by name: the fields below, and Init, for content and the harness.

namespace PromotSystem {

namespace {

// The run's one manager and whether Instance may still build it from the template.
struct Singleton {
    engine::Ref<PromotSystemManagers> instance;
    // Cleared when Instance finds a manager or tries the template, so the template is tried at
    // most once a run.
    bool firstInit = true;
};
engine::RunLocal<Singleton> singleton;

constexpr const char* kTemplate = "PromotSystemManagers";

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// ---- The singleton and its start ----

PromotSystemManagers* PromotSystemManagers::Instance() {
    // Tries the kept reference first, then a manager in the scene, then the template. Callers have
    // to expect null: there may be no engine, or the template may be missing or lack the
    // component.
    Singleton& s = *singleton;
    if (!s.instance) {
        auto* engine = engine::Engine::CurrentOrNull();
        if (!engine) return nullptr;
        // A manager that a scene brings wins over the template, even if its Start has not run yet.
        if (auto* found = engine->FindObjectOfType<PromotSystemManagers>()) {
            s.instance = engine::Ref<PromotSystemManagers>(found);
            s.firstInit = false;
            found->Object().SetName(kTemplate);
        }
        if (!s.instance && s.firstInit) {
            // Cleared before the build, so a failed one is not repeated on each call, and a call
            // to Instance from inside it can't build a second manager.
            s.firstInit = false;
            if (auto* o = engine->Instantiate(kTemplate)) {
                if (auto* m = o->GetComponent<PromotSystemManagers>()) {
                    s.instance = engine::Ref<PromotSystemManagers>(m);
                    o->SetName(kTemplate);
                }
            }
        }
    }
    return s.instance.Get();
}

void PromotSystemManagers::Start() {
    // One manager a run: a scene that brings its own while another runs leaves the first alone.
    Singleton& s = *singleton;
    // Reached when Instance or an earlier Start has already chosen another manager. Returning here
    // keeps this copy from replacing the ad facade's link or starting a request chain of its own.
    if (s.instance && s.instance.Get() != this) {
        PromotDebug::LogError("A second PromotSystemManagers is removed", &Object());
        GetEngine().Destroy(Object());
        return;
    }
    s.instance = engine::Ref<PromotSystemManagers>(this);
    // The lists and the running exchanges belong to the whole run, so the object has to outlive
    // the scene that brought it.
    GetEngine().DontDestroyOnLoad(Object());
    // The ad facade reaches the house interstitials, the more-games views and the store pages here.
    *SDKManager::promotion = std::make_shared<PromotAdSide>();
    // Set before Init, so that the switch already holds for whatever the first requests log.
    PromotDebug::SetDebug(debugFlag);
    Init(true);
}

// Puts the manager back to its starting state and begins the request chain. A full restart asks
// for the flag again; a partial one keeps the flag it has and starts at the promoted list.
void PromotSystemManagers::Init(bool forceClearAll) {
    // A full restart drops everything in flight; a partial one keeps the downloads, whose files
    // stay good whatever the lists say next.
    if (forceClearAll) {
        // The running work is stopped before the lists are emptied: a late reply would otherwise
        // fill them with games from before the restart.
        StopAllRoutines();
    } else {
        for (auto id : exchanges) StopRoutine(id);
    }
    exchanges.clear();
    culledPagesInRow = 0;
    // The count of restarts is kept by a partial restart, so it goes on adding up across them.
    if (forceClearAll) {
        expiredRestarts = 0;
        nextExpiredRestartAt = 0;
        ClampCacheResourceCount();
        if (PromotPlatForm::RunsInEditor()) simulateInstallInEditor = false;
    }
    // The full interval starts over, so no automatic refresh falls due right after the restart.
    autoFreshResourceTypeTimeLeft = autoFreshResourceTypeTimeInterval;
    requireAutoFreshResourceTypes.clear();
    // The placements go before the lists below are emptied, since they show games taken from them.
    DestroyPlacements();
    if (forceClearAll) promotFlag = PromotResponseBodyPromotFlag();
    // Each restart gives both requests a new single retry.
    hasRetryRequestPromotFlag = false;
    hasRetryRequestPromotList = false;
    for (PromotGameList* list : {&promotGames, &promotBannerResourceReadyGames, &promotInterstitialGames,
                                 &promotInterstitialResourceReadyGames, &promotFullScreenInterstitialGames,
                                 &promotFullScreenInterstitialResourceReadyGames, &promotVideoGames,
                                 &promotVideoResourceReadyGames, &promotGames_Installed, &promotGames_Addition})
        list->clear();
    // The groups themselves stay, as does what each is meant for; only their ready games go.
    for (auto& group : unSpeicalItemResourceReadyInfoList) group->resourceReadyGames.clear();
    // Pages count from 1. A page number of -1 marks the end of the list, and a page size of -1
    // means it has not been learnt yet.
    unPromotGamesCurrentPage = 1;
    unPromotGamesPageElementCount = -1;
    unPromotGames.clear();
    waitingInfoLoaderList.clear();
    expiresUrlInfoLoaderList.clear();
    if (forceClearAll) {
        inRequestingInfoLoaderList.clear();
        items.clear();
    } else {
        // Loaders that succeeded or are still downloading are kept. One that was waiting or had
        // failed is dropped, as the waiting list has just been emptied and nothing would start it.
        for (auto& kind : items)
            std::erase_if(kind.loaders, [this](const LoaderPtr& l) {
                return l->state != PromotResourceInfoLoaderState::Success &&
                       !PromotResourceInfoLoader::Contains(inRequestingInfoLoaderList, *l);
            });
    }
    lockBannerItems.clear();
    ResetBannerWish();
    // Statistics not yet sent are dropped here with their queues, and the sending gap is counted
    // from time 0 again.
    preSendClickEventTime = preSendDisplayEventTime = 0;
    currentClickEventIds.clear();
    inSendingClickEventIds.clear();
    currentDisplayedEventIds.clear();
    inSendingDisplayedEventIds.clear();
    // Waiting views are forgotten without a call to their callbacks.
    cacheGetPromotGameInfosCallbacks.clear();
    cacheGetUnPromotGameInfosCallbacks.clear();
    // Comes last, because a request can fail at once and run its handler before this method
    // returns; the handler must find the cleared state.
    if (forceClearAll)
        RequestPromotFlagFromServer();
    else
        RequestPromotListFromServer();
}

void PromotSystemManagers::Update() {
    Singleton& s = *singleton;
    // Covers a run whose reference is empty although this manager is alive.
    if (!s.instance) s.instance = engine::Ref<PromotSystemManagers>(this);
    std::string scene = GetEngine().Scenes().Active() ? GetEngine().Scenes().Active()->Name() : "";
    // The first scene seen is just remembered. A later change of name triggers the check for
    // installed games, as the player may have installed one in the meantime. Loading a scene of
    // the same name again is not noticed.
    if (nowLoadScene.empty())
        nowLoadScene = scene;
    else if (scene != nowLoadScene)
        CheckAndRemoveInstallGames();
    CheckAutoFreshResourceReadyGameList();
}

// ---- Properties ----

std::string PromotSystemManagers::bundle() {
    // A bundle set in the content wins; the application's own id fills in only when that field is
    // empty, and is then kept.
    if (_bundle.empty()) _bundle = GetEngine().Config().applicationId;
    return _bundle;
}

PromotPlatformType PromotSystemManagers::platform() {
    // Whatever is not an iPhone counts as Android, the desktop included. A platform set in the
    // content is left as it is.
    if (_platform == PromotPlatformType::Unknown)
        _platform = GetEngine().GetPlatform() == engine::Platform::IPhone ? PromotPlatformType::IOS
                                                                          : PromotPlatformType::Android;
    return _platform;
}

// Changes the rule for later checks only: games already moved out of or into the promoted list
// stay where they are.
void PromotSystemManagers::SetCullInstallFlag(bool flag) {
    PromotDebug::PrintMessage(std::string("Change cullInstalledGames from :") + TrueFalse(_cullInstalledGames) +
                              " -> To " + TrueFalse(flag));
    _cullInstalledGames = flag;
}

bool PromotSystemManagers::inActioning() { return ServerConnector::inActioning(); }

bool PromotSystemManagers::IsInstalled(const PromotResponseBodyGameInfo& info) {
    // In the editor about one game in four is reported as installed. The draw is made anew on each
    // call, so the same game can get different answers.
    if (simulateInstallInEditor && PromotPlatForm::RunsInEditor()) {
        if (GetEngine().GetRandom().Range(0.0f, 1.0f) < 0.25f) {
            PromotDebug::PrintMessage("Simulate " + info.name + " is Installed");
            return true;
        }
        return false;
    }
    return PromotPlatForm::IsInstalled(info);
}

// ---- Request chain ----

void PromotSystemManagers::RequestPromotFlagFromServer() {
    PromotDebug::PrintMessage("RequestPromotFlagFromServer:", &Object());
    // The handlers capture this manager, so the exchange goes through StartExchange, where Init
    // can stop it.
    StartExchange(ServerConnector::RequestGamePromotFlag(
        bundle(), platform(), [this](PromotResponseBodyPromotFlag& r) { OnPromotFlag(r); },
        [this](const std::string& text) { OnPromotFlagFail(text); }));
}

void PromotSystemManagers::OnPromotFlag(PromotResponseBodyPromotFlag& reply) {
    PromotDebug::PrintMessage("RequestPromotFlagSuccess:" + reply.ResponeState(), &Object());
    // The flag is stored before the next steps, since the list request asks enablePromot and the
    // market links read it.
    promotFlag = reply;
    // Not waited for: the list request goes out whatever becomes of the start event.
    SendGameStart();
    RequestPromotListFromServer();
}

void PromotSystemManagers::OnPromotFlagFail(const std::string& text) {
    PromotDebug::LogError("RequestPromotFlagFail:" + text, &Object());
    // An earlier request is still marked in flight, and this one goes out all the same: its own
    // reply, not a second request, carries the chain on.
    if (text == PromotDebug::WaitForLastOneRequest) return;
    // One retry for each Init. A second failure ends the chain here.
    if (hasRetryRequestPromotFlag) return;
    hasRetryRequestPromotFlag = true;
    // A text holding both "code" and "2001" is not tried again, and the retry counts as used.
    if (text.find("code") != std::string::npos && text.find("2001") != std::string::npos) return;
    PromotDebug::PrintMessage("Retry RequestPromotFlagFromServer", &Object());
    RequestPromotFlagFromServer();
}

void PromotSystemManagers::RequestPromotListFromServer() {
    PromotDebug::PrintMessage("RequestPromotListFromServer:", &Object());
    // A disabled promotion takes the same way as a failed request, so there is a single place
    // where the chain ends.
    if (!enablePromot()) {
        OnPromotListFail(PromotDebug::HasDisablePromot);
        return;
    }
    StartExchange(ServerConnector::RequestPromotGameList(
        bundle(), platform(), [this](PromotResponseBodyOnPromotGames& r) { OnPromotList(r); },
        [this](const std::string& text) { OnPromotListFail(text); }, promotListResourceTypes));
}

void PromotSystemManagers::OnPromotListFail(const std::string& text) {
    PromotDebug::LogError("RequestPromotListFail:" + text, &Object());
    // A disabled promotion is not retried, since asking again would fail the same way. Otherwise
    // there is one retry for each Init.
    if (!enablePromot() || hasRetryRequestPromotList) return;
    hasRetryRequestPromotList = true;
    PromotDebug::PrintMessage("Retry RequestPromotListFromServer", &Object());
    RequestPromotListFromServer();
}

// The replies are only logged and change no state, so the handlers don't capture the manager.
void PromotSystemManagers::SendGameStart() {
    StartExchange(ServerConnector::SendGameStartEvent(
        bundle(), platform(),
        [](PromotResponseBodyMessage& r) { PromotDebug::PrintMessage("SendGameStartEventSuccess:" + r.ToString()); },
        [](const std::string& text) { PromotDebug::LogError("SendGameStartEventFail:" + text); }, false));
}

// ---- Building the promoted list ----

void PromotSystemManagers::OnPromotList(PromotResponseBodyOnPromotGames& reply) {
    try {
        // Rebuilds the promoted lists from the reply. Waiting views are not served yet: they get
        // the list after the first page of other games has had a chance to replace the installed
        // ones.
        promotGames.clear();
        promotGames_Installed.clear();
        // Inner games come before outer ones, and the filters below keep that order.
        promotGames.insert(promotGames.end(), reply.inner_games.begin(), reply.inner_games.end());
        promotGames.insert(promotGames.end(), reply.ext_games.begin(), reply.ext_games.end());
        PromotDebug::PrintMessage(
            "RequestPromotListSuccess:" + reply.ResponeState() + ", game count:" + std::to_string(promotGames.size()),
            &Object());
        if (cullInstalledGames()) {
            PromotGameList kept;
            // Each game goes to exactly one list. The installed ones are counted later to know how
            // many replacements to look for.
            for (auto& game : promotGames) (IsInstalled(*game) ? promotGames_Installed : kept).push_back(game);
            promotGames = std::move(kept);
        }
        promotInterstitialGames.clear();
        for (auto& game : promotGames)
            if (game->interstitial) promotInterstitialGames.push_back(game);
        // If no game is marked for interstitials, all of them may be used, so the placement isn't
        // left empty for want of a mark.
        if (promotInterstitialGames.empty()) promotInterstitialGames = promotGames;
        // Both copies are taken before the first filter. A game with a video but no interstitial
        // picture would otherwise be lost to the video list as well.
        promotFullScreenInterstitialGames = promotInterstitialGames;
        promotVideoGames = promotInterstitialGames;
        CullUnMatchResourceTypesGameList(promotInterstitialGames, promotInterstitialResourceTypes);
        CullUnMatchResourceTypesGameList(promotFullScreenInterstitialGames, promotFullScreenInterstitialResourceTypes);
        CullUnMatchResourceTypesGameList(promotVideoGames, promotVideoResourceTypes);
        // The ready lists still name games of the old list, so they are emptied and then worked
        // out again from the new one.
        promotBannerResourceReadyGames.clear();
        promotInterstitialResourceReadyGames.clear();
        promotFullScreenInterstitialResourceReadyGames.clear();
        promotVideoResourceReadyGames.clear();
        RefreshAllReadyLists();
        // Asks for the first page in any case, since it holds both the replacements and the games
        // of the other views.
        RequestUnPromotListFromServer();
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("Callback Excute Error:") + e.what(), &Object());
    }
}

// ---- Pages of other games ----

void PromotSystemManagers::RequestUnPromotListFromServer() {
    PromotDebug::PrintMessage("RequestUnPromotListFromServer : target Page " + std::to_string(unPromotGamesCurrentPage),
                              &Object());
    auto fail = [this](const std::string& text) {
        PromotDebug::LogError("RequestUnPromotListFail:" + text, &Object());
        // Without this page no replacement can come: views of the promoted list get it as it is.
        if (text != PromotDebug::WaitForLastOneRequest) ServePromotRequests();
    };
    if (!enablePromot()) {
        fail(PromotDebug::HasDisablePromot);
        return;
    }
    // Past the end there is no request to make. Failing at once also serves the views of the
    // promoted list.
    if (unPromotGamesCurrentPage == -1) {
        fail(PromotDebug::HasReachTheEnd);
        return;
    }
    // Kept by value in the handler, because the current page may have moved on by the time the
    // reply comes.
    int page = unPromotGamesCurrentPage;
    StartExchange(ServerConnector::RequestUnPromotGameList(
        bundle(), platform(), page, [this, page](PromotResponseBodyUnPromotGames& r) { OnUnPromotPage(r, page); }, fail,
        unPromotResourceTypes));
}

void PromotSystemManagers::OnUnPromotPage(PromotResponseBodyUnPromotGames& reply, int page) {
    // A page asked for twice is taken once: the second copy would repeat its games and skip a page.
    if (page != unPromotGamesCurrentPage) {
        PromotDebug::LogError("RequestUnPromotListSuccess of page " + std::to_string(page) + " while at page " +
                              std::to_string(unPromotGamesCurrentPage) + ", dropped");
        return;
    }
    try {
        // A working copy: games used as replacements are taken out of it, and what remains goes to
        // unPromotGames.
        PromotGameList games = reply.games;
        PromotDebug::PrintMessage("GetUnPromotListSuccess:" + reply.ResponeState() +
                                      ", current page :" + std::to_string(unPromotGamesCurrentPage) +
                                      ", game Count :" + std::to_string(games.size()),
                                  &Object());
        if (games.empty()) {
            PromotDebug::PrintMessage("RequestUnPromotListSuccess Reach End page :" +
                                      std::to_string(unPromotGamesCurrentPage));
            unPromotGamesCurrentPage = -1;
            // Nothing can replace the installed games any more: the promoted list is what it is.
            ServePromotRequests();
        } else {
            ++unPromotGamesCurrentPage;
            // Learnt once, from the first page that has games, and before any are filtered out. If
            // 20 arrive and 5 are dropped, the page size is still 20.
            if (unPromotGamesPageElementCount <= 0) unPromotGamesPageElementCount = static_cast<int>(games.size());
            CullUnMatchResourceTypesGameList(games, unPromotResourceTypes);
            if (cullInstalledGames()) std::erase_if(games, [this](const PromotGame& g) { return IsInstalled(*g); });
            // One page with a game to show sets the count back to 0. With a limit of 3, pages 4, 5
            // and 6 all coming out empty would end the paging.
            culledPagesInRow = games.empty() ? culledPagesInRow + 1 : 0;
            if (culledPagesInRow >= maxCulledPagesInRow) {
                // Page after page with nothing to show: asking on would never stop.
                PromotDebug::LogError("RequestUnPromotListSuccess: " + std::to_string(culledPagesInRow) +
                                      " pages in a row without a game to show, paging ends at page " +
                                      std::to_string(unPromotGamesCurrentPage - 1));
                unPromotGamesCurrentPage = -1;
            }
            // Looks for replacements while fewer are under way than games were removed.
            if (promotGames_Addition.size() < promotGames_Installed.size() && !games.empty()) {
                PromotGameList batch;
                std::vector<size_t> taken;
                // Fixed before the loop, since the list grows inside it. With 3 installed and 1
                // under way, a is 1 and the loop ends at i = 2, so at most two games are taken.
                size_t a = promotGames_Addition.size();
                for (size_t i = 0; a + i < promotGames_Installed.size() && i < games.size(); ++i) {
                    const PromotGame& game = games[i];
                    try {
                        // Looked at again for each game: with culling switched off since the list
                        // came, no replacement is wanted.
                        if (!cullInstalledGames() || IsInstalled(*game)) continue;
                        PromotDebug::PrintMessage("Replace Promot Target :" + promotGames_Installed[a + i]->ToString() +
                                                  " with :" + game->ToString());
                        promotGames_Addition.push_back(game);
                        batch.push_back(game);
                        taken.push_back(i);
                    } catch (const std::exception& e) {
                        PromotDebug::LogError("Deal Addition Game Error At " + game->name + ", Error:" + e.what());
                    }
                }
                // Erased from the back, so the positions still to come stay valid. For positions 0
                // and 2, erasing 0 first would move the third game to 1.
                for (size_t k = taken.size(); k-- > 0;) games.erase(games.begin() + static_cast<long>(taken[k]));
                // With replacements under way the waiting views are served by OnAddition or
                // OnAdditionFail instead, so they get the completed list.
                if (batch.empty())
                    ServePromotRequests();
                else
                    RequestAdditionResourceFromServer(batch);
            } else {
                ServePromotRequests();
            }
            // What is left after the filters and the replacements is added at the end, so the
            // start positions views have already used keep their games.
            unPromotGames.insert(unPromotGames.end(), games.begin(), games.end());
        }
        ServeUnPromotRequests();
        // A view may need more than this page gave, so the next one is asked for. This can't run
        // on for ever: at the end of the list the request fails at once without coming back here.
        if (!cacheGetUnPromotGameInfosCallbacks.empty()) RequestUnPromotListFromServer();
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("RequestUnPromotListSuccess Error:") + e.what(), &Object());
    }
}

void PromotSystemManagers::RequestAdditionResourceFromServer(const PromotGameList& batch) {
    // The batch is already in promotGames_Addition, so giving up has to go through the failure
    // handler, which puts it back.
    if (!enablePromot()) {
        OnAdditionFail(PromotDebug::HasDisablePromot);
        return;
    }
    // A replacement has to have the same kinds of resource as the promoted games, so that list of
    // kinds is asked for each game.
    std::vector<std::string> kinds = JsonCustom::EnumIntToString(promotListResourceTypes);
    std::vector<PromotRequestBodyGameResource> body;
    for (const auto& game : batch) body.emplace_back(game->game_id, kinds);
    StartExchange(ServerConnector::RequestGamePromotResources(
        [this](PromotResponseBodyAdditionPromotGames& r) { OnAddition(r); },
        [this](const std::string& text) { OnAdditionFail(text); }, std::move(body)));
}

void PromotSystemManagers::OnAddition(PromotResponseBodyAdditionPromotGames& reply) {
    try {
        PromotDebug::PrintMessage("RequestAdditionResourceSuccess: result count " +
                                  std::to_string(reply.results.size()) + " old Promot Game Count " +
                                  std::to_string(promotGames.size()));
        for (const PromotGame& result : reply.results) {
            try {
                // Results are matched by id, not by position, so the server may answer in another
                // order or leave games out.
                auto it = std::find_if(promotGames_Addition.begin(), promotGames_Addition.end(),
                                       [&](const PromotGame& g) { return g->game_id == result->game_id; });
                if (it == promotGames_Addition.end()) {
                    PromotDebug::LogError("Unknow Addition Game Id:" + result->game_id);
                    continue;
                }
                auto i = it - promotGames_Addition.begin();
                // Held here because the erase further down removes the list's entry and makes the
                // iterator invalid.
                PromotGame waiting = *it;
                // The new resources are checked before they are taken over. A game lacking one of
                // the kinds goes back among the other games with the resources it had.
                if (ContainTargetResourceTypes(*result, promotListResourceTypes)) {
                    waiting->resources = result->resources;
                    promotGames.push_back(waiting);
                    PromotDebug::PrintMessage(
                        "Replace Promot Success :" + promotGames_Installed[static_cast<size_t>(i)]->ToString() +
                        " with :" + waiting->ToString());
                } else {
                    PromotDebug::LogError(
                        "Replace Promot Fail, Un Contain Promot Resource Type return back to unPromot " +
                        waiting->name);
                    unPromotGames.push_back(waiting);
                }
                // Done on both ways, since the game has its place now and is no longer waiting.
                promotGames_Addition.erase(it);
                if (static_cast<size_t>(i) < promotGames_Installed.size())
                    promotGames_Installed.erase(promotGames_Installed.begin() + i);
            } catch (const std::exception& e) {
                PromotDebug::LogError("Error Deal Addition Game Id:" + result->game_id + "->" + e.what());
            }
        }
        // Served even if no result could be used: the views waited for the replacements, and there
        // is nothing further to wait for.
        ServePromotRequests();
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("RequestAdditionResourceSuccess exception:") + e.what());
    }
}

void PromotSystemManagers::OnAdditionFail(const std::string& text) {
    PromotDebug::LogError("RequestAdditionResourceFail:" + text);
    // The games return to the front of the other games. promotGames_Installed keeps its entries,
    // so a later page can try to replace them again.
    unPromotGames.insert(unPromotGames.begin(), promotGames_Addition.begin(), promotGames_Addition.end());
    promotGames_Addition.clear();
    // The promoted list will not grow now; the views waiting for it get what there is.
    ServePromotRequests();
}

// ---- Pending view requests ----

RequestPtr PromotSystemManagers::GetPromotGameInfos(engine::SceneObject& view,
                                                    std::function<void(const PromotGameList*)> callback) {
    // The callback can run before this method returns, when promoted games are already there.
    // Otherwise the request waits until they come or its view is destroyed.
    auto request = std::make_shared<GetGameInfoRequest>();
    request->item = engine::Ref<engine::SceneObject>(&view);
    request->callback = std::move(callback);
    request->state = PromotResourceInfoLoaderState::InRequesting;
    cacheGetPromotGameInfosCallbacks.push_back(request);
    ServePromotRequests();
    return request;
}

RequestPtr PromotSystemManagers::GetUnPromotGameInfos(engine::SceneObject& view,
                                                      std::function<void(const PromotGameList*)> callback,
                                                      int startIndex) {
    // Start index counts games, not pages. As with the promoted list, the callback can run before
    // the method returns.
    auto request = std::make_shared<GetGameInfoRequest>();
    request->item = engine::Ref<engine::SceneObject>(&view);
    request->callback = std::move(callback);
    request->targetIndex = startIndex;
    request->state = PromotResourceInfoLoaderState::InRequesting;
    cacheGetUnPromotGameInfosCallbacks.push_back(request);
    ServeUnPromotRequests();
    // While a request is running, its reply serves this view and asks for the next page if that
    // was not enough.
    if (inActioning()) return request;
    // Another page is needed when the held games don't fill the view's page. With 35 held, a page
    // size of 20 and a start at 20, 35 is below 40, so one is asked for. An unknown page size
    // means no page with games has come yet, so nothing is asked for here.
    if (static_cast<int>(unPromotGames.size()) < startIndex + unPromotGamesPageElementCount &&
        !HasReachUnPromotListEnd() && unPromotGamesPageElementCount > 0)
        RequestUnPromotListFromServer();
    return request;
}

void PromotSystemManagers::ServeRequests(std::vector<RequestPtr>& list,
                                         const GetGameInfoRequest::InvokRequestMethod& serve) {
    // A callback may register another request: walk a copy.
    std::vector<RequestPtr> walk = list;
    std::vector<GetGameInfoRequest*> done;
    for (auto& request : walk) {
        // A request whose view is gone is dropped without a call. The rest leave the list when
        // serve returns true; false keeps them waiting.
        if (!request->item || serve(*request)) done.push_back(request.get());
    }
    // Compares against the requests just handled, so those a callback has added meanwhile stay in
    // the list. The copy keeps the handled ones alive until this is done.
    std::erase_if(list,
                  [&](const RequestPtr& r) { return std::find(done.begin(), done.end(), r.get()) != done.end(); });
}

void PromotSystemManagers::ServePromotRequests() {
    ServeRequests(cacheGetPromotGameInfosCallbacks, [this](GetGameInfoRequest& r) { return ServePromot(r); });
}

void PromotSystemManagers::ServeUnPromotRequests() {
    ServeRequests(cacheGetUnPromotGameInfosCallbacks, [this](GetGameInfoRequest& r) { return ServeUnPromot(r); });
}

bool PromotSystemManagers::ServePromot(GetGameInfoRequest& request) {
    // An empty list is not an answer: the request goes on waiting, since games may still come.
    if (promotGames.empty() || !request.callback) return false;
    request.state = PromotResourceInfoLoaderState::Success;
    try {
        // The callback gets a copy, which it may walk while the manager changes its own list. The
        // pointer is good only during the call.
        PromotGameList copy = promotGames;
        request.callback(&copy);
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("Invoke PromotGameInfosCallback Error:") + e.what());
    }
    // A callback that threw still counts as served, so it is not called again on the next round.
    return true;
}

bool PromotSystemManagers::ServeUnPromot(GetGameInfoRequest& request) {
    bool end = HasReachUnPromotListEnd();
    if (unPromotGames.empty() && !end) return false;
    int s = request.targetIndex;
    int held = static_cast<int>(unPromotGames.size());
    int pageSize = unPromotGamesPageElementCount;
    if (s < 0 || !request.callback) return false;
    // An empty first page ends the list before its size is learnt; the view still gets its answer.
    if (!(pageSize > 0 || end)) return false;
    // A full page has to be there, unless no more games will come. With a page size of 20, a start
    // at 40 and 47 held, the view waits for 60, or for the end.
    if (!(held >= s + pageSize || end)) return false;
    // Cut to what is held, so a start past the end gives an empty part. In the example above, at
    // the end of the list, 7 games are handed over.
    int available = std::max(0, held - std::min(s, held));
    int n = pageSize > 0 ? std::min(pageSize, available) : available;
    request.state = PromotResourceInfoLoaderState::Success;
    try {
        int from = std::min(s, held);
        PromotGameList part(unPromotGames.begin() + from, unPromotGames.begin() + from + n);
        request.callback(&part);
        // A second call with null tells the view that nothing follows. It is made only when the
        // part reaches the last held game and no page is left to ask for.
        if (from + n >= held && end) request.callback(nullptr);
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("Invoke UnPromotGameInfosCallBack Error:") + e.what());
    }
    return true;
}

// ---- Installed games ----

void PromotSystemManagers::CheckAndRemoveInstallGames() {
    auto* scene = GetEngine().Scenes().Active();
    // Updated before the early returns below; otherwise Update would see the old name and come
    // here on each call.
    nowLoadScene = scene ? scene->Name() : "";
    if (!cullInstalledGames()) return;
    if (!enablePromot() || promotGames.empty()) {
        PromotDebug::PrintMessage(std::string("CheckAndRemoveInstallGameCount :  enablePromot -> ") +
                                  TrueFalse(enablePromot()) + " -> promotGames count -> " +
                                  std::to_string(promotGames.size()));
        return;
    }
    // The ids are gathered first, because removing games while walking promotGames would break the
    // walk.
    std::vector<std::string> ids;
    for (const auto& game : promotGames)
        if (IsInstalled(*game)) ids.push_back(game->game_id);
    // Switched off after the draws above, so simulated installs don't go on removing games at
    // later scene changes.
    simulateInstallInEditor = false;
    for (const auto& id : ids) {
        // Views and placements choose from different lists, so the game has to leave all of them,
        // or one could still offer it.
        for (PromotGameList* list :
             {&promotGames, &promotBannerResourceReadyGames, &promotInterstitialGames,
              &promotInterstitialResourceReadyGames, &promotFullScreenInterstitialGames,
              &promotFullScreenInterstitialResourceReadyGames, &promotVideoGames, &promotVideoResourceReadyGames})
            RemoveInstallGameFromList(*list, id);
    }
    PromotDebug::PrintMessage("CheckAndRemoveInstallGames : Remove Count :" + std::to_string(ids.size()));
    // Starts over only when this pass took the last game. A partial restart is enough, because the
    // promotion flag still holds and finished downloads can be used again.
    if (!ids.empty() && promotGames.empty()) {
        PromotDebug::LogError("CheckAndRemoveInstallGames : Empty Game List -->  Init :");
        Init(false);
    }
}

// ---- List filters ----

void PromotSystemManagers::RemoveInstallGameFromList(PromotGameList& list, const std::string& gameId) {
    // Removes each entry with this id, so a game listed twice is gone after one call.
    std::erase_if(list, [&](const PromotGame& g) { return g->game_id == gameId; });
}

void PromotSystemManagers::CullUnMatchResourceTypesGameList(PromotGameList& list,
                                                            const std::vector<PromotResourceType>& kinds) {
    // A game stays only if it has a resource of each kind asked for. With two kinds asked for and
    // one found it is removed; with no kinds given, nothing is.
    std::erase_if(list, [&](const PromotGame& g) {
        bool keep = true;
        for (auto kind : kinds)
            if (!g->GetResource(kind, true)) keep = false;
        return !keep;
    });
}

bool PromotSystemManagers::ContainTargetResourceTypes(const PromotResponseBodyGameInfoAndResource& game,
                                                      const std::vector<PromotResourceType>& kinds) {
    // All kinds have to be there, so an empty list of kinds is met by any game.
    for (auto kind : kinds)
        if (!game.GetResource(kind, false)) return false;
    return true;
}

bool PromotSystemManagers::ContainOneTargetResourceType(const std::vector<PromotResourceType>& list,
                                                        const std::vector<PromotResourceType>& kinds) {
    // One match is enough, unlike the check above, and an empty list of kinds gives false.
    for (auto kind : kinds)
        if (std::find(list.begin(), list.end(), kind) != list.end()) return true;
    return false;
}

// ---- Cache ----

void PromotSystemManagers::ClampCacheResourceCount() {
    // The limits are passed with videos first, then images.
    PromotCache::ClaimCachesDirFiles(maxVideoCacheResourceCount, maxImageCacheResourceCount);
}

// ---- Statistics ----

void PromotSystemManagers::AddClickEvent(const PromotResponseBodyGameInfo& game,
                                         const std::vector<std::string>& resourceIds, const engine::Entity* context) {
    // A click is queued and a send is tried straight away; TrySendEvents may still hold it back
    // until the gap has passed.
    QueueEvent(Clicks(), game.name, PromotEventBodyPromotIDs(game.game_id, resourceIds), context);
    TrySendEvents(Clicks());
}

void PromotSystemManagers::AddDisplayedEvent(const PromotResponseBodyGameInfo& game,
                                             const std::vector<std::string>& resourceIds, bool checkSendCondition,
                                             const engine::Entity* context) {
    QueueEvent(Displays(), game.name, PromotEventBodyPromotIDs(game.game_id, resourceIds), context);
    // Without the flag the entry just waits for a later display that does try to send.
    if (checkSendCondition) TrySendEvents(Displays());
}

void PromotSystemManagers::AddClickEvent(const PromotDetailFillItem& view) {
    // A view that has not been filled has no game to report.
    if (!view.gameInfo) return;
    QueueEvent(Clicks(), view.gameInfo->name, PromotEventBodyPromotIDs(view), &view.Object());
    TrySendEvents(Clicks());
}

void PromotSystemManagers::AddDisplayedEvent(const PromotDetailFillItem& view, bool checkSendCondition) {
    if (!view.gameInfo) return;
    QueueEvent(Displays(), view.gameInfo->name, PromotEventBodyPromotIDs(view), &view.Object());
    if (checkSendCondition) TrySendEvents(Displays());
}

void PromotSystemManagers::QueueEvent(const EventQueue& queue, const std::string& gameName,
                                      PromotEventBodyPromotIDs entry, const engine::Entity* context) {
    // An event without resource ids is logged and dropped, so it never reaches a batch.
    if (entry.resource_ids.empty()) {
        PromotDebug::LogError(gameName + " -> Null Promot Event Resource Ids of " + gameName + ", ", context);
        return;
    }
    queue.current->push_back(std::move(entry));
}

void PromotSystemManagers::TrySendEvents(const EventQueue& queue) {
    auto now = static_cast<float>(GetEngine().GetClock().UnscaledTime());
    // Keeps a minimum gap between batches. With a gap of 10 seconds and the last batch at 25, an
    // event at 30 stays queued (25 > 20), and one at 35 sends them all (25 is not above 25).
    if (*queue.lastSend > now - minSendEventOffsetTime) return;
    *queue.lastSend = now;
    // The entries move to a list of their own, so events queued while the exchange runs are
    // neither lost on success nor doubled on failure.
    queue.inSending->insert(queue.inSending->end(), queue.current->begin(), queue.current->end());
    queue.current->clear();
    const char* successName = queue.clicks ? "SendClickEventSuccess" : "SendDisplayedEventSuccess";
    const char* failName = queue.clicks ? "SendClickEventFail" : "SendDisplayedEventFail";
    // The handlers run after this method has returned, so they hold the queue's pointers and not
    // the reference they came from.
    auto inSending = queue.inSending;
    auto current = queue.current;
    auto success = [inSending, successName](PromotResponseBodyMessage& r) {
        inSending->clear();
        PromotDebug::Log(std::string(successName) + ":" + r.ToString());
    };
    auto failure = [inSending, current, failName](const std::string& text) {
        // A failed batch goes back into the queue and leaves with the next send. No retry is
        // started here, so it waits for another event that tries to send.
        current->insert(current->end(), inSending->begin(), inSending->end());
        inSending->clear();
        PromotDebug::LogError(std::string(failName) + ":" + text);
    };
    // A copy is sent, because inSending has to keep the entries until the reply shows whether they
    // are needed again.
    std::vector<PromotEventBodyPromotIDs> batch = *queue.inSending;
    if (queue.clicks)
        StartExchange(ServerConnector::SendClickEvenst(success, failure, false, std::move(batch)));
    else
        StartExchange(ServerConnector::SendDisplayedEvenst(success, failure, false, std::move(batch)));
}

void PromotSystemManagers::StartExchange(engine::Routine exchange) {
    // The id is kept so that a partial Init can stop the exchanges without touching the downloads.
    exchanges.push_back(StartRoutine(std::move(exchange)));
}

// The wait doubles with each failure up to the limit. With a delay of 5 and a limit of 60,
// failures 1 to 5 give 5, 10, 20, 40 and 60.
double PromotSystemManagers::RetryDelay(int failures) const {
    double delay = std::max(0, failReconnectDelay);
    // Stops doubling once the limit is reached, so a long row of failures can't make the number
    // run away.
    for (int i = 1; i < failures && delay < maxFailReconnectDelay; ++i) delay *= 2;
    // The last doubling may overshoot, as from 40 to 80 in that example, so the result is cut
    // here. A negative setting counts as 0.
    return std::min(delay, static_cast<double>(std::max(0, maxFailReconnectDelay)));
}

// ---- Description ----

void PromotSystemManagers::Describe(engine::Type<PromotSystemManagers>& type) {
    // Content and other callers find members by these strings, so they must not change with the
    // C++ names. The cast on Init names the form that takes the flag, and callers have to pass it.
    type.Field("debugFlag", &PromotSystemManagers::debugFlag)
        .Field("simulateInstallInEditor", &PromotSystemManagers::simulateInstallInEditor)
        .Field("_cullInstalledGames", &PromotSystemManagers::_cullInstalledGames)
        .Field("failReconnectDelay", &PromotSystemManagers::failReconnectDelay)
        .Field("maxFailReconnectDelay", &PromotSystemManagers::maxFailReconnectDelay)
        .Field("maxCulledPagesInRow", &PromotSystemManagers::maxCulledPagesInRow)
        .Field("autoFreshResourceTypeTimeInterval", &PromotSystemManagers::autoFreshResourceTypeTimeInterval)
        .Field("promotListResourceTypes", &PromotSystemManagers::promotListResourceTypes)
        .Field("promotBannerResourceTypes", &PromotSystemManagers::promotBannerResourceTypes)
        .Field("promotInterstitialResourceTypes", &PromotSystemManagers::promotInterstitialResourceTypes)
        .Field("promotFullScreenInterstitialResourceTypes",
               &PromotSystemManagers::promotFullScreenInterstitialResourceTypes)
        .Field("promotVideoResourceTypes", &PromotSystemManagers::promotVideoResourceTypes)
        .Field("unPromotResourceTypes", &PromotSystemManagers::unPromotResourceTypes)
        .Field("maxVideoCacheResourceCount", &PromotSystemManagers::maxVideoCacheResourceCount)
        .Field("maxImageCacheResourceCount", &PromotSystemManagers::maxImageCacheResourceCount)
        .Field("preLoadPromotInterstitialResourceCount", &PromotSystemManagers::preLoadPromotInterstitialResourceCount)
        .Field("maxResourceLoading", &PromotSystemManagers::maxResourceLoading)
        .Field("expireErrorCode", &PromotSystemManagers::expireErrorCode)
        .Field("expireErrorKeyWord", &PromotSystemManagers::expireErrorKeyWord)
        .Field("maxExpiresResourceUrlCount", &PromotSystemManagers::maxExpiresResourceUrlCount)
        .Field("minSendEventOffsetTime", &PromotSystemManagers::minSendEventOffsetTime)
        .Field("_bundle", &PromotSystemManagers::_bundle)
        .Field("_platform", &PromotSystemManagers::_platform)
        .State("hasRetryRequestPromotFlag", &PromotSystemManagers::hasRetryRequestPromotFlag)
        .State("hasRetryRequestPromotList", &PromotSystemManagers::hasRetryRequestPromotList)
        .State("nowLoadScene", &PromotSystemManagers::nowLoadScene)
        .State("unPromotGamesCurrentPage", &PromotSystemManagers::unPromotGamesCurrentPage)
        .State("unPromotGamesPageElementCount", &PromotSystemManagers::unPromotGamesPageElementCount)
        .State("expiredRestarts", &PromotSystemManagers::expiredRestarts)
        .State("culledPagesInRow", &PromotSystemManagers::culledPagesInRow)
        .Method("Init", static_cast<void (PromotSystemManagers::*)(bool)>(&PromotSystemManagers::Init))
        .Method("promotGamesCount", &PromotSystemManagers::promotGamesCount)
        .Method("enablePromot", &PromotSystemManagers::enablePromot)
        .Method("SetCullInstallFlag", &PromotSystemManagers::SetCullInstallFlag)
        .Method("ShowInterstitialAds", &PromotSystemManagers::ShowInterstitialAds)
        .Method("ShowFullScreenInterstitialAds", &PromotSystemManagers::ShowFullScreenInterstitialAds)
        .Method("HideBannerAd", &PromotSystemManagers::HideBannerAd)
        .Method("DestroyBannerAd", &PromotSystemManagers::DestroyBannerAd)
        .Method("OpenPromotMoreGames", &PromotSystemManagers::OpenPromotMoreGames)
        .Method("OpenGameMarketPage", &PromotSystemManagers::OpenGameMarketPage);
}

}  // namespace PromotSystem
