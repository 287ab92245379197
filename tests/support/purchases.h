#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/value.h"
#include "engine/system/settings_store.h"

namespace testing_support {

/// The game's records as the content holds them.
inline engine::Value GameDataRecords() {
    std::ifstream in(std::filesystem::path(KERBSIDE_SOURCE_DIR) / "content/data/gde_data.json");
    std::stringstream text;
    text << in.rdbuf();
    return engine::Value::Parse(text.str());
}

/// The coins that what the store says is owned cost: vehicles, items and upgrade levels bought
/// since the records' defaults. `things` counts them.
inline long long CostOfWhatIsOwned(const engine::SettingsStore& store, const engine::Value& records, int& things) {
    long long cost = 0;
    for (const auto& [key, record] : records.AsObject()) {
        if (!record.IsObject() || !record.Has("_gdeSchema")) continue;
        const std::string& schema = record["_gdeSchema"].AsString();
        if (schema != "Car" && schema != "Item") continue;
        if (!record["isunlcok"].AsBool() && store.GetInt(key + "_isunlcok", 0) == 1) {
            cost += record["money"].AsInt();
            ++things;
        }
        if (schema == "Car") {
            long long from = record["nowLevel"].AsInt();
            long long levels = store.GetInt(key + "_nowLevel", static_cast<int>(from)) - from;
            cost += levels * record["upDateMoney"].AsInt();
            things += static_cast<int>(levels);
        }
    }
    return cost;
}

/// Starts the garage buyer (tests/support/garage_buyer.cpp) on a data folder and returns its
/// process once it is in the garage, or -1.
inline pid_t StartGarageBuyer(const std::filesystem::path& dir, int seed) {
    std::string buyer = std::string(KERBSIDE_BINARY_DIR) + "/tests/garage_buyer";
    int pipefd[2];
    if (pipe(pipefd) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], STDOUT_FILENO);
        close(pipefd[0]);
        execl(buyer.c_str(), buyer.c_str(), dir.c_str(), std::to_string(seed).c_str(), nullptr);
        _exit(127);
    }
    close(pipefd[1]);
    char buf[8] = {};
    ssize_t got = read(pipefd[0], buf, sizeof buf);
    close(pipefd[0]);
    if (got <= 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

}  // namespace testing_support
