/*
 * Checks the parts of the promotion system that work on data rather than on views: store addresses
 * rewritten for a platform, JSON replies read into records and a request written as JSON, the
 * texts and cache names derived from a record, and the files of the cache folder. The functions
 * under test are mostly static, yet the store and cache tests hold a running game, since the cache
 * lies inside that game's data folder. Store hosts are settings that must be in place before an
 * address is rewritten, so the store fixture sets them first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/system/address_opener.h"
#include "promotion/promot_cache.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_platform.h"
#include "promotion/promot_records.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using namespace PromotSystem;
using testing_support::TestGame;
namespace fs = std::filesystem;

namespace {

class PromotStoreTest : public ::testing::Test {
protected:
    // The first host serves the Android addresses and the second the iOS ones, as the expected
    // results below show.
    void SetUp() override { PromotPlatForm::ConfigureStoreHosts({"apps.example", "ios.example"}); }
    TestGame game;
};

// The result depends on the platform, on whether a browser address is asked for, and on whether
// the address names a game, a maker or neither.
TEST_F(PromotStoreTest, StoreAddressesAreReadAndRewrittenByTheirKind) {
    struct Case {
        std::string url;
        PromotPlatformType platform;
        bool browser;
        std::string expected;
    };
    // Markers are matched without regard to case, but the id keeps its own: DETAILS?ID=Org.A.b
    // still gives id=Org.A.b. What follows the id travels along, as &hl=en does. A maker's page
    // becomes a search for pub: and the name, while the dev?id= form stays a web address and only
    // changes its host. An address that fits no pattern of its platform comes back unchanged, and
    // so does the Android_TapTap one.
    const Case cases[] = {
        {"https://w/store/apps/details?id=org.a.b", PromotPlatformType::Android, false, "market://details?id=org.a.b"},
        {"https://w/store/apps/DETAILS?ID=Org.A.b", PromotPlatformType::Android, false, "market://details?id=Org.A.b"},
        {"https://w/store/apps/details?id=org.a.b&hl=en", PromotPlatformType::Android, false,
         "market://details?id=org.a.b&hl=en"},
        {"https://w/store/apps/developer?id=Some+Maker", PromotPlatformType::Android, false,
         "market://search?q=pub:Some+Maker"},
        {"market://search?q=pub:Some+Maker", PromotPlatformType::Android, false, "market://search?q=pub:Some+Maker"},
        {"https://w/store/apps/dev?id=123", PromotPlatformType::Android, false,
         "https://apps.example/store/apps/dev?id=123"},
        {"https://w/store/apps/details?id=org.a.b", PromotPlatformType::Android, true,
         "https://apps.example/store/apps/details?id=org.a.b"},
        {"https://w/store/apps/developer?id=Some+Maker", PromotPlatformType::Android, true,
         "https://apps.example/store/apps/developer?id=Some+Maker"},
        {"https://w/app/id12345", PromotPlatformType::IOS, false, "itms://ios.example/app/id12345"},
        {"https://w/developer?id=Maker", PromotPlatformType::IOS, false, "https://w/developer?id=Maker"},
        {"https://w/odd/page", PromotPlatformType::Android, false, "https://w/odd/page"},
        {"https://w/store/apps/details?id=org.a.b", PromotPlatformType::Android_TapTap, false,
         "https://w/store/apps/details?id=org.a.b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PromotPlatForm::CheckTargetUrl(c.url, c.platform, c.browser), c.expected) << c.url;
    // The id is whatever follows the marker, further query parameters included. Without a marker
    // the whole address is returned, and an empty one stays empty.
    EXPECT_EQ(PromotPlatForm::GetTargetId("https://w/store/apps/details?id=org.a.b&hl=en", PromotPlatformType::Android),
              "org.a.b&hl=en");
    EXPECT_EQ(PromotPlatForm::GetTargetId("", PromotPlatformType::Android), "");
    EXPECT_EQ(PromotPlatForm::GetTargetId("https://w/odd", PromotPlatformType::Android), "https://w/odd");
}

TEST_F(PromotStoreTest, OnTheDesktopPagesOpenInTheBrowserAndNothingIsInstalled) {
    auto* manager = PromotSystemManagers::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(PromotPlatForm::OpenMarketPage("https://w/store/apps/details?id=org.a.b"));
    PromotResponseBodyGameInfo info;
    info.url = "https://w/store/apps/details?id=org.a.b";
    EXPECT_FALSE(PromotPlatForm::IsInstalled(info));
    // An address of another scheme from a server is refused, and so is an empty one.
    EXPECT_FALSE(PromotPlatForm::OpenMarketPage("file:///etc/passwd"));
    EXPECT_FALSE(PromotPlatForm::OpenMarketPage("javascript:alert(1)"));
    EXPECT_FALSE(manager->OpenGameMarketPage()) << "no page is known before the server names one";
    // One entry means that the refused calls opened nothing. Its host shows that the address was
    // rewritten before it was opened.
    EXPECT_EQ(engine::OpenedAddresses(),
              (std::vector<std::string>{"https://apps.example/store/apps/details?id=org.a.b"}));
}

TEST(PromotStoreHostsTest, UnsetStoreSettingsStillGiveAddressesWithAHost) {
    // The shell that runs the tests may have set these, so they are removed before the game is
    // built.
    unsetenv("KERBSIDE_ANDROID_STORE_HOST");
    unsetenv("KERBSIDE_IOS_STORE_HOST");
    TestGame game;
    for (auto platform : {PromotPlatformType::Android, PromotPlatformType::IOS}) {
        const PromotUrlKeys* keys = PromotUrlKeys::GetPromotUrlKeys(platform);
        ASSERT_NE(keys, nullptr);
        EXPECT_FALSE(keys->browerUrlStart.starts_with("https:///")) << keys->browerUrlStart;
    }
}

TEST(PromotRecords, ShowStringsAndCacheNamesFollowTheRecord) {
    PromotResponseBodyGameInfo g;
    g.rating_value = 4.5;
    g.install = "100 - 500";
    // A range is cut to its lower end, so "100 - 500" shows as (100), while "1M+" holds no range
    // and passes whole. An unset rating count gives an empty text rather than a bare pair of
    // brackets.
    EXPECT_EQ(g.GetRatingValueShowString(), "(4.5)");
    EXPECT_EQ(g.GetInstallCountShowString(), "(100)");
    EXPECT_EQ(g.GetRatingCountShowString(), "");
    g.install = "1M+";
    g.rating_count = "57";
    EXPECT_EQ(g.GetInstallCountShowString(), "(1M+)");
    EXPECT_EQ(g.GetRatingCountShowString(), "(57)");

    // Builds the name as kind, underscore, id, and the file name from its last dot on:
    // clip.final.mp4 contributes .mp4. A file name without a dot is appended whole, hence
    // 1_9noext.
    auto name = [](int kind, std::string id, std::string file) {
        PromotResponseBodyResourceInfo r;
        r.resource_type = kind;
        r.resource_id = std::move(id);
        r.name = std::move(file);
        return r.GetCacheFileName();
    };
    EXPECT_EQ(name(4, "77", "clip.final.mp4"), "4_77.mp4");
    EXPECT_EQ(name(0, "5", "icon.png"), "0_5.png");
    EXPECT_EQ(name(1, "9", "noext"), "1_9noext");
    // A path separator in the id or in the file name, or an empty id, gives an empty name;
    // otherwise a record could point outside the cache folder.
    EXPECT_EQ(name(0, "../x", "a.png"), "");
    EXPECT_EQ(name(0, "5", "a/../../b"), "");
    EXPECT_EQ(name(0, "5", "a.p\\ng"), "");
    EXPECT_EQ(name(0, "", "a.png"), "");
}

TEST(PromotRecords, RepliesAreReadWithTheirDefaultsOrRefused) {
    bool ok = false;
    auto flag = JsonCustom::ToObject<PromotResponseBodyPromotFlag>(R"({"code":"0000","msg":"hi"})", ok);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(flag->enable_promote_other);
    EXPECT_TRUE(flag->account_url.empty());
    // Nothing at all, a list at the top level, a number where a text belongs, an object where a
    // list belongs, and text that is not JSON: these give null as well as a false ok.
    for (const char* bad : {"", "[1,2]", "{\"code\":5}", "{\"inner_games\":{}}", "<html>"}) {
        EXPECT_EQ(JsonCustom::ToObject<PromotResponseBodyOnPromotGames>(bad, ok), nullptr) << bad;
        EXPECT_FALSE(ok);
    }
    auto games = JsonCustom::ToObject<PromotResponseBodyOnPromotGames>(
        R"({"code":"0000","inner_games":[{"name":"A &amp; B &amp; C","game_id":"1"},null]})", ok);
    ASSERT_TRUE(ok);
    // After this call the null entry is gone and one game is left. Its name has both &amp;
    // entities decoded, not just the first, and its missing resources read as an empty list.
    games->CheckAndFixNullError();
    ASSERT_EQ(games->inner_games.size(), 1u);
    EXPECT_EQ(games->inner_games[0]->name, "A & B & C");
    EXPECT_TRUE(games->inner_games[0]->resources.empty());
    // Numbers and enum values go out as strings, and the text is compared whole, so the order of
    // the keys counts too.
    EXPECT_EQ(JsonCustom::ToJson(PromotRequestBodyResourceTypeAndPage(
                  "b", PromotPlatformType::IOS, 2, {PromotResourceType::Icon, PromotResourceType::ShortVideo})),
              R"({"bundle":"b","platform":"1","resource_type":["0","4"],"page":"2"})");
}

class PromotCacheTest : public ::testing::Test {
protected:
    void Make(const std::string& name, int ageSeconds) {
        fs::path file = fs::path(PromotCache::CachesDir()) / name;
        // The stream is a temporary that closes at the end of this statement. Were it still open
        // below, its late write would replace the age set there.
        std::ofstream(file) << name;
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(PromotCache::CachesDir())) out.push_back(e.path().filename());
        // A directory iterator promises no order, so the names are sorted to make comparisons
        // stable.
        std::sort(out.begin(), out.end());
        return out;
    }
    TestGame game;
};

TEST_F(PromotCacheTest, TheTrimKeepsTheNewestVideosAndLeavesTheRest) {
    // Ages fall from 100 s for 4_10.mp4 to 89 s for 4_21.mp4, so the lowest numbers are the
    // oldest. The icon is older than all of them and must still survive, because the maximum
    // applies to videos.
    for (int i = 0; i < 12; ++i) Make("4_" + std::to_string(10 + i) + ".mp4", 100 - i);
    Make("0_1.png", 1000);
    PromotCache::ClaimCachesDirFiles(0, 0);
    EXPECT_EQ(Names().size(), 13u) << "a maximum of 0 deletes nothing";
    // Twelve videos against a maximum of 10 means that two go; 10 videos and the icon make 11
    // names.
    PromotCache::ClaimCachesDirFiles(10, 200);
    std::vector<std::string> names = Names();
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "4_10.mp4"), 0) << "the oldest went";
    EXPECT_EQ(std::count(names.begin(), names.end(), "4_11.mp4"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "0_1.png"), 1);
}

TEST_F(PromotCacheTest, SavingWritesWholeFilesAndNeverOverwritesWithoutBeingAsked) {
    std::vector<uint8_t> first{1, 2, 3}, second{9};
    std::string path = PromotCache::SaveFileToCachesDir("0_1.png", first, false);
    ASSERT_FALSE(path.empty());
    // The refused save still returns the path of the file that is there, and the size stays at 3
    // bytes instead of dropping to 1.
    EXPECT_EQ(PromotCache::SaveFileToCachesDir("0_1.png", second, false), path);
    EXPECT_EQ(fs::file_size(path), 3u);
    EXPECT_TRUE(PromotCache::CheckCachesDirFileExit("0_1.png"));
    EXPECT_FALSE(PromotCache::CheckCachesDirFileExit(""));
    EXPECT_EQ(Names(), (std::vector<std::string>{"0_1.png"})) << "no partial file is left beside it";
    EXPECT_TRUE(PromotCache::CachesDir().starts_with(game.DataDir().string())) << "the cache is the game's own";
}

}  // namespace
