#include "gameplay/register_types.h"

#include "gameplay/camera/smooth_follow.h"
#include "gameplay/data/main.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/mission_node.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/vehicle/cockpit.h"
#include "gameplay/vehicle/party_bus.h"
#include "gameplay/vehicle/touch_tilt_controls.h"

namespace gameplay {

void RegisterTypes() {
    engine::TypeOf<Main>();
    engine::TypeOf<GDEDataExtensions>();
    engine::TypeOf<SmoothFollow>();
    engine::TypeOf<SmoothFollowCarBack>();
    engine::TypeOf<CarBackCameraDeal>();
    engine::TypeOf<UseCarBackCameraTrigger>();
    engine::TypeOf<CarCameraButton>();
    engine::TypeOf<AccelerometerAxis>();
    engine::TypeOf<CrossPlatform::AccelerometerAxis>();
    engine::TypeOf<CrossPlatform::ThrottleCtrl1>();
    engine::TypeOf<MobileButtonDirHandle>();
    engine::TypeOf<DirCtrl>();
    engine::TypeOf<CarControlUI>();
    engine::TypeOf<MissionNode>();
    engine::TypeOf<MissionHandle>();
    engine::TypeOf<GameStart>();
    engine::TypeOf<SetCarPositionNode>();
    engine::TypeOf<SuccessNode>();
    engine::TypeOf<CarParkGameRule>();
    engine::TypeOf<CarParkUICtrl>();
    engine::TypeOf<ParkTriger>();
    engine::TypeOf<ParkInfo>();
    engine::TypeOf<ParkArea>();
    engine::TypeOf<PartyBus>();
    engine::TypeOf<CarInsideRadio>();
    engine::TypeOf<TruckUi>();
    engine::TypeOf<CarMachineCtrl>();
    engine::TypeOf<BackLight>();
    engine::TypeOf<CarLightsCtrl>();
    engine::TypeOf<SteeringAngle>();
    engine::TypeOf<TLJHear>();
}

}  // namespace gameplay
