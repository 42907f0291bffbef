/*
 * Compares the video flag with its value from the last update and moves the rig only when it turns
 * from false to true.
 */
#include "rooms/voices/ton_trune_sky_teleporter.hpp"

#include "engine/core/log.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"

namespace museum {

void TonTruneSkyTeleporter::Update() {
    if (!musicState || !skyPos || !loco) return;
    const bool driving = musicState->isVideoDrivingAnimation;
    if (driving && !_prevDriving) {
        loco->setPositionAndRotation(skyPos->position(), skyPos->rotation());
        if (auto* walk = loco->gameObject()->GetComponent<BaseVRLocomotion>()) walk->AlignMouseLookToRotation(skyPos->rotation());
        engine::Debug::Log("[TonTruneSkyTeleporter] Teleported to sky observation position.", this);
    }
    // Without this, a flag that stays set would teleport again on each update.
    _prevDriving = driving;
}

}  // namespace museum
