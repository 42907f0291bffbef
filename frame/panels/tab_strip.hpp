#pragma once
// The tab strip of a room's main menu: one tab selected, the others cleared; tapping the
// selected tab again collapses the menu; any tab click closes the settings page; a tab can
// be selected by name from code.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/layout.hpp"
#include "frame/panels/widgets.hpp"

namespace museum {

class SimpleGUIToggler;
class SettingsPanel;

// What the hub manager reads of a menu's tab strip: the tab item selected now, or null.
class TabSelection {
public:
    virtual ~TabSelection() = default;
    virtual engine::GameObject* SelectedTabObject() const = 0;
};

class ListSelectionHelper : public engine::Component, public TabSelection {
public:
    engine::Ref<engine::Transform> list;
    engine::Ref<TabItem> initialActivatedItem;
    engine::Ref<TabItem> currentSelectedItem;
    std::vector<engine::Ref<TabItem>> items;
    bool collapseOnReTap = false;
    engine::Ref<engine::GameObject> collapsePanel;
    engine::Ref<engine::ui::Button> closeMenuButton;
    bool clearHighlightWhenCollapsed = false;
    std::vector<engine::Ref<engine::GameObject>> attachedHideObjects;

    void SelectionHelper(TabItem* item);
    void SelectItemQX(const std::string& name);
    void CollapseMenu();
    // Takes the menu's own CollapseMenu call off that button's click, when it put one there.
    bool RemoveCollapseListener(const engine::ui::Button* button);
    void DeselectCurrentItem();
    bool PanelHidden() const { return _collapsed; }
    bool HasAttachedHideObjects() const { return !_attachedHide.empty(); }
    engine::GameObject* SelectedTabObject() const override {
        return currentSelectedItem ? currentSelectedItem->gameObject() : nullptr;
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    void resolveAttachedHide();
    void setAttachedHidden(bool hidden);
    void closeSettings(TabItem* item);
    void findCollapsePanel();

    bool _layoutFrozen = false;
    bool _collapsed = false;
    engine::Ref<engine::ui::HorizontalOrVerticalLayoutGroup> _collapseLayout;
    bool _userClicksLive = false;
    engine::Ref<SimpleGUIToggler> _guiToggler;
    bool _togglerLookupDone = false;
    bool _attachedClick = false;
    std::vector<engine::Ref<engine::GameObject>> _attachedHide;
    bool _attachedHideResolved = false;
    bool _attachedHidden = false;
    bool _reassertHide = false;
    engine::Ref<SettingsPanel> _cachedSettings;
    bool _settingsLookupDone = false;
    bool _started = false;
    engine::Ref<engine::ui::Button> _closeListenerButton;
    engine::ListenerId _closeListener = 0;
};

}  // namespace museum
