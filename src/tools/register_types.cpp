/*
 * Names each component type of the tools once to the engine's type registry, through a single
 * function that keeps no state of its own.
 */
#include "tools/register_types.h"

#include "tools/app_version_action.h"
#include "tools/easy_prefab.h"
#include "tools/extensity_method.h"
#include "tools/layout_helpers.h"
#include "tools/log_application_path.h"
#include "tools/replace_tools.h"
#include "tools/selector.h"

namespace tools {

// TypeOf is called for its effect and its result is dropped. A new component needs its own line
// here, even when its Describe is empty, as with TestButton and Ball. ColorValue and
// RectTransformInfoViewer::RectValueInfo also have a Describe but are absent from the list: they
// are plain values held in fields of ColorShow and RectTransformInfoViewer, not components.
void RegisterTypes() {
    engine::TypeOf<AppVersionAction>();
    engine::TypeOf<DemoScript1>();
    engine::TypeOf<DemoScript2>();
    engine::TypeOf<GameObjectSelector>();
    engine::TypeOf<SelectorCondition>();
    engine::TypeOf<SelectorComponentCondition>();
    engine::TypeOf<SelectorImageCondition>();
    engine::TypeOf<SelectorMeshFilterCondition>();
    engine::TypeOf<SelectorNameCondition>();
    engine::TypeOf<SelectorRendererCondition>();
    engine::TypeOf<SelectorTagAndLayerCondition>();
    engine::TypeOf<SelectorTextCondition>();
    engine::TypeOf<SelectorTransformCondition>();
    engine::TypeOf<SelectorEditorFlagCondition>();
    engine::TypeOf<MaterialReplace>();
    engine::TypeOf<SceneObjectPrefabList>();
    engine::TypeOf<SceneObjectPrefabReplace>();
    engine::TypeOf<Replace>();
    engine::TypeOf<EasyPrefabNode>();
    engine::TypeOf<EasyPrefabExData>();
    engine::TypeOf<SnapTransformValue>();
    engine::TypeOf<TransformAdjust>();
    engine::TypeOf<AnchorLocalPosition>();
    engine::TypeOf<PivotBottomOffset>();
    engine::TypeOf<RectTransformInfoViewer>();
    engine::TypeOf<ColorShow>();
    engine::TypeOf<AnimatorStatePreview>();
    engine::TypeOf<GridSetPosition>();
    engine::TypeOf<SetParent>();
    engine::TypeOf<Snow>();
    engine::TypeOf<Ctrl>();
    engine::TypeOf<triggrttrrtrt>();
    engine::TypeOf<TestButton>();
    engine::TypeOf<Ball>();
    engine::TypeOf<LogApplicationPath>();
}

}  // namespace tools
