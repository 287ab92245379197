/*
 * Runs the promotion client against a local promotion server and checks its requests, cache,
 * paging, statistics and signatures. The fixture tests share one order: Start brings up server,
 * game and manager, Settle lets the exchanges finish, and the assertions then compare the
 * manager's state with what the server counted. Tests that must act before the replies arrive run
 * a single frame instead of settling first. Faults are chosen through the server options before
 * Start, or switched on a running server with SetFault.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/system/digest.h"
#include "engine/system/http.h"
#include "promotion/promot_cache.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_platform.h"
#include "promotion/server_connector.h"
#include "support/promo_game.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using PromotSystem::PromotSystemManagers;
using testing_support::PromoServer;
using testing_support::TestGame;
namespace fs = std::filesystem;

namespace {

// Adds nothing to the shared fixture; it gives these tests their suite name and is the base on
// which PromotFaultTest puts its parameter.
class PromotClientTest : public testing_support::PromoGameTest {};

// Follows the whole start-up once with a healthy server. The exact counts matter: a repeated or
// skipped request in the chain fails here, even when the games still arrive.
TEST_F(PromotClientTest, StartUpChainFetchesTheGamesWithSignedRequests) {
    Start();
    Settle();
    EXPECT_TRUE(manager->enablePromot());
    EXPECT_EQ(manager->promotGamesCount(), 3);
    EXPECT_EQ(manager->promotGames[0]->name, "Harbour Crane & Co") << "escaped ampersands are read back";
    EXPECT_EQ(server->Count("/game/promote/enable"), 1);
    EXPECT_EQ(server->Count("/statistic/game/start"), 1);
    EXPECT_EQ(server->Count("/game/promote/active/list"), 1);
    EXPECT_EQ(server->Count("/game/promote/inactive/list"), 1) << "the first page comes with the start-up chain";
    EXPECT_EQ(server->BadSignatures(), 0);
    EXPECT_EQ(manager->unPromotGames.size(), 4u);
    EXPECT_EQ(manager->unPromotGamesPageElementCount, 4);
    // Compared as a whole string, so the order of the keys and the platform being sent as text,
    // not as a number, are fixed too.
    EXPECT_EQ(server->Bodies("/game/promote/enable")[0], R"({"bundle":"com.example.kerbside","platform":"0"})");
}

}  // namespace

namespace {

using Fault = PromoServer::Fault;

/// Every file under a folder, relative to it.
std::vector<std::string> FilesUnder(const fs::path& root) {
    // Returns an empty list when the folder does not exist: the error code overload then yields
    // the end iterator instead of throwing. Tests rely on this when they expect an empty cache
    // that may never have been created.
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
        if (it->is_regular_file()) out.push_back(fs::relative(it->path(), root).string());
    return out;
}

fs::path CacheDir() { return PromotSystem::PromotCache::CachesDir(); }

TEST(PromotClientOffline, WithNoServerSetNothingIsSentAndNothingWaits) {
    // Cleared before the game is built, so that an address exported by an earlier test in the same
    // process cannot be picked up.
    PromoServer::ClearEnvironment();
    TestGame game;
    auto* manager = PromotSystemManagers::Instance();
    ASSERT_NE(manager, nullptr);
    game.Frames(3);
    EXPECT_EQ(game->Get<engine::Http>().InFlight(), 0u) << "no exchange is even started";
    EXPECT_FALSE(manager->enablePromot());
    EXPECT_FALSE(manager->IsPromotBannerReady());
    EXPECT_EQ(game->Faults(), 0);
}

// One way for the server to misbehave, with the number of enable requests that it must see. The
// count tells a retry from a reply that is accepted as final.
struct FaultCase {
    Fault fault;
    int enableRequests;  ///< How many enable requests reach the server.
};

// Joins the ordinary fixture with a parameter, so the fault cases use the same Start, manager and
// server as the other tests.
class PromotFaultTest : public PromotClientTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(PromotFaultTest, AMisbehavingServerLeavesPromotionOffAndTheGameUnharmed) {
    PromoServer::Options options;
    options.fault = GetParam().fault;
    Start(options);
    // Long enough for every retry; a hanging server is still being waited for at the end.
    for (int i = 0; i < 120; ++i) {
        game->Frames(1);
        // Frames alone give a socket little real time. 120 rounds of 5 ms make at least 0.6 s, a
        // fixed wait that also ends for a server that never answers.
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(manager->hasLoadPromotGameList());
    EXPECT_FALSE(manager->IsPromotBannerReady());
    EXPECT_FALSE(manager->IsPromotInterstitialReady());
    EXPECT_EQ(server->Count("/game/promote/enable"), GetParam().enableRequests);
    // The list comes after the enable reply in the chain, so a bad first reply has to stop
    // everything behind it.
    EXPECT_EQ(server->Count("/game/promote/active/list"), 0);
    EXPECT_EQ((*game)->Faults(), 0);
    // A path passes if it does not mention promotion at all, or if its last part is exactly that
    // name. A file below the promotion folder, such as promotion/x.png, fails.
    for (const auto& file : FilesUnder(game->DataDir()))
        EXPECT_TRUE(file.find("promotion") == std::string::npos || fs::path(file).filename() == "promotion")
            << "nothing is cached: " << file;
}

// The counts fall into three groups. 0: the exchange fails before a request is read, as with an
// untrusted certificate. 2: the reply cannot be used, so the request is sent once more. 1: the
// server hangs, or gives a readable answer such as Disabled or FailCode, which is not asked for
// again.
INSTANTIATE_TEST_SUITE_P(Faults, PromotFaultTest,
                         ::testing::Values(FaultCase{Fault::Down, 0}, FaultCase{Fault::Hang, 1},
                                           FaultCase{Fault::UntrustedCert, 0}, FaultCase{Fault::Garbage, 2},
                                           FaultCase{Fault::WrongTypes, 2}, FaultCase{Fault::CutOff, 2},
                                           FaultCase{Fault::Endless, 2}, FaultCase{Fault::Disabled, 1},
                                           FaultCase{Fault::FailCode, 1}, FaultCase{Fault::DeepNesting, 2}));

TEST_F(PromotClientTest, DownloadsAreCheckedCachedAndNotFetchedAgainOnTheNextStart) {
    Start();
    Settle();
    ASSERT_TRUE(manager->IsPromotBannerReady());
    ASSERT_TRUE(manager->IsPromotInterstitialReady());
    int fetched = server->FileHits();
    EXPECT_GT(fetched, 0);
    std::vector<std::string> cached = FilesUnder(CacheDir());
    // One file hit for each cached file: nothing was downloaded twice and nothing downloaded was
    // left out of the cache.
    EXPECT_EQ(static_cast<int>(cached.size()), fetched);
    for (const auto& name : cached) EXPECT_FALSE(name.starts_with(".part-")) << "no half-written file is left";

    game->Restart();
    // The manager belongs to the game that was restarted, so the pointer is taken anew before it
    // is used. The server keeps running, and its counters go on from their old values.
    manager = PromotSystemManagers::Instance();
    Settle();
    EXPECT_TRUE(manager->IsPromotBannerReady());
    EXPECT_EQ(server->FileHits(), fetched) << "the second start reads the cache";
    EXPECT_EQ(server->BadSignatures(), 0);
}

TEST_F(PromotClientTest, ACachedFileThatFailsItsDigestIsFetchedAgainAndReplaced) {
    Start();
    Settle();
    std::vector<std::string> cached = FilesUnder(CacheDir());
    ASSERT_FALSE(cached.empty());
    fs::path damaged = CacheDir() / cached.front();
    // The temporary stream closes at the end of this statement, so the damaged bytes are on disk
    // before the restart reads them. The name stays the same, which leaves the content as the only
    // thing that can give the file away.
    std::ofstream(damaged, std::ios::binary | std::ios::trunc) << "damaged";
    int before = server->FileHits();

    game->Restart();
    manager = PromotSystemManagers::Instance();
    Settle();
    EXPECT_EQ(server->FileHits(), before + 1) << "only the damaged file is fetched";
    std::ifstream in(damaged, std::ios::binary);
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The extra download must also overwrite the bad copy; otherwise each later start would fetch
    // it again.
    EXPECT_NE(content, "damaged");
    EXPECT_TRUE(manager->IsPromotBannerReady());
}

TEST_F(PromotClientTest, FilesThatDoNotMatchTheirDigestAreNeverKept) {
    PromoServer::Options options;
    options.fault = Fault::WrongDigest;
    Start(options);
    Settle();
    // The list itself is sound and is accepted. The digest is checked for each file, so a mismatch
    // keeps the banner unready without switching promotion off.
    EXPECT_TRUE(manager->hasLoadPromotGameList());
    EXPECT_FALSE(manager->IsPromotBannerReady());
    EXPECT_TRUE(FilesUnder(CacheDir()).empty());
    EXPECT_FALSE(manager->waitingInfoLoaderList.empty()) << "failed loaders wait at the front of the queue";
}

TEST_F(PromotClientTest, ExpiredAddressesFetchTheListAgainAndKeepWhatWasDownloaded) {
    Start();
    Settle();
    ASSERT_TRUE(manager->IsPromotBannerReady());
    // Counts finished loaders over all kinds, so the same measure can be taken before and after
    // the list is fetched again.
    auto successes = [&] {
        int n = 0;
        for (const auto& kind : manager->items)
            for (const auto& loader : kind.loaders)
                n += loader->state == PromotSystem::PromotResourceInfoLoaderState::Success;
        return n;
    };
    int finished = successes();
    ASSERT_GT(finished, 0);
    // The next downloads find their addresses expired: after the template's three the promoted
    // list is asked for again, without a new start-up chain.
    server->SetFault(Fault::Expired);
    // Taken before any new download is asked for, so the wait below can only be met by a list
    // request that the expired addresses caused.
    int lists = server->Count("/game/promote/active/list");
    // The other games' icons are fetched only when a list shows them: ask for them now.
    int asked = 0;
    for (const auto& other : manager->unPromotGames)
        for (const auto& resource : other->resources)
            if (!manager->GetResourceLoader(false, &resource)) {
                // The call with false only looks for a loader, and the one with true makes it.
                // Counting just the new ones keeps finished downloads out of the number, since
                // those would not meet an expired address.
                manager->GetResourceLoader(true, &resource);
                ++asked;
            }
    // With fewer new downloads than this limit the list would not be asked for again, and the wait
    // below would run out for the wrong reason.
    ASSERT_GE(asked, manager->maxExpiresResourceUrlCount);
    ASSERT_TRUE(RunUntil([&] { return server->Count("/game/promote/active/list") > lists; }));
    EXPECT_EQ(server->Count("/game/promote/enable"), 1) << "the flag and its addresses are kept";
    EXPECT_TRUE(manager->enablePromot());
    // At least as many, not exactly as many, because other downloads may finish in the meantime.
    EXPECT_GE(successes(), finished) << "finished downloads survive the restart";
    server->SetFault(Fault::None);
    Settle();
    EXPECT_TRUE(manager->IsPromotBannerReady());
    EXPECT_EQ((*game)->Faults(), 0);
}

TEST_F(PromotClientTest, BrokenDownloadsFailWithoutTouchingTheCache) {
    for (Fault fault : {Fault::Garbage, Fault::CutOff, Fault::Endless}) {
        PromoServer::Options options;
        options.fault = fault;
        // Limits the fault to the files. The lists arrive whole, so the client gets as far as
        // downloading, and a failure can be put down to the file itself.
        options.faultFilesOnly = true;
        Start(options);
        Settle();
        EXPECT_TRUE(manager->hasLoadPromotGameList());
        EXPECT_FALSE(manager->IsPromotBannerReady());
        EXPECT_TRUE(FilesUnder(CacheDir()).empty());
        EXPECT_EQ((*game)->Faults(), 0);
        // Ends this round's game and server so that the next fault starts afresh. The test
        // framework calls TearDown once more after the test, so it has to stand a second call.
        TearDown();
    }
}

TEST_F(PromotClientTest, NamesThatLeadOutOfTheCacheAreNotUsedAsFileNames) {
    PromoServer::Options options;
    options.fault = Fault::DotDotNames;
    Start(options);
    Settle();
    // Ready with an empty cache: a name that cannot be used costs the caching but not the picture.
    EXPECT_TRUE(manager->IsPromotBannerReady()) << "the files are still shown, fetched from their addresses";
    EXPECT_TRUE(FilesUnder(CacheDir()).empty());
    // An escaped file could land elsewhere in the game's data or beside it, so both the data
    // folder and the top level of the temporary folder are searched.
    for (const auto& file : FilesUnder(game->DataDir())) EXPECT_EQ(file.find("outside"), std::string::npos) << file;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
        EXPECT_EQ(entry.path().filename().string().find("outside_"), std::string::npos) << entry.path();
}

}  // namespace

namespace {

/// What a view of a list received: each batch's game ids, and "end" for the end marker.
struct Received {
    std::vector<std::string> batches;
    // The callback holds a pointer to this object, so the object has to outlive every request it
    // was given to and must not be moved meanwhile.
    std::function<void(const PromotSystem::PromotGameList*)> Callback() {
        return [this](const PromotSystem::PromotGameList* list) {
            if (!list) {
                batches.push_back("end");
                return;
            }
            std::string ids;
            for (const auto& g : *list) ids += (ids.empty() ? "" : ",") + g->game_id;
            batches.push_back(ids);
        };
    }
};

TEST_F(PromotClientTest, PagesOfOtherGamesReachTheViewsUpToTheEndMarker) {
    Start();
    Settle();
    engine::SceneObject& view = (*game)->CreateObject("List");
    Received first, second;
    manager->GetUnPromotGameInfos(view, first.Callback(), 0);
    // Checked without running a frame: the first page was fetched at start-up, so the answer comes
    // inside the call.
    EXPECT_EQ(first.batches, (std::vector<std::string>{"o1,o2,o3,o4"}));
    // The last argument is how many games the view already has. From 4 it gets o5 and o6, then the
    // end marker.
    manager->GetUnPromotGameInfos(view, second.Callback(), 4);
    Settle();
    EXPECT_EQ(second.batches, (std::vector<std::string>{"o5,o6", "end"}));
    EXPECT_TRUE(manager->HasReachUnPromotListEnd());
    // One request from the start-up chain and two since.
    EXPECT_EQ(server->Count("/game/promote/inactive/list"), 3);
    // A view that asks again after the end is answered at once, and nothing is sent.
    Received late;
    manager->GetUnPromotGameInfos(view, late.Callback(), 6);
    // From position 6 no game remains, so the view gets an empty batch and then the marker, in the
    // same order as a view that had to wait.
    EXPECT_EQ(late.batches, (std::vector<std::string>{"", "end"}));
    EXPECT_EQ(server->Count("/game/promote/inactive/list"), 3);
}

TEST_F(PromotClientTest, AnEmptyFirstPageStillAnswersEveryWaitingView) {
    PromoServer::Options options;
    options.pages = {{}};
    Start(options);
    game->Frames(1);  // The manager starts, and forgets what was asked before.
    engine::SceneObject& view = (*game)->CreateObject("List");
    Received promoted, others;
    manager->GetPromotGameInfos(view, promoted.Callback());
    // Both views ask before any list has arrived, so their callbacks have to be kept until the
    // replies come.
    manager->GetUnPromotGameInfos(view, others.Callback(), 0);
    Settle();
    EXPECT_EQ(promoted.batches, (std::vector<std::string>{"g1,g2,g3"}));
    // An empty page still calls back, first with no games and then with the end marker. A view
    // that waited for at least one game would otherwise wait for good.
    EXPECT_EQ(others.batches, (std::vector<std::string>{"", "end"}));
}

TEST_F(PromotClientTest, AnInstalledPromotedGameIsReplacedByAnOtherGameThatIsNot) {
    Start();
    // Set before the first frame, so the answer is in place when the promoted list arrives and is
    // checked for installed games.
    PromotSystem::PromotPlatForm::SetInstalledTest(
        [](const std::string& package) { return package == "org.kerbside.demo.nightbus"; });
    game->Frames(1);
    engine::SceneObject& view = (*game)->CreateObject("List");
    Received promoted;
    manager->GetPromotGameInfos(view, promoted.Callback());
    Settle();
    ASSERT_EQ(server->Count("/game/resource/list"), 1);
    EXPECT_EQ(server->Bodies("/game/resource/list")[0],
              R"({"game_ids":[{"game_id":"o1","resource_type":["0","1","2","3","4"]}]})")
        << "the replacement is asked for every kind that the promoted list asks for";
    // The installed g2 drops out and o1 joins at the end, not in its place. The view is called
    // once, after the replacement's resources are known, and does not see a list of two first.
    EXPECT_EQ(promoted.batches, (std::vector<std::string>{"g1,g3,o1"})) << "the list arrives with its replacement";
    EXPECT_TRUE(manager->promotGames_Installed.empty());
    // o1 moved from one list to the other, so of the first page's four games three remain and it
    // cannot be shown in both.
    EXPECT_EQ(manager->unPromotGames.size(), 3u) << "the replacement leaves the other games";
}

TEST_F(PromotClientTest, ADestroyedViewIsDroppedWithoutACallback) {
    Start();
    game->Frames(1);
    engine::SceneObject& view = (*game)->CreateObject("List");
    Received promoted;
    manager->GetPromotGameInfos(view, promoted.Callback());
    (*game)->DestroyImmediate(view);
    Settle();
    EXPECT_TRUE(promoted.batches.empty());
    // The waiting entry is removed as well, so no callback stays behind that could reach into a
    // destroyed view.
    EXPECT_TRUE(manager->cacheGetPromotGameInfosCallbacks.empty());
}

TEST_F(PromotClientTest, DisplaysAndClicksGoOutInBatchesAtMostOnceAMinute) {
    Start();
    Settle();
    const auto& g = *manager->promotGames[0];
    manager->AddDisplayedEvent(g, {"g1_r2"}, true);
    manager->AddClickEvent(g, {"g1_r2"});
    Settle();
    EXPECT_EQ(server->Count("/statistic/resource/show"), 0) << "nothing goes out in the first minute";
    EXPECT_EQ(server->Count("/statistic/resource/click"), 0);
    game->Run(61s);
    // This event comes after the minute has passed and goes out together with the one held since
    // the start.
    manager->AddDisplayedEvent(g, {"g1_r1", "g1_r4"}, true);
    Settle();
    ASSERT_EQ(server->Count("/statistic/resource/show"), 1);
    std::string body = server->Bodies("/statistic/resource/show")[0];
    // Two events make two entries, although both name g1: they are sent in order and not merged by
    // game.
    EXPECT_NE(
        body.find(
            R"("info":[{"game_id":"g1","resource_ids":["g1_r2"]},{"game_id":"g1","resource_ids":["g1_r1","g1_r4"]}])"),
        std::string::npos)
        << body;
    game->Run(10s);
    manager->AddDisplayedEvent(g, {"g1_r2"}, true);
    Settle();
    EXPECT_EQ(server->Count("/statistic/resource/show"), 1) << "the next send waits for the minute to pass";
    // Only the event from after the send is held, which also shows that the two sent ones were
    // taken out.
    EXPECT_EQ(manager->currentDisplayedEventIds.size(), 1u);
    // The size stays at 1, so an event with an empty id list does not take a place in the next
    // batch.
    manager->AddDisplayedEvent(g, {}, true);
    EXPECT_EQ(manager->currentDisplayedEventIds.size(), 1u) << "an event without resources is refused";
}

TEST_F(PromotClientTest, NoLogLineHoldsTheKeyOrTheSecret) {
    // Capturing begins before Start, so the lines of the first signed requests are searched too.
    engine::LogCapture log;
    PromotSystem::PromotDebug::SetDebug(true);
    Start();
    manager->debugFlag = true;
    Settle();
    ASSERT_TRUE(manager->hasLoadPromotGameList());
    // Without this check a silent log would pass the search below with nothing in it.
    ASSERT_TRUE(log.Contains("Start Connect:")) << "the debug log was on";
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(PromoServer::AppKey()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(PromoServer::Secret()), std::string::npos) << line.text;
    }
}

TEST(PromotSigning, TheSignatureDependsOnTheCharactersNotOnTheirOrderOrSpaces) {
    // The signing code reads the time from the running game's clock, so a game has to exist even
    // though no frame is run.
    TestGame game;
    PromotSystem::ServerConnector::Configure({"127.0.0.1", PromoServer::Secret(), PromoServer::AppKey()});
    using PromotSystem::ServerConnector;
    std::string a = R"({"bundle":"x","platform":"0"})";
    std::string b = R"({ "platform":"0", "bundle":"x" })";
    // Both bodies hold the same characters; they differ in the order of the keys and in spaces.
    // The next check moves the time by one millisecond and must give another signature, so the
    // time is part of what is signed.
    EXPECT_EQ(ServerConnector::GetSign("1772366400000", a), ServerConnector::GetSign("1772366400000", b));
    EXPECT_NE(ServerConnector::GetSign("1772366400000", a), ServerConnector::GetSign("1772366400001", a));
    EXPECT_EQ(ServerConnector::GetSign("17", a), PromoServer::Sign(a, "17")) << "the server's own check agrees";
    // Holds characters of two and four bytes in UTF-8, where sorting by byte and by character
    // could part ways. Client and server have to agree on them, or games with such names would be
    // refused.
    std::string wide = "{\"name\":\"Straße 🚌\"}";
    EXPECT_EQ(ServerConnector::GetSign("5", wide), PromoServer::Sign(wide, "5"));
    // A SHA-1 digest has 20 bytes, written as 40 hex digits, and empty input gives a full digest
    // too.
    EXPECT_EQ(ServerConnector::GetSHA1("").size(), 40u);
    std::string url = "https://h:8090/p";
    ServerConnector::SignConnectUrl(url, a);
    EXPECT_EQ(ServerConnector::GetTimeStamp(), std::to_string(game->GetClock().NowUnixMilliseconds()));
    EXPECT_EQ(ServerConnector::RedactedUrl(url).find(PromoServer::AppKey()), std::string::npos);
}

}  // namespace

namespace {

TEST_F(PromotClientTest, AResourceAddressOfAnotherSchemeIsNeverFetched) {
    Start();
    Settle();
    PromotSystem::PromotResponseBodyResourceInfo local;
    local.resource_id = "x1";
    local.resource_type = 0;
    local.name = "x.png";
    local.md5 = engine::Md5Hex(std::string("secret"));
    local.url = "file:///etc/hostname";
    auto loader = manager->GetResourceLoader(true, &local);
    // A loader is still handed out for the odd address. The refusal shows later as its Failed
    // state, so callers have to look at the state and not just at the pointer.
    ASSERT_NE(loader, nullptr);
    Settle();
    EXPECT_EQ(loader->state, PromotSystem::PromotResourceInfoLoaderState::Failed);
    EXPECT_TRUE(loader->Data().empty());
}

}  // namespace
