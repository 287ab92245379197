#include "engine/system/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/run_local.h"

extern char** environ;

namespace engine {

namespace {

constexpr std::array<std::string_view, 5> kSchemes = {"http:", "https:", "market:", "itms:", "mailto:"};

RunLocal<std::vector<std::string>> opened;
RunLocal<bool> reachSystem{false};

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

void Spawn(const std::string& address) {
    // The system's opener gets the address as one argument; no shell ever reads it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogWarning("Cannot start the system's address opener for " + address);
        return;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    for (auto scheme : kSchemes)
        if (StartsWithNoCase(address, scheme) && address.size() > scheme.size()) return true;
    return false;
}

bool OpenAddress(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        LogWarning("Not opening the address " + std::string(address) + ": not a web, store or mail address");
        return false;
    }
    opened->emplace_back(address);
    if (*reachSystem) Spawn(std::string(address));
    return true;
}

const std::vector<std::string>& OpenedAddresses() { return *opened; }

void SetAddressesReachSystem(bool on) { *reachSystem = on; }

}  // namespace engine
