#pragma once
// The desktop input backend: turns the window's SDL events into input events and
// applies the cursor's visibility and lock to the window.
#include <functional>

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

    // While `when` says so, the left mouse button is also one finger: a touch with its own id
    // (kMouseFinger) that begins at the press, moves with the mouse and ends at the release;
    // the mouse stays a mouse. For scenes that read touch alone.
    static constexpr int kMouseFinger = 0x7fff0001;
    void setMouseAsTouch(std::function<bool()> when) { mouseAsTouch_ = std::move(when); }

private:
    platform::WindowSystem& window_;
    bool visibleApplied_ = true;
    int lockApplied_ = 0;
    std::function<bool()> mouseAsTouch_;
    bool mouseFingerDown_ = false;
    // The pointer has reported where it stands since the window last lost it.
    bool pointerPlaced_ = false;
};

}  // namespace engine
