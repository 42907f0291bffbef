#pragma once
// Tap-to-enlarge for the pi edition's help texts: a tap lifts the text over the whole screen
// (a margin from every edge, on top of everything, sized to fit between a minimum and a
// maximum font size) and a second tap puts it back with the layout and sizing it had. The
// maximum can be raised or lowered while enlarged; a raised maximum stays for the next time.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class Apk_PiTextZoom : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    float margin = 24;   // canvas pixels from the screen edge when enlarged
    float maximizedFontMin = 10;
    float maximizedFontMax = 120;
    float fontStep = 8;

    engine::Ref<engine::ui::RectTransform> _rt;
    engine::Ref<engine::ui::RichText> _tmp;
    engine::Ref<engine::ui::Text> _ui;
    engine::Ref<engine::ui::Canvas> _rootCanvas;
    bool _maximized = false;

    engine::Ref<engine::Transform> _origParent;
    int _origSibling = 0;
    engine::Vector2 _oAnchorMin{0, 0}, _oAnchorMax{0, 0}, _oPivot{0, 0}, _oAnchoredPos{0, 0}, _oSizeDelta{0, 0};
    bool _tmpAutoWas = false;
    float _tmpMinWas = 0, _tmpMaxWas = 0;
    bool _uiBestFitWas = false;
    int _uiMinWas = 0, _uiMaxWas = 0;
    engine::ui::HorizontalWrapMode _uiHWas = engine::ui::HorizontalWrapMode::Wrap;
    engine::ui::VerticalWrapMode _uiVWas = engine::ui::VerticalWrapMode::Truncate;

    void Toggle();
    void Maximize();
    void Restore();
    void IncreaseFont();
    void DecreaseFont();
    void SetMaxFont(float v);

    void Awake() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override { Toggle(); }

private:
    void ApplyMaximizedFont();
};

}  // namespace museum
