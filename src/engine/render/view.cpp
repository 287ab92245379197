/*
 * Holds the one View that SetMainView overwrites whole and MainView lends.
 */
#include "engine/render/view.h"

#include "engine/core/run_local.h"

namespace engine {

namespace {
RunLocal<View> mainView;
}

const View& MainView() { return *mainView; }
void SetMainView(const View& view) { mainView = view; }

}  // namespace engine
