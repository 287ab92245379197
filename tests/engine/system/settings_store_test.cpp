#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

#include "engine/core/log.h"
#include "engine/system/settings_store.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using engine::SettingsStore;
using testing_support::TempDir;

TEST(SettingsStore, ARowWithoutAKeyIsPassedOver) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    SettingsStore::Open(file)->SetInt("UserData_money", 250);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs (key, kind, value) VALUES (NULL, 2, NULL)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    auto store = SettingsStore::Open(file);
    EXPECT_EQ(store->GetInt("UserData_money"), 250);
    EXPECT_TRUE(store->SetAside().empty()) << "the file is sound, only the row is odd";
}

TEST(SettingsStore, KeepsEachKindAndWritesOnlyOnCommit) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    {
        auto store = SettingsStore::Open(file);
        store->SetInt("UserData_money", 250);
        store->SetFloat("volume", 0.5);
        store->SetString("UserData_nowcar", "car2");
        EXPECT_EQ(store->GetInt("UserData_money"), 250);
        EXPECT_TRUE(store->HasPending());
        auto other = SettingsStore::Open(file);
        EXPECT_FALSE(other->HasKey("UserData_money")) << "nothing reaches the file before the commit";
        EXPECT_TRUE(store->Commit());
        store->DeleteKey("volume");
    }
    auto store = SettingsStore::Open(file);
    EXPECT_EQ(store->GetInt("UserData_money"), 250);
    EXPECT_EQ(store->GetString("UserData_nowcar"), "car2");
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetFloat("UserData_money", 7), 7) << "a key of another kind reads as the fallback";
}

TEST(SettingsStore, AGarbageFileIsSetAsideAndTheGameStartsAfresh) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    std::ofstream(file) << std::string(4096, 'x');
    engine::LogCapture log;
    auto store = SettingsStore::Open(file);
    EXPECT_FALSE(store->SetAside().empty());
    EXPECT_TRUE(fs::exists(store->SetAside())) << "the damaged file is kept, never overwritten";
    EXPECT_TRUE(log.Contains("could not be read and was set aside"));
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Commit());
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("a"), 1);
}

TEST(SettingsStore, AFullDiskLosesNothingSavedBefore) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    {
        auto store = SettingsStore::Open(file);
        store->SetInt("UserData_money", 100);
        ASSERT_TRUE(store->Commit());
        store->LimitSizeForTest(store->CurrentPages());
        engine::LogCapture log;
        store->SetString("big", std::string(200000, 'z'));
        store->SetInt("UserData_money", 90);
        EXPECT_FALSE(store->Commit());
        EXPECT_TRUE(store->HasPending()) << "a failed commit is kept and tried again";
        EXPECT_TRUE(log.Contains("could not be saved"));
        EXPECT_EQ(store->GetInt("UserData_money"), 90);
    }
    auto store = SettingsStore::Open(file);
    EXPECT_EQ(store->GetInt("UserData_money"), 100) << "the last whole commit stands";
    EXPECT_FALSE(store->HasKey("big"));
}

TEST(SettingsStore, KilledAtRandomMomentsTheStoreOpensAndTwoKeysAgree) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    std::string writer = std::string(KERBSIDE_BINARY_DIR) + "/tests/settings_writer";
    std::mt19937 rng(42);
    for (int round = 0; round < 100; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(pipefd[1], STDOUT_FILENO);
            close(pipefd[0]);
            execl(writer.c_str(), writer.c_str(), file.c_str(), nullptr);
            _exit(127);
        }
        close(pipefd[1]);
        char buf[8] = {};
        ASSERT_GT(read(pipefd[0], buf, sizeof buf), 0) << "the writer did not start";
        close(pipefd[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store->SetAside().empty()) << "round " << round;
        long long coins = store->GetLong("coins", 0);
        EXPECT_EQ(store->GetString("owned", "0"), std::to_string(coins * 2)) << "round " << round;
    }
}
