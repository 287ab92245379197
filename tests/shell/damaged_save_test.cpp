/*
 * Feeds the game saves that are wrong in two ways and checks that it still runs without faults.
 * The first test writes one odd value at a time into an otherwise empty store and visits four
 * scenes with it. The second damages the bytes of a whole save file again and again, opens each
 * result with SettingsStore, and finally starts a game on a cut-off file. Both write the file
 * first and close it before anything else opens it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "support/mutate.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using engine::SettingsStore;
using testing_support::TempDir;
using testing_support::TestGame;

namespace {

// One key with the value to store under it; the type held by the variant decides how Put writes
// it.
struct OddValue {
    const char* key;
    SettingsStore::Stored value;
};

/// Saved values of the wrong kind or out of range, as a hand-edited or older save holds them.
const OddValue kOddValues[] = {
    {"UserData_money", std::string("lots")},
    {"UserData_nowlevel", 99999LL},
    {"UserData_nowcar", std::string("nosuchcar")},
    {"UserData_nowScene", std::string("../../scene9")},
    {"car1_nowLevel", 1000000LL},
    {"car1_nowpaint", std::string("car9_Paint9")},
    {"car1_nowwheel", 3.5},
    {"car2_isunlcok", std::string("yes")},
    {"level1_isunlcok", -3LL},
    {"DailyBouns", 2147483647LL},
    {"NowDay", -1LL},
};

void Put(SettingsStore& store, const OddValue& v) {
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // The type must be exactly long long to be stored as an integer, hence the LL suffixes
            // in the table. What is neither long long nor double goes to SetString.
            if constexpr (std::is_same_v<T, long long>)
                store.SetInt(v.key, x);
            else if constexpr (std::is_same_v<T, double>)
                store.SetFloat(v.key, x);
            else
                store.SetString(v.key, x);
        },
        v.value);
}

}  // namespace

TEST(DamagedSave, OddValuesAreReadAsTheGameCanUseThemInEveryMenuAndALevel) {
    // Each value gets its own folder and game, so a failure points to one key and no value hides
    // the effect of another.
    for (const OddValue& odd : kOddValues) {
        SCOPED_TRACE(odd.key);
        TempDir dir;
        {
            // The inner block lets go of the store before the game opens the same file.
            auto store = SettingsStore::Open(dir.Path() / "settings.db");
            Put(*store, odd);
            ASSERT_TRUE(store->Commit());
        }
        testing_support::GameOptions options;
        options.dataDir = dir.Path();
        TestGame game(options);
        for (const char* scene : {"Cover", "Garage", "LevelSelect", "ingame"}) {
            game->Scenes().LoadNow(scene);
            game.Frames(30);
            EXPECT_EQ(game->Faults(), 0) << "in " << scene;
        }
    }
}

TEST(DamagedSave, ADamagedFileOpensAsItWasOrIsSetAsideAndTheGameStarts) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    {
        auto store = SettingsStore::Open(file);
        // Two hundred values of 40 letters each, 8,000 characters in all, give the damage plenty
        // of room to land in. The letter repeats every 26 keys: key0 and key26 both hold a's.
        for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'a' + i % 26));
        store->SetInt("UserData_money", 4321);
        ASSERT_TRUE(store->Commit());
    }
    std::string original;
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        original = text.str();
    }
    ASSERT_FALSE(original.empty());
    // A fixed seed gives the same random numbers on every run, and one generator serves all
    // rounds, so the rounds differ from each other.
    std::mt19937_64 rng(12);
    int setAside = 0;
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        // Files set aside in an earlier round go too, so each round starts with the damaged save
        // alone.
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before Open reads it.
        std::ofstream(file, std::ios::binary) << testing_support::Mutate(original, rng);
        auto store = SettingsStore::Open(file);
        if (!store->SetAside().empty()) {
            ++setAside;
            EXPECT_TRUE(fs::exists(store->SetAside())) << "the damaged file is kept for the player";
            EXPECT_EQ(store->KeyCount(), 0u);
        }
        store->SetInt("after", i);
        EXPECT_TRUE(store->Commit()) << "the game goes on saving";
    }
    // Shows that the checks for a file set aside ran at least once in the forty rounds.
    EXPECT_GT(setAside, 0);
    // The game itself starts on a damaged save.
    for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
    // Keeps only the first third, rounded down: 10,000 bytes would become 3,333.
    std::ofstream(file, std::ios::binary) << original.substr(0, original.size() / 3);
    testing_support::GameOptions options;
    options.dataDir = dir.Path();
    TestGame game(options);
    game->Scenes().LoadNow("Garage");
    game.Frames(30);
    EXPECT_EQ(game->Faults(), 0);
}
