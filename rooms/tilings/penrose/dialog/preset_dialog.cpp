/*
 * Puts an overwrite question over the panel of the component that asks, and lets at most one such
 * question exist at a time. Show builds the rectangles under the root canvas, wires both buttons
 * and last records the new component in _open, the static reference that the other methods check
 * before they act. Both buttons and the per-frame owner check leave through Close, while OnDestroy
 * covers an object destroyed by other means.
 */
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"

#include <algorithm>
#include <string>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/tilings/penrose/dialog/yes_no_box.hpp"

namespace museum::RizezOvorido {

using namespace engine;
using namespace engine::ui;

void RizezOvoridoPresetDialog::Show(Component* owner, int slot, std::function<void()> onYes) {
    if (IsOpen() || !owner) return;
    Canvas* panelCanvas = owner->GetComponentInParent<Canvas>(true);
    Canvas* rootCanvas = panelCanvas ? panelCanvas->rootCanvas() : nullptr;
    if (!rootCanvas) return;
    const bool worldSpace = rootCanvas->renderMode == RenderMode::WorldSpace;

    RectTransform* root = RizezOvoridoYesNoBox::NewRect("RizezOvoridoPresetDialog", rootCanvas->transform());
    // The root sits directly under the canvas, so it opts out of any layout group there; as last
    // sibling it draws over the rest.
    root->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    root->transform()->SetAsLastSibling();
    float unit = 1;
    if (worldSpace) {
        root->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        root->setPivot({0.5f, 0.5f});
        root->setSizeDelta(WorldShadeSize);
        root->setAnchoredPosition({0, 0});
        root->transform()->setLocalScale({WorldMenuScale, WorldMenuScale, WorldMenuScale});
    } else {
        RizezOvoridoYesNoBox::Stretch(root, {0, 0}, {1, 1});
        // Sizes are in canvas units, so the canvas's own scaling is divided out: a short side of
        // 2160 gives 2, and a scaleFactor of 2 brings the unit back to 1. The lower bound avoids a
        // division by zero.
        unit = RizezOvoridoYesNoBox::ScreenScale() / std::max(1e-4f, rootCanvas->scaleFactor);
    }
    RizezOvoridoYesNoBox::MakeStretchedShade(root->transform());
    const RizezOvoridoYesNoBox::Parts parts = RizezOvoridoYesNoBox::Build(
        root->transform(), Format("Overwrite Preset {0}?", slot), unit, worldSpace);
    parts.yes->onClick.AddListener([onYes = std::move(onYes)] {
        // Closing first leaves _open empty, so onYes may itself call Show.
        Close();
        if (onYes) onYes();
    });
    parts.no->onClick.AddListener([] { Close(); });

    auto* dialog = root->gameObject()->AddComponent<RizezOvoridoPresetDialog>();
    dialog->_owner = owner;
    _open = dialog;
}

void RizezOvoridoPresetDialog::Close() {
    RizezOvoridoPresetDialog* open = _open.get();
    if (!open) return;
    // Emptied before the object is hidden and destroyed, so IsOpen is false at once and OnDestroy
    // finds nothing left to clear.
    _open = nullptr;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
    GameObject* go = open->gameObject();
    go->SetActive(false);
    Destroy(go);
}

void RizezOvoridoPresetDialog::Update() {
    if (_open.get() != this) return;
    Component* owner = _owner.get();
    if (!owner || !owner->gameObject()->activeInHierarchy()) Close();
}

// Compares before clearing, so the late destruction of an old dialog cannot unregister a newer
// one.
void RizezOvoridoPresetDialog::OnDestroy() {
    if (_open.get() == this) _open = nullptr;
}

}  // namespace museum::RizezOvorido
