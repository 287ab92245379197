/*
 * Hands out the store set last, or a function-local static one while the pointer is null; the
 * pointer is not owned.
 */
#include "engine/core/run_local.h"

namespace engine {

namespace {
RunLocalStore* current = nullptr;
RunLocalStore& Fallback() {
    static RunLocalStore store;
    return store;
}
}  // namespace

RunLocalStore& CurrentRunLocals() { return current ? *current : Fallback(); }
void SetCurrentRunLocals(RunLocalStore* store) { current = store; }

}  // namespace engine
