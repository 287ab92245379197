/*
 * Drives SettingsStore against real files in a temporary directory: values are set, committed or
 * left for the close to save, then read back by opening the path again. In between the tests do
 * harm: garbage, another program's database or a pipe at the path, a size cap in place of a full
 * disk, a blocked lock, a writer killed midway. They check that earlier saves survive, that an
 * unreadable file is moved aside, and that failures are reported.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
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
    // The temporary store is destroyed at the end of this statement, and that close saves the
    // value without a Commit. The raw connection below then has the file to itself.
    SettingsStore::Open(file)->SetInt("UserData_money", 250);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // SQLite hands back a NULL column's text as a null pointer, which must not be made into a
    // string. The insert is asserted because a refused row would leave nothing to test.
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
        // Made after the commit, so it is still pending when the block ends; closing the store has
        // to save it for the HasKey check below to pass.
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
        // With the file capped at the pages it already has, the 200000-byte string below cannot
        // fit.
        store->LimitSizeForTest(store->CurrentPages());
        engine::LogCapture log;
        store->SetString("big", std::string(200000, 'z'));
        // A small change that shares its commit with the big string, so both must fail together.
        // Memory then says 90 and the file 100, and closing the store must not alter the file.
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
    // The file is carried over between rounds, so a writer starts from what the last killed one
    // left.
    for (int round = 0; round < 100; ++round) {
        int pipefd[2];
        ASSERT_EQ(pipe(pipefd), 0);
        pid_t pid = fork();
        if (pid == 0) {
            dup2(pipefd[1], STDOUT_FILENO);
            close(pipefd[0]);
            execl(writer.c_str(), writer.c_str(), file.c_str(), nullptr);
            // Reached only when execl fails. The child ends without the test program's exit
            // handlers, and the closed pipe makes the parent's read return 0.
            _exit(127);
        }
        // If the parent kept this end open, the read below would wait for ever on a writer that
        // died early.
        close(pipefd[1]);
        char buf[8] = {};
        ASSERT_GT(read(pipefd[0], buf, sizeof buf), 0) << "the writer did not start";
        close(pipefd[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // The writer must be gone, and its file locks with it, before the store is opened.
        waitpid(pid, &status, 0);
        auto store = SettingsStore::Open(file);
        ASSERT_TRUE(store->SetAside().empty()) << "round " << round;
        long long coins = store->GetLong("coins", 0);
        // The pair has to come from one commit: coins at 7 goes with owned at "14", and half a
        // commit would break that. With nothing saved yet the fallbacks agree too, 0 with "0".
        EXPECT_EQ(store->GetString("owned", "0"), std::to_string(coins * 2)) << "round " << round;
    }
}

namespace {

// A missing file reads as an empty string. Not for pipes: opening one to read blocks until
// something writes to it.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// A file another program keeps in SQLite: one table of its own, an old-style journal.
void WriteForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE contacts (name TEXT); INSERT INTO contacts VALUES ('Ann')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

struct NotAStore {
    const char* name;
    void (*make)(const fs::path& file);
};

// googletest finds this by argument lookup and shows the name in its messages; otherwise it would
// print the struct's raw bytes.
void PrintTo(const NotAStore& c, std::ostream* os) { *os << c.name; }

class NotAStoreAtThePath : public ::testing::TestWithParam<NotAStore> {};

}  // namespace

// Run in a child, so that an open that waits for ever fails the test instead of hanging it.
TEST_P(NotAStoreAtThePath, IsSetAsideAsItStandsAndTheGameStartsAfresh) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    GetParam().make(file);
    bool regular = fs::is_regular_file(file);
    std::string before = regular ? Bytes(file) : "";
    pid_t pid = fork();
    if (pid == 0) {
        auto store = SettingsStore::Open(file);
        store->SetInt("a", 1);
        bool ok = !store->SetAside().empty() && store->Commit();
        // Leaves without running destructors: the child's copy of TempDir must not delete the
        // directory the parent goes on to look at, and the store gets no close that could save
        // what Commit did not.
        _exit(ok ? 0 : 3);
    }
    int status = 0;
    constexpr int kPatienceTenths = 300;
    // WNOHANG makes waitpid return 0 while the child runs, so this polls for up to 300 tenths of a
    // second, or 30 s.
    for (int i = 0; i < kPatienceTenths && waitpid(pid, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // If the loop already reaped the child, this call returns -1, not 0, and leaves status as it
    // was. A 0 here means the child is still running.
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "opening the store never returned";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "not set aside, or the fresh store was not written";
    std::vector<fs::path> aside;
    // Journal files that SQLite keeps beside a database may be moved along with it, so they are
    // left out of the count.
    for (const auto& e : fs::directory_iterator(dir.Path()))
        if (e.path().filename().string().rfind("settings.db.damaged-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            aside.push_back(e.path());
    ASSERT_EQ(aside.size(), 1u);
    if (regular) {
        EXPECT_EQ(Bytes(aside[0]), before) << "the file set aside is as it was";
    }
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("a"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NotAStoreAtThePath,
    ::testing::Values(NotAStore{"garbage", [](const fs::path& f) { std::ofstream(f) << std::string(4096, 'x'); }},
                      NotAStore{"another_programs_database", WriteForeignDatabase},
                      NotAStore{"a_pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsStore, ASecondFileSetAsideInTheSameSecondKeepsTheFirst) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    // Files set aside earlier this second, and the next, in case the clock turns meanwhile.
    auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::vector<fs::path> earlier;
    // Takes the names the store would choose now and in the next two seconds, so it has to find a
    // free one.
    for (long long s : {now, now + 1, now + 2}) {
        fs::path p = file;
        p += ".damaged-" + std::to_string(s);
        std::ofstream(p) << "set aside before, at " << s;
        earlier.push_back(p);
    }
    std::ofstream(file) << std::string(4096, 'x');
    auto store = SettingsStore::Open(file);
    ASSERT_FALSE(store->SetAside().empty());
    EXPECT_EQ(Bytes(store->SetAside()), std::string(4096, 'x'));
    for (const auto& p : earlier) EXPECT_EQ(Bytes(p).rfind("set aside before", 0), 0u) << p << " was overwritten";
}

TEST(SettingsStore, WithoutItsLockTheStoreSavesNothingAndSaysSo) {
    TempDir dir;
    fs::path file = dir.Path() / "settings.db";
    SettingsStore::Open(file)->SetInt("UserData_money", 250);
    // Something the lock cannot be opened on, for root too.
    fs::path lock = file;
    lock += ".lock";
    fs::remove(lock);
    // A directory cannot be opened for writing even by root, whom file permissions would not stop.
    fs::create_directory(lock);
    {
        auto store = SettingsStore::Open(file);
        EXPECT_EQ(store->GetInt("UserData_money"), 250) << "the save is read";
        EXPECT_NE(store->Trouble().find("cannot be saved"), std::string::npos) << store->Trouble();
        store->SetInt("UserData_money", 125);
        // The 125 stays pending and the store closes with it, still without a lock. Once the
        // directory is gone the file must still say 250.
        EXPECT_FALSE(store->Commit());
    }
    fs::remove(lock);
    EXPECT_EQ(SettingsStore::Open(file)->GetInt("UserData_money"), 250);
}

TEST(SettingsStore, AFullDiskIsCalledSo) {
    TempDir dir;
    auto store = SettingsStore::Open(dir.Path() / "settings.db");
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Commit());
    store->LimitSizeForTest(store->CurrentPages());
    store->SetString("big", std::string(200000, 'z'));
    EXPECT_FALSE(store->Commit());
    EXPECT_NE(store->Trouble().find("the disk is full"), std::string::npos) << store->Trouble();
}
