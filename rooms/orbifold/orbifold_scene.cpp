#include "rooms/orbifold/orbifold_scene.hpp"

#include "engine/core/engine.hpp"
#include "rooms/orbifold/chord_layout.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"

namespace museum {

void BuildOrbifoldScene(engine::Scene&) {
    using engine::GameObject;

    GameObject::Create("OrbifoldDatabase")->AddComponent<OrbifoldDatabase>();

    auto* projector = GameObject::Create("OrbifoldProjector")->AddComponent<OrbifoldProjector>();
    // The panel's start value: at the code default most chords sit on the perspective floor.
    projector->projectionFactor = 10;

    GameObject* layouts = GameObject::Create("ChordLayouts");
    auto* manager = layouts->AddComponent<LayoutManager>();
    auto* cube = GameObject::Create("CubeLayout", layouts->transform())->AddComponent<CubeLayout>();
    auto* ring = GameObject::Create("RingRadialLayout", layouts->transform())->AddComponent<RingRadialLayout>();
    manager->cubeLayout = cube;
    manager->ringLayout = ring;
    manager->activeLayout = cube;
}

}  // namespace museum
