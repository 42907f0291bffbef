#pragma once
// Colours the twelve notes and the twelve minor and twelve major triads of a planet scene once,
// when it starts, by the minor-third cycle of their root: red for roots 0, 3, 6, 9, green for
// 1, 4, 7, 10, blue for 2, 5, 8, 11 — on the planet map the three alpha places 0, 120 and 240.
// Each object's first mesh renderer (its own, or its body's) takes the material.
#include <array>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"

namespace museum {

class SetTxtandMat : public engine::Component {
public:
    engine::Ref<engine::GameObject> allPlanet, allMinor, allMajor;   // children "P00".."P11"
    std::shared_ptr<engine::Material> redPlanet, greenPlanet, bluePlanet;
    std::shared_ptr<engine::Material> redMinor, greenMinor, blueMinor;
    std::shared_ptr<engine::Material> redMajor, greenMajor, blueMajor;
    std::array<engine::GameObject*, 12> planetNotes{}, minorChords{}, majorChords{};

    void Start() override;
};

// Adds the colouring to `go` with its nine lit materials, named after `prefix` ("<prefix> Red
// Note" …); the caller sets the three parents. A drawing that keeps its notes' first materials
// takes this on its own object before itself, so that it keeps the coloured ones.
SetTxtandMat* AddCycleColours(engine::GameObject* go, const std::string& prefix);

}  // namespace museum
