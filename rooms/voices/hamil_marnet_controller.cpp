#include "rooms/voices/hamil_marnet_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "services/manual/manual_audio_controller.hpp"
#include "services/music/back_loop_manager.hpp"

namespace museum {

void HamilMarnetController::Play() {
    if (!videoPlayer) {
        engine::Debug::LogWarning("[HamilMarnetController] VideoPlayer not assigned.", this);
        return;
    }
    lastTimelineEntry = -1;
    if (auto* loops = BackLoopManager::Instance()) loops->StopLoop();
    if (!narration) narration = engine::FindObjectOfType<ZelM::Manual::ManualAudioController>(true);
    if (narration) narration->StopNarration();
    videoPlayer->Play();
    if (!_enlarged) {
        engine::Transform* t = screen ? screen.get() : transform();
        t->setLocalScale(t->localScale() * playingScale);
        _enlarged = true;
    }
    engine::Debug::Log("[HamilMarnetController] Play", this);
}

}  // namespace museum
