/*
 * Builds menu controls by creating UI objects, giving them rectangles and wiring their graphics to
 * the component that drives them. Placed and Rect do the geometry for most of the controls, while
 * the larger builders are put together from the smaller: a slider row is two labels, a slider and
 * perhaps a reset button. Nothing is kept between calls. The objects hang in the tree under the
 * given parent, the pointers returned lead into that tree, and slider ranges and listeners are
 * left to the caller.
 */
#include "frame/panels/panel_kit.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"

namespace museum::panelkit {

using namespace engine;
using namespace engine::ui;

// Both anchors are the parent's top-left point, so the size delta is the size itself and does not
// follow the parent's size. UI coordinates grow upwards, hence the sign change: a y of 40 becomes
// -40, 40 units below the parent's top edge.
GameObject* Placed(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    GameObject* go = CreateUIObject(name, parent);
    RectTransform* r = RectTransform::Of(go);
    r->setAnchors({0, 1}, {0, 1});
    r->setPivot({0, 1});
    r->setSizeDelta({w, h});
    r->setAnchoredPosition({x, -y});
    return go;
}

GameObject* Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                 Vector2 offsetMax) {
    GameObject* go = CreateUIObject(name, parent);
    RectTransform* r = RectTransform::Of(go);
    // The offsets count from the anchors: anchors (0, 1) and (1, 1) with offsets (0, -60) and (0,
    // 0) give a band 60 high along the parent's top, as wide as the parent.
    r->setAnchors(anchorMin, anchorMax);
    r->setOffsetMin(offsetMin);
    r->setOffsetMax(offsetMax);
    return go;
}

GameObject* Stretch(const std::string& name, Transform* parent) { return Rect(name, parent, {0, 0}, {1, 1}); }

Image* AddImage(GameObject* go, const Color& c) {
    Image* img = go->AddComponent<Image>();
    img->color = c;
    return img;
}

Text* AddText(GameObject* go, const std::string& s, float size, TextAnchor align) {
    Text* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->alignment = align;
    t->color = kTextColour;
    // A caption lies over its button's image, so a text that caught rays would come between the
    // pointer and the button.
    t->raycastTarget = false;
    return t;
}

// The content starts with no height, both its anchors being on the view's top edge. The caller has
// to give it one, as ScrollText does with a ContentSizeFitter.
GameObject* MakeVerticalScroll(GameObject* view) {
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    GameObject* content = Rect("Content", view->transform(), {0, 1}, {1, 1});
    // With the pivot on the top edge, content that grows extends downwards and its first line
    // stays where it is.
    RectTransform::Of(content)->setPivot({0.5f, 1});
    scroll->content = RectTransform::Of(content);
    return content;
}

RichText* ScrollText(const std::string& name, Transform* parent, float x, float y, float w, float h, float size) {
    GameObject* view = Placed(name, parent, x, y, w, h);
    AddImage(view, {0, 0, 0, 0.3f});
    GameObject* content = MakeVerticalScroll(view);
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    column->padding = {20, 20, 16, 20};
    // The height comes from the text upwards: the layout group adds its padding to the text's
    // preferred height, and the fitter makes the content that high, which is what there is to
    // scroll.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* text = CreateUIObject("Text", content->transform())->AddComponent<RichText>();
    text->fontSize = size;
    text->color = kTextColour;
    text->alignment = TextAnchor::UpperLeft;
    text->raycastTarget = false;
    return text;
}

Text* Label(const std::string& name, Transform* parent, float x, float y, float w, float h, const std::string& s,
            float size, TextAnchor align) {
    return AddText(Placed(name, parent, x, y, w, h), s, size, align);
}

Button* MakeButton(const std::string& name, Transform* parent, float x, float y, float w, float h,
                   const std::string& caption, float size) {
    GameObject* go = Placed(name, parent, x, y, w, h);
    Button* b = go->AddComponent<Button>();
    b->targetGraphic = AddImage(go, kButtonColour);
    AddText(Stretch("Text", go->transform()), caption, size, TextAnchor::MiddleCenter);
    return b;
}

void DarkCaption(Button* b) {
    // A null button, or one without a text below it, is left as it is.
    if (!b) return;
    if (auto* t = b->GetComponentInChildren<TextBase>(true)) t->color = kDarkCaptionColour;
}

Slider* MakeSlider(const std::string& name, Transform* parent, float x, float y, float w, float h) {
    GameObject* go = Placed(name, parent, x, y, w, h);
    AddImage(go, {0.16f, 0.18f, 0.22f, 1});
    Slider* s = go->AddComponent<Slider>();
    GameObject* fill = CreateUIObject("Fill", go->transform());
    // Fill and handle both start at the left edge over the full height; the slider gets hold of
    // them through fillRect and handleRect below.
    RectTransform::Of(fill)->setAnchors({0, 0}, {0, 1});
    RectTransform::Of(fill)->setOffsetMin({0, 0});
    RectTransform::Of(fill)->setOffsetMax({0, 0});
    AddImage(fill, {0.2f, 0.45f, 0.8f, 1})->raycastTarget = false;
    GameObject* handle = CreateUIObject("Handle", go->transform());
    RectTransform::Of(handle)->setAnchors({0, 0}, {0, 1});
    // The handle is 14 wide and stands out 4 above and below, so on a slider 20 high it is 28
    // high.
    RectTransform::Of(handle)->setOffsetMin({-7, -4});
    RectTransform::Of(handle)->setOffsetMax({7, 4});
    s->targetGraphic = AddImage(handle, {0.85f, 0.88f, 0.92f, 1});
    s->fillRect = RectTransform::Of(fill);
    s->handleRect = RectTransform::Of(handle);
    return s;
}

Toggle* MakeCheckBox(const std::string& name, Transform* parent, float x, float y, const std::string& caption, bool on) {
    GameObject* go = Placed(name, parent, x, y, 34, 34);
    Toggle* t = go->AddComponent<Toggle>();
    t->targetGraphic = AddImage(go, {0.16f, 0.18f, 0.22f, 1});
    GameObject* check = CreateUIObject("Checkmark", go->transform());
    RectTransform::Of(check)->setAnchors({0, 0}, {1, 1});
    // An inset of 7 on each side leaves a mark of 20 × 20 in the box of 34.
    RectTransform::Of(check)->setOffsetMin({7, 7});
    RectTransform::Of(check)->setOffsetMax({-7, -7});
    Image* mark = AddImage(check, {0.3f, 0.7f, 1, 1});
    mark->raycastTarget = false;
    t->graphic = mark;
    t->SetIsOnWithoutNotify(on);
    // The label is 40 high and the box 34, so it starts 3 higher to share the middle line: y - 3 +
    // 20 = y + 17.
    Label(name + " Label", parent, x + 42, y - 3, 200, 40, caption, 20);
    return t;
}

MyToggle* MakeSwitch(const std::string& name, Transform* parent, float x, float y, const std::string& caption) {
    GameObject* go = Placed(name, parent, x, y, 80, 36);
    MyToggle* t = go->AddComponent<MyToggle>();
    // The colour and the text below both begin in the off state, so that they agree with each
    // other.
    t->targetImage = AddImage(go, t->colorOff);
    t->targetText = AddText(Stretch("State", go->transform()), "OFF", 18, TextAnchor::MiddleCenter);
    Label(name + " Label", parent, x + 90, y - 2, 240, 40, caption, 20);
    return t;
}

SliderRowParts MakeSliderRow(const std::string& name, Transform* parent, float x, float y, float width,
                             const std::string& caption, bool withReset, const SliderRowLayout& l) {
    const float resetW = withReset ? l.resetWidth : 0;
    // The 20 is two gaps of 10 around the value. With the default layout, a reset button and a
    // width of 600, the slider gets 600 - 130 - 70 - 70 - 20 = 310: it spans 130 to 440, the value
    // 450 to 520 and the button 530 to 600. The width must exceed those fixed parts, 290 here, to
    // leave any slider.
    const float sliderW = width - l.captionWidth - l.valueWidth - resetW - 20;
    SliderRowParts row;
    Label(name + " Caption", parent, x, y, l.captionWidth, l.height, caption, l.size);
    row.slider = MakeSlider(name, parent, x + l.captionWidth, y + (l.height - 20) / 2, sliderW, 20);
    row.value = Label(name + " Value", parent, x + l.captionWidth + sliderW + 10, y, l.valueWidth, l.height, "", l.size);
    // Without a reset button its width goes to the slider, and row.reset stays null for the caller
    // to check.
    if (withReset)
        row.reset = MakeButton(name + " Reset", parent, x + width - resetW, y + 3, resetW, l.height - 6, "Reset", l.size - 2);
    return row;
}

GameObject* MakeGroup(const std::string& name, Transform* parent, float x, float y, float w, float h,
                      const std::string& title, float titleSize) {
    GameObject* go = Placed(name, parent, x, y, w, h);
    AddImage(go, kGroupColour)->raycastTarget = false;
    go->AddComponent<CanvasGroup>();
    // The title takes the top titleSize + 12 units, 32 for a size of 20, so the group's controls
    // belong below that. An empty title makes no label.
    if (!title.empty()) Label("Title", go->transform(), 10, 2, w - 20, titleSize + 10, title, titleSize);
    return go;
}

}  // namespace museum::panelkit
