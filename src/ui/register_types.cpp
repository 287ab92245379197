/*
 * Passes the interface components through engine::TypeOf one by one, so a new component needs its
 * own line in the list.
 */
#include "ui/register_types.h"

#include "ui/auto_advance.h"
#include "ui/drop_down_item.h"
#include "ui/image_slot.h"
#include "ui/looping_tweens.h"
#include "ui/paging.h"
#include "ui/scroll_adjust.h"
#include "ui/scrollable_text.h"
#include "ui/small_widgets.h"
#include "ui/ui_animation.h"
#include "ui/ui_tween.h"

namespace ui {

void RegisterTypes() {
    engine::TypeOf<UITween>();
    engine::TypeOf<TextAnimation>();
    engine::TypeOf<RotationAnimation>();
    // RectVectorAnimation has no line of its own: it is abstract, and its fields reach this type
    // and ScaleAnimation through type.Base in their Describe functions.
    engine::TypeOf<AnchorPositionAnimation>();
    engine::TypeOf<ScaleAnimation>();
    engine::TypeOf<ColorAniamtion>();
    engine::TypeOf<ButtonScaleTween>();
    engine::TypeOf<ChangeText>();
    engine::TypeOf<ChangeImage>();
    engine::TypeOf<TwoStateButton>();
    engine::TypeOf<ONOFF>();
    engine::TypeOf<TweenSaver>();
    engine::TypeOf<PageSelect>();
    engine::TypeOf<PagePoint1>();
    engine::TypeOf<PageShow>();
    engine::TypeOf<ScrollRectAdjust>();
    engine::TypeOf<ScrollbarAdjust>();
    engine::TypeOf<EmptyTouchAutoActionDeal>();
    engine::TypeOf<ImageSlot>();
    engine::TypeOf<UiAnimation>();
    engine::TypeOf<ScrollableText>();
    engine::TypeOf<DropDownItemElement>();
    engine::TypeOf<DropDownItem>();
}

}  // namespace ui
