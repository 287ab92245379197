#pragma once

namespace screenshots {

/// Registers the screenshot components with the type registry.
void RegisterTypes();

}  // namespace screenshots
