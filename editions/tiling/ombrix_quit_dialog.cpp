/*
 * Builds a modal yes/no box on its own canvas and keeps its state in two statics: _root, set while
 * the dialog is open, and _quitting, set once Yes is pressed. Show wires both buttons: No goes to
 * Close, while Yes sets the flag that makes Cancel do nothing and then runs the caller's action.
 */
#include "editions/tiling/ombrix_quit_dialog.hpp"

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/tilings/penrose/dialog/yes_no_box.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using RizezOvorido::RizezOvoridoYesNoBox;

bool OmbrixQuitDialog::IsOpen() { return _root.get() != nullptr; }
bool OmbrixQuitDialog::IsQuitting() { return _quitting; }

void OmbrixQuitDialog::Show(std::function<void()> onYes) {
    if (IsOpen()) return;
    // Clears what an earlier dialog may have left, so that Cancel works on this one.
    _quitting = false;
    GameObject* root = CreateUIObject("OmbrixQuitDialog");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = SortingOrder;
    root->AddComponent<GraphicRaycaster>();
    _root = root;

    RizezOvoridoYesNoBox::MakeStretchedShade(root->transform());
    RizezOvoridoYesNoBox::Parts parts =
        RizezOvoridoYesNoBox::Build(root->transform(), Question, RizezOvoridoYesNoBox::ScreenScale(), false);
    Ref<Button> yes = parts.yes, no = parts.no;
    // The action runs once, however often Yes is pressed.
    auto action = std::make_shared<std::function<void()>>(std::move(onYes));
    parts.yes->onClick.AddListener([yes, no, setQuestion = parts.setQuestion, action] {
        // Set before the action runs, so a Cancel called from within it already leaves the dialog
        // standing.
        _quitting = true;
        if (Button* b = yes.get()) b->gameObject()->SetActive(false);
        if (Button* b = no.get()) b->gameObject()->SetActive(false);
        setQuestion(Goodbye);
        // Moved out and emptied before the call, so a click arriving during the run finds nothing
        // to do. Copies of this listener share the one function through the shared_ptr. An empty
        // action just leaves the farewell text.
        std::function<void()> run = std::move(*action);
        *action = nullptr;
        if (run) run();
    });
    parts.no->onClick.AddListener([] { Close(); });
}

void OmbrixQuitDialog::Cancel() {
    if (!_quitting) Close();
}

void OmbrixQuitDialog::ResetStatics() {
    _root = nullptr;
    _quitting = false;
}

void OmbrixQuitDialog::Close() {
    GameObject* root = _root.get();
    if (!root) return;
    // Drops the selection first, so the event system does not keep a button of the dialog being
    // destroyed.
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
    root->SetActive(false);
    Destroy(root);
    _root = nullptr;
}

}  // namespace museum
