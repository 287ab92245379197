/*
 * Keeps the current network as a plain pointer, which does not own the network.
 */
#include "services/ads/ad_network.h"

#include "engine/core/run_local.h"

namespace ads {

namespace {
engine::RunLocal<AdNetwork*> current{nullptr};
}

AdNetwork* AdNetwork::Current() { return *current; }
void AdNetwork::SetCurrent(AdNetwork* network) { *current = network; }

}  // namespace ads
