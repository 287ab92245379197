#pragma once

namespace ads {

/// Registers the types of the ad layer that content can name.
void RegisterTypes();

}  // namespace ads
