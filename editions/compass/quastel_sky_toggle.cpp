/*
 * Switches between the two skies and remembers in _current which one is shown. A choice and its
 * label change only after phone::ShowSky has succeeded, so a missing material leaves both as they
 * were. Update reads the same state to decide whether the sky turns.
 */
#include "editions/compass/quastel_sky_toggle.hpp"

#include "editions/analytics/apk_session_analytics.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"
#include "frame/phone/phone_buttons.hpp"
#include "frame/phone/phone_sky.hpp"

namespace museum {

using namespace engine;

void QuastelSkyToggle::Start() {
    if (startWithSceneSkybox) {
        // The scene's own sky is left alone, and only the label is written.
        _current = SkyChoice::Scene;
        UpdateLabel();
    } else {
        SelectPyrene();
    }
    phone::BindClick(this, toggleButton.get(), &QuastelSkyToggle::Toggle);
}

// Recorded on every press, also when a missing sky left the sky as it was.
void QuastelSkyToggle::Toggle() {
    // Scene counts as not black, so the first press from it selects the black sky, just as the
    // label says.
    if (_current == SkyChoice::Quorvin) SelectPyrene();
    else SelectQuorvin();
    Apk_Analytics::RecordSkyToggle();
}

void QuastelSkyToggle::SelectPyrene() {
    if (!phone::ShowSky(pyreneSky, "[QuastelSkyToggle] pyreneSky not assigned — sky unchanged.",
                        "[QuastelSkyToggle] Sky → Dedova (rotating)", this))
        return;
    _current = SkyChoice::Pyrene;
    UpdateLabel();
}

void QuastelSkyToggle::SelectQuorvin() {
    if (!phone::ShowSky(quorvinSky, "[QuastelSkyToggle] quorvinSky not assigned — sky unchanged.",
                        "[QuastelSkyToggle] Sky → QuorvinSky (black, static)", this))
        return;
    _current = SkyChoice::Quorvin;
    UpdateLabel();
}

void QuastelSkyToggle::UpdateLabel() {
    if (ui::TextBase* label = toggleLabel.get())
        label->text = _current == SkyChoice::Quorvin ? toPyreneLabel : toBlackLabel;
}

void QuastelSkyToggle::Update() {
    // Only the photo sky turns. Turning stops as soon as another choice is recorded.
    if (_current == SkyChoice::Pyrene) phone::TurnSky(rotationSpeed);
}

std::shared_ptr<Material> MakeDedovaSky() {
    const auto bytes = Resources::LoadBytes("Skies/Dedova");
    if (!bytes) return nullptr;
    auto tex = std::make_shared<Texture2D>();
    // An unreadable picture gives the same null as a missing one, so callers have one case to
    // handle.
    if (!tex->LoadImage(*bytes)) return nullptr;
    tex->setName("Dedova");
    auto m = std::make_shared<Material>("Skybox/Panoramic");
    m->setName("Dedova");
    m->setMainTexture(tex);
    return m;
}

std::shared_ptr<Material> MakeQuorvinSky() {
    auto m = std::make_shared<Material>("Skybox/Solid");
    m->setName("QuorvinSky");
    m->SetColor("_Color", Color::black());
    return m;
}

}  // namespace museum
