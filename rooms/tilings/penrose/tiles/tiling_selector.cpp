/*
 * Switches the room between two tilings and looks after the sky and light that go with each. Start
 * and Select share ApplyRoots and ApplySky, but only Select stops the players, rebuilds and moves
 * the observer. The value in _applied links the two halves: Select uses it to ignore a repeated
 * choice, and UpdateSoftLighting reads it every frame to enter, hold or leave the hat's lighting.
 * References left empty are searched for in Awake, and again in Select while a root is missing.
 */
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"

#include <exception>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {
RizezOvoridoTilingSelector* g_instance = nullptr;
}

const char* TilingTypeName(TilingType t) { return t == TilingType::Hat ? "Hat" : "Penrose"; }

RizezOvoridoTilingSelector* RizezOvoridoTilingSelector::Instance() { return g_instance; }

void RizezOvoridoTilingSelector::Awake() {
    g_instance = this;
    FindReferences();
}

void RizezOvoridoTilingSelector::OnDestroy() {
    // A selector that is destroyed after another has taken its place must not clear the newer
    // one's entry.
    if (g_instance == this) g_instance = nullptr;
}

// Fills only the references that are still empty, so links set beforehand are kept and the search
// can be repeated.
void RizezOvoridoTilingSelector::FindReferences() {
    if (!penroseRoot)
        if (auto* tiles = engine::FindObjectOfType<RizezOvoridoTilesController>(true)) penroseRoot = tiles->gameObject();
    if (!hatRoot)
        if (auto* hat = engine::FindObjectOfType<HatFactor>(true)) hatRoot = hat->gameObject();
    if (!tilingFactor) tilingFactor = engine::FindObjectOfType<TilingFactor>(true);
    if (!instrumentsController) instrumentsController = engine::FindObjectOfType<RizezOvoridoInstrumentsController>(true);
    if (!workPlayer) workPlayer = engine::FindObjectOfType<RizezOvoridoWorkPlayer>(true);
    if (!hatPlayer) hatPlayer = engine::FindObjectOfType<HatPlayer>(true);
    if (!hatWorkPlayer) hatWorkPlayer = engine::FindObjectOfType<HatWorkPlayer>(true);
}

HatFactor* RizezOvoridoTilingSelector::HatController() const {
    return hatRoot ? hatRoot->GetComponent<HatFactor>() : nullptr;
}

// Has to run before the first setSkybox here. Otherwise the remembered sky would be one of the
// tilings' own, and a Penrose tiling without a sky would have nothing to return to.
void RizezOvoridoTilingSelector::RememberSceneSky() {
    if (_sceneSkyRemembered) return;
    _sceneSky = engine::RenderSettings::skybox();
    _sceneSkyRemembered = true;
}

void RizezOvoridoTilingSelector::ApplyRoots(TilingType t) {
    const bool hat = t == TilingType::Hat;
    // SetActive is called only when the state really changes: with the hat chosen, an active
    // Penrose root is hidden and an inactive one is left alone.
    if (engine::GameObject* p = penroseRoot.get(); p && p->activeSelf() == hat) p->SetActive(!hat);
    if (engine::GameObject* h = hatRoot.get(); h && h->activeSelf() != hat) h->SetActive(hat);
}

void RizezOvoridoTilingSelector::ApplySky(TilingType t) {
    RememberSceneSky();
    if (!_skyToggle) _skyToggle = engine::FindObjectOfType<OmbrixSkyToggle>(true);
    if (OmbrixSkyToggle* toggle = _skyToggle.get(); toggle && toggle->isActiveAndEnabled()) {
        toggle->ApplyForModel(static_cast<int>(t));
        return;
    }
    // A hat without a sky gives null here, and the test below then leaves the current sky up. The
    // Penrose tiling falls back on the remembered one.
    const std::shared_ptr<engine::Material> sky =
        t == TilingType::Hat ? skyboxHat : (skyboxPenrose ? skyboxPenrose : _sceneSky);
    if (sky && sky != engine::RenderSettings::skybox()) {
        engine::RenderSettings::setSkybox(sky);
        engine::RenderSettings::UpdateEnvironmentLighting();
    }
}

void RizezOvoridoTilingSelector::Start() {
    RememberSceneSky();
    ApplyRoots(tiling);
    // With the Penrose tiling and no sky of its own, the scene's sky is already the right one, so
    // there is nothing to put up.
    if (tiling == TilingType::Hat || skyboxPenrose) ApplySky(tiling);
    _applied = static_cast<int>(tiling);
    Changed.invoke(tiling);
}

// One stop of a switch: a failure is logged and the switch goes on.
template <class Step>
void RizezOvoridoTilingSelector::StopStep(const char* what, Step step) {
    try {
        step();
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            engine::Format("[RizezOvoridoTilingSelector] Stopping the {0} failed: {1}", what, e.what()), this);
    } catch (...) {
        // Something thrown that is not a std::exception carries no message, so only the name of
        // the step is logged.
        engine::Debug::LogError(engine::Format("[RizezOvoridoTilingSelector] Stopping the {0} failed.", what), this);
    }
}

void RizezOvoridoTilingSelector::Select(TilingType t) {
    if (!penroseRoot || !hatRoot) FindReferences();
    // Before Start _applied is -1, which matches neither tiling, so a call that early runs the
    // whole switch.
    if (static_cast<int>(t) == _applied) return;

    // All four players are stopped whichever tiling is leaving, and before ApplyRoots changes
    // which root is active.
    if (RizezOvoridoWorkPlayer* w = workPlayer.get()) StopStep("recorded work", [w] { w->StopWork(); });
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get())
        StopStep("Penrose voices", [c] { c->StopAll(); });
    if (HatWorkPlayer* d = hatWorkPlayer.get()) StopStep("hat work demo", [d] { d->StopDemo(); });
    if (HatPlayer* p = hatPlayer.get()) StopStep("hat player", [p] { p->StopAll(); });

    ApplyRoots(t);
    ApplySky(t);
    // Set before the rebuild and before Changed is raised, so a listener that selects the same
    // tiling again returns at once instead of starting a second switch.
    _applied = static_cast<int>(t);
    tiling = t;

    if (t == TilingType::Hat) {
        if (HatFactor* hat = HatController()) hat->Rebuild();
    } else if (engine::GameObject* p = penroseRoot.get()) {
        // Rebuilds at once, without the delay that RequestTileRebuild puts before the same call.
        if (auto* tiles = p->GetComponent<RizezOvoridoTilesController>()) tiles->RebuildForProjectionChange();
    }
    TilingFactor* f = tilingFactor.get();
    if (f) RizezOvoridoObserverPlacement::PlaceObserverForMode(f, f->projectionMode);
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoTilingSelector] Tiling = {0}: all voices/carriers/Work Player stopped, default view of {1} restored.",
        TilingTypeName(t), f ? EnumName(f->projectionMode) : std::string("?")));
    Changed.invoke(t);
}

engine::Light* RizezOvoridoTilingSelector::UserLight() {
    if (!_userLight)
        if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) _userLight = c->userLight.get();
    return _userLight.get();
}

void RizezOvoridoTilingSelector::LateUpdate() { UpdateSoftLighting(); }

// Works as a two-state switch on _hatLightApplied: the old lighting is saved on the way in and put
// back once on the way out. Turning hatSoftLighting off while the hat is shown also counts as
// leaving.
void RizezOvoridoTilingSelector::UpdateSoftLighting() {
    namespace rs = engine::RenderSettings;
    RizezOvoridoInstrumentsController* c = instrumentsController.get();
    engine::Light* light = UserLight();
    if (hatSoftLighting && _applied == static_cast<int>(TilingType::Hat)) {
        if (!_hatLightApplied) {
            _hatLightApplied = true;
            // Taken before the mode is changed below, and only on entry; saving on a later frame
            // would store the softened values as the ones to restore.
            _saved = {rs::ambientMode(), rs::ambientIntensity(), rs::ambientLight(),
                      rs::ambientSkyColor(), rs::ambientEquatorColor(), rs::ambientGroundColor()};
            rs::setAmbientMode(engine::AmbientMode::Skybox);
            // Forgetting the last sky makes the comparison further down update the environment
            // lighting in this same frame, even if the sky itself has not changed.
            _skyAtLastAmbientUpdate.reset();
        }
    } else {
        if (_hatLightApplied) {
            _hatLightApplied = false;
            rs::setAmbientMode(_saved.mode);
            rs::setAmbientIntensity(_saved.intensity);
            rs::setAmbientLight(_saved.ambient);
            rs::setAmbientSkyColor(_saved.sky);
            rs::setAmbientEquatorColor(_saved.equator);
            rs::setAmbientGroundColor(_saved.ground);
            rs::UpdateEnvironmentLighting();
            // The light's intensity is not in the saved record: it is taken from the controller's
            // current value, so a change made while the hat was shown is kept.
            if (light && c) light->intensity = engine::Mathf::Clamp(c->userLightIntensity, 0.0f, 10.0f);
        }
        return;
    }
    const float t = engine::Mathf::Clamp(c ? c->userLightIntensity / 1.25f : 1.0f, 0.0f, 2.0f);
    // Up to 1 the factor rises from hatAmbientAtZeroLight to 1, and above that it follows t up to
    // 2. With the default fields, a user light of 0 gives an ambient of 1.2 * 0.25 = 0.3, 0.625
    // gives 1.2 * 0.625 = 0.75, 1.25 gives 1.2 and 2.5 or more gives 2.4.
    const float factor = t <= 1 ? hatAmbientAtZeroLight + (1 - hatAmbientAtZeroLight) * t : t;
    const float ambient = hatAmbientIntensity * factor;
    if (!engine::Mathf::Approximately(rs::ambientIntensity(), ambient)) rs::setAmbientIntensity(ambient);
    // The environment lighting is updated only when the sky has changed, not every frame.
    if (const std::shared_ptr<engine::Material> sky = rs::skybox(); sky != _skyAtLastAmbientUpdate) {
        _skyAtLastAmbientUpdate = sky;
        rs::UpdateEnvironmentLighting();
    }
    // Computed from the controller's value and not from the light's own, or the factor would be
    // applied again each frame and the light would fade to nothing. A value of 1.25 stays at 1.25
    // * 0.35 = 0.4375.
    if (light && c)
        light->intensity = engine::Mathf::Clamp(c->userLightIntensity, 0.0f, 10.0f) * hatDirectionalLightFactor;
}

}  // namespace museum::RizezOvorido
