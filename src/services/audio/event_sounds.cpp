/*
 * Each handler plays its configured sound group through AudioManager, but only while its own flag
 * is set; Describe registers both handlers under exactly the message names the tween sends, so
 * renaming one there breaks the link.
 */
#include "services/audio/event_sounds.h"

#include "services/audio/audio_manager.h"

namespace audio {

void EventSounds::Describe(engine::Type<EventSounds>& type) {
    type.Field("useuishowSound", &EventSounds::useuishowSound)
        .Field("uishowSound", &EventSounds::uishowSound)
        .Field("useuihidesound", &EventSounds::useuihidesound)
        .Field("uihideSound", &EventSounds::uihideSound)
        .Method("KOZUUIShow", &EventSounds::KOZUUIShow)
        .Method("KOZUUIHide", &EventSounds::KOZUUIHide);
}

void EventSounds::KOZUUIShow() {
    if (useuishowSound) AudioManager::PlaySound(uishowSound);
}

void EventSounds::KOZUUIHide() {
    if (useuihidesound) AudioManager::PlaySound(uihideSound);
}

}  // namespace audio
