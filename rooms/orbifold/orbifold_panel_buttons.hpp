#pragma once
// Small components of the Orbifold control panel: the chord filter list's items and their
// group, the scale-type row's buttons, and the piano's voice buttons. Items and buttons keep
// their own on/off state and colours; the panel sets them and hears their clicks.
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/orbifold/orbifold_scale_filter.hpp"
#include "rooms/orbifold/orbifold_state.hpp"

namespace museum {
class OrbifoldGUI;
}

namespace Orbifold {

// Colours shared by the filter items and the scale-type buttons.
inline constexpr engine::Color kFilterColOn{0.2f, 0.45f, 0.8f, 1};
inline constexpr engine::Color kFilterColOff{0.18f, 0.18f, 0.18f, 1};
inline constexpr engine::Color kFilterColHighlight{0.25f, 0.75f, 0.35f, 1};

// One button of the chord filter list, standing for one chord type.
class ChordFilterItem : public engine::Component {
public:
    static constexpr engine::Color ColOn = kFilterColOn;
    static constexpr engine::Color ColOff = kFilterColOff;

    museum::ChordType chordType = museum::ChordType::Other;

    bool IsOn() const { return _isOn; }
    // The button's normal colour and the image's colour follow the state; the button's other
    // colours stay as they were.
    void SetOn(bool on);
    // What a click does: the panel found in the scene now hears it (nothing without one).
    void OnClick();

    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _bg;
    bool _isOn = false;
};

// The parent of a set of chord filter items; its select-all and select-none are bound to
// buttons in the scene. The item list is taken once, at start.
class ChordFilterGroup : public engine::Component {
public:
    void SelectAll();
    void SelectNone();
    const std::vector<engine::Ref<ChordFilterItem>>& Items() const { return _items; }

    void Start() override;

private:
    std::vector<engine::Ref<ChordFilterItem>> _items;
    engine::Ref<museum::OrbifoldGUI> _gui;
};

// One button of the scale-type row, standing for one scale type.
class ScaleTypeButton : public engine::Component {
public:
    static constexpr engine::Color ColOn = kFilterColOn;
    static constexpr engine::Color ColOff = kFilterColOff;

    museum::ScaleType scaleType = museum::ScaleType::Chromatic;

    bool IsOn() const { return _isOn; }
    void SetOn(bool on);
    // Logs the click and gives it to the panel found in the scene now; warns without one.
    void OnClick();

    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _bg;
    bool _isOn = false;
};

// A piano button that moves one voice of the current chord a semitone. The voice comes from
// the last digit of the parent's name (1 to 4 for the voices 1 to 4), the direction from a
// minus sign in the button's own name.
class PianoVoiceButton : public engine::Component {
public:
    int Voice() const { return _voice; }
    int Delta() const { return _delta; }
    // What a click does: the navigator's one-voice move, when there is a navigator.
    void OnClick();

    // The voice index a parent's name gives (0 without a final digit), and the delta a
    // button's name gives.
    static int VoiceFromParentName(const std::string& parentName);
    static int DeltaFromName(const std::string& name);

    void Start() override;

private:
    int _voice = 0;
    int _delta = 1;
};

}  // namespace Orbifold
