#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/subsystem.h"

namespace engine {

/// Opens addresses with the system: `http`, `https`, `market`, `itms` and `mailto` only, and
/// without a shell. A recording opener (tests, the playtest harness) only notes them.
class AddressOpener : public Subsystem {
public:
    enum class Mode { System, Record };
    explicit AddressOpener(Mode mode = Mode::System) : mode_(mode) {}

    /// False for an empty address, another scheme, or when the system could not be asked.
    bool Open(std::string_view address);
    /// Opens one of the game's own folders in the file manager.
    bool OpenFolder(const std::filesystem::path& folder);
    /// Whether `Open` takes the address.
    static bool Accepts(std::string_view address);

    /// Everything opened (or, recording, that would have been), in order.
    const std::vector<std::string>& Opened() const { return opened_; }
    void ClearOpened() { opened_.clear(); }

    /// Reaps the programs that have handed their address on.
    void FrameStart() override;

private:
    bool Launch(const std::string& argument);
    Mode mode_;
    std::vector<std::string> opened_;
    std::vector<int> children_;
};

}  // namespace engine
