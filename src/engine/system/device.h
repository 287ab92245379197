#pragma once

#include <string>

namespace engine {

/// An identifier of this machine for servers: stable across runs, and not the machine's own
/// id, which is hashed with the application's so that no two applications can match it up.
std::string DeviceIdentifier(const std::string& applicationId);

}  // namespace engine
