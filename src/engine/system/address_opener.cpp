/*
 * Checks an address by its text alone, records the accepted ones for the run and, once the run's
 * switch is on, passes them to xdg-open in a child process. OpenAddress is the way through:
 * IsOpenableAddress first, then the record, then Spawn. StartSystemOpener looks at neither the
 * address nor the switch, so whoever calls it directly must have done both checks.
 */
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

/// The host of a web address after its "//": what lies before the path, without user and port.
std::string_view WebHost(std::string_view rest) {
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // An IPv6 host has colons of its own, so "[::1]:80" is cut after the bracket to "[::1]".
    // Without a closing bracket npos + 1 wraps to 0 and the host comes out empty, which
    // IsOpenableAddress refuses.
    if (!authority.empty() && authority.front() == '[') return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

/// A query field's name as the mail program reads it: percent escapes decoded, lower case.
std::string FieldName(std::string_view field) {
    std::string name;
    for (size_t i = 0; i < field.size() && field[i] != '='; ++i) {
        // A percent sign without two hexadecimal digits after it stays as it is. "%61ttach"
        // becomes "attach", as 6 * 16 + 1 is 97, the code of 'a'.
        if (field[i] == '%' && i + 2 < field.size() && HexDigit(field[i + 1]) >= 0 && HexDigit(field[i + 2]) >= 0) {
            name += static_cast<char>(HexDigit(field[i + 1]) * 16 + HexDigit(field[i + 2]));
            i += 2;
        } else {
            name += field[i];
        }
    }
    // Folding comes after decoding, so that an escaped capital such as "%41" is folded too.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

/// A mail address may fill in a message, never attach a file to it.
bool AttachesFile(std::string_view address) {
    size_t query = address.find('?');
    while (query != std::string_view::npos) {
        std::string_view rest = address.substr(query + 1);
        size_t next = rest.find('&');
        if (FieldName(rest.substr(0, next)).starts_with("attach")) return true;
        // next counts from the start of rest, so query + 1 + next is the place of the '&' in the
        // whole address. In "mailto:a?b=1&attach=f" query goes from 8 to 8 + 1 + 3 = 12, and the
        // second field is the one refused.
        query = next == std::string_view::npos ? next : query + 1 + next;
    }
    return false;
}

}  // namespace

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e)
        if (!std::string_view(*e).starts_with("KERBSIDE_")) out.emplace_back(*e);
    return out;
}

bool StartSystemOpener(const std::string& argument) {
    std::string program = "xdg-open";
    std::string copy = argument;
    // argv and envp only point into the strings above them, which must stay alive and unchanged
    // until posix_spawnp returns.
    char* argv[] = {program.data(), copy.data(), nullptr};
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return false;
    // A child that has ended stays a zombie until it is waited for. The detached thread does that,
    // so the caller goes on at once and true means started, not opened.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

namespace {

void Spawn(const std::string& address) {
    // The system's opener gets the address as one argument; no shell ever reads it.
    if (!StartSystemOpener(address)) LogWarning("Cannot start the system's address opener for " + address);
}

}  // namespace

bool IsOpenableAddress(std::string_view address) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as negative and so as
    // control characters where char is signed.
    for (char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    if (address.size() > kMaxAddressBytes) return false;
    for (auto scheme : kSchemes) {
        // A bare scheme such as "mailto:" is refused.
        if (!StartsWithNoCase(address, scheme) || address.size() == scheme.size()) continue;
        std::string_view rest = address.substr(scheme.size());
        if (scheme == "http:" || scheme == "https:") return rest.starts_with("//") && !WebHost(rest.substr(2)).empty();
        if (scheme == "mailto:") return !AttachesFile(address);
        return true;
    }
    return false;
}

bool OpenAddress(std::string_view address) {
    if (!IsOpenableAddress(address)) {
        LogWarning("Not opening the address " + std::string(address.substr(0, 200)) +
                   ": not a web, store or mail address");
        return false;
    }
    // The record comes before the start, so an address stays listed, and the result true, even if
    // the opener cannot be started.
    opened->emplace_back(address);
    if (*reachSystem) Spawn(std::string(address));
    return true;
}

const std::vector<std::string>& OpenedAddresses() { return *opened; }

void SetAddressesReachSystem(bool on) { *reachSystem = on; }

}  // namespace engine
