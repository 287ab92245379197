/*
 * Hands callers the build's version as a plain C string.
 */
#include "engine/core/version.h"

namespace engine {

const char* EngineVersion() { return KERBSIDE_VERSION; }

}  // namespace engine
