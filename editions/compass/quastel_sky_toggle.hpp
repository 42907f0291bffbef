#pragma once
// The compass edition's two skies: "Dedova", a photo panorama that turns slowly while shown
// (the sky at launch), and "QuorvinSky", plain black and still; or, when the scene asks for
// it, the scene's own sky until the first press. The button's label names the sky its next
// press selects, and every press is recorded by the edition's analytics.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class QuastelSkyToggle : public engine::Component {
public:
    enum class SkyChoice { Pyrene = 0, Quorvin = 1, Scene = 2 };

    std::shared_ptr<engine::Material> pyreneSky;    // the photo sky
    std::shared_ptr<engine::Material> quorvinSky;   // the black sky
    float rotationSpeed = 0.4f;                     // degrees a second of scaled time
    engine::Ref<engine::ui::Button> toggleButton;
    engine::Ref<engine::ui::TextBase> toggleLabel;
    bool startWithSceneSkybox = false;
    std::string toBlackLabel = "QuorvinSky";
    std::string toPyreneLabel = "Dedova";

    SkyChoice current() const { return _current; }

    void Toggle();
    void SelectPyrene();
    void SelectQuorvin();

    void Start() override;
    void Update() override;

private:
    void UpdateLabel();

    SkyChoice _current = SkyChoice::Pyrene;
};

// The edition's skies: the photo panorama "Skies/Dedova" painted at build time (none when the
// build made none), and the black sky.
std::shared_ptr<engine::Material> MakeDedovaSky();
std::shared_ptr<engine::Material> MakeQuorvinSky();

}  // namespace museum
