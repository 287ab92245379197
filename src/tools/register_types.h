#pragma once

namespace tools {
/// Registers the scene-building tools' component types.
void RegisterTypes();
}  // namespace tools
