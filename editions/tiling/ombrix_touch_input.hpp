#pragma once
// The tiling edition's taps: a short press of one finger (or a click of the left mouse button)
// clicks the tiling under it, a piece of the hat first, else a flower or cube of the Penrose
// tiling. A press that began over the interface, is held too long, moves too far or meets a
// second finger clicks nothing and cancels a pending first tap. Two taps on empty space close
// in time and place reset the orbit camera's view. The back key cancels the quit dialog, else
// closes the room's preset dialog, else opens the quit dialog, whose Yes flushes the session
// recorder and quits after at least a second of real time, without a sound. It works only in
// the edition's scene, reads the devices once a frame and writes no log line. When it goes
// (its scene unloads) the quit dialog's static state goes with it.
#include <limits>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/event_system.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"

namespace museum {

class OmbrixTouchInput : public engine::Component {
public:
    static constexpr const char* SceneName = "OmbrixRizezOvorido";
    // Shared by every caller of `IsOverUI`, the orbit camera's included; refilled on each call.
    static inline std::vector<engine::ui::RaycastResult>& UiHits = RizezOvorido::OmbrixUiHits::UiHits;

    float tapMaxMovePixels = 30;
    float tapMaxSeconds = 0.5f;
    float rayLength = 200;   // beyond the camera's farthest distance (70)
    float doubleTapMaxInterval = 0.3f;
    float doubleTapMaxMove = 60;

    // Whether an interface element lies at a screen position (false without an event system).
    static bool IsOverUI(engine::Vector2 screenPos) { return RizezOvorido::OmbrixUiHits::IsOverUI(screenPos); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Process(engine::Vector2 pos, bool pressed, bool released, bool secondFinger);
    void Tap(engine::Vector2 screenPos);
    void EmptyTap(engine::Vector2 pos);
    void ForgetTap() { _emptyTapTime = -std::numeric_limits<float>::infinity(); }
    engine::Routine Quit();
    friend struct OmbrixTouchInputProbe;   // the tests start the quit without the dialog's Yes

    bool _tracking = false;
    engine::Vector2 _startPos{0, 0};
    float _startTime = 0;
    float _emptyTapTime = -std::numeric_limits<float>::infinity();
    engine::Vector2 _emptyTapPos{0, 0};
    engine::Ref<RizezOvorido::OmbrixOrbitCamera> _orbit;
};

}  // namespace museum
