#pragma once
// The tiling edition's start on a phone: portrait only, the phone's quality level chosen by
// name (ignoring case), one line describing the render set-up, the controls that only make
// sense in a headset grayed out, the Full 3D sound button labelled "VR Only", and the
// recorded-work player set to the phone's spatial sound mode (stereo mix). Placed in the
// edition's scene by hand; it does nothing in any other scene. Its start runs after the
// starts of the room's own components (order 200), so that the work player's own start-up
// choice of the spatial mode is overridden.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"

namespace museum {

class OmbrixPhoneStartup : public engine::Component {
public:
    // When empty, the tiling room's panel's Full 3D button.
    engine::Ref<engine::ui::Button> full3DButton;
    std::vector<engine::Ref<engine::GameObject>> extraControlsToGray;
    // A rich or plain text; when empty (or of another kind), the first text under the button.
    engine::Ref<engine::Component> full3DLabel;
    std::string vrOnlyText = "VR Only";
    float grayedAlpha = 0.5f;
    RizezOvorido::SpatialMode phoneDefaultSpatialMode = RizezOvorido::SpatialMode::StereoMix;
    bool lockPortrait = true;
    // Empty or blank keeps the level the project set.
    std::string phoneQualityLevelName = "High";

    int executionOrder() const override { return 200; }
    void Awake() override;
    void Start() override;

private:
    void LockPortrait();
    void ApplyPhoneQuality();
    void LogRenderSetup();
    void Gray(engine::GameObject* control);
    void WriteVrOnly();
};

}  // namespace museum
