#include "engine/system/address_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>

#include "engine/core/log.h"
#include "engine/core/text.h"

extern char** environ;

namespace engine {

namespace {
constexpr std::array<std::string_view, 5> kSchemes = {"http:", "https:", "market:", "itms:", "mailto:"};
}  // namespace

bool AddressOpener::Accepts(std::string_view address) {
    // Control characters never belong in an address and could confuse the program that opens it.
    for (char c : address)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    std::string lower = ToLowerAscii(address.substr(0, 8));
    for (std::string_view scheme : kSchemes)
        if (StartsWith(lower, scheme) && address.size() > scheme.size()) return true;
    return false;
}

bool AddressOpener::Open(std::string_view address) {
    if (!Accepts(address)) {
        LogWarning("Not opening an address of an unknown kind: " + std::string(address.substr(0, 80)));
        return false;
    }
    opened_.emplace_back(address);
    if (mode_ == Mode::Record) return true;
    return Launch(std::string(address));
}

bool AddressOpener::OpenFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    std::string address = "file://" + std::filesystem::absolute(folder, ec).string();
    opened_.push_back(address);
    if (mode_ == Mode::Record) return true;
    return Launch(address);
}

bool AddressOpener::Launch(const std::string& argument) {
    // xdg-open gets the address as one argument of its own: no shell ever reads it.
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogWarning("The system could not be asked to open an address.");
        return false;
    }
    children_.push_back(pid);
    return true;
}

void AddressOpener::FrameStart() {
    // xdg-open hands the address on and exits; it is reaped without being waited for.
    std::erase_if(children_, [](int pid) {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

}  // namespace engine
