#pragma once

namespace engine {

class Scene;
class SceneObject;

/// A part of the engine or a service that joins the frame: physics, drawing, tweens, sound.
/// Subsystems run in the order they were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Step 1: input and pointer events, finished transfers, ad events.
    virtual void FrameStart() {}
    /// Step 2, after every component's PhysicsUpdate: simulate `dt` seconds and report contacts.
    virtual void PhysicsStep(float dt) { (void)dt; }
    /// Every frame between the physics steps and Update, also when no step ran.
    virtual void AfterPhysics() {}
    /// Step 3, after Update, timed calls and routines: tweens, animation.
    virtual void LateUpdate() {}
    /// Step 4, after destruction: layout and drawing.
    virtual void FrameEnd() {}
    /// After drawing and the routines that wait for the end of the frame: show the frame.
    virtual void Present() {}
    /// A scene is about to be unloaded.
    virtual void SceneUnloading(Scene& scene) { (void)scene; }
    /// A scene has been loaded and its objects are in place, about to be woken (OnCreate).
    virtual void SceneLoaded(Scene& scene) { (void)scene; }
    /// Called as each object is destroyed, before its memory goes.
    virtual void ObjectDestroyed(SceneObject& object) { (void)object; }
    /// The application is quitting.
    virtual void Quit() {}
};

}  // namespace engine
