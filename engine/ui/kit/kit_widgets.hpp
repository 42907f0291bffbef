#pragma once
// The panel kit's widgets: tab items, card lists with their cards, the progress-bar
// animator, pagination over the pages of a panel, and the on-screen keyboard. They are
// built on the interface controls (buttons, texts, images) and driven by any pointer.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine::ui::kit {

// ---- tabs ----

// A tab: a button that raises the item-selected event, and visuals for the selected and
// the unselected state (an object shown while selected, and a tinted background).
class TabItem : public Component {
public:
    Ref<Button> button;                  // the object's own button when empty
    Ref<GameObject> activeVisual;        // shown while the tab is selected
    Ref<Graphic> background;             // tinted by the state
    Color activeColor{0.2f, 0.6f, 1.0f, 1.0f};
    Color inactiveColor{0.4f, 0.4f, 0.4f, 1.0f};
    UIEvent<TabItem*> onItemSelected;

    void ActivateItem();
    void DeactivateItem();
    bool isActivated() const { return activated_; }
    // The button's click, as a visitor makes it.
    void Press();

    void Awake() override;
    void OnDestroy() override;

private:
    void wire();
    Button* buttonOf() const;
    bool activated_ = false;
    ListenerId wired_ = 0;
    Ref<Button> wiredTo_;
};

// ---- cards ----

struct Card {
    std::string title, subtitle, description;
    std::shared_ptr<Sprite> image;
};

class CardList;

// The component on a card's object: it shows its card and raises click, enter and exit.
// Entering also makes the card's object the event system's selected object.
class CardItem : public Component, public IPointerClickHandler, public IPointerEnterHandler, public IPointerExitHandler {
public:
    Ref<TextBase> titleText, subtitleText, descriptionText;
    Ref<Image> image;
    UIEvent<> onCardClicked;
    UIEvent<> onCardEnter;
    UIEvent<> onCardExit;

    const std::shared_ptr<Card>& card() const { return card_; }
    void SetCard(std::shared_ptr<Card> c);
    CardList* list() const { return list_.get(); }

    void Click();
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

private:
    friend class CardList;
    std::shared_ptr<Card> card_;
    Ref<CardList> list_;
};

// A list of cards: one object per card under `content`, copied from `cardTemplate` (a
// plain card is made when there is none); the last clicked card is the selected one.
class CardList : public Component {
public:
    Ref<Transform> content;          // the object's own transform when empty
    Ref<GameObject> cardTemplate;    // an object with a CardItem; hidden, copied per card
    UIEvent<> onCardClicked;         // after any card's click, with the selection made
    UIEvent<> onCardEnter;
    UIEvent<> onCardExit;

    void RemoveAllCards();
    CardItem* AddCard(const std::string& title, const std::string& subtitle, const std::string& description,
                      std::shared_ptr<Sprite> image);
    CardItem* AddCard(std::shared_ptr<Card> card);
    // The cards in order.
    const std::vector<std::shared_ptr<Card>>& cards() const { return cards_; }
    std::shared_ptr<Card> selectedCard() const { return selected_; }
    int IndexOf(const std::shared_ptr<Card>& c) const;
    const std::vector<Ref<CardItem>>& items() const { return items_; }

private:
    friend class CardItem;
    GameObject* makeCardObject();
    std::vector<std::shared_ptr<Card>> cards_;
    std::vector<Ref<CardItem>> items_;
    std::shared_ptr<Card> selected_;
};

// ---- progress bar ----

// Moves a value to a new one over `duration` seconds of unscaled time, raising the
// value-updating event with each intermediate value (once a frame) and the value-stopped
// event with the final one. The value and its range are the slider's when one is set.
class ProgressBarAnimator : public Component {
public:
    Ref<Slider> slider;
    float duration = 0.25f;
    float minValue = 0, maxValue = 1;   // without a slider
    UIEvent<float> onValueUpdating;
    UIEvent<float> onValueStopped;

    float value() const;
    void setValue(float v);             // at once, no events (without a slider)
    // Moves by `step` up or down, within the range.
    void IncreaseValue(float step);
    void DecreaseValue(float step);
    void AnimateTo(float target);
    bool isAnimating() const { return animating_; }
    float target() const { return to_; }

    void Update() override;

private:
    float lo() const;
    float hi() const;
    float value_ = 0, from_ = 0, to_ = 0, elapsed_ = 0;
    bool animating_ = false;
};

// ---- pagination ----

// Pages of a panel: the children of `target`, one shown at a time, with previous and next
// buttons that the pagination binds to its own actions (ids kept, so a scene can take them
// off). Unavailable buttons (at the ends, without wrapping) are hidden or made
// non-interactive. A disabled pagination changes no page.
class Pagination : public Component {
public:
    Ref<Transform> target;
    Ref<Button> previousButton, nextButton;
    Ref<TextBase> pageLabel;            // "2 / 5"
    bool wrap = false;
    bool hideUnavailableButtons = false;
    int startPage = 0;
    UIEvent<int> onPageChanged;

    int currentPage() const { return current_; }
    int pageCount() const;
    void SetCurrentPage(int page);
    void Next();
    void Previous();
    // The pagination's own listeners on the buttons' clicks.
    ListenerId previousAction() const { return prevId_; }
    ListenerId nextAction() const { return nextId_; }

    void Start() override;
    void OnDestroy() override;

private:
    void show();
    int current_ = 0;
    ListenerId prevId_ = 0, nextId_ = 0;
    Ref<Button> prevWired_, nextWired_;
};

// ---- keyboard ----

// An on-screen keyboard of buttons under its object: digits, three rows of letters, and
// Shift, Space, Back and Enter. Keys type into `target` (an input field) and raise
// `onKeyPressed` with the key's text ("a", "A", "Space", "Back", "Enter", "Shift").
class VRKeyboard : public Component {
public:
    Ref<InputField> target;
    Vector2 keySize{60, 60};
    float spacing = 6;
    UIEvent<std::string> onKeyPressed;
    UIEvent<std::string> onSubmit;     // Enter, with the text

    bool shift() const { return shift_; }
    // The key as if clicked.
    void PressKey(const std::string& key);
    // The key's button (by its label: "q", "Shift", ...), or none.
    Button* keyButton(const std::string& key) const;
    const std::string& text() const { return text_; }

    void Awake() override;

private:
    void build();
    void relabel();
    std::vector<std::pair<std::string, Ref<Button>>> keys_;
    bool shift_ = false;
    std::string text_;
};

}  // namespace engine::ui::kit
