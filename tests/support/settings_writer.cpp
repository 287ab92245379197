// Writes two related keys in every frame until it is killed: the store must always open
// with the two in agreement.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/system/settings_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: settings_writer FILE\n");
        return 2;
    }
    auto store = engine::SettingsStore::Open(argv[1]);
    long long n = store->GetLong("coins", 0);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        ++n;
        // A purchase: coins go down as the owned count goes up, in one frame.
        store->SetInt("coins", n);
        store->SetString("owned", std::to_string(n * 2));
        store->Commit();
    }
}
