/*
 * Calls TypeOf once for each listed widget type, for its effect of registering the type, and drops
 * the results.
 */
#include "engine/widgets/register_types.h"

#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

namespace engine::widgets {

void RegisterTypes() {
    TypeOf<RectTransform>();
    TypeOf<Canvas>();
    TypeOf<CanvasScaler>();
    TypeOf<CanvasGroup>();
    TypeOf<Graphic>();
    TypeOf<Image>();
    TypeOf<RawImage>();
    TypeOf<Mask>();
    TypeOf<Text>();
    // PointerHandler is abstract and cannot be created itself, but PointerListener, PressEvents
    // and ScrollView name it as their base when they describe themselves, so it is listed along
    // with the concrete types.
    TypeOf<PointerHandler>();
    TypeOf<KeyShortcut>();
    TypeOf<PointerListener>();
    TypeOf<PressEvents>();
    TypeOf<Selectable>();
    TypeOf<Button>();
    TypeOf<Toggle>();
    TypeOf<ToggleGroup>();
    TypeOf<Slider>();
    TypeOf<Scrollbar>();
    TypeOf<InputField>();
    TypeOf<ScrollView>();
    TypeOf<LayoutElement>();
    TypeOf<LayoutGroup>();
    TypeOf<HorizontalOrVerticalLayoutGroup>();
    TypeOf<HorizontalLayoutGroup>();
    TypeOf<VerticalLayoutGroup>();
    TypeOf<GridLayoutGroup>();
    TypeOf<ContentSizeFitter>();
}

}  // namespace engine::widgets
