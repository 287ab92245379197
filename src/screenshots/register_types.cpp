/*
 * Calls `engine::TypeOf` for component classes of the gallery and its helpers and drops the
 * results, since the calls are made for what they do to the type registry. A new screenshot
 * component needs its own line here.
 */
#include "screenshots/register_types.h"

#include "screenshots/mobile_screenshot_auto_show.h"
#include "screenshots/mobile_screenshot_demo.h"
#include "screenshots/mobile_screenshot_manager.h"
#include "screenshots/mobile_screenshot_scroll_view.h"
#include "screenshots/texture_utility.h"

namespace screenshots {

void RegisterTypes() {
    using namespace MobileScreenshot;
    engine::TypeOf<MobileScreenshotManager>();
    engine::TypeOf<MobileScreenshotAutoShow>();
    engine::TypeOf<MobileScreenshotBrowerButton>();
    engine::TypeOf<MobileScreenshotScrollView>();
    engine::TypeOf<MobileScreenshotElement>();
    engine::TypeOf<MobileScreenshotScrollRect>();
    engine::TypeOf<MobileScreenshotDemo>();
    engine::TypeOf<TextureUtility>();
}

}  // namespace screenshots
