#include "gameplay/register_types.h"

#include "gameplay/camera/smooth_follow.h"
#include "gameplay/data/main.h"

namespace gameplay {

void RegisterTypes() {
    engine::TypeOf<Main>();
    engine::TypeOf<GDEDataExtensions>();
    engine::TypeOf<SmoothFollow>();
    engine::TypeOf<SmoothFollowCarBack>();
    engine::TypeOf<CarBackCameraDeal>();
    engine::TypeOf<UseCarBackCameraTrigger>();
    engine::TypeOf<CarCameraButton>();
}

}  // namespace gameplay
