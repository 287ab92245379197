/*
 * Ties each entity to a shared control block and clears it on destruction, so handles notice.
 */
#include "engine/core/entity.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> nextId{1};
}

Entity::Entity() : control_(std::make_shared<EntityControl>()), id_(nextId++) { control_->entity = this; }

Entity::~Entity() {
    control_->alive = false;
    control_->entity = nullptr;
}

}  // namespace engine
