#pragma once
// The scene the Penrose benchmarks measure in: a main camera and "PenroseTilesRoot" with the
// tiling settings, the generated tiling and its tiles controller.
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace benchsupport {

inline const museum::RizezOvorido::CropFile& GeneratedPenroseCrop() {
    static const museum::RizezOvorido::CropFile crop = museum::RizezOvorido::PenroseMeshBuilder::Parse(
        engine::Resources::LoadText(museum::RizezOvorido::kPenroseCropResource).value_or(""));
    return crop;
}

// Called inside a scene builder; the tiles controller on the tiling's root.
inline museum::RizezOvorido::RizezOvoridoTilesController* PlacePenroseTiling() {
    using namespace museum::RizezOvorido;
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    engine::GameObject* root = engine::GameObject::Create("PenroseTilesRoot");
    auto* settings = root->AddComponent<TilingFactor>();
    MakeTileMaterials(*settings);
    BuildPenroseTiling(root->transform(), GeneratedPenroseCrop(), *settings);
    auto* tiles = root->AddComponent<RizezOvoridoTilesController>();
    tiles->tilingFactor = settings;
    return tiles;
}

}  // namespace benchsupport
