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

/// Whether an address has a scheme the opener takes and nothing that could split it.
bool IsOpenableAddress(std::string_view address);

/// The addresses taken in this run, in order.
const std::vector<std::string>& OpenedAddresses();

/// Lets this run's addresses reach the system's opener (the game does; tests do not).
void SetAddressesReachSystem(bool on);

}  // namespace engine
