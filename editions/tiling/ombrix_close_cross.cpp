/*
 * Each late step finds the menu and its cross, rewires the cross's click once, and then keeps the
 * cross active and last among its siblings. A click ends in OnCrossClicked, which collapses the
 * menu unless a dialog is open. Bootstrap and the scene-loaded handler both go through EnsureFor,
 * so at most one component is made however often they run.
 */
#include "editions/tiling/ombrix_close_cross.hpp"

#include "editions/tiling/ombrix_bootstrap.hpp"
#include "editions/tiling/ombrix_quit_dialog.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/panels/room_menu.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"

namespace museum {

using namespace engine;
using RizezOvorido::RizezOvoridoPresetDialog;

void OmbrixCloseCross::Bootstrap() {
    ombrix::Rehook(hook_, &OnSceneLoaded);
    EnsureFor(SceneManager::GetActiveScene());
}

void OmbrixCloseCross::OnSceneLoaded(Scene& scene, LoadSceneMode) { EnsureFor(scene); }

void OmbrixCloseCross::EnsureFor(Scene& scene) {
    if (!ombrix::IsEditionScene(scene) || ombrix::ExistsInLoadedScenes<OmbrixCloseCross>()) return;
    ombrix::CreateRuntime<OmbrixCloseCross>(scene, "OmbrixCloseCross (runtime)");
}

void OmbrixCloseCross::Awake() {
    if (!ombrix::ActiveSceneIsEdition()) setEnabled(false);
}

// Start only shows and raises the cross. The click is rewired from the first late step that finds
// both objects, so a collapse listener the menu has added by then is there to be removed.
void OmbrixCloseCross::Start() { Refresh(false); }

void OmbrixCloseCross::LateUpdate() { Refresh(true); }

void OmbrixCloseCross::OnDestroy() {
    // The listener holds a bare pointer to this component, so it must leave the button before the
    // component is gone.
    if (ui::Button* b = cross.get(); b && _crossListener) b->onClick.RemoveListener(_crossListener);
    _crossListener = 0;
}

void OmbrixCloseCross::Refresh(bool hook) {
    if (!Resolve()) return;
    if (hook && !_hooked) Hook();
    GameObject* go = cross->gameObject();
    if (!go->activeSelf()) go->SetActive(true);
    Transform* t = go->transform();
    // Moves the cross only when another sibling has come after it: with 5 children, index 4 is
    // left alone and index 2 is moved to the end.
    if (Transform* parent = t->parent(); parent && t->GetSiblingIndex() != parent->childCount() - 1)
        t->SetAsLastSibling();
}

// Gives true only when both the menu and the cross are known, so Refresh and Hook can use them
// unchecked. A failed search is repeated on the next call, but the warning is logged only once.
bool OmbrixCloseCross::Resolve() {
    if (!menu) menu = FindObjectOfType<ListSelectionHelper>(true);
    if (!cross && menu) cross = menu->closeMenuButton.get();
    if (!cross) cross = FindCrossByName();
    if (menu && cross) return true;
    if (!_warnedMissing) {
        _warnedMissing = true;
        Debug::LogWarning(std::string("[OmbrixCloseCross] ") + (!menu ? "No ListSelectionHelper" : "No close cross") +
                              " found: the menu close cross does nothing.",
                          this);
    }
    return false;
}

ui::Button* OmbrixCloseCross::FindCrossByName() const {
    // The search covers objects of other loaded scenes too, hence the scene comparison beside the
    // name.
    for (ui::Button* b : FindObjectsOfType<ui::Button>(true))
        if (b->gameObject()->name() == DefaultCrossName && b->gameObject()->scene() == gameObject()->scene()) return b;
    return nullptr;
}

void OmbrixCloseCross::Hook() {
    _hooked = true;
    ui::Button* button = cross.get();
    // The menu's own collapse listener has to go: left in place, it would collapse the menu on a
    // click even while a dialog is open.
    menu->RemoveCollapseListener(button);
    if (_crossListener) button->onClick.RemoveListener(_crossListener);
    _crossListener = button->onClick.AddListener([this] { OnCrossClicked(); });
    // A graphic that is no raycast target receives no pointer, so the cross could not be clicked
    // through it.
    if (ui::Graphic* g = button->targetGraphic.get(); g && !g->raycastTarget) {
        g->raycastTarget = true;
        Debug::Log("[OmbrixCloseCross] The cross had Raycast Target off; switched on at run time.", this);
    }
    // With navigation off, moving the selection by keyboard or gamepad does not land on the cross.
    if (button->navigation.mode != ui::Selectable::Navigation::Mode::None)
        button->navigation.mode = ui::Selectable::Navigation::Mode::None;
    if (button->onClick.GetPersistentEventCount() > 0)
        Debug::Log("[OmbrixCloseCross] The cross also has Inspector onClick calls; they still run.", this);
}

void OmbrixCloseCross::OnCrossClicked() {
    ListSelectionHelper* m = menu.get();
    if (OmbrixQuitDialog::IsOpen() || RizezOvoridoPresetDialog::IsOpen() || !m) return;
    m->CollapseMenu();
    if (clearHighlight)
        if (ui::EventSystem* es = ui::EventSystem::current()) es->SetSelectedGameObject(nullptr);
}

}  // namespace museum
