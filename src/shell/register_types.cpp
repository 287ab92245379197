#include "shell/register_types.h"

#include "shell/dialogs.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "shell/time_manager.h"

namespace shell {

void RegisterTypes() {
    engine::TypeOf<TimeManager>();
    engine::TypeOf<TimeFreezer>();
    engine::TypeOf<ChangeScene>();
    engine::TypeOf<Loading>();
    engine::TypeOf<LoadingPos>();
    engine::TypeOf<LoadingAnimate>();
    engine::TypeOf<FadeEffect>();
    engine::TypeOf<SceneLoading>();
    engine::TypeOf<loadinterludeAnim>();
    engine::TypeOf<CityScene>();
    engine::TypeOf<BatchScene>();
    engine::TypeOf<Dontde>();
    engine::TypeOf<InfoWindowsCtrl>();
    engine::TypeOf<MessageBox>();
    engine::TypeOf<MessageBoxDemo>();
    engine::TypeOf<SoundSetting>();
    engine::TypeOf<CtrlChoose>();
    engine::TypeOf<BGMStayCtrl>();
    engine::TypeOf<SceneSoundPlay>();
    engine::TypeOf<ScreenSleepManager>();
    engine::TypeOf<ButtonSound>();
    engine::TypeOf<MusicControl>();
}

}  // namespace shell
