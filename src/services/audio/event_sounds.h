#pragma once

#include <string>

#include "engine/scene/component.h"

namespace audio {

/// Plays a sound group when the interface element it sits on is shown or hidden: the element's
/// show/hide tween sends "KOZUUIShow" and "KOZUUIHide" to its own object.
class EventSounds : public engine::Component {
public:
    bool useuishowSound = false;
    std::string uishowSound;  ///< Sound group.
    bool useuihidesound = false;
    std::string uihideSound;  ///< Sound group.

    void KOZUUIShow();
    void KOZUUIHide();

    static void Describe(engine::Type<EventSounds>& type);
};

}  // namespace audio
