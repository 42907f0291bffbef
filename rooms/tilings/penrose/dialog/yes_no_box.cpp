/*
 * Assembles a question panel from plain UI objects, with every position given as anchor fractions
 * and every absolute size multiplied by the caller's unit. Build makes the panel and passes it to
 * MakeText and MakeButton, which in turn rest on NewRect for the object and Stretch for its place.
 * No state is kept between calls: the caller gets the parts back, adds its own listeners and owns
 * the objects through their parent. The shade is separate, and a caller that wants it behind the
 * panel makes it first, since later siblings draw on top.
 */
#include "rooms/tilings/penrose/dialog/yes_no_box.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/text_anchor.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace museum::RizezOvorido {

using namespace engine;
using namespace engine::ui;

// Takes the shorter side so that turning the screen changes nothing: 1920 by 1080 and 1080 by 1920
// both give 1, and 1280 by 720 gives about 0.67.
float RizezOvoridoYesNoBox::ScreenScale() {
    return static_cast<float>(std::min(Screen::width(), Screen::height())) / ReferenceShortSide;
}

RectTransform* RizezOvoridoYesNoBox::NewRect(const std::string& name, Transform* parent) {
    GameObject* go = CreateUIObject(name, nullptr);
    if (parent) {
        // The parent's layer is copied so that cameras and raycasts filtering by layer treat the
        // new object like its parent. Passing false keeps the local values, so the rectangle takes
        // on the parent's scale and pose.
        go->setLayer(parent->gameObject()->layer());
        go->transform()->SetParent(parent, false);
    }
    return RectTransform::Of(go);
}

// With both offsets at zero the rectangle is exactly the anchor span and follows the parent's
// size. On a panel 238 wide, the Yes button from 0.07 to 0.46 is about 92.8 wide.
void RizezOvoridoYesNoBox::Stretch(RectTransform* rect, Vector2 min, Vector2 max) {
    rect->setAnchors(min, max);
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
}

RectTransform* RizezOvoridoYesNoBox::MakeStretchedShade(Transform* parent) {
    RectTransform* shade = NewRect("Shade", parent);
    Stretch(shade, {0, 0}, {1, 1});
    auto* img = shade->gameObject()->AddComponent<Image>();
    img->color = ShadeColor;
    img->raycastTarget = true;
    return shade;
}

std::function<void(const std::string&)> RizezOvoridoYesNoBox::MakeText(const std::string& name, Transform* parent,
                                                                        const std::string& content, Vector2 min,
                                                                        Vector2 max, float unit, bool worldSpace) {
    RectTransform* rect = NewRect(name, parent);
    Stretch(rect, min, max);
    GameObject* go = rect->gameObject();
    TextBase* text = nullptr;
    if (worldSpace) {
        auto* rich = go->AddComponent<RichText>();
        rich->enableAutoSizing = true;
        rich->fontSizeMin = MinTextSize * unit;
        rich->fontSizeMax = MaxTextSize * unit;
        rich->fontSize = rich->fontSizeMax;
        text = rich;
    } else {
        // The engine's built-in font, fitted between the two sizes taken to whole sizes.
        auto* plain = go->AddComponent<Text>();
        plain->resizeTextForBestFit = true;
        // Best fit takes whole sizes here, and the floor of 1 keeps a tiny unit from rounding to
        // 0: at 0.04 the minimum would be 0.4. At a unit of 0.5 the range is 5 to 32.
        plain->resizeTextMinSize = std::max(1, Mathf::RoundToInt(MinTextSize * unit));
        plain->resizeTextMaxSize = std::max(1, Mathf::RoundToInt(MaxTextSize * unit));
        plain->fontSize = static_cast<float>(plain->resizeTextMaxSize);
        text = plain;
    }
    text->text = content;
    text->color = Color(1, 1, 1, 1);
    text->alignment = TextAnchor::MiddleCenter;
    // The text takes no pointer hits, so they reach the button's image or the panel beneath it.
    text->raycastTarget = false;
    // Holds a Ref, not the bare pointer, because the caller may keep this function longer than the
    // text lives.
    return [ref = Ref<TextBase>(text)](const std::string& s) {
        if (TextBase* t = ref.get()) t->text = s;
    };
}

Button* RizezOvoridoYesNoBox::MakeButton(const std::string& label, RectTransform* panel, const Color& color,
                                         Vector2 min, Vector2 max, float unit, bool worldSpace) {
    RectTransform* rect = NewRect(label, panel->transform());
    Stretch(rect, min, max);
    auto* img = rect->gameObject()->AddComponent<Image>();
    img->color = color;
    auto* button = rect->gameObject()->AddComponent<Button>();
    button->targetGraphic = img;
    // Keeps arrow keys and gamepad from moving the selection onto the button.
    button->navigation.mode = Selectable::Navigation::Mode::None;
    MakeText("Label", rect->transform(), label, LabelMin, LabelMax, unit, worldSpace);
    return button;
}

RizezOvoridoYesNoBox::Parts RizezOvoridoYesNoBox::Build(Transform* parent, const std::string& question, float unit,
                                                        bool worldSpace) {
    Parts parts;
    RectTransform* panel = NewRect("Panel", parent);
    // Both anchors meet at the centre, so sizeDelta is the full size, not a margin: a unit of 2
    // gives 476 by 280.
    panel->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel->setPivot({0.5f, 0.5f});
    panel->setSizeDelta(PanelSize * unit);
    panel->setAnchoredPosition({0, 0});
    panel->gameObject()->AddComponent<Image>()->color = PanelColor;
    parts.panel = panel;
    parts.setQuestion = MakeText("Question", panel->transform(), question, QuestionMin, QuestionMax, unit, worldSpace);
    parts.yes = MakeButton("Yes", panel, YesColor, YesMin, YesMax, unit, worldSpace);
    parts.no = MakeButton("No", panel, NoColor, NoMin, NoMax, unit, worldSpace);
    return parts;
}

}  // namespace museum::RizezOvorido
