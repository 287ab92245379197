/*
 * Hashes the application's id with the first machine id that can be read, or with a fixed text if
 * there is none.
 */
#include "engine/system/device.h"

#include <fstream>

#include "engine/system/digest.h"

namespace engine {

std::string DeviceIdentifier(const std::string& applicationId) {
    std::string machine;
    for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(file);
        if (in && std::getline(in, machine) && !machine.empty()) break;
    }
    if (machine.empty()) machine = "unknown machine";
    // Keeps 32 of the 40 characters.
    return Sha1Hex(applicationId + ":" + machine).substr(0, 32);
}

}  // namespace engine
