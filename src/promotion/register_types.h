#pragma once

namespace PromotSystem {
/// Registers the cross-promotion client's component types.
void RegisterTypes();
}  // namespace PromotSystem
