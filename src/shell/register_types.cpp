#include "shell/register_types.h"

#include "shell/time_manager.h"

namespace shell {

void RegisterTypes() {
    engine::TypeOf<TimeManager>();
    engine::TypeOf<TimeFreezer>();
}

}  // namespace shell
