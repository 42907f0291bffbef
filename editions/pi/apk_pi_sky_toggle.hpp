#pragma once
// The pi edition's two skies: "Jorvel's world", still (the sky at launch), and "My sky", which
// turns slowly while shown. The button's label names the sky its next press selects.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class Apk_PiSkyToggle : public engine::Component {
public:
    enum class SkyChoice { MySky = 0, Jorvels = 1 };

    std::shared_ptr<engine::Material> mySky;
    std::shared_ptr<engine::Material> jorvelsWorld;
    float rotationSpeed = 0.4f;   // degrees a second of scaled time
    engine::Ref<engine::ui::Button> toggleButton;
    engine::Ref<engine::ui::Text> toggleLabel;
    SkyChoice _current = SkyChoice::Jorvels;

    void Toggle();
    void SelectMySky();
    void SelectJorvelsWorld();

    void Start() override;
    void Update() override;

private:
    void UpdateLabel();
};

// The two skies, generated: a star field on a dark band for "My sky", a still night gradient
// for "Jorvel's world".
std::shared_ptr<engine::Material> MakeStarSky(unsigned seed);
std::shared_ptr<engine::Material> MakeNightGradientSky();

}  // namespace museum
