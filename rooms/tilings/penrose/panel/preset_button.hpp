#pragma once
// A preset button of the room panel: a tap loads its preset; held 0.6 s it asks, in the
// overwrite dialog, whether to save the current view into its slot (the dialog opens while
// the finger or button is still down, and the release then loads nothing). A press that
// slides farther than 30 px is dropped (not with a headset, whose laser always wavers).
// Only the primary pointer button (left mouse button or a touch) counts.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Selectable;
}
}  // namespace engine

namespace museum::RizezOvorido {

class RizezOvoridoPresetButton : public engine::Component,
                                 public engine::ui::IPointerDownHandler,
                                 public engine::ui::IPointerUpHandler,
                                 public engine::ui::IPointerExitHandler,
                                 public engine::ui::IPointerClickHandler {
public:
    static constexpr const char* MissingPresetsWarning =
        "[RizezOvoridoPresetButton] No RizezOvoridoPresets in the scene: the preset buttons do nothing.";

    int presetIndex = 1;                 // 1 to 5
    float longPressSeconds = 0.6f;
    float moveTolerancePixels = 30;      // not applied with a headset active

    void Cancel();
    bool Following() const { return _followed; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    bool MovedTooFar(engine::Vector2 position) const;
    // The followed pointer's record while the module that sent the press lives.
    engine::ui::PointerEventData* FollowedPointer() const;

    engine::Ref<engine::ui::Selectable> _button;
    engine::ui::PointerEventData* _pointer = nullptr;   // the followed press
    int _pointerId = 0;
    engine::Ref<engine::ui::BaseInputModule> _module;
    bool _followed = false;
    engine::Vector2 _start{0, 0};
    float _downAt = 0;
    bool _tapPossible = false;
    bool _warned = false;
};

// The five preset buttons ("Preset1" to "Preset5", captioned 1 to 5) in a titled "Presets"
// group of a panel page, w wide at (x, y) from the page's top left.
engine::GameObject* BuildPresetButtons(engine::Transform* page, float x, float y, float w);

}  // namespace museum::RizezOvorido
