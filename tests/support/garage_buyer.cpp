// Plays a rich player in the garage until it is killed: pages through the vehicles and buys
// them, their paints, wheels and side rails, and upgrades, with the game's own buttons' handlers,
// a few frames apart. The store must always open with the coins spent matching what is owned.
// A buyer whose test has gone (crashed before it could kill it) stops by itself.
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "shell/daily_bonus.h"
#include "shell/garage.h"
#include "support/test_game.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: garage_buyer DATA_DIR SEED\n");
        return 2;
    }
    const pid_t test = getppid();
    testing_support::GameOptions options;
    options.dataDir = argv[1];
    testing_support::TestGame game(options);
    std::mt19937 rng(static_cast<unsigned>(std::stoul(argv[2])));
    // Today's bonus is already collected, so that every coin that moves is a purchase.
    game->Settings().SetInt(DailyBonusCtrl::kDayKey, DailyBonusCtrl::Today());
    game->Scenes().LoadNow("Garage");
    game.Frames(2);
    auto* garage = game->FindObjectOfType<Garage>();
    if (!garage) {
        std::fprintf(stderr, "no garage\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    while (getppid() == test) {
        switch (pick(6)) {
            case 0:
                garage->OnRight();
                break;
            case 1:
                garage->OnLeft();
                break;
            case 2:
                garage->BuyCarYes();
                break;
            case 3:
                garage->UpgradeYes();
                break;
            default: {
                ItemListCtrl* strips[] = {garage->paints.Get(), garage->wheels.Get(), garage->borads.Get()};
                ItemListCtrl* strip = strips[pick(3)];
                if (!strip || strip->list.empty()) break;
                auto& item = strip->list[static_cast<size_t>(pick(static_cast<int>(strip->list.size())))];
                if (auto* button = item ? item->GetComponent<ItemBuyButton>() : nullptr) button->BuyYes();
            }
        }
        game.Frames(1 + pick(3));
    }
    return 0;
}
