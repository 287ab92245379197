#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "gameplay/mission/mission_node.h"

class ContainInfo;

/// The level's start: puts the player's vehicle on this node and passes on at once.
class SetCarPositionNode : public MissionNode {
public:
    engine::Ref<engine::SceneObject> view;  ///< The start marker, hidden in play.

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;
    /// Authoring: stands the node on the ground below it, keeping its heading.
    void FixedToGround();

    static void Describe(engine::Type<SetCarPositionNode>& type);
};

/// Shows its marker while it runs and is done when the vehicle's marker box drives into it.
class GuidePointNode : public MissionNode {
public:
    engine::Ref<engine::SceneObject> view;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<GuidePointNode>& type);

private:
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Wins the level. It stays running: the level is over.
class SuccessNode : public MissionNode {
public:
    void MissionStart() override;

    static void Describe(engine::Type<SuccessNode>& type);
};

/// A step that does nothing but pass on, for joining and spacing graphs.
class NoUseNode : public MissionNode {
public:
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<NoUseNode>& type);
};

/// Posts a message on the bus when it starts and passes on at its next update.
class PostNotificationNode : public MissionNode {
public:
    std::string notificatonName;

    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<PostNotificationNode>& type);

protected:
    void Update() override;
};

/// Tells the truck to close its back door, then passes on.
class CloseBackDoor : public PostNotificationNode {
public:
    engine::Ref<ContainInfo> containInfo;  ///< The transporter's deck, found at start.

    static void Describe(engine::Type<CloseBackDoor>& type);

private:
    void Start() override;
};

/// Tells the transporter to start unloading, then passes on. The load it unloads is one delivery
/// on the cargo counter, counted delivered when the step completes.
class StartUnload : public PostNotificationNode {
public:
    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;
    static void Describe(engine::Type<StartUnload>& type);

private:
    bool delivered_ = false;  ///< Counted already: a step started twice delivers one load.
};

/// Opens or closes the truck's doors ("OpenDoor1" or "CloseDoor1"), then passes on.
class OpenDoorNode : public MissionNode {
public:
    bool isOpenDoor = true;

    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<OpenDoorNode>& type);

private:
    void Update() override;
};

/// Opens or closes the level's gate, remembering its state for the level in the store.
class DoorNode : public MissionNode {
public:
    static constexpr const char* kStateKey = "DoorIsOpened";
    bool isOpen = true;

    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<DoorNode>& type);
};

/// Rides on the trailer "Fou1", so that a marker placed with it travels along.
class CarShowNode : public MissionNode {
public:
    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<CarShowNode>& type);
};

/// Shows a tip panel after a delay and stops the game until the player taps. A tip ends its
/// branch, so levels place it as a parallel node beside the steps that carry on.
class TipNode : public MissionNode {
public:
    engine::Ref<engine::SceneObject> tip;
    float delayTime = 1;  ///< Seconds of game time before the tip shows.
    bool readOver = false;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;
    void ShowTip();

    static void Describe(engine::Type<TipNode>& type);

private:
    void Update() override;
};

/// A tip panel of its own: the game stops while it shows, and the first tap after a second
/// closes it.
class Tip : public engine::Component {
public:
    bool readOver = false;

    static void Describe(engine::Type<Tip>& type);

private:
    void Start() override;
    void Update() override;
    bool closed_ = false;
};

/// Waits for the key "A"; a step for trying levels out.
class MClickMissionNode : public MissionNode {
public:
    engine::Ref<engine::SceneObject> s;

    void MissionInit() override;
    void MissionStart() override;
    void MissionComplete() override;

    static void Describe(engine::Type<MClickMissionNode>& type);

private:
    void Update() override;
};
