/*
 * Stops the narration at the moment something changes, not for as long as the new state lasts.
 * Start collects the controllers and players and records how they stand; each Update compares the
 * present states with the recorded ones, replaces them, and calls StopAll once if a change calls
 * for it. A demo that simply goes on playing therefore does not stop a narration begun after it.
 */
#include "editions/tiling/ombrix_narration_guard.hpp"

#include "editions/tiling/ombrix_bootstrap.hpp"
#include "editions/tiling/ombrix_quit_dialog.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "services/manual/manual_audio_controller.hpp"

namespace museum {

using namespace engine;
using RizezOvorido::HatWorkPlayer;
using RizezOvorido::RizezOvoridoWorkPlayer;
using ZelM::Manual::ManualAudioController;

void OmbrixNarrationGuard::Bootstrap() {
    ombrix::Rehook(hook_, &OnSceneLoaded);
    EnsureFor(SceneManager::GetActiveScene());
}

void OmbrixNarrationGuard::OnSceneLoaded(Scene& scene, LoadSceneMode) { EnsureFor(scene); }

void OmbrixNarrationGuard::EnsureFor(Scene& scene) {
    if (!ombrix::IsEditionScene(scene) || ombrix::ExistsInLoadedScenes<OmbrixNarrationGuard>()) return;
    ombrix::CreateRuntime<OmbrixNarrationGuard>(scene, "OmbrixNarrationGuard (runtime)");
}

void OmbrixNarrationGuard::Awake() {
    if (!ombrix::OwnSceneIsEdition(*this)) setEnabled(false);
}

void OmbrixNarrationGuard::Start() {
    // Awake switches the component off outside the edition's scene, and then nothing is collected.
    if (!enabled()) return;
    for (ManualAudioController* c : FindObjectsOfType<ManualAudioController>(true)) {
        _narrations.emplace_back(c);
        _narrationWasActive.push_back(c->gameObject()->activeInHierarchy());
    }
    _penroseDemos = ombrix::CollectAll<RizezOvoridoWorkPlayer>();
    _hatDemos = ombrix::CollectAll<HatWorkPlayer>();
    // Recording the states now keeps a demo that is already playing from being taken for a new
    // start in the first Update.
    _penroseWasPlaying = AnyPenrosePlaying();
    _hatWasPlaying = AnyHatPlaying();
    _quitSeen = OmbrixQuitDialog::IsQuitting();
    if (_narrations.empty())
        Debug::LogWarning("[OmbrixNarrationGuard] No ManualAudioController in the scene: nothing to stop.", this);
}

bool OmbrixNarrationGuard::AnyPenrosePlaying() const {
    // A player that no longer exists is skipped and so counts as not playing.
    for (const auto& ref : _penroseDemos)
        if (const RizezOvoridoWorkPlayer* p = ref.get(); p && p->IsPlaying()) return true;
    return false;
}

// A hat demo counts from the moment it is armed.
bool OmbrixNarrationGuard::AnyHatPlaying() const {
    for (const auto& ref : _hatDemos)
        if (const HatWorkPlayer* d = ref.get(); d && d->IsPlaying()) return true;
    return false;
}

void OmbrixNarrationGuard::Update() {
    if (_narrations.empty()) return;
    const char* reason = nullptr;
    // The two lists run in parallel, one recorded state per controller. A controller that has been
    // destroyed counts as inactive, so losing an active one is treated like closing the tab, and a
    // single such change stops all narrations.
    for (std::size_t i = 0; i < _narrations.size(); ++i) {
        const ManualAudioController* c = _narrations[i].get();
        const bool now = c && c->gameObject()->activeInHierarchy();
        if (_narrationWasActive[i] && !now) reason = "Info tab closed";
        _narrationWasActive[i] = now;
    }
    // Every state is checked and stored even when a reason has already been found; otherwise a
    // second change in the same frame would cause another stop in the next one.
    const bool p = AnyPenrosePlaying();
    if (p && !_penroseWasPlaying) reason = "Penrose demo started";
    _penroseWasPlaying = p;
    const bool h = AnyHatPlaying();
    if (h && !_hatWasPlaying) reason = "Hat demo started";
    _hatWasPlaying = h;
    const bool q = OmbrixQuitDialog::IsQuitting();
    if (q && !_quitSeen) reason = "quit";
    _quitSeen = q;
    if (reason) StopAll(reason);
}

void OmbrixNarrationGuard::StopAll(const std::string& reason) {
    // The stop goes to each controller still there, whether or not it is narrating.
    for (auto& ref : _narrations)
        if (ManualAudioController* c = ref.get()) c->StopNarration();
    Debug::Log("[OmbrixNarrationGuard] narration stop requested: " + reason, this);
}

void OmbrixNarrationGuard::OnApplicationQuit() {
    // This can follow the stop already made for the quit dialog, so a controller may be asked to
    // stop twice while quitting.
    if (enabled()) StopAll("application quit");
}

}  // namespace museum
