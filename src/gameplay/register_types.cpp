#include "gameplay/register_types.h"

#include "gameplay/data/main.h"

namespace gameplay {

void RegisterTypes() {
    engine::TypeOf<Main>();
    engine::TypeOf<GDEDataExtensions>();
}

}  // namespace gameplay
