#pragma once

namespace gameplay {
/// Registers the driving game's component types.
void RegisterTypes();
}  // namespace gameplay
