/*
 * Polls for the help being opened: OnEnable and LateUpdate both reach CheckOpen, which takes the
 * pagination over once through Setup and calls Open whenever the help root turns from inactive to
 * active. Open picks a page and hands it to ShowPage, the one place that sets the current index
 * and switches pages, arrows and kept buttons; Next, Prev and ShowAbout end there too. An About
 * press while the help is closed only leaves a frame number, which the next Open reads. Setup must
 * have succeeded before paging can work, since it finds the contents and the help root.
 */
#include "editions/tiling/ombrix_help_pages.hpp"

#include <algorithm>
#include <cmath>

#include "editions/tiling/help_page_for_tab.hpp"
#include "editions/tiling/menu_tab_history.hpp"
#include "editions/tiling/ombrix_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"

namespace museum {

using namespace engine;
using ui::kit::Pagination;

// These lists are compared with object names exactly, case included, so they have to agree with
// the names PlaceOmbrixHelpPanel gives its objects.
const std::vector<std::string> OmbrixHelpPages::NotPages{"ItemHelpText", "ItemDev"};
const std::vector<std::string> OmbrixHelpPages::KeepNames{"ButtonConnect", "ButtonZelM", "ButtonQuit"};
const std::vector<std::string> OmbrixHelpPages::ButtonPages{"ItemHelpIntro", "ItemHelpAbout"};

namespace {

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool NamedSceneIsEdition(const Scene* scene) { return scene && scene->name() == OmbrixHelpPages::SceneName; }

// Re-parents a rectangle so that it stays where it is on screen. Its position follows the
// world; a rectangle stretched between its anchors would take its size from the new parent,
// so it is then pinned to a point with its old size instead.
void ReparentKeepingPlace(ui::RectTransform* rt, Transform* parent) {
    const auto before = rt->GetWorldCorners();
    const Vector2 size(rt->width(), rt->height());
    rt->transform()->SetParent(parent, true);
    const auto after = rt->GetWorldCorners();
    bool same = true;
    for (int i = 0; i < 4; ++i)
        if (glm::length(after[i] - before[i]) > 1e-3f) same = false;
    if (same) return;
    // The position is read before the anchors change and written back last, so whatever the two
    // setters do to it in between has no effect.
    const Vector3 at = rt->transform()->position();
    // With both anchors at one point the size delta is the size itself, so the width and height
    // measured before the move can be put back. Anchors (0, 0) and (1, 1), for example, both
    // become (0.5, 0.5).
    const Vector2 mid = (rt->anchorMin() + rt->anchorMax()) * 0.5f;
    rt->setAnchors(mid, mid);
    rt->setSizeDelta(size);
    rt->transform()->setPosition(at);
}

}  // namespace

// ---- queries ----

OmbrixHelpPages* OmbrixHelpPages::FindIn(const Scene& scene, bool enabledOnly) {
    // Scenes are told apart by address, not by name, so an instance living in another loaded scene
    // is passed over.
    for (OmbrixHelpPages* h : FindObjectsOfType<OmbrixHelpPages>(true))
        if (h->gameObject()->scene() == &scene && (!enabledOnly || h->enabled())) return h;
    return nullptr;
}

bool OmbrixHelpPages::Handles(const GameObject* object) {
    if (!object || !NamedSceneIsEdition(object->scene())) return false;
    return FindIn(*object->scene(), true) != nullptr;
}

Pagination* OmbrixHelpPages::FindHelpPagination(const Scene& scene) {
    for (Pagination* p : FindObjectsOfType<Pagination>(true)) {
        if (p->gameObject()->scene() != &scene) continue;
        const Transform* contents = p->target.get();
        // The target and its two nearest ancestors must carry the three names, level by level;
        // what lies above the outer one does not matter.
        if (!contents || contents->gameObject()->name() != "Contents") continue;
        const Transform* panel = contents->parent();
        if (!panel || panel->gameObject()->name() != "Panel") continue;
        const Transform* outer = panel->parent();
        if (outer && outer->gameObject()->name() == "PanelWithPagination") return p;
    }
    return nullptr;
}

std::vector<GameObject*> OmbrixHelpPages::FindPages(const Transform* contents) {
    std::vector<GameObject*> pages;
    if (!contents) return pages;
    for (int i = 0; i < contents->childCount(); ++i) {
        GameObject* child = contents->GetChild(i)->gameObject();
        // Page numbers follow from the position in this list, not from the sibling index: with
        // ItemHelpText as child 0 and ItemHelpIntro as child 1, the intro is still entry 0, which
        // is page 1.
        if (!Contains(NotPages, child->name())) pages.push_back(child);
    }
    return pages;
}

// ---- bootstrap ----

void OmbrixHelpPages::Bootstrap() {
    ombrix::Rehook(hook_, &OnSceneLoaded);
    EnsureFor(SceneManager::GetActiveScene());
}

void OmbrixHelpPages::OnSceneLoaded(Scene& scene, LoadSceneMode) { EnsureFor(scene); }

void OmbrixHelpPages::EnsureFor(Scene& scene) {
    if (!NamedSceneIsEdition(&scene)) return;
    OmbrixHelpPages* pages = FindIn(scene, false);
    if (!pages) pages = ombrix::CreateRuntime<OmbrixHelpPages>(scene, "OmbrixHelpPages (runtime)");
    if (pages->enabled()) MenuTabHistory::Ensure(scene);
}

// ---- lifecycle ----

void OmbrixHelpPages::Awake() {
    if (!NamedSceneIsEdition(gameObject()->scene())) {
        setEnabled(false);
        return;
    }
    if (ui::Button* b = aboutButton.get()) {
        if (_aboutListener) b->onClick.RemoveListener(_aboutListener);
        // The click goes through a Ref instead of a bare pointer, so a press that arrives after
        // this component is gone finds null and does nothing.
        _aboutListener = b->onClick.AddListener([self = Ref<OmbrixHelpPages>(this)] {
            if (OmbrixHelpPages* h = self.get()) h->ShowAbout();
        });
        _aboutHooked = true;
    }
}

void OmbrixHelpPages::OnDestroy() {
    if (ui::Button* b = aboutButton.get(); b && _aboutHooked) b->onClick.RemoveListener(_aboutListener);
    _aboutListener = 0;
    _aboutHooked = false;
}

// Checking here as well handles a help that is already open at once, without waiting for the late
// step.
void OmbrixHelpPages::OnEnable() { CheckOpen(); }

void OmbrixHelpPages::LateUpdate() { CheckOpen(); }

// Forgetting the open state makes a later enabling count as a new opening, even if the help stayed
// on screen meanwhile.
void OmbrixHelpPages::OnDisable() { _wasOpen = false; }

// ---- taking the pagination over ----

bool OmbrixHelpPages::Setup() {
    // The contents reference doubles as the mark that the takeover is done. A failed search is
    // final: a pagination that turns up later is not looked for, and the warning is not repeated
    // every frame.
    if (_contents) return true;
    if (_failed) return false;
    Pagination* p = FindHelpPagination(*gameObject()->scene());
    if (!p) {
        _failed = true;
        Debug::LogWarning(
            "[OmbrixHelpPages] No Pagination with target PanelWithPagination/Panel/Contents: the Help is left as it is.",
            this);
        return false;
    }
    _pagination = p;
    _contents = p->target.get();
    Transform* own = p->transform();
    // Open means that this object is active in the hierarchy. It is the pagination's parent, which
    // is the Help tab's page in the panel built by PlaceOmbrixHelpPanel, or the pagination's own
    // object when it has no parent.
    _helpRoot = own->parent() ? own->parent()->gameObject() : own->gameObject();
    p->setEnabled(false);
    Hook(p->previousButton.get(), p->previousAction(), _prevListener, [self = Ref<OmbrixHelpPages>(this)] {
        if (OmbrixHelpPages* h = self.get()) h->Prev();
    });
    Hook(p->nextButton.get(), p->nextAction(), _nextListener, [self = Ref<OmbrixHelpPages>(this)] {
        if (OmbrixHelpPages* h = self.get()) h->Next();
    });
    // This has to come before the pages are listed and before the first ShowPage: a kept button
    // lying directly in the contents would be counted as a page, and one inside a page would
    // vanish with it.
    MoveKeptButtons();
    std::string list;
    const std::vector<GameObject*> pages = FindPages(_contents.get());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i) list += ", ";
        list += std::to_string(i + 1) + " " + pages[i]->name();
    }
    Debug::Log("[OmbrixHelpPages] Help pages: " + list, this);
    return true;
}

// Swaps click listeners by id, where 0 stands for none. The new id is written through the
// reference into the caller's member, so hooking the same button again replaces our listener
// instead of adding a second one.
void OmbrixHelpPages::Hook(ui::Button* button, ListenerId oldAction, ListenerId& newAction, std::function<void()> fn) {
    if (!button) return;
    if (oldAction) button->onClick.RemoveListener(oldAction);
    if (newAction) button->onClick.RemoveListener(newAction);
    newAction = button->onClick.AddListener(std::move(fn));
}

void OmbrixHelpPages::MoveKeptButtons() {
    Transform* contents = _contents.get();
    Transform* outside = contents ? contents->parent() : nullptr;
    if (!outside || !_helpRoot) return;
    // All matches are gathered before the first move, so the search is over by the time the
    // hierarchy changes.
    std::vector<ui::RectTransform*> kept;
    for (ui::RectTransform* rt : _helpRoot->GetComponentsInChildren<ui::RectTransform>(true))
        if (Contains(KeepNames, rt->gameObject()->name())) kept.push_back(rt);
    for (ui::RectTransform* rt : kept) {
        GameObject* go = rt->gameObject();
        // A button is recorded before the test of where it lies, so one already outside the
        // contents is still shown and hidden with the pages. The check for duplicates keeps a
        // repeated call from recording it twice.
        if (std::none_of(_keptButtons.begin(), _keptButtons.end(), [&](const Ref<GameObject>& k) { return k.get() == go; }))
            _keptButtons.push_back(go);
        if (!rt->transform()->IsChildOf(contents) || rt->transform() == contents) continue;
        ReparentKeepingPlace(rt, outside);
        rt->transform()->SetAsLastSibling();
        Debug::Log("[OmbrixHelpPages] Moved " + go->name() + " out of the Help pages so it shows on every page.", this);
    }
}

// ---- opening and paging ----

void OmbrixHelpPages::CheckOpen() {
    if (!Setup()) return;
    // Only the change from closed to open chooses a page; while the help stays open, the page the
    // visitor turned to is kept.
    const bool open = _helpRoot && _helpRoot->activeInHierarchy();
    if (open && !_wasOpen) Open();
    _wasOpen = open;
}

void OmbrixHelpPages::Open() {
    _pages.clear();
    for (GameObject* p : FindPages(_contents.get())) _pages.push_back(p);
    if (_pages.empty()) return;
    // An About press noted in frame 500 counts for an opening seen up to frame 502; with ten pages
    // that gives page 10, index 9. Pages are numbered from 1 here and from 0 in ShowPage.
    const int page = Time::frameCount() - _aboutPendingFrame <= 2 ? pageCount() : OpeningPage();
    // Back to a frame at least 100 behind any real one, so one press serves one opening.
    _aboutPendingFrame = -100;
    ShowPage(page - 1);
    // Views on inactive pages are included, so a page turned to later also starts from the reset
    // position. The help root needs no check, since CheckOpen calls this only after finding it
    // active.
    for (ui::ScrollRect* view : _helpRoot->GetComponentsInChildren<ui::ScrollRect>(true)) {
        view->StopMovement();
        if (view->vertical) view->setVerticalNormalizedPosition(1);
        if (view->horizontal) view->setHorizontalNormalizedPosition(0);
    }
}

int OmbrixHelpPages::OpeningPage() {
    const MenuTabHistory* history = MenuTabHistory::Instance();
    if (!history || !history->HasData() || history->LastCollapsed() || !history->LastTab()) return 1;
    const HelpPageForTab* marker = history->LastTab()->GetComponent<HelpPageForTab>();
    if (!marker) return 1;
    const int wanted = marker->HelpPage();
    // Only the upper end is limited here: 8 wanted of 6 pages gives 6, logged once. A number below
    // 1 passes through and ShowPage corrects it: 0 becomes index -1, then 0.
    if (wanted <= pageCount()) return wanted;
    if (!_clampLogged) {
        _clampLogged = true;
        Debug::Log("[OmbrixHelpPages] " + history->LastTabName() + " asks for page " + std::to_string(wanted) +
                       ", but there are " + std::to_string(pageCount()) + ": showing the last page.",
                   this);
    }
    return pageCount();
}

void OmbrixHelpPages::ShowPage(int index) {
    if (_pages.empty()) return;
    // Relies on the return above for an empty list, where the upper limit would be -1 and the
    // access below out of range. With ten pages, index 12 becomes 9.
    index = index < 0 ? 0 : std::min(index, pageCount() - 1);
    _current = index;
    GameObject* page = _pages[static_cast<std::size_t>(index)].get();
    if (Transform* contents = _contents.get())
        for (int i = 0; i < contents->childCount(); ++i) {
            // The loop covers the contents' children rather than the page list, so the children
            // that are not pages are switched off too. If the chosen page no longer exists,
            // nothing matches and all of them go off.
            GameObject* child = contents->GetChild(i)->gameObject();
            const bool on = child == page;
            if (child->activeSelf() != on) child->SetActive(on);
        }
    Pagination* p = _pagination.get();
    const bool hide = p && p->hideUnavailableButtons;
    if (p) {
        SetButton(p->previousButton.get(), _current > 0, hide);
        SetButton(p->nextButton.get(), _current < pageCount() - 1, hide);
    }
    const bool buttonsShown = page && Contains(ButtonPages, page->name());
    for (const Ref<GameObject>& kept : _keptButtons)
        if (GameObject* go = kept.get(); go && go->activeSelf() != buttonsShown) go->SetActive(buttonsShown);
}

// With hide set the button disappears when it has nowhere to lead; otherwise it stays visible and
// merely stops reacting, and its active state is left alone.
void OmbrixHelpPages::SetButton(ui::Button* button, bool on, bool hide) {
    if (!button) return;
    if (hide) {
        if (button->gameObject()->activeSelf() != on) button->gameObject()->SetActive(on);
    } else {
        button->setInteractable(on);
    }
}

void OmbrixHelpPages::Next() {
    // Paging stops at the ends and does not wrap round. Before any page has been read the count is
    // 0, and 0 < -1 is false, so a press does nothing.
    if (_current < pageCount() - 1) ShowPage(_current + 1);
}

void OmbrixHelpPages::Prev() {
    if (_current > 0) ShowPage(_current - 1);
}

void OmbrixHelpPages::ShowAbout() {
    if (!Setup()) return;
    if (_helpRoot && _helpRoot->activeInHierarchy()) {
        if (_pages.empty())
            for (GameObject* p : FindPages(_contents.get())) _pages.push_back(p);
        if (!_pages.empty()) ShowPage(pageCount() - 1);
    } else {
        // A frame number lapses by itself, unlike a flag: a help opened much later starts on its
        // usual page.
        _aboutPendingFrame = Time::frameCount();
    }
}

}  // namespace museum
