#pragma once

namespace shell {
/// Registers the game shell's component types.
void RegisterTypes();
}  // namespace shell
