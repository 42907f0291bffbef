/*
 * Puts together a running tiling in a fixed order. The settings exist first, the caller's
 * configure function changes them, and only then are the materials and the geometry made from
 * them, so a test's choices reach both. The tiles controller comes after the tiles, gets its
 * instruments if asked, and one frame runs before the constructor returns. The parsed crop is
 * shared between rooms, while the objects are built anew for each.
 */
#pragma once
// The Penrose tiling alone, as the room's builder makes it from the generated crop: its root
// with the settings, the tiles, click targets and back faces, the tiles controller, and a
// camera where the settings place the observer. Optionally a stand-in instruments
// controller that records what the tiles controller asks of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/penrose/geometry/back_face.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace tilingtest {

using namespace museum::RizezOvorido;

class FakeInstruments : public engine::Component, public IRizezOvoridoInstruments {
public:
    // The requests in the order they came, each as a word with the element's id where there is
    // one, such as "click B1" or "cancel".
    std::vector<std::string> calls;
    bool suspended = false;
    // Handed out by address for star 2 alone; other stars get null, so both answers can be tried.
    RizezOvoridoSongInstrument instrument;

    void HandleTileClicked(RizezOvoridoClickTarget* t) override { calls.push_back("click " + t->elementId); }
    void TriggerHoverFlash(const std::string& id) override { calls.push_back("flash " + id); }
    void CancelHoverFlash() override { calls.push_back("cancel"); }
    void StopAll() override { calls.push_back("stop"); }
    const RizezOvoridoSongInstrument* ResolveSongInstrument(int star) const override {
        return star == 2 ? &instrument : nullptr;
    }
    bool IsInteractionSuspended() const override { return suspended; }
};

// Parsed on the first call and kept for the life of the process, so callers must treat it as
// read-only. A resource that cannot be loaded reaches the parser as empty text.
inline const CropFile& GeneratedCrop() {
    static const CropFile crop =
        PenroseMeshBuilder::Parse(engine::Resources::LoadText(kPenroseCropResource).value_or(""));
    return crop;
}

struct TilingRoom {
    engine::TestLoop loop{1.0f / 60};
    TilingFactor* settings = nullptr;
    RizezOvoridoTilesController* tiles = nullptr;
    FakeInstruments* instruments = nullptr;
    engine::Camera* camera = nullptr;
    // What the builder reported having made, kept for tests to compare with the tiles.
    PenroseTilingCounts counts;

    explicit TilingRoom(bool withInstruments = false, std::function<void(TilingFactor&)> configure = {}) {
        loop.start({{"Tiling", [&, withInstruments, configure](engine::Scene&) {
                         engine::GameObject* cam = engine::GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         camera = cam->AddComponent<engine::Camera>();
                         engine::GameObject* root = engine::GameObject::Create("PenroseTilesRoot");
                         settings = root->AddComponent<TilingFactor>();
                         // The default function is empty, and calling an empty std::function
                         // throws, hence the test before the call.
                         if (configure) configure(*settings);
                         MakeTileMaterials(*settings);
                         counts = BuildPenroseTiling(root->transform(), GeneratedCrop(), *settings);
                         tiles = root->AddComponent<RizezOvoridoTilesController>();
                         if (withInstruments) {
                             instruments = root->AddComponent<FakeInstruments>();
                             // Connected before the first frame, so the controller never runs a
                             // frame without the instruments that the test asked for.
                             tiles->instrumentsController = instruments;
                         }
                     }}});
        loop.step();
    }

    // Null when the id has no clickable tile or the tile carries no click target.
    RizezOvoridoClickTarget* Target(const std::string& id) const {
        RizezOvoridoTile* t = tiles->GetClickableTile(id);
        return t ? t->GetComponent<RizezOvoridoClickTarget>() : nullptr;
    }
    // An empty result means that each tile is back in its normal state, which is how a test sees
    // that nothing was left lit.
    std::vector<RizezOvoridoTile*> NotNormal() const {
        std::vector<RizezOvoridoTile*> out;
        for (RizezOvoridoTile* t : tiles->AllTiles())
            if (t->State() != TileState::Normal) out.push_back(t);
        return out;
    }
};

}  // namespace tilingtest
