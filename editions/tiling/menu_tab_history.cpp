/*
 * Once per frame, LateUpdate copies the menu's selected tab and collapsed state into this
 * component, and the accessors serve that copy until the next late step. Ensure makes the
 * component when none exists, and Awake and OnDestroy keep the shared instance pointing at the
 * first one.
 */
#include "editions/tiling/menu_tab_history.hpp"

#include "editions/tiling/ombrix_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "frame/panels/room_menu.hpp"

namespace museum {

using namespace engine;

bool MenuTabHistory::IsCollapsed(const ListSelectionHelper* menu) {
    if (!menu) return false;
    const GameObject* panel = menu->collapsePanel.get();
    if (!panel) panel = menu->gameObject();
    return !panel->activeInHierarchy();
}

void MenuTabHistory::Ensure(Scene& scene) {
    // The search also finds a component that has not registered itself in Awake, so no second one
    // is made beside it.
    if (instance_ || !FindObjectsOfType<MenuTabHistory>(true).empty()) return;
    ombrix::CreateRuntime<MenuTabHistory>(scene, "MenuTabHistory (runtime)");
}

std::string MenuTabHistory::LastTabName() const {
    const GameObject* tab = lastTab_.get();
    return tab ? tab->name() : std::string();
}

void MenuTabHistory::Awake() {
    if (!instance_) instance_ = this;
}

void MenuTabHistory::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

void MenuTabHistory::LateUpdate() {
    if (!menu) menu = FindObjectOfType<ListSelectionHelper>(true);
    ListSelectionHelper* m = menu.get();
    if (!m) return;
    // With no tab selected the record is emptied, so LastTabName gives "", yet HasData still turns
    // true. With no menu the step returns earlier and the previous record stays.
    TabItem* selected = m->currentSelectedItem.get();
    lastTab_ = selected ? selected->gameObject() : nullptr;
    lastCollapsed_ = IsCollapsed(m);
    hasData_ = true;
}

}  // namespace museum
