#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Opens a web, store or mail address with the system, without a shell. Takes only http, https,
/// market, itms and mailto addresses free of control characters and spaces; false for anything
/// else. Every address taken is recorded for the run; it reaches the system only once a run
/// has allowed that, so tests and the playtest harness record addresses without opening them.
bool OpenAddress(std::string_view address);

/// Whether an address has a scheme the opener takes and nothing that could split it: at most
/// kMaxAddressBytes long, a web address with a host, a mail address without an attachment.
bool IsOpenableAddress(std::string_view address);
inline constexpr size_t kMaxAddressBytes = 2048;

/// Starts the system's opener (xdg-open) on one argument, without a shell and with
/// ChildEnvironment(); false when it cannot be started. Nothing waits for it.
bool StartSystemOpener(const std::string& argument);
/// The environment a child process gets: this process's without the game's own settings
/// (KERBSIDE_*), so that the promotion server's credentials never leave the game.
std::vector<std::string> ChildEnvironment();

/// The addresses taken in this run, in order.
const std::vector<std::string>& OpenedAddresses();

/// Lets this run's addresses reach the system's opener (the game does; tests do not).
void SetAddressesReachSystem(bool on);

}  // namespace engine
