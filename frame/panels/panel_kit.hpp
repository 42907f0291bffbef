#pragma once
// Builders of panel controls in the look of the room menus: rectangles placed from their
// parent's top-left corner (x right, y down, in canvas units) or by anchors, labels, buttons,
// sliders, check boxes, on/off switches and dimmable groups.
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/text_anchor.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/widgets.hpp"

namespace museum::panelkit {

inline const engine::Color kPanelColour{0.06f, 0.07f, 0.10f, 0.92f};
inline const engine::Color kGroupColour{0.10f, 0.12f, 0.16f, 0.9f};
inline const engine::Color kButtonColour{0.22f, 0.26f, 0.34f, 1};
inline const engine::Color kTextColour{0.93f, 0.94f, 0.96f, 1};
// The caption colour of buttons whose highlight is a light colour.
inline const engine::Color kDarkCaptionColour{0.08f, 0.09f, 0.12f, 1};

// A rectangle of size w × h whose top-left corner sits at (x, -y) from the parent's top left.
engine::GameObject* Placed(const std::string& name, engine::Transform* parent, float x, float y, float w, float h);
// A rectangle filling its parent.
engine::GameObject* Stretch(const std::string& name, engine::Transform* parent);
// A rectangle by its anchors and the offsets of its corners from them.
engine::GameObject* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                         engine::Vector2 anchorMax, engine::Vector2 offsetMin = {0, 0},
                         engine::Vector2 offsetMax = {0, 0});
engine::ui::Image* AddImage(engine::GameObject* go, const engine::Color& c);
// A text in the menus' colour that lets pointer rays through.
engine::ui::Text* AddText(engine::GameObject* go, const std::string& s, float size,
                          engine::TextAnchor align = engine::TextAnchor::MiddleLeft);
engine::ui::Text* Label(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                        const std::string& s, float size = 22,
                        engine::TextAnchor align = engine::TextAnchor::MiddleLeft);
// Makes `view` a clipped view that a finger scrolls up and down; its content (returned) is
// anchored along its top and as wide as it.
engine::GameObject* MakeVerticalScroll(engine::GameObject* view);
// A rich text in a scroll view that a finger drags, `w` × `h` at (x, y) of the parent.
engine::ui::RichText* ScrollText(const std::string& name, engine::Transform* parent, float x, float y, float w,
                                 float h, float size);
// A button with a centred caption (its child "Text").
engine::ui::Button* MakeButton(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                               const std::string& caption, float size = 20);
// A button (MakeButton, 40 high, captions of 20) whose click calls `call` on the manager `gm`, as
// a persistent listener under the manager's method name, which a room's favourites and tests find.
template <class Manager, class F>
engine::ui::Button* MethodButton(const std::string& name, engine::Transform* parent, float x, float y, float w,
                                 const std::string& caption, Manager& gm, const std::string& method, F call) {
    engine::ui::Button* b = MakeButton(name, parent, x, y, w, 40, caption, 20);
    b->onClick.AddPersistentListener(&gm, method, [call](engine::Object* o) {
        if (auto* m = dynamic_cast<Manager*>(o)) call(*m);
    });
    return b;
}
// Gives a button made by MakeButton a dark caption, for light highlight colours.
void DarkCaption(engine::ui::Button* b);
engine::ui::Slider* MakeSlider(const std::string& name, engine::Transform* parent, float x, float y, float w, float h);
// A check box (the check mark shown while on) with its caption to the right.
engine::ui::Toggle* MakeCheckBox(const std::string& name, engine::Transform* parent, float x, float y,
                                 const std::string& caption, bool on);
// An ON/OFF switch with its caption to the right.
MyToggle* MakeSwitch(const std::string& name, engine::Transform* parent, float x, float y, const std::string& caption);
// One row of a panel's column of sliders: the caption on the left, the slider, its value text
// and, when asked, a "Reset" button on the right, `width` wide from x. The controls are named
// after the row ("<name> Caption", "<name>", "<name> Value", "<name> Reset").
struct SliderRowLayout {
    float captionWidth = 130, valueWidth = 70, resetWidth = 70;
    float height = 40, size = 20;   // of the row and of its texts
};
struct SliderRowParts {
    engine::ui::Slider* slider = nullptr;
    engine::ui::Text* value = nullptr;
    engine::ui::Button* reset = nullptr;
};
SliderRowParts MakeSliderRow(const std::string& name, engine::Transform* parent, float x, float y, float width,
                             const std::string& caption, bool withReset, const SliderRowLayout& layout = {});
// A titled box with a canvas group, for a block of controls that is dimmed as one.
engine::GameObject* MakeGroup(const std::string& name, engine::Transform* parent, float x, float y, float w, float h,
                              const std::string& title, float titleSize = 20);

}  // namespace museum::panelkit
