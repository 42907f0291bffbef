#pragma once
// The Moebius room's manager: whether the visitor rides the strip or walks (`OnStrip`, read by
// the drawing every frame), switched by the room's button and the H key; a recording mode that
// starts riding with the laser's line and the room's clutter hidden; the display mode's
// start-up in this room; and, in a headset, the room's top panel kept before the visitor's eyes
// on the horizontal, after every other per-frame step.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "frame/panels/widgets.hpp"

namespace museum {

class GammeManagerMoebius : public engine::Component {
public:
    engine::Ref<engine::GameObject> guiTop;          // the room's top panel
    bool OnStripforRecording = false;                // start riding, laser line and clutter hidden
    std::vector<engine::Ref<engine::GameObject>> toHideForRecordingOnStrip;
    engine::Ref<MyToggle> followMeToggle;            // switched on whenever riding begins
    std::vector<engine::Ref<engine::GameObject>> hControllersInSky;   // shown only in a headset
    float guiFollowDistance = 2;                     // metres before the camera

    bool OnStrip() const { return onStrip; }
    // For the room's button, and the H key.
    void ToggleStrip();
    engine::GameObject* laser() const { return laserPointer.get(); }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    // The panel is placed after every other late step, the title bar's among them.
    int executionOrder() const override { return 1000; }

private:
    void followPanel();
    engine::Camera* camera();

    engine::Ref<engine::GameObject> laserPointer;   // "Laser", found at start
    bool onStrip = false;
    engine::Ref<engine::Camera> _mainCamera;
};

}  // namespace museum
