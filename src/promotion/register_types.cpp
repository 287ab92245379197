/*
 * Calls engine::TypeOf once for each component class named below, from the managers and banners to
 * the video test panel. The results are dropped, so the calls are made purely for their effect. No
 * state is kept here and no condition skips a class.
 */
#include "promotion/register_types.h"

#include "promotion/promot_canvas_orientation.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_more_games_list.h"
#include "promotion/promot_moregames.h"
#include "promotion/promot_placements.h"
#include "promotion/promot_scroll_list.h"
#include "promotion/promot_scroll_list_page.h"
#include "promotion/promot_system_demo.h"
#include "promotion/promot_video_player.h"

namespace PromotSystem {

void RegisterTypes() {
    engine::TypeOf<PromotSystemManagers>();
    engine::TypeOf<PromotDetailFillItem>();
    engine::TypeOf<PromotItem>();
    engine::TypeOf<PromotBanner>();
    engine::TypeOf<PromotInterstital>();
    engine::TypeOf<PromotFullScreenInterstital>();
    engine::TypeOf<PromotVideo>();
    engine::TypeOf<PromotItem_UnSpecialItem>();
    engine::TypeOf<PromotScrollList>();
    engine::TypeOf<PromotScrollList_PromotGames>();
    engine::TypeOf<PromotScrollList_UnPromotGames>();
    engine::TypeOf<PromotMoregameTapButton>();
    engine::TypeOf<PromotMoregames>();
    engine::TypeOf<PromotCanvasOrientation>();
    engine::TypeOf<PromotMoreGamesList>();
    engine::TypeOf<PromotSystemDemo>();
    engine::TypeOf<PromotScrollListPageSelect>();
    engine::TypeOf<PromotScrollListPagePoint>();
    engine::TypeOf<PromotVideoPlayerStates>();
    engine::TypeOf<PromotVideoPlayer>();
    // This class and the next are declared outside PromotSystem, at global scope. Their
    // unqualified names resolve here because lookup moves outward from the enclosing namespace.
    engine::TypeOf<PromotVideoAspectAdjust>();
    engine::TypeOf<MedaiPlayerTestDemo>();
}

}  // namespace PromotSystem
