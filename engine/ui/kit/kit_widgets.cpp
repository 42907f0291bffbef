/*
 * Drives the kit's panel widgets: tabs, card lists, an animated progress value, page switching and
 * an on-screen keyboard. They share no state with one another but follow one pattern: a widget
 * listens to buttons or pointer events, updates its own state and visuals, then raises its events,
 * so handlers mostly see the finished state. References to other objects may be empty and are
 * checked before use. Listeners that tabs and pagination add to buttons capture the widget and are
 * taken off again in OnDestroy.
 */
#include "engine/ui/kit/kit_widgets.hpp"

#include <algorithm>
#include <cctype>

#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout.hpp"

namespace engine::ui::kit {

// ---- tabs ----

Button* TabItem::buttonOf() const { return button ? button.get() : GetComponent<Button>(); }

// Moves the click listener to the present button and does nothing if it is already there. Both
// Awake and Press call it, so a button assigned after Awake is picked up at the next Press,
// without doubling the event.
void TabItem::wire() {
    Button* b = buttonOf();
    if (!b || wiredTo_.get() == b) return;
    if (auto* old = wiredTo_.get()) old->onClick.RemoveListener(wired_);
    wiredTo_ = b;
    wired_ = b->onClick.AddListener([this] { onItemSelected.Invoke(this); });
}

void TabItem::Awake() { wire(); }

void TabItem::OnDestroy() {
    // The listener holds a bare pointer to this tab, so it must not outlive it on a button that
    // lives on.
    if (auto* b = wiredTo_.get()) b->onClick.RemoveListener(wired_);
    wiredTo_ = nullptr;
}

void TabItem::Press() {
    wire();
    // Goes through the button rather than raising onItemSelected directly, so the button's other
    // listeners hear the press too.
    if (Button* b = buttonOf()) b->Press();
}

void TabItem::ActivateItem() {
    activated_ = true;
    if (auto* v = activeVisual.get()) v->SetActive(true);
    if (auto* g = background.get()) g->color = activeColor;
}

void TabItem::DeactivateItem() {
    activated_ = false;
    if (auto* v = activeVisual.get()) v->SetActive(false);
    if (auto* g = background.get()) g->color = inactiveColor;
}

// ---- cards ----

void CardItem::SetCard(std::shared_ptr<Card> c) {
    card_ = std::move(c);
    // A null card shows as a blank one: empty texts and no sprite, instead of what the previous
    // card left. Editing a card later changes nothing on screen until SetCard runs again.
    const Card empty;
    const Card& k = card_ ? *card_ : empty;
    if (auto* t = titleText.get()) t->text = k.title;
    if (auto* t = subtitleText.get()) t->text = k.subtitle;
    if (auto* t = descriptionText.get()) t->text = k.description;
    if (auto* i = image.get()) i->sprite = k.image;
}

void CardItem::Click() {
    // The selection is stored before the events, so a handler can already read the clicked card
    // from the list.
    if (auto* l = list_.get()) l->selected_ = card_;
    onCardClicked.Invoke();
    // The reference is read again, because a handler of the card's own event may have removed the
    // list.
    if (auto* l = list_.get()) l->onCardClicked.Invoke();
}

void CardItem::OnPointerClick(PointerEventData&) { Click(); }

void CardItem::OnPointerEnter(PointerEventData&) {
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    onCardEnter.Invoke();
    if (auto* l = list_.get()) l->onCardEnter.Invoke();
}

void CardItem::OnPointerExit(PointerEventData&) {
    onCardExit.Invoke();
    if (auto* l = list_.get()) l->onCardExit.Invoke();
}

void CardList::RemoveAllCards() {
    for (auto& item : items_)
        if (auto* it = item.get()) Destroy(it->gameObject());
    // Items, cards and selection are cleared together; the first two are filled side by side in
    // AddCard and share their indices.
    items_.clear();
    cards_.clear();
    selected_ = nullptr;
}

// A plain card: a background, an image on the left, title, subtitle and description.
GameObject* CardList::makeCardObject() {
    Transform* parent = content ? content.get() : transform();
    GameObject* go = CreateUIObject("Card", parent);
    RectTransform::Of(go)->setSizeDelta({400, 90});
    auto* bg = go->AddComponent<Image>();
    bg->color = Color(0.16f, 0.16f, 0.18f, 0.95f);
    auto* item = go->AddComponent<CardItem>();
    GameObject* pic = CreateUIObject("Image", go->transform());
    auto* pr = RectTransform::Of(pic);
    // Anchored to the left edge over the full height, so the size is 120 wide and the card's
    // height less 10: 80 on a card 90 high.
    pr->setAnchors({0, 0}, {0, 1});
    pr->setPivot({0, 0.5f});
    pr->setSizeDelta({120, -10});
    pr->setAnchoredPosition({5, 0});
    item->image = pic->AddComponent<Image>();
    item->image->preserveAspect = true;
    auto text = [&](const char* name, float y, float h, float size, Color c) {
        GameObject* t = CreateUIObject(name, go->transform());
        auto* r = RectTransform::Of(t);
        r->setAnchors({0, 1}, {1, 1});
        r->setPivot({0, 1});
        // The width is relative to the card: 400 - 140 = 260. Starting at 133, just right of the
        // picture that ends at 125, the text ends at 393.
        r->setSizeDelta({-140, h});
        r->setAnchoredPosition({133, y});
        auto* tx = t->AddComponent<RichText>();
        tx->fontSize = size;
        tx->color = c;
        tx->enableWordWrapping = true;
        tx->overflowMode = TextOverflowModes::Ellipsis;
        return tx;
    };
    // The y values count down from the top edge, and each line starts where the one above ends: 6
    // + 28 = 34, then 34 + 20 = 54. The description ends at 86 of 90.
    item->titleText = text("Title", -6, 28, 22, Color::white());
    item->subtitleText = text("Subtitle", -34, 20, 15, Color(0.75f, 0.75f, 0.75f, 1));
    item->descriptionText = text("Description", -54, 32, 14, Color(0.85f, 0.85f, 0.85f, 1));
    return go;
}

CardItem* CardList::AddCard(const std::string& title, const std::string& subtitle, const std::string& description,
                            std::shared_ptr<Sprite> image) {
    auto c = std::make_shared<Card>();
    c->title = title;
    c->subtitle = subtitle;
    c->description = description;
    c->image = std::move(image);
    return AddCard(std::move(c));
}

CardItem* CardList::AddCard(std::shared_ptr<Card> card) {
    // A null card is replaced by a blank one, so this list never stores null.
    if (!card) card = std::make_shared<Card>();
    GameObject* go = nullptr;
    if (auto* tpl = cardTemplate.get()) {
        // The template serves only as a pattern and is hidden; its copy starts out inactive as
        // well and is switched on below.
        if (tpl->activeSelf()) tpl->SetActive(false);
        go = Instantiate(tpl, content ? content.get() : transform());
        go->setName(tpl->name());
        go->SetActive(true);
    } else {
        go = makeCardObject();
    }
    auto* item = go->GetComponent<CardItem>();
    // A template without a CardItem gets a bare one. Its text and image references are unset, so
    // it takes clicks but SetCard has nothing to fill.
    if (!item) item = go->AddComponent<CardItem>();
    item->list_ = this;
    item->SetCard(card);
    // Moved only now, after SetCard has taken its own share of the pointer.
    cards_.push_back(std::move(card));
    items_.push_back(item);
    return item;
}

int CardList::IndexOf(const std::shared_ptr<Card>& c) const {
    // Compares pointers, not contents: an equal-looking card made separately gives -1, and a card
    // added twice gives its first index.
    auto it = std::find(cards_.begin(), cards_.end(), c);
    return it == cards_.end() ? -1 : static_cast<int>(it - cards_.begin());
}

// ---- progress bar ----

float ProgressBarAnimator::lo() const { return slider ? slider->minValue() : minValue; }
float ProgressBarAnimator::hi() const { return slider ? slider->maxValue() : maxValue; }

float ProgressBarAnimator::value() const { return slider ? slider->value() : value_; }

void ProgressBarAnimator::setValue(float v) {
    // The limits are sorted because std::clamp needs the lower one first; a range given as 1 to 0
    // still works.
    v = std::clamp(v, std::min(lo(), hi()), std::max(lo(), hi()));
    // Sets the slider without raising its change event.
    if (slider) slider->SetValueWithoutNotify(v);
    value_ = v;
}

// Steps add up during an animation: on the way from 0.3 to 0.5, a step of 0.2 aims at 0.7, not at
// the value reached so far plus 0.2.
void ProgressBarAnimator::IncreaseValue(float step) { AnimateTo((animating_ ? to_ : value()) + step); }
void ProgressBarAnimator::DecreaseValue(float step) { AnimateTo((animating_ ? to_ : value()) - step); }

void ProgressBarAnimator::AnimateTo(float target) {
    float a = std::min(lo(), hi()), b = std::max(lo(), hi());
    target = std::clamp(target, a, b);
    from_ = value();
    to_ = target;
    elapsed_ = 0;
    animating_ = true;
    if (duration <= 0) {
        // No animation: the last step at once.
        animating_ = false;
        value_ = to_;
        onValueUpdating.Invoke(to_);
        onValueStopped.Invoke(to_);
    }
}

void ProgressBarAnimator::Update() {
    if (!animating_) return;
    elapsed_ += Time::unscaledDeltaTime();
    // The duration is tested again because it can be changed to 0 while an animation runs.
    float f = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    // Eased out: quick at first, settling at the end.
    float e = 1 - (1 - f) * (1 - f);
    // From 0 to 8 over 2 seconds, after 1 second f is 0.5 and e is 0.75, giving 6. The last step
    // takes the target itself, so rounding leaves no remainder.
    float v = f >= 1 ? to_ : from_ + (to_ - from_) * e;
    value_ = v;
    onValueUpdating.Invoke(v);
    if (f >= 1) {
        // Cleared before the event, so a handler that starts the next animation is not stopped by
        // this one.
        animating_ = false;
        onValueStopped.Invoke(to_);
    }
}

// ---- pagination ----

int Pagination::pageCount() const { return target ? target->childCount() : 0; }

// Makes the pages, buttons and label match current_: only the child with that index is active.
void Pagination::show() {
    int n = pageCount();
    for (int i = 0; i < n; ++i) {
        GameObject* page = target->GetChild(i)->gameObject();
        if (page->activeSelf() != (i == current_)) page->SetActive(i == current_);
    }
    // With a single page both are false, even when wrapping.
    bool hasPrev = n > 1 && (wrap || current_ > 0), hasNext = n > 1 && (wrap || current_ < n - 1);
    for (auto [b, on] : {std::pair{previousButton.get(), hasPrev}, std::pair{nextButton.get(), hasNext}}) {
        if (!b) continue;
        if (hideUnavailableButtons) b->gameObject()->SetActive(on);
        else b->setInteractable(on);
    }
    // Pages count from 0 inside and from 1 on the label: index 2 of 5 reads "3 / 5".
    if (auto* l = pageLabel.get()) l->text = n ? std::to_string(current_ + 1) + " / " + std::to_string(n) : "";
}

// Wrapping uses two remainders because C++ keeps the sign: for page -1 of 5, -1 % 5 is -1, adding
// 5 gives 4, and 4 % 5 stays 4. Page 5 becomes 0. Calls while the component is inactive are
// ignored.
void Pagination::SetCurrentPage(int page) {
    if (!isActiveAndEnabled()) return;
    int n = pageCount();
    if (n == 0) return;
    // Without wrapping, a page outside the pages is ignored (Next on the last, Previous on the
    // first): the page stays, its buttons are brought up to date.
    if (wrap) page = ((page % n) + n) % n;
    else if (page < 0 || page >= n) page = current_;
    bool changed = page != current_;
    current_ = page;
    show();
    // Raised only for a real change, and after show, so handlers find the new page already active.
    if (changed) onPageChanged.Invoke(current_);
}

void Pagination::Next() { SetCurrentPage(current_ + 1); }
void Pagination::Previous() { SetCurrentPage(current_ - 1); }

void Pagination::Start() {
    if (auto* b = previousButton.get()) {
        // The button is remembered with its listener id, so OnDestroy takes the listener off the
        // right one even if the field has been changed since.
        prevWired_ = b;
        prevId_ = b->onClick.AddListener([this] { Previous(); });
    }
    if (auto* b = nextButton.get()) {
        nextWired_ = b;
        nextId_ = b->onClick.AddListener([this] { Next(); });
    }
    int n = pageCount();
    // A start page outside the range moves to the nearest valid one. No change event is raised for
    // it.
    current_ = n ? std::clamp(startPage, 0, n - 1) : 0;
    if (n) show();
}

void Pagination::OnDestroy() {
    if (auto* b = prevWired_.get()) b->onClick.RemoveListener(prevId_);
    if (auto* b = nextWired_.get()) b->onClick.RemoveListener(nextId_);
}

// ---- keyboard ----

namespace {
const char* kRows[] = {"1234567890", "qwertyuiop", "asdfghjkl", "zxcvbnm"};
std::string upper(const std::string& s) {
    std::string o = s;
    // The cast matters: toupper is undefined for negative values, which a plain char can hold.
    for (char& c : o) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return o;
}
}  // namespace

void VRKeyboard::Awake() { build(); }

void VRKeyboard::build() {
    // Existing keys mean the keyboard is built; a second call would stack a second set on top.
    if (!keys_.empty()) return;
    auto* own = RectTransform::Of(this);
    if (!own) own = AddRect(gameObject());
    const float step = keySize.x + spacing;
    const float rows = 5;
    // Ten keys across and five rows down, with spacing on both outer sides. Keys of 40 by 40 with
    // spacing 4 give 444 by 224.
    own->setSizeDelta({10 * step + spacing, rows * (keySize.y + spacing) + spacing});
    auto key = [&](const std::string& label, float x, float y, float width) {
        GameObject* go = CreateUIObject("Key " + label, transform());
        auto* r = RectTransform::Of(go);
        // Keys hang from the top left corner, so x grows to the right and y goes negative
        // downwards.
        r->setAnchors({0, 1}, {0, 1});
        r->setPivot({0, 1});
        r->setSizeDelta({width, keySize.y});
        r->setAnchoredPosition({x, y});
        auto* img = go->AddComponent<Image>();
        img->color = Color(0.22f, 0.22f, 0.25f, 1);
        auto* b = go->AddComponent<Button>();
        b->targetGraphic = img;
        GameObject* t = CreateUIObject("Label", go->transform());
        auto* tr = RectTransform::Of(t);
        tr->setAnchors({0, 0}, {1, 1});
        tr->setSizeDelta({0, 0});
        auto* tx = t->AddComponent<Text>();
        tx->text = label;
        tx->fontSize = keySize.y * 0.45f;
        tx->alignment = TextAnchor::MiddleCenter;
        // Keeps the label from catching rays meant for the key's image beneath it.
        tx->raycastTarget = false;
        std::string name = label;
        // Shift is read at the moment of the press, not when the key is built. Only one-character
        // names change, so "Space" and "Back" still reach PressKey as they are.
        b->onClick.AddListener([this, name] { PressKey(shift_ && name.size() == 1 ? upper(name) : name); });
        keys_.push_back({label, b});
    };
    for (int row = 0; row < 4; ++row) {
        std::string chars = kRows[row];
        // Each row starts a quarter step further right, like a real keyboard: with a step of 44
        // and spacing 4, the rows begin at 4, 15, 26 and 37.
        float indent = spacing + row * step * 0.25f;
        for (std::size_t i = 0; i < chars.size(); ++i)
            key(std::string(1, chars[i]), indent + static_cast<float>(i) * step, -(spacing + row * (keySize.y + spacing)),
                keySize.x);
    }
    float y = -(spacing + 4 * (keySize.y + spacing));
    // The bottom row shares the ten steps as 2, 4, 2 and 2. Each width gives up one spacing, which
    // leaves the gap to the next key.
    key("Shift", spacing, y, step * 2 - spacing);
    key("Space", spacing + 2 * step, y, step * 4 - spacing);
    key("Back", spacing + 6 * step, y, step * 2 - spacing);
    key("Enter", spacing + 8 * step, y, step * 2 - spacing);
}

void VRKeyboard::relabel() {
    for (auto& [label, b] : keys_) {
        // Only the visible text changes. The stored label stays in small letters, so keyButton
        // finds "a" whether shift is on or off.
        if (label.size() != 1 || !b) continue;
        if (auto* t = b->GetComponentInChildren<Text>()) t->text = shift_ ? upper(label) : label;
    }
}

Button* VRKeyboard::keyButton(const std::string& key) const {
    for (auto& [label, b] : keys_)
        if (label == key) return b.get();
    return nullptr;
}

void VRKeyboard::PressKey(const std::string& key) {
    InputField* field = target.get();
    // A target field's text is the starting point, so edits made there by other means are kept;
    // without one, the keyboard's own text is used.
    std::string current = field ? field->text() : text_;
    if (key == "Shift") {
        shift_ = !shift_;
        relabel();
    } else if (key == "Back") {
        // Works on code points rather than bytes, so Back removes a character such as "é", two
        // bytes in UTF-8, as a whole. On an empty text it does nothing.
        std::u32string cps = Str::Decode(current);
        if (!cps.empty()) cps.pop_back();
        current = Str::Encode(cps);
    } else if (key == "Enter") {
        // Enter adds no character: it raises both events with the text as it stands and returns
        // before the text is written back.
        onKeyPressed.Invoke(key);
        onSubmit.Invoke(current);
        return;
    } else {
        current += key == "Space" ? std::string(" ") : key;
        // One capital, then back to small letters.
        if (shift_ && key.size() == 1) {
            shift_ = false;
            relabel();
        }
    }
    // The new text is stored before onKeyPressed, so handlers read it with the key applied. Shift
    // leaves the text alone and skips this.
    if (key != "Shift") {
        text_ = current;
        if (field) field->setText(current);
    }
    onKeyPressed.Invoke(key);
}

}  // namespace engine::ui::kit
