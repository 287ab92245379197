#include "tools/register_types.h"

#include "tools/app_version_action.h"
#include "tools/extensity_method.h"
#include "tools/log_application_path.h"

namespace tools {

void RegisterTypes() {
    engine::TypeOf<AppVersionAction>();
    engine::TypeOf<DemoScript1>();
    engine::TypeOf<DemoScript2>();
    engine::TypeOf<LogApplicationPath>();
}

}  // namespace tools
