/*
 * Handles typed text, a pop-up choice list and per-event callbacks for interface objects. Text
 * edits and option choices each pass through a private setter that corrects the value, drops
 * changes that change nothing, updates what is shown and then notifies. The text field reads the
 * keyboard only between activation and deactivation, while the dropdown builds its list on opening
 * and destroys it on closing.
 */
#include "engine/ui/controls.hpp"

#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/raycasters.hpp"

namespace engine::ui {

// ---- input field ----

void InputField::Start() { refresh(); }

// Line breaks go before the limit is applied, so they use up none of it: with a limit of 4,
// "ab\ncd" is kept whole as "abcd" in a single-line field.
void InputField::set(std::string t, bool notify) {
    if (lineType == LineType::SingleLine) std::erase_if(t, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit > 0 && Str::Length(t) > static_cast<std::size_t>(characterLimit))
        t = Str::Substring(t, 0, static_cast<std::size_t>(characterLimit));
    // Compared after the clean-up, so typing into a full field raises no change event.
    if (t == text_) return;
    text_ = std::move(t);
    refresh();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::refresh() {
    if (auto* tc = textComponent.get()) tc->text = text_;
    if (auto* ph = placeholder.get()) ph->setEnabled(text_.empty());
}

// A field that already has focus returns early; otherwise a second click would overwrite the text
// that Escape restores.
void InputField::ActivateInputField() {
    if (focused_ || readOnly || !IsActive() || !IsInteractable()) return;
    focused_ = true;
    original_ = text_;
}

// Focus is dropped before the callback, so a handler that deactivates the field again does not
// raise onEndEdit twice.
void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& e) {
    Selectable::OnSelect(e);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& e) {
    DeactivateInputField();
    Selectable::OnDeselect(e);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    ActivateInputField();
}

void InputField::OnSubmit(BaseEventData&) {
    if (!IsActive() || !IsInteractable()) return;
    if (!focused_) ActivateInputField();
}

void InputField::append(const std::string& typed) {
    std::string t = text_;
    for (char c : typed) {
        if (c == '\r') continue;
        if (c == '\n' && lineType == LineType::SingleLine) continue;
        t += c;
    }
    set(t, true);
}

// Escape is tested first and returns, so text typed in that same frame is discarded. Typed text is
// added before Backspace is looked at, so both in one frame remove the character just typed.
void InputField::OnUpdateSelected(BaseEventData& e) {
    if (!focused_) return;
    Keyboard* kb = Keyboard::current();
    if (!kb) return;
    if (kb->wasPressedThisFrame(Key::Escape)) {
        set(original_, true);
        DeactivateInputField();
        e.Use();
        return;
    }
    if (!kb->textThisFrame().empty()) append(kb->textThisFrame());
    if (kb->wasPressedThisFrame(Key::Backspace) && !text_.empty()) {
        std::size_t n = Str::Length(text_);
        set(Str::Substring(text_, 0, n - 1), true);
    }
    bool enter = kb->wasPressedThisFrame(Key::Enter) || kb->wasPressedThisFrame(Key::NumpadEnter);
    if (enter) {
        if (lineType == LineType::MultiLineNewline) {
            append("\n");
        } else {
            // Listeners hear of the submit before the end of the edit.
            onSubmit.Invoke(text_);
            DeactivateInputField();
        }
    }
    e.Use();
}

// ---- dropdown ----

void Dropdown::Start() { RefreshShownValue(); }

void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::set(int v, bool notify) {
    // With three options, 7 becomes 2 and -1 becomes 0.
    if (!options.empty()) v = Mathf::Clamp(v, 0, static_cast<int>(options.size()) - 1);
    else v = 0;
    if (v == value_) return;
    value_ = v;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

// The choice falls back to 0 without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    auto* cap = captionText.get();
    if (!cap) return;
    // The options are public and may have shrunk since the choice was made, so the index is
    // checked again; out of range shows an empty caption.
    cap->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_].text : std::string();
}

void Dropdown::Show() {
    if (list_ || !IsActive() || !IsInteractable() || options.empty()) return;
    GameObject* list = CreateUIObject("Dropdown List", transform());
    // Anchored to the bottom edge with its pivot at the top, the list hangs below the dropdown at
    // the same width. Three options of height 30 make it 90 high.
    auto* lr = RectTransform::Of(list);
    lr->setAnchors({0, 0}, {1, 0});
    lr->setPivot({0.5f, 1});
    lr->setSizeDelta({0, itemHeight * static_cast<float>(options.size())});
    lr->setAnchoredPosition({0, 0});
    // Above everything else of its canvas, for drawing and for rays.
    auto* canvas = list->AddComponent<Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = 30000;
    list->AddComponent<GraphicRaycaster>();
    list->AddComponent<Image>();
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        GameObject* item = CreateUIObject("Item " + std::to_string(i) + ": " + options[i].text, list->transform());
        auto* ir = RectTransform::Of(item);
        ir->setAnchors({0, 1}, {1, 1});
        ir->setPivot({0.5f, 1});
        ir->setSizeDelta({0, itemHeight});
        // Items are placed down from the list's top edge: at height 30, item 2 starts 60 below it.
        ir->setAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        item->AddComponent<Image>();
        auto* button = item->AddComponent<Button>();
        GameObject* label = CreateUIObject("Item Label", item->transform());
        auto* labelRect = RectTransform::Of(label);
        labelRect->setAnchors({0, 0}, {1, 1});
        labelRect->setSizeDelta({-20, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[i].text;
        text->alignment = TextAnchor::MiddleLeft;
        // The listener outlives this call, so it holds a Ref and tests it instead of relying on a
        // raw this.
        Ref<Dropdown> self(this);
        button->onClick.AddListener([self, i] {
            if (!self) return;
            self->setValue(i);
            self->Hide();
        });
    }
    list_ = list;
}

void Dropdown::Hide() {
    if (GameObject* l = list_.get()) Destroy(l);
    // Cleared at once, so IsExpanded turns false whenever the destruction itself takes place.
    list_ = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    if (IsExpanded()) Hide();
    else Show();
}

// Submit opens the list but never closes it, as Show returns when one is already there.
void Dropdown::OnSubmit(BaseEventData&) { Show(); }

// ---- event trigger ----

EventTrigger::Entry& EventTrigger::Add(EventTriggerType type) {
    for (auto& t : triggers)
        if (t.eventID == type) return t;
    // The reference returned points into the vector, so it should not be kept across a later Add.
    triggers.push_back({type, {}});
    return triggers.back();
}

void EventTrigger::run(EventTriggerType type, BaseEventData& e) {
    for (auto& t : triggers)
        if (t.eventID == type) t.callback.Invoke(e);
}

}  // namespace engine::ui
