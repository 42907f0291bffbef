#pragma once
// More controls: the text input field, the dropdown and the event trigger.
#include <string>
#include <vector>

#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {

// A one-line (or multi-line) text entry. A click or a selection focuses it; while focused
// it takes the keyboard's typed text, Backspace deletes the last character, Enter submits
// a single-line field and Escape gives up the edit (the text goes back to what it was).
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler, public ISubmitHandler {
public:
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Ref<TextBase> textComponent;
    Ref<Graphic> placeholder;       // shown while the text is empty
    int characterLimit = 0;         // 0: no limit (counted in characters, not bytes)
    bool readOnly = false;
    LineType lineType = LineType::SingleLine;
    UIEvent<std::string> onValueChanged;
    UIEvent<std::string> onEndEdit;
    UIEvent<std::string> onSubmit;

    const std::string& text() const { return text_; }
    void setText(const std::string& t) { set(t, true); }
    void SetTextWithoutNotify(const std::string& t) { set(t, false); }
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnUpdateSelected(BaseEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void OnSelect(BaseEventData& e) override;
    void OnDeselect(BaseEventData& e) override;
    void Start() override;

private:
    void set(std::string t, bool notify);
    void refresh();
    void append(const std::string& typed);
    std::string text_, original_;
    bool focused_ = false;
};

// A choice among options: a caption showing the chosen one and a list shown on a click.
// The list is built under the dropdown from plain objects (a button and a text per
// option) and taken down when an option is chosen or Hide is called.
class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };
    std::vector<OptionData> options;
    Ref<TextBase> captionText;
    UIEvent<int> onValueChanged;
    float itemHeight = 30;

    int value() const { return value_; }
    void setValue(int v) { set(v, true); }
    void SetValueWithoutNotify(int v) { set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();
    void Show();
    void Hide();
    bool IsExpanded() const { return list_ != nullptr; }
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit(BaseEventData& e) override;
    void Start() override;
    void OnDisable() override;

private:
    void set(int v, bool notify);
    int value_ = 0;
    Ref<GameObject> list_;
};

// Forwards the pointer events it is given entries for to their callbacks.
enum class EventTriggerType {
    PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Drop, Scroll,
    UpdateSelected, Select, Deselect, Move, InitializePotentialDrag, BeginDrag, EndDrag, Submit, Cancel
};

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        UIEvent<BaseEventData&> callback;
    };
    std::vector<Entry> triggers;

    // The entry for an event type (added when missing).
    Entry& Add(EventTriggerType type);

    void OnPointerEnter(PointerEventData& e) override { run(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { run(EventTriggerType::PointerExit, e); }
    void OnPointerDown(PointerEventData& e) override { run(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { run(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { run(EventTriggerType::PointerClick, e); }
    void OnInitializePotentialDrag(PointerEventData& e) override { run(EventTriggerType::InitializePotentialDrag, e); }
    void OnBeginDrag(PointerEventData& e) override { run(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { run(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { run(EventTriggerType::EndDrag, e); }
    void OnDrop(PointerEventData& e) override { run(EventTriggerType::Drop, e); }
    void OnScroll(PointerEventData& e) override { run(EventTriggerType::Scroll, e); }
    void OnUpdateSelected(BaseEventData& e) override { run(EventTriggerType::UpdateSelected, e); }
    void OnSelect(BaseEventData& e) override { run(EventTriggerType::Select, e); }
    void OnDeselect(BaseEventData& e) override { run(EventTriggerType::Deselect, e); }
    void OnSubmit(BaseEventData& e) override { run(EventTriggerType::Submit, e); }
    void OnCancel(BaseEventData& e) override { run(EventTriggerType::Cancel, e); }

private:
    void run(EventTriggerType type, BaseEventData& e);
};

}  // namespace engine::ui
