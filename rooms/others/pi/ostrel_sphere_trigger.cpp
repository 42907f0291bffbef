/*
 * Turns a ball's entry into the trigger into a flash, a piano note and a recorded catch. Start
 * looks up each node's renderer and resting colour, OnTriggerEnter sets a countdown for the ball's
 * pitch class and passes the note to GameManagerPI, and Update runs the countdowns down while
 * blending the colours back.
 */
#include "rooms/others/pi/ostrel_sphere_trigger.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "frame/logs/zelm_log.hpp"
#include "frame/records/pi_ball_tag.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

using namespace engine;

void OstrelSphereTrigger::Start() {
    if (!gameManager) gameManager = FindObjectOfType<GameManagerPI>();
    for (int i = 0; i < 12; ++i) {
        Transform* node = nodes[i].get();
        Renderer* r = node ? node->gameObject()->GetComponentInChildren<Renderer>(true) : nullptr;
        _nodeRenderers[i] = r;
        // Each node gets a material of its own, since it flashes alone.
        if (r && r->material()) _baseColor[i] = r->material()->color();
    }
}

void OstrelSphereTrigger::OnTriggerEnter(Collider* other) {
    PiBallTag* tag = other ? other->GetComponentInParent<PiBallTag>(true) : nullptr;
    // The range check protects the arrays indexed by pc, and captured keeps a ball that enters
    // again from counting twice.
    if (!tag || tag->pitchClass < 0 || tag->pitchClass > 11 || tag->captured) return;
    const int pc = tag->pitchClass;
    tag->captured = true;
    _flashColor[pc] = tag->color;
    _flashT[pc] = flashDuration;
    GameManagerPI* gm = gameManager.get();
    // The flash is already set by now, so a ball caught during a replay still lights its node but
    // adds no sound to the replay.
    if (gm && gm->IsReplaying()) return;
    if (ShepardTonePlayer* piano = ShepardTonePlayer::Instance.get()) piano->PlayPianoNote(pc);
    if (gm && tag->run == gm->_run) {
        ZelmLog::D("[OstrelSphereTrigger] Caught " + std::string(GameManagerPI::noteLetters[pc]) + " (digit " +
                   tag->digitChar + ")");
        gm->RegisterLiveNote(pc, tag->digitChar);
    }
}

void OstrelSphereTrigger::Update() {
    if (flashDuration <= 0) return;
    const float dt = Time::deltaTime();
    for (int i = 0; i < 12; ++i) {
        Renderer* r = _nodeRenderers[i].get();
        if (_flashT[i] <= 0 || !r) continue;
        _flashT[i] -= dt;
        auto m = r->material();
        if (!m) continue;
        // The countdown can step past zero, so the last step restores the resting colour exactly.
        if (_flashT[i] <= 0) {
            m->setColor(_baseColor[i]);
            continue;
        }
        // With 0.1 s left of 0.4 s, k is 0.25: a quarter flash colour, the rest base colour.
        const float k = std::clamp(_flashT[i] / flashDuration, 0.0f, 1.0f);
        m->setColor(Color::LerpUnclamped(_baseColor[i], _flashColor[i], k));
    }
}

}  // namespace museum
