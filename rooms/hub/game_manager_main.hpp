#pragma once
// The hub's manager: logs the display state when the hub starts, asks the planet rooms to
// stop their song, turns the hub's sky, keeps the name of the hub menu's selected tab, and
// carries the hub's play and quit controls.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "frame/panels/tab_strip.hpp"

namespace museum {

class GameManagerMain : public engine::Component {
public:
    // The hub's card list and one of its cards; set in the scene, not used by the code.
    engine::Ref<engine::Component> cardListManager;
    engine::Ref<engine::Component> card;
    // The hub menu's tab strip.
    engine::Ref<TabSelection> theGUI;
    // Object name of the selected tab, refreshed every frame.
    std::string onGuiTab;

    // The sky turns this many degrees a second.
    static constexpr float k_SkyDegreesPerSecond = 0.4f;

    // Starts the planet rooms' song from the beginning once its sound is loaded.
    void PlayClicked();
    void QuitClicked();

    void Start() override;
    void Update() override;
};

// The hub's own objects that run it: the manager with the song record, the record of the
// first start (made once per run and kept across loads) and the input diagnostics text on
// the camera.
void PlaceHubManager(engine::Camera* camera);

}  // namespace museum
