/*
 * Checks what becomes of the save when it cannot be written: no room, a read-only folder, a second
 * copy of the game, or a lock file that cannot be opened. The tests follow one pattern: put a
 * known number of coins in a store, run a game that tries to change them, then reopen the store
 * and compare. The game must be gone, and limits, permissions or locks lifted, before that last
 * look. NoticeShown reads what the player is told. The lock tests use real child processes, which
 * are killed and reaped before the store is reopened.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/game_setup.h"
#include "app/options.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/text.h"
#include "shell/daily_bonus.h"
#include "shell/dialogs.h"
#include "shell/garage.h"
#include "support/purchases.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using engine::SettingsStore;
using testing_support::TempDir;
using testing_support::TestGame;

namespace {

// The save starts with 5,000 coins, so a purchase that reaches the file leaves 3,500 and one that
// does not leaves 5,000.
constexpr int kCoins = 5000;
// Must equal the price the garage charges, since BuySecondVehicle checks the balance against it.
constexpr int kSecondVehicle = 1500;

/// A save with coins and the first vehicle, as a player leaves it.
void SaveAPlayer(const fs::path& dir) {
    auto store = SettingsStore::Open(dir / "settings.db");
    store->SetInt("UserData_money", kCoins);
    ASSERT_TRUE(store->Commit());
}

testing_support::GameOptions On(const fs::path& dir) {
    testing_support::GameOptions options;
    options.dataDir = dir;
    return options;
}

/// Buys the second vehicle in the garage, as its buttons do.
void BuySecondVehicle(TestGame& game) {
    // Marks today's bonus as collected before the garage loads, so its window stays out of the
    // way.
    game->Settings().SetInt(DailyBonusCtrl::kDayKey, DailyBonusCtrl::Today());
    game->Scenes().LoadNow("Garage");
    game.Frames(2);
    auto* garage = game->FindObjectOfType<Garage>();
    ASSERT_NE(garage, nullptr);
    // One step right of the first vehicle is the second; BuyCarYes then gives the dialog's yes
    // answer directly.
    garage->OnRight();
    garage->BuyCarYes();
    game.Frames(2);
    EXPECT_EQ(game->Settings().GetInt("UserData_money"), kCoins - kSecondVehicle);
}

/// The notice the menus show, if any.
std::string NoticeShown(TestGame& game) {
    // The notice is installed before the title loads. This leaves the game on the title, so call
    // it after the work in the garage is done. The result is empty when there is no message box.
    SaveNotice::Install(game.Engine());
    game->Scenes().LoadNow("Cover");
    game.Frames(10);
    auto* box = game->FindObjectOfType<MessageBox>();
    return box && box->messageText ? box->messageText->text : "";
}

/// Nothing can be written beyond `bytes` into any file while it lives, for root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write
        // fails with an error instead, which is what the game has to cope with.
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

}  // namespace

TEST(FullDataFolder, TheSaveIsReadTheLastWholeSaveStandsAndThePlayerIsTold) {
    TempDir dir;
    SaveAPlayer(dir.Path());
    {
        // Declared before the game, so it is destroyed after it: whatever the game writes while
        // closing meets the limit too. Reading is not affected, which is why the coins can still
        // be checked below.
        FileSizeLimit full(0);
        TestGame game(On(dir.Path()));
        EXPECT_EQ(game->Settings().GetInt("UserData_money"), kCoins) << "the saved coins are read";
        BuySecondVehicle(game);
        EXPECT_FALSE(game->Settings().Trouble().empty());
        EXPECT_NE(NoticeShown(game).find("cannot be saved"), std::string::npos);
        EXPECT_EQ(game->Faults(), 0);
    }
    auto store = SettingsStore::Open(dir.Path() / "settings.db");
    EXPECT_TRUE(store->SetAside().empty()) << "a save that could not be written is not damaged";
    EXPECT_EQ(store->GetInt("UserData_money"), kCoins) << "the last whole save stands";
    EXPECT_EQ(store->GetInt("car2_isunlcok"), 0);
}

TEST(FullDataFolder, WhatCouldNotBeSavedIsSavedOnceThereIsRoomAgain) {
    TempDir dir;
    SaveAPlayer(dir.Path());
    {
        TestGame game(On(dir.Path()));
        {
            // The limit ends with this inner block while the game lives on, so the same running
            // game has to write what it kept pending.
            FileSizeLimit full(0);
            BuySecondVehicle(game);
            EXPECT_TRUE(game->Settings().HasPending()) << "kept to be tried again";
            EXPECT_NE(NoticeShown(game).find("cannot be saved"), std::string::npos);
        }
        // Nothing changes a setting here; the retry has to come from the frames alone.
        game.Frames(2);
        EXPECT_FALSE(game->Settings().HasPending());
        EXPECT_TRUE(game->Settings().Trouble().empty());
    }
    auto store = SettingsStore::Open(dir.Path() / "settings.db");
    EXPECT_EQ(store->GetInt("UserData_money"), kCoins - kSecondVehicle);
    EXPECT_EQ(store->GetInt("car2_isunlcok"), 1);
}

// Root writes into a read-only folder all the same; what must hold holds either way, and the
// player is told whenever the writes are refused.
TEST(ReadOnlyDataFolder, TheSaveIsReadAndNeverSetAsideOrOverwritten) {
    TempDir dir;
    SaveAPlayer(dir.Path());
    fs::path file = dir.Path() / "settings.db";
    chmod(file.c_str(), 0444);
    chmod(dir.Path().c_str(), 0555);
    // For root, access reports the folder as writable despite the mode, so `refused` is false and
    // the purchase is expected in the file.
    bool refused = access(dir.Path().c_str(), W_OK) != 0;
    {
        TestGame game(On(dir.Path()));
        EXPECT_EQ(game->Settings().GetInt("UserData_money"), kCoins);
        BuySecondVehicle(game);
        if (refused) {
            EXPECT_NE(NoticeShown(game).find("cannot be saved"), std::string::npos);
        }
        EXPECT_EQ(game->Faults(), 0);
    }
    // Permissions are given back before the store is reopened, and so that the temporary folder
    // can be emptied.
    chmod(dir.Path().c_str(), 0755);
    chmod(file.c_str(), 0644);
    auto store = SettingsStore::Open(file);
    EXPECT_TRUE(store->SetAside().empty());
    // 5,000 coins if writes were refused, 3,500 if they went through.
    EXPECT_EQ(store->GetInt("UserData_money"), refused ? kCoins : kCoins - kSecondVehicle);
}

TEST(TwoCopies, TheSecondPlaysWithoutSavingSoTheFirstOnesPurchasesStandWhole) {
    TempDir dir;
    {
        auto store = SettingsStore::Open(dir.Path() / "settings.db");
        store->SetInt("UserData_money", 1000000);
        ASSERT_TRUE(store->Commit());
    }
    pid_t first = testing_support::StartGarageBuyer(dir.Path(), 3);
    ASSERT_GT(first, 0);
    {
        TestGame second(On(dir.Path()));
        EXPECT_NE(second->Settings().Trouble().find("Another copy"), std::string::npos);
        // These values must not reach the file. If the 7 did, the sum at the end would show
        // 999,993 coins spent, which the owned things would have to match.
        second->Settings().SetInt("UserData_money", 7);
        second->Settings().SetInt("car6_isunlcok", 1);
        second.Frames(30);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_NE(NoticeShown(second).find("Another copy"), std::string::npos);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // SIGKILL leaves the first copy no chance to save on its way out, so only what it had already
    // written counts. Waiting for it makes sure its lock is gone before the store opens.
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);
    auto store = SettingsStore::Open(dir.Path() / "settings.db");
    int things = 0;
    // Coins spent must equal the cost of what is owned. A purchase saved by half, with the coins
    // taken but the thing missing or the other way round, breaks the equality.
    long long spent = 1000000 - store->GetLong("UserData_money", 0);
    EXPECT_EQ(spent, testing_support::CostOfWhatIsOwned(*store, testing_support::GameDataRecords(), things));
    EXPECT_GT(things, 0) << "the first copy went on saving its purchases";
}

namespace {

/// Holds the save's lock from another process, as a second copy of the game does, until killed.
pid_t HoldTheLock(const fs::path& dir) {
    // The child reports through this pipe once it has the lock, so the caller never goes on too
    // early.
    int ready[2];
    if (pipe(ready) != 0) return -1;
    // A lock taken with fcntl belongs to a process and does not conflict within it, so a second
    // holder has to be another process.
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open((dir / "settings.db.lock").c_str(), O_RDWR | O_CREAT, 0644);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        // F_SETLK does not wait: if the lock is taken already, the child exits without writing to
        // the pipe. With start and length left at zero, the lock covers the whole file.
        if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
        if (write(ready[1], "1", 1) != 1) _exit(1);
        for (;;) pause();
    }
    // The parent closes its own writing end; otherwise read would wait forever for a child that
    // exited without a word. With it closed, read returns 0 and the function gives -1.
    close(ready[1]);
    char c = 0;
    bool ok = read(ready[0], &c, 1) == 1;
    close(ready[0]);
    return ok ? pid : -1;
}

// The name is more than a label: the test compares it with \"another_copy\" to choose how saving
// is blocked.
struct LaunchCause {
    const char* name;
    const char* told;  ///< What the notice says, in part.
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const LaunchCause& c, std::ostream* os) { *os << c.name; }

class NotSavingFromTheStart : public ::testing::TestWithParam<LaunchCause> {};

}  // namespace

TEST_P(NotSavingFromTheStart, TheTitleSaysSoAfterTheSplash) {
    const LaunchCause& c = GetParam();
    TempDir dir;
    SaveAPlayer(dir.Path());
    pid_t holder = -1;
    // Ended however the test ends, so that a failed assertion leaves no process behind.
    std::unique_ptr<pid_t, void (*)(pid_t*)> ender(&holder, [](pid_t* pid) {
        // The pid is read when the deleter runs, so it sees the value set further down. The check
        // matters: kill with -1 would signal every process the user may signal.
        if (*pid > 0) {
            kill(*pid, SIGKILL);
            waitpid(*pid, nullptr, 0);
            *pid = -1;
        }
    });
    if (std::string(c.name) == "another_copy") {
        holder = HoldTheLock(dir.Path());
        ASSERT_GT(holder, 0);
    } else {
        // A directory under the lock's name cannot be opened for writing, even by root. Any lock
        // file left by SaveAPlayer is removed first, since the directory could not be made over
        // it.
        fs::remove(dir.Path() / "settings.db.lock");
        fs::create_directory(dir.Path() / "settings.db.lock");
    }
    {
        TestGame game(On(dir.Path()));
        kerbside::StartFirstScene(game.Engine(), kerbside::Options{});
        // Waits for the splash to pass, one frame at a time, and gives up after 1,800 frames.
        for (int i = 0; i < 60 * 30 && game->Scenes().ActiveName() != "Cover"; ++i) game.Frames(1);
        ASSERT_EQ(game->Scenes().ActiveName(), "Cover");
        game.Run(std::chrono::seconds(2));
        auto* box = game->FindObjectOfType<MessageBox>();
        ASSERT_NE(box, nullptr) << "the player is told on the title";
        EXPECT_NE(box->messageText->text.find(c.told), std::string::npos) << box->messageText->text;
        game->Settings().SetInt("UserData_money", 1);
    }
    // Ends the lock holder now, before the store is opened again to look at the coins.
    ender.reset();
    fs::remove_all(dir.Path() / "settings.db.lock");
    EXPECT_EQ(SettingsStore::Open(dir.Path() / "settings.db")->GetInt("UserData_money"), kCoins)
        << "nothing was written over the save";
}

// The names become part of the test names, where GoogleTest takes only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Causes, NotSavingFromTheStart,
                         ::testing::Values(LaunchCause{"another_copy", "Another copy"},
                                           LaunchCause{"a_lock_that_cannot_be_opened", "cannot be saved"}),
                         [](const auto& info) { return std::string(info.param.name); });
