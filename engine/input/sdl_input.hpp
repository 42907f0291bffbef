#pragma once
// The desktop input backend: turns the window's SDL events into input events and
// applies the cursor's visibility and lock to the window.
#include "engine/core/engine.hpp"

namespace engine::platform { class WindowSystem; }

namespace engine {

class SdlInputBackend : public System {
public:
    // Listens to the window's events; the window must outlive this backend.
    explicit SdlInputBackend(platform::WindowSystem& window);
    const char* systemName() const override { return "SdlInput"; }
    int order() const override { return -990; }   // after the event pump, before settling
    void onFrameStart() override;

private:
    platform::WindowSystem& window_;
    bool visibleApplied_ = true;
    int lockApplied_ = 0;
};

}  // namespace engine
