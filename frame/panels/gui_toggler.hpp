#pragma once
// Opening, closing and placing a room's main menu: button A in the headset or key F1 on a
// computer (a 2-second hold puts it back at its default place), the menu turned towards
// the visitor each frame, and the mouse wheel moving it nearer or farther. The visitor's
// locomotion hears whether the menu is open.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace museum {

// A theater player in the scene runs its own menu: the toggler leaves A and F1 to it.
class TheaterPlayerPresence {
public:
    virtual ~TheaterPlayerPresence() = default;
};

class SimpleGUIToggler : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainGui;
    engine::Ref<engine::Transform> dummyGuiPosition;
    std::vector<engine::Ref<engine::GameObject>> laserVisuals;
    std::vector<engine::Ref<engine::GameObject>> alwaysVisible;
    static constexpr float k_LongPress = 2.0f;
    float scrollStepDistance = 0.3f;   // distance the GUI moves per scroll notch
    float scrollMinDistance = 0.5f;
    float scrollMaxDistance = 20.0f;

    void SetGUIOpen(bool open);
    void ToggleGUI();
    void CloseGUI() { SetGUIOpen(false); }
    void PlaceAtDummy();
    void FaceCamera();
    bool theaterPresent() const { return _theaterPresent; }

    void Start() override;
    void Update() override;

private:
    engine::Routine opening();
    void headsetInput();
    void keyboardInput();
    void wheel();
    bool attached() const;

    float _aHeld = 0;
    bool _longFired = false;
    float _f1Held = 0;
    bool _f1LongFired = false;
    bool _aDown = false, _f1Down = false;
    bool _theaterPresent = false;
};

}  // namespace museum
