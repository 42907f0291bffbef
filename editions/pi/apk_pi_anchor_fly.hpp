#pragma once
// The pi edition's view anchors: flights of the camera to anchors placed in the scene. Each
// anchor button flies to its anchor, a double tap on the touch viewer steps through the
// anchors in turn, and FlyNext / FlyPrev fly to the nearest anchor above or below the camera
// (wrapping to the bottom or top). A flight eases over flyDuration real seconds, stops as soon
// as the visitor touches the camera, and hands the touch viewer a pivot at the anchor's height
// and the pose it ended in.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/selectable.hpp"

namespace museum {

class Apk_PiTouchInput;

class Apk_PiAnchorFly : public engine::Component {
public:
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<Apk_PiTouchInput> orbitController;
    std::vector<engine::Ref<engine::Transform>> anchors;
    std::vector<engine::Ref<engine::ui::Button>> anchorButtons;   // button i flies to anchor i
    float flyDuration = 1;
    engine::RoutineHandle _flying;
    int _presetCycleIndex = -1;

    void FlyTo(int index);
    void FlyNext();
    void FlyPrev();
    void CycleToNextPreset();

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine FlyRoutine(engine::Ref<engine::Transform> target);
    void StartFlight(engine::Transform* target);
    Apk_PiTouchInput* subscribed_ = nullptr;
};

}  // namespace museum
