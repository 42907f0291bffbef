/*
 * Watches the menu each frame and reports to the session analytics when another tab becomes
 * visible. Init and the scene-loaded hook add the component to the edition's scene, and LateUpdate
 * compares the visible tab with the one last seen.
 */
#include "editions/tiling/ombrix_session_hooks.hpp"

#include "editions/analytics/ombrix_session_analytics.hpp"
#include "editions/tiling/menu_tab_history.hpp"
#include "editions/tiling/ombrix_bootstrap.hpp"
#include "engine/core/engine.hpp"
#include "frame/panels/room_menu.hpp"

namespace museum {

using namespace engine;

void OmbrixSessionHooks::Init() {
    ombrix::Rehook(hook_, &OnSceneLoaded);
    EnsureFor(SceneManager::GetActiveScene());
}

void OmbrixSessionHooks::OnSceneLoaded(Scene& scene, LoadSceneMode) { EnsureFor(scene); }

void OmbrixSessionHooks::EnsureFor(Scene& scene) {
    if (scene.name() != SceneName || ombrix::ExistsInScene<OmbrixSessionHooks>(scene)) return;
    ombrix::CreateRuntime<OmbrixSessionHooks>(scene, "OmbrixSessionHooks (runtime)");
}

void OmbrixSessionHooks::Awake() {
    if (!ombrix::OwnSceneIsEdition(*this)) setEnabled(false);
}

void OmbrixSessionHooks::LateUpdate() {
    // Searched for again in each frame until a menu is found.
    if (!_menu) _menu = FindObjectOfType<ListSelectionHelper>(true);
    ListSelectionHelper* menu = _menu.get();
    if (!menu) return;
    TabItem* sel = menu->currentSelectedItem.get();
    if (!sel) return;
    // A collapsed menu counts as no visible tab, so reopening the same tab is recorded again.
    GameObject* visible = MenuTabHistory::IsCollapsed(menu) ? nullptr : sel->gameObject();
    // The first state seen is just stored: with Main showing at the start, nothing is recorded;
    // collapsing stores null, and reopening Main then records one opening.
    if (!_baselined) {
        _lastVisible = visible;
        _baselined = true;
        return;
    }
    if (visible == _lastVisible.get()) return;
    _lastVisible = visible;
    if (!visible) return;
    using Tab = Ombrix_SessionAnalytics::SessionTab;
    const std::string& name = visible->name();
    // Items with other names, such as the help tab's, are not recorded.
    if (name == mainTabItem) Ombrix_SessionAnalytics::RecordTabOpened(Tab::Main);
    else if (name == penroseTabItem) Ombrix_SessionAnalytics::RecordTabOpened(Tab::Penrose);
    else if (name == hatTabItem) Ombrix_SessionAnalytics::RecordTabOpened(Tab::Hat);
}

}  // namespace museum
