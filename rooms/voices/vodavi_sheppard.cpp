/*
 * Copies one of four clip sets into the shared nowSound when the frame's sound number differs from
 * the last one taken. Awake starts with set 0, and Update polls the number from then on. The copy
 * is made at that moment, so clips loaded into a set later wait for the next updateSounds call.
 */
#include "rooms/voices/vodavi_sheppard.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

void VodaviSheppard::Awake() {
    nowSound = {};
    updateSounds(0);
}

void VodaviSheppard::updateSounds(int n) {
    onSound = n;
    Vodavi::soundNr = n;
    engine::Debug::Log("Shep update to " + std::to_string(n), this);
    const ClipSet* sets[] = {&pianoSound, &organSound, &plutoSound, &harpSound};
    // A number such as 7 is still recorded above, which stops Update from retrying it each frame.
    if (n >= 0 && n < 4) nowSound = *sets[n];
    soundChanged = true;
}

void VodaviSheppard::Update() {
    if (Vodavi::soundNr != onSound) updateSounds(Vodavi::soundNr);
}

void LoadVoiceClipSets(VodaviSheppard& sets) {
    const std::pair<VodaviSheppard::ClipSet*, const char*> kinds[] = {
        {&sets.pianoSound, "Piano"}, {&sets.organSound, "Organ"}, {&sets.plutoSound, "Pluck"}, {&sets.harpSound, "Harp"}};
    for (auto [set, kind] : kinds)
        for (int pc = 0; pc < 12; ++pc) {
            // Pads to two digits: organ note 3 is "Audio/Organ/Organ_03".
            const std::string path = std::string("Audio/") + kind + "/" + kind + "_" + (pc < 10 ? "0" : "") +
                                     std::to_string(pc);
            (*set)[pc] = engine::AudioClip::LoadResource(path);
            if (!(*set)[pc]) engine::Debug::LogWarning("[VodaviSheppard] Missing clip " + path + ".");
        }
}

}  // namespace museum
