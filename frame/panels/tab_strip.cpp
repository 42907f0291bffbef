/*
 * Runs a menu's tab strip: SelectionHelper takes a selected tab and either switches to it or, if
 * it was already the current one, may collapse the menu. A plain collapse freezes the layout and
 * switches off the tab panel; in a menu attached to the screen, a resolved set of objects is
 * hidden instead. _attachedClick chooses between the two and lasts only for one SelectionHelper
 * call. Awake must fill items before Start attaches listeners to them.
 */
#include "frame/panels/tab_strip.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "frame/panels/gui_toggler.hpp"
#include "frame/panels/settings_panel.hpp"
#include "frame/panels/title_bar.hpp"

namespace museum {

using namespace engine;

// Rebuilds items from the children of `list`, discarding what was there. Tabs created later are
// not picked up by themselves.
void ListSelectionHelper::Awake() {
    items.clear();
    if (!list) return;
    for (TabItem* item : list->gameObject()->GetComponentsInChildren<TabItem>(false)) items.emplace_back(item);
}

void ListSelectionHelper::findCollapsePanel() {
    if (!collapsePanel)
        if (Transform* t = transform()->Find("TabPanel")) collapsePanel = t->gameObject();
}

void ListSelectionHelper::Start() {
    if (collapseOnReTap || closeMenuButton) {
        findCollapsePanel();
        _collapseLayout = GetComponent<ui::HorizontalOrVerticalLayoutGroup>();
    }
    if (closeMenuButton) {
        // The button and the listener's id are kept together so that RemoveCollapseListener can
        // later undo exactly this registration.
        _closeListenerButton = closeMenuButton;
        _closeListener = closeMenuButton->onClick.AddListener([this] { CollapseMenu(); });
    }
    for (auto& ref : items) {
        TabItem* item = ref.get();
        if (!item) continue;
        item->onItemSelected.AddListener([this](TabItem* it) { SelectionHelper(it); });
        if (item == initialActivatedItem.get()) {
            item->Press();
            currentSelectedItem = item;
            Debug::Log("--- Current " + item->gameObject()->name() + "/" + item->printed(), this);
        } else {
            item->DeactivateVisuals();
        }
    }
    // Set only after the initial Press, so that selecting the first tab is not treated as a click
    // by the visitor.
    _userClicksLive = true;
    _started = true;
}

void ListSelectionHelper::SelectionHelper(TabItem* item) {
    // Clears _attachedClick on every way out, so that a later CollapseMenu from the close button
    // takes the plain path.
    struct ClearOnExit {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{_attachedClick};
    if (!item) return;

    _attachedClick = false;
    if (_userClicksLive) {
        if (!_togglerLookupDone) {
            // The search runs once, even if it finds nothing; a toggler created after the first
            // click is not seen.
            _togglerLookupDone = true;
            _guiToggler = FindObjectOfType<SimpleGUIToggler>(true);
        }
        SimpleGUIToggler* tog = _guiToggler.get();
        if (tog && tog->mainGui && TitleBar::AttachedIn(tog->mainGui.get())) {
            resolveAttachedHide();
            findCollapsePanel();
            if (!_collapseLayout) _collapseLayout = GetComponent<ui::HorizontalOrVerticalLayoutGroup>();
            // While attached, tapping the selected tab again collapses the menu even if
            // collapseOnReTap is off.
            _attachedClick = collapsePanel != nullptr;
        }
    }

    // A collapsed menu keeps its currentSelectedItem, so the test on _collapsed sends the next tap
    // on that same tab to the other branch, which reopens the menu.
    if ((collapseOnReTap || _attachedClick) && item == currentSelectedItem.get() && !_collapsed) {
        if (_attachedClick && !_attachedHide.empty()) {
            // Settings must close first: SetVisible(false) switches "Contents" on, and done after
            // the collapse it would bring the hidden page back.
            closeSettings(item);
            CollapseMenu();
            return;
        }
        CollapseMenu();
    } else {
        if (_attachedHidden) setAttachedHidden(false);
        if (collapsePanel && !collapsePanel->activeSelf()) collapsePanel->SetActive(true);
        // Turns the layout back on only if CollapseMenu was what turned it off.
        if (_layoutFrozen) {
            if (_collapseLayout) _collapseLayout->setEnabled(true);
            _layoutFrozen = false;
        }
        DeselectCurrentItem();
        item->ActivateVisuals();
        currentSelectedItem = item;
        _collapsed = false;
    }
    closeSettings(item);
}

// Calls SetVisible(false) even if the page is already closed. The panel is searched for once and
// the result kept, found or not.
void ListSelectionHelper::closeSettings(TabItem* item) {
    if (!_settingsLookupDone) {
        _settingsLookupDone = true;
        _cachedSettings = FindObjectOfType<SettingsPanel>(true);
    }
    if (SettingsPanel* s = _cachedSettings.get()) {
        Debug::Log("[SettingsPanel] Closing via tab-click FIX 3: tab='" + item->gameObject()->name() + "'", this);
        s->SetVisible(false);
    }
}

void ListSelectionHelper::SelectItemQX(const std::string& name) {
    const bool was = _userClicksLive;
    // Presses from here don't count as clicks, so the attached check is skipped; the guard puts
    // the old value back on leaving.
    _userClicksLive = false;
    struct Restore {
        bool& flag;
        bool value;
        ~Restore() { flag = value; }
    } restore{_userClicksLive, was};
    for (auto& ref : items) {
        TabItem* item = ref.get();
        if (!item) continue;
        if (item->gameObject()->name() == name) {
            item->Press();
            currentSelectedItem = item;
            Debug::Log("--- QX Current " + item->gameObject()->name() + "/" + item->printed(), this);
        } else {
            item->DeactivateVisuals();
        }
    }
}

// Does nothing if already collapsed or if no tab is selected. The selected tab loses its highlight
// but stays current.
void ListSelectionHelper::CollapseMenu() {
    if (_collapsed || !currentSelectedItem) return;
    currentSelectedItem->DeactivateVisuals();
    if (_attachedClick && !_attachedHide.empty()) {
        setAttachedHidden(true);
    } else {
        if (!collapsePanel) findCollapsePanel();
        if (!_collapseLayout) _collapseLayout = GetComponent<ui::HorizontalOrVerticalLayoutGroup>();
        // The layout is disabled before the panel goes, so that the remaining children are not
        // laid out again into the free space.
        if (_collapseLayout && _collapseLayout->enabled()) {
            _collapseLayout->setEnabled(false);
            _layoutFrozen = true;
        }
        if (collapsePanel) collapsePanel->SetActive(false);
    }
    _collapsed = true;
    if (clearHighlightWhenCollapsed)
        if (ui::EventSystem* es = ui::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

bool ListSelectionHelper::RemoveCollapseListener(const ui::Button* button) {
    ui::Button* own = _closeListenerButton.get();
    if (!button || own != button || !_closeListener) return false;
    own->onClick.RemoveListener(_closeListener);
    _closeListener = 0;
    _closeListenerButton = nullptr;
    return true;
}

void ListSelectionHelper::DeselectCurrentItem() {
    if (currentSelectedItem) currentSelectedItem->DeactivateVisuals();
    currentSelectedItem = nullptr;
}

// Resolved once, on the first attached click. Wired objects take precedence; otherwise the panel's
// background, its contents and the title bar's "Container" are used, which leaves the tab strip
// visible for reopening.
void ListSelectionHelper::resolveAttachedHide() {
    if (_attachedHideResolved) return;
    _attachedHideResolved = true;
    for (auto& o : attachedHideObjects)
        if (o) _attachedHide.push_back(o);
    if (_attachedHide.empty()) {
        if (Transform* t = transform()->Find("TabPanel/Background")) _attachedHide.emplace_back(t->gameObject());
        if (Transform* t = transform()->Find("TabPanel/Contents")) _attachedHide.emplace_back(t->gameObject());
        if (_guiToggler && _guiToggler->mainGui)
            if (TitleBar* bar = TitleBar::AttachedIn(_guiToggler->mainGui.get()))
                if (Transform* t = bar->transform()->Find("Container")) _attachedHide.emplace_back(t->gameObject());
    }
    if (_attachedHide.empty())
        Debug::LogWarning("[ListSelectionHelper] Phase 83: no attached-hide object found (TabPanel/Background, "
                          "TabPanel/Contents, Title Bar/Container); falling back to hiding TabPanel.",
                          this);
}

void ListSelectionHelper::setAttachedHidden(bool hidden) {
    // Touches only objects in the wrong state: with hidden true, an active object is switched off
    // and an inactive one is left alone.
    for (auto& o : _attachedHide)
        if (o && o->activeSelf() == hidden) o->SetActive(!hidden);
    _attachedHidden = hidden;
}

// If the menu is enabled again while hidden in attached mode, the hiding is repeated in
// LateUpdate, after that frame's updates may have switched the objects on.
void ListSelectionHelper::OnEnable() {
    if (_started && _attachedHidden) _reassertHide = true;
}

void ListSelectionHelper::LateUpdate() {
    if (!_reassertHide) return;
    _reassertHide = false;
    // Checked again, because a tab click since OnEnable may have reopened the menu.
    if (_attachedHidden) setAttachedHidden(true);
}

}  // namespace museum
