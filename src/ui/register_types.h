#pragma once

namespace ui {
/// Registers the interface components' types.
void RegisterTypes();
}  // namespace ui
