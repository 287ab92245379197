/*
 * Calls engine::TypeOf once for each listed component class and drops the results, so the calls
 * are made for their effect alone. The list keeps no state and takes no input; the includes supply
 * the class declarations, so a component from a new header needs both an include and a call here.
 */
#include "shell/register_types.h"

#include "shell/coins.h"
#include "shell/cover.h"
#include "shell/daily_bonus.h"
#include "shell/dialogs.h"
#include "shell/garage.h"
#include "shell/level_select.h"
#include "shell/map_select.h"
#include "shell/rateme.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "shell/splash_screen.h"
#include "shell/time_manager.h"
#include "shell/unlock_panel.h"
#include "shell/watch_ad_reward.h"

namespace shell {

void RegisterTypes() {
    engine::TypeOf<TimeManager>();
    engine::TypeOf<TimeFreezer>();
    // The calls from ChangeScene to Dontde match the classes whose Describe functions are in
    // scene_changes.cpp. Each Describe ties names to members, and some of those names are used at
    // run time, such as "StartLoadScene" in Loading::Start.
    engine::TypeOf<ChangeScene>();
    engine::TypeOf<Loading>();
    engine::TypeOf<LoadingPos>();
    engine::TypeOf<LoadingAnimate>();
    engine::TypeOf<FadeEffect>();
    engine::TypeOf<SceneLoadingList>();
    engine::TypeOf<SceneLoading>();
    engine::TypeOf<loadinterludeAnim>();
    engine::TypeOf<CityScene>();
    engine::TypeOf<BatchScene>();
    engine::TypeOf<Dontde>();
    engine::TypeOf<InfoWindowsCtrl>();
    engine::TypeOf<MessageBox>();
    engine::TypeOf<MessageBoxDemo>();
    engine::TypeOf<SaveNotice>();
    engine::TypeOf<SoundSetting>();
    engine::TypeOf<CtrlChoose>();
    engine::TypeOf<BGMStayCtrl>();
    engine::TypeOf<SceneSoundPlay>();
    engine::TypeOf<ScreenSleepManager>();
    engine::TypeOf<ButtonSound>();
    engine::TypeOf<MusicControl>();
    engine::TypeOf<SplashScreen>();
    engine::TypeOf<Cover>();
    engine::TypeOf<HelpCtrl>();
    engine::TypeOf<CheckExitGame>();
    engine::TypeOf<ExitGame>();
    engine::TypeOf<SetScreen>();
    engine::TypeOf<LevelListMaker>();
    engine::TypeOf<LevelIcon>();
    engine::TypeOf<SelectType1>();
    engine::TypeOf<LevelSelect>();
    engine::TypeOf<LevelTurnPage>();
    engine::TypeOf<NextLevelIsUnlock>();
    engine::TypeOf<DayItem>();
    engine::TypeOf<DailyBonusCtrl>();
    engine::TypeOf<SkipLevelButton>();
    engine::TypeOf<Coins>();
    engine::TypeOf<GetRewardAnim>();
    engine::TypeOf<RewardResponses>();
    engine::TypeOf<Shop>();
    engine::TypeOf<WatchAdGetReward>();
    engine::TypeOf<UnlockTypePanel>();
    engine::TypeOf<WatchAdToUnlockItem>();
    engine::TypeOf<Garage>();
    engine::TypeOf<ItemBuyButton>();
    engine::TypeOf<ItemListCtrl>();
    engine::TypeOf<GarageUnlockCheck>();
    engine::TypeOf<ItemSkin>();
    engine::TypeOf<ItemSkinGroup>();
    engine::TypeOf<GrageUpgrade>();
    engine::TypeOf<SceneButton>();
    engine::TypeOf<SceneSelect>();
    engine::TypeOf<MapViewInfo>();
    engine::TypeOf<UnlockAnimate>();
    // These four come from rateme.h. StarButton and RatemeButton name engine::PointerHandler as
    // their base in their own Describe, so the base gets no call in this list.
    engine::TypeOf<RatemeLevelHandler>();
    engine::TypeOf<StarHandler>();
    engine::TypeOf<StarButton>();
    engine::TypeOf<RatemeButton>();
}

}  // namespace shell
