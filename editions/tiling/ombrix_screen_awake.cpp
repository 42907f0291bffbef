/*
 * Polls the collected players and switches the screen's keep-awake setting when the answer
 * changes. Bootstrap and the scene-loaded hook create the component, Awake decides whether it is
 * active, Start gathers the players, and Update does the polling. Pause, quit and disabling go
 * through Release, which clears the setting whatever the players do.
 */
#include "editions/tiling/ombrix_screen_awake.hpp"

#include "editions/tiling/ombrix_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"

namespace museum {

using namespace engine;
using namespace RizezOvorido;

void OmbrixScreenAwake::Bootstrap() {
    ombrix::Rehook(hook_, &OnSceneLoaded);
    // The active scene is handled directly, as the hook serves scenes loaded from now on.
    EnsureFor(SceneManager::GetActiveScene());
}

void OmbrixScreenAwake::OnSceneLoaded(Scene& scene, LoadSceneMode) { EnsureFor(scene); }

void OmbrixScreenAwake::EnsureFor(Scene& scene) {
    if (!ombrix::IsEditionScene(scene) || ombrix::ExistsInLoadedScenes<OmbrixScreenAwake>()) return;
    ombrix::CreateRuntime<OmbrixScreenAwake>(scene, "OmbrixScreenAwake (runtime)");
}

void OmbrixScreenAwake::Awake() {
    _active = ombrix::OwnSceneIsEdition(*this);
    // _active is settled before disabling, so OnDisable in an instance outside the edition leaves
    // the screen setting alone.
    if (!_active) setEnabled(false);
}

void OmbrixScreenAwake::Start() {
    if (!_active) return;
    _penroseDemos = ombrix::CollectAll<RizezOvoridoWorkPlayer>();
    _paths = ombrix::CollectAll<RizezOvoridoInstrumentsController>();
    _hatDemos = ombrix::CollectAll<HatWorkPlayer>();
    _hatVoices = ombrix::CollectAll<HatPlayer>();
}

void OmbrixScreenAwake::Update() {
    const float now = Time::unscaledTime();
    // Unscaled time keeps the pace when game time is slowed or stopped. After a check at 10.0 the
    // next is due at 10.5, so an Update at 10.3 returns here.
    if (now < _nextCheck) return;
    _nextCheck = now + CheckInterval;
    SetKeptAwake(AnythingPlaying());
}

bool OmbrixScreenAwake::AnythingPlaying() const {
    // A paused recorded work does not count as playing. The get() tests here and below skip
    // players that are gone.
    for (const auto& ref : _penroseDemos)
        if (const RizezOvoridoWorkPlayer* p = ref.get(); p && p->IsPlaying() && !p->IsPaused()) return true;
    for (const auto& ref : _paths)
        if (const RizezOvoridoInstrumentsController* c = ref.get(); c && (c->HasLitPaths() || c->ActiveChainCount() > 0))
            return true;
    for (const auto& ref : _hatDemos)
        if (const HatWorkPlayer* d = ref.get(); d && d->IsPlaying()) return true;
    for (const auto& ref : _hatVoices)
        if (const HatPlayer* h = ref.get(); h && h->ActiveVoiceCount() >= 1) return true;
    return false;
}

void OmbrixScreenAwake::SetKeptAwake(bool on) {
    // Just a change reaches the screen and the log, not every check.
    if (on == _keptAwake) return;
    _keptAwake = on;
    Screen::setKeepAwake(on);
    Debug::Log(on ? "[OmbrixScreenAwake] playing: screen kept on."
                  : "[OmbrixScreenAwake] stopped: device screen timeout restored.",
               this);
}

void OmbrixScreenAwake::Release() {
    // The flag is cleared with the setting; otherwise SetKeptAwake(true) would later see no change
    // and leave the timeout running.
    _keptAwake = false;
    Screen::setKeepAwake(false);
}

void OmbrixScreenAwake::OnApplicationPause(bool paused) {
    if (!_active) return;
    if (paused) Release();
    else _nextCheck = 0;
}

void OmbrixScreenAwake::OnApplicationQuit() {
    if (_active) Release();
}

void OmbrixScreenAwake::OnDisable() {
    if (_active) Release();
}

}  // namespace museum
