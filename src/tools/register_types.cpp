#include "tools/register_types.h"

#include "tools/app_version_action.h"
#include "tools/extensity_method.h"

namespace tools {

void RegisterTypes() {
    engine::TypeOf<AppVersionAction>();
    engine::TypeOf<DemoScript1>();
    engine::TypeOf<DemoScript2>();
}

}  // namespace tools
