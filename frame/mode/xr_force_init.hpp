#pragma once
// Brings the headset runtime up at the start of a scene: up to 15 loader attempts one
// second apart, then up to 10 s for the display, and settles VR or flat mode. Offers a
// developer panel with a toggle on the overlay.
#include <string>

#include "engine/core/component.hpp"
#include "frame/overlay/dev_overlay.hpp"

namespace museum {

class XRForceInit : public engine::Component, public DevGuiPanel {
public:
    // "Mode Selection": true = VR mode, false = PC mode.
    bool forceVR = true;
    // "Settings"
    bool showGUI = true;
    bool forceOnStart = true;
    // "Dev Tab": show the developer scene-switcher tab in the panels.
    bool enableDevTab = false;
    static inline bool DevTabEnabled = false;
    bool isVR = false;
    bool _vrInitCancelled = false;

    static constexpr int k_MaxAttempts = 15;
    static constexpr float k_HardwareWaitSeconds = 10.0f;

    void EnableVR();
    void EnablePC();

    // Its start must come before any other component of the scene asks for the mode.
    int executionOrder() const override { return -1000; }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI(ImmediateGui& gui) override;

private:
    engine::Routine loaderRoutine();
    engine::Routine hardwareCheck();
    std::string forcePCLabel_, hardwareLabel_;   // written every pass into their own storage
};

}  // namespace museum
