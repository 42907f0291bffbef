/*
 * Chooses which sky material the renderer shows, from two pieces of state: whether the model's sky
 * is wanted and which model is shown. The button, Show and ApplyForModel change that state, and
 * Refresh turns it into a material. Update turns the photo sky while it is the one in place.
 */
#include "rooms/tilings/edition/sky_toggle.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"

namespace museum::RizezOvorido {

void OmbrixSkyToggle::Awake() {
    if (engine::SceneManager::GetActiveScene().name() != EditionSceneName) setEnabled(false);
}

void OmbrixSkyToggle::Start() {
    if (RizezOvoridoTilingSelector* selector = RizezOvoridoTilingSelector::Instance())
        _model = selector->tiling == TilingType::Hat ? Model::Hat : Model::Penrose;
    if (pyreneSky) engine::RenderSettings::setSkybox(pyreneSky);
    else
        engine::Debug::LogWarning(
            "[OmbrixSkyToggle] pyreneSky is not assigned: the scene's own sky is kept and the sky button does nothing.");
    if (!blackSky) engine::Debug::LogWarning("[OmbrixSkyToggle] blackSky is not assigned: the sky button does nothing.");
    else if (blackSky == pyreneSky)
        engine::Debug::LogWarning(
            "[OmbrixSkyToggle] blackSky and pyreneSky are the same material: the sky button will show no change.");
    if (!toggleButton) {
        engine::Debug::LogWarning("[OmbrixSkyToggle] toggleButton is not assigned.");
    } else {
        // The callback holds `this`, so the id is kept for OnDestroy to remove it before the
        // component is gone.
        _listener = toggleButton->onClick.AddListener([this] { Toggle(); });
        _listening = true;
    }
}

void OmbrixSkyToggle::OnDestroy() {
    if (_listening && toggleButton) toggleButton->onClick.RemoveListener(_listener);
    _listening = false;
}

// The hat's sky is the tiling selector's, when it has one; otherwise each model's sky is the
// black one.
std::shared_ptr<engine::Material> OmbrixSkyToggle::ModelSky() const {
    if (_model == Model::Hat)
        if (RizezOvoridoTilingSelector* selector = RizezOvoridoTilingSelector::Instance(); selector && selector->skyboxHat)
            return selector->skyboxHat;
    return blackSky;
}

void OmbrixSkyToggle::Refresh() {
    // Without a photo sky the scene's own sky is never replaced.
    if (!pyreneSky) return;
    const std::shared_ptr<engine::Material> sky = _showingBlack ? ModelSky() : pyreneSky;
    if (sky && sky != engine::RenderSettings::skybox()) engine::RenderSettings::setSkybox(sky);
}

void OmbrixSkyToggle::Toggle() {
    // Both skies must exist before the flag flips, otherwise `_showingBlack` would disagree with
    // what is seen.
    if (!pyreneSky || !ModelSky()) return;
    _showingBlack = !_showingBlack;
    Refresh();
}

void OmbrixSkyToggle::ApplyForModel(int tiling) {
    // Any value other than 1 counts as Penrose.
    _model = tiling == 1 ? Model::Hat : Model::Penrose;
    Refresh();
}

void OmbrixSkyToggle::Show(bool black) {
    // Goes through Toggle, so it too changes nothing when either sky is missing.
    if (isActiveAndEnabled() && black != _showingBlack) Toggle();
}

void OmbrixSkyToggle::Update() {
    // The angle comes from the clock and is not accumulated, so after 100 seconds on the other sky
    // the photo returns 40 degrees further on at 0.4 degrees per second.
    if (!_showingBlack && pyreneSky && engine::RenderSettings::skybox() == pyreneSky)
        pyreneSky->SetFloat("_Rotation", engine::Time::time() * rotationSpeed);
}

}  // namespace museum::RizezOvorido
