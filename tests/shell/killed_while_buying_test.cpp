/*
 * Starts a buyer process on a save directory, kills it after a random delay, then reopens the save
 * to check that it loads and that the coins gone equal the price of what is owned. One save lasts
 * twenty rounds, so harm done by one kill carries into the next.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/system/settings_store.h"
#include "support/purchases.h"
#include "support/test_game.h"

using engine::SettingsStore;
using testing_support::CostOfWhatIsOwned;

TEST(KilledWhileBuying, TheSaveOpensAndTheCoinsSpentMatchWhatIsOwned) {
    constexpr long long kStartingCoins = 1000000;
    engine::Value records = testing_support::GameDataRecords();
    // The fixed seed repeats the delays between runs; where a kill lands still depends on
    // scheduling.
    std::mt19937 rng(7);
    std::unique_ptr<testing_support::TempDir> dir;
    int bought = 0;
    for (int round = 0; round < 100; ++round) {
        // A fresh player now and then, before everything is owned.
        if (round % 20 == 0) {
            dir = std::make_unique<testing_support::TempDir>();
            auto store = SettingsStore::Open(dir->Path() / "settings.db");
            store->SetInt("UserData_money", kStartingCoins);
            ASSERT_TRUE(store->Commit());
        }
        pid_t pid = testing_support::StartGarageBuyer(dir->Path(), round);
        ASSERT_GT(pid, 0) << "the buyer did not reach the garage";
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 600)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting ensures the buyer is gone before its file is opened.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the buyer ended by itself";

        auto store = SettingsStore::Open(dir->Path() / "settings.db");
        ASSERT_TRUE(store->SetAside().empty()) << "round " << round << ": the save did not open";
        long long spent = kStartingCoins - store->GetLong("UserData_money", 0);
        int things = 0;
        EXPECT_EQ(spent, CostOfWhatIsOwned(*store, records, things)) << "round " << round;
        // Counted once per save, at rounds 19, 39, 59, 79 and 99; adding every round would count
        // earlier purchases again.
        if (round % 20 == 19) bought += things;
    }
    EXPECT_GT(bought, 20) << "the buyer hardly bought anything before it was killed";
}
