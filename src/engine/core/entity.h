#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Entity;

/// Shared between an entity and every handle to it; outlives the entity so that handles can
/// tell that their target is gone.
struct EntityControl {
    Entity* entity = nullptr;
    bool alive = true;
};

/// The base of scene objects and components: something a weak handle can point at.
class Entity {
public:
    Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();

    const std::shared_ptr<EntityControl>& Control() const { return control_; }
    /// False once destruction has been asked for, even before the memory goes.
    bool IsAlive() const { return control_->alive; }
    uint64_t Id() const { return id_; }

    /// Name for log lines: an object's name, or a component's object and type.
    virtual std::string DebugName() const = 0;

protected:
    /// Marks the entity gone for every handle; the memory is released later.
    void MarkDead() { control_->alive = false; }

private:
    std::shared_ptr<EntityControl> control_;
    uint64_t id_;
};

}  // namespace engine
