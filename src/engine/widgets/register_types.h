#pragma once

namespace engine::widgets {

/// Registers the widget types that content can name.
void RegisterTypes();

}  // namespace engine::widgets
