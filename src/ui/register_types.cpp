#include "ui/register_types.h"

#include "ui/ui_tween.h"

namespace ui {

void RegisterTypes() { engine::TypeOf<UITween>(); }

}  // namespace ui
