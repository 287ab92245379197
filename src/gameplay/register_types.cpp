/*
 * Names the gameplay components to the engine's type system in one pass, with one engine::TypeOf
 * call for each class. A class lists its base, fields and by-name methods in its own static
 * Describe, so this list holds names and no details. The calls run straight through without
 * conditions, grouped roughly by area: cameras and controls, vehicles and characters, missions,
 * world, then parking and trucks.
 */
#include "gameplay/register_types.h"

#include "gameplay/camera/showroom_cameras.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/data/main.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/bus_stop.h"
#include "gameplay/mission/level_triggers.h"
#include "gameplay/mission/mission_node.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/park_car_node.h"
#include "gameplay/mission/transporter.h"
#include "gameplay/mission/truck_body.h"
#include "gameplay/vehicle/cockpit.h"
#include "gameplay/vehicle/helicopter.h"
#include "gameplay/vehicle/party_bus.h"
#include "gameplay/vehicle/touch_tilt_controls.h"
#include "gameplay/vehicle/vehicle_controller.h"
#include "gameplay/world/characters.h"
#include "gameplay/world/map_look.h"
#include "gameplay/world/minimap.h"
#include "gameplay/world/playground.h"
#include "gameplay/world/road_map.h"
#include "gameplay/world/scenery_effects.h"
#include "gameplay/world/traffic.h"
#include "gameplay/world/transform_followers.h"

namespace gameplay {

// The returned values are dropped; the calls are made for their effect alone. TypeOf is a
// template, so a class added here also needs its header among the includes above. Component
// classes such as Trailer live in the global namespace and are found from inside `gameplay` by
// ordinary lookup; a class of the same name declared in `gameplay` would hide the global one.
void RegisterTypes() {
    engine::TypeOf<Main>();
    engine::TypeOf<GDEDataExtensions>();
    engine::TypeOf<SmoothFollow>();
    engine::TypeOf<CameraTouchCtrl>();
    engine::TypeOf<ShowCarCameraInfo>();
    engine::TypeOf<OrthoCameraSetter>();
    engine::TypeOf<CameraCullByDistanceWithLayer>();
    engine::TypeOf<SmoothFollowCarBack>();
    engine::TypeOf<CarBackCameraDeal>();
    engine::TypeOf<UseCarBackCameraTrigger>();
    engine::TypeOf<CarCameraButton>();
    engine::TypeOf<CameraSpcData>();
    engine::TypeOf<AccelerometerAxis>();
    // Shares its short name with the class on the line before, but the namespace makes it a
    // separate C++ type. Each needs its own call, and neither stands in for the other.
    engine::TypeOf<CrossPlatform::AccelerometerAxis>();
    engine::TypeOf<CrossPlatform::ThrottleCtrl1>();
    engine::TypeOf<MobileButtonDirHandle>();
    engine::TypeOf<DirCtrl>();
    engine::TypeOf<CarControlUI>();

    engine::TypeOf<WheelControl>();
    engine::TypeOf<VehicleController>();
    engine::TypeOf<AudioCtrl>();
    engine::TypeOf<WheelFollow>();
    engine::TypeOf<WheelColliderInfos>();
    engine::TypeOf<RigidbodyisKinematicChecker>();
    engine::TypeOf<Helicopter>();
    engine::TypeOf<HelicopterAudioCtrl>();
    engine::TypeOf<Airscrew>();
    engine::TypeOf<Player>();
    engine::TypeOf<RideTriger>();
    engine::TypeOf<GoUpTriger>();
    engine::TypeOf<DriverMan>();
    engine::TypeOf<IKConfigure>();
    engine::TypeOf<IKHintConfigure>();
    engine::TypeOf<AnimatorIKControl>();
    engine::TypeOf<SetIKPosition>();
    engine::TypeOf<Playground>();

    engine::TypeOf<MissionNodeData>();
    // The base that mission nodes such as GetBodyNode and ChangeCarNode derive from. GetBodyNode's
    // Describe names it through Base<MissionNode>(), and it is listed here ahead of those nodes.
    engine::TypeOf<MissionNode>();
    engine::TypeOf<MissionHandle>();
    engine::TypeOf<GameStart>();
    engine::TypeOf<MissionCtrl>();
    engine::TypeOf<SetCarPositionNode>();
    engine::TypeOf<GuidePointNode>();
    engine::TypeOf<SuccessNode>();
    engine::TypeOf<NoUseNode>();
    engine::TypeOf<PostNotificationNode>();
    engine::TypeOf<CloseBackDoor>();
    engine::TypeOf<StartUnload>();
    engine::TypeOf<OpenDoorNode>();
    engine::TypeOf<DoorNode>();
    engine::TypeOf<CarShowNode>();
    engine::TypeOf<TipNode>();
    engine::TypeOf<Tip>();
    engine::TypeOf<MClickMissionNode>();
    engine::TypeOf<OutSideTriger>();
    engine::TypeOf<EndTriger>();
    engine::TypeOf<GoodTriger>();
    engine::TypeOf<DeadZone>();
    engine::TypeOf<MissionArrow>();

    engine::TypeOf<TransformTrack>();
    engine::TypeOf<FixToTarget>();
    engine::TypeOf<RotateFollow>();
    engine::TypeOf<AxisForward>();
    engine::TypeOf<PlayUserCarArrow>();
    engine::TypeOf<EasyTrafficSystem>();
    engine::TypeOf<CreatCarTrigger>();
    engine::TypeOf<NpcCar>();
    engine::TypeOf<TrafficPointInfo>();
    engine::TypeOf<MapData>();
    engine::TypeOf<Map>();
    engine::TypeOf<RoadMapCreator>();
    engine::TypeOf<RoadPoint>();
    engine::TypeOf<LevelCreator>();
    engine::TypeOf<AutoCreatePosition>();
    engine::TypeOf<CreateCarParkPosition>();
    engine::TypeOf<MiniMap>();
    engine::TypeOf<MiniMapPoint>();
    engine::TypeOf<MiniMapKuai>();
    engine::TypeOf<SceneChanger>();
    engine::TypeOf<SnowCover>();
    engine::TypeOf<NightLook>();
    engine::TypeOf<WeatherCtrl>();
    engine::TypeOf<LampCull>();
    engine::TypeOf<LightChange>();
    engine::TypeOf<ColorDoor>();
    engine::TypeOf<Pai>();
    engine::TypeOf<MeshDisableOnStart>();

    engine::TypeOf<CarParkGameRule>();
    engine::TypeOf<CarParkUICtrl>();
    engine::TypeOf<ParkTriger>();
    engine::TypeOf<ParkInfo>();
    // The coupling and drop nodes hold a reference to one of these and wait for its `succeed`
    // flag.
    engine::TypeOf<ParkArea>();
    engine::TypeOf<ParkAreaSetParent>();
    engine::TypeOf<ParkCarNode>();
    engine::TypeOf<BusRoadInfo>();
    engine::TypeOf<BusParkMission>();
    engine::TypeOf<DancePeople>();
    engine::TypeOf<CarStationOpenDoor>();
    // Also serves as the mark of a transporter: GetBodyNode searches the trailer's children for
    // this component and leaves such a trailer out of the delivery total.
    engine::TypeOf<ContainInfo>();
    engine::TypeOf<ChangeCarNode>();
    engine::TypeOf<DriveSmallCarMissionNode>();
    engine::TypeOf<ChangeToDriveTruck>();
    engine::TypeOf<StartUnloadSmallCar>();
    engine::TypeOf<UnloadSmallCar>();
    engine::TypeOf<PositionFixedTrigger>();
    engine::TypeOf<RampFoot>();
    engine::TypeOf<GetBodyNode>();
    engine::TypeOf<UnlockBodyNode>();
    // Its Describe lists ParkOK under that exact string, because the parking area reaches it as a
    // message. Renaming the method means keeping the string and the sender in step.
    engine::TypeOf<ConnectBodyToTruck>();
    // Start passes "Init" to Invoke as text, so the method has to stay listed in Describe under
    // the same name for the timed detach to find it.
    engine::TypeOf<Trailer>();
    engine::TypeOf<NodeCalculate>();
    engine::TypeOf<SetParentAsDoor>();
    // Holds `nowConnetBody`, the link between coupling and dropping: ParkOK writes the trailer
    // there and UnlockBodyNode reads it back to undo the joint.
    engine::TypeOf<PartyBus>();
    engine::TypeOf<VehicleKind>();
    engine::TypeOf<CarInsideRadio>();
    engine::TypeOf<TruckUi>();
    engine::TypeOf<CarMachineCtrl>();
    engine::TypeOf<BackLight>();
    engine::TypeOf<CarLightsCtrl>();
    engine::TypeOf<SteeringAngle>();
    engine::TypeOf<TLJHear>();
    engine::TypeOf<CarAudioDeal>();
}

}  // namespace gameplay
