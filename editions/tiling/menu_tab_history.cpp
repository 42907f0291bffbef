#include "editions/tiling/menu_tab_history.hpp"

#include "engine/core/game_object.hpp"
#include "frame/panels/room_menu.hpp"

namespace museum {

bool MenuTabHistory::IsCollapsed(const ListSelectionHelper* menu) {
    if (!menu) return false;
    const engine::GameObject* panel = menu->collapsePanel.get();
    if (!panel) panel = menu->gameObject();
    return !panel->activeInHierarchy();
}

void MenuTabHistory::Awake() {
    if (!instance_) instance_ = this;
}

void MenuTabHistory::OnDestroy() {
    if (instance_.get() == this) instance_ = nullptr;
}

}  // namespace museum
