/*
 * Fills a room's intro tab from its manual. Start resolves the scene number, has the ManualReader
 * load that scene's text, wires the section buttons, writes the title and opens on ENJOY. From
 * then on a click runs ShowSection, which moves the highlight, puts a converted section, the whole
 * converted manual or a fallback notice into the content field, and rebuilds the layout. The
 * parsed text stays in the reader, so it has to be loaded before the title or a section is asked
 * for.
 */
#include "services/manual/intro_tab_controller.hpp"

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/markdown.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "services/manual/manual_scene.hpp"

namespace ZelM::Manual {

namespace Debug = engine::Debug;
using engine::Format;

bool IntroTabController::TryParseLeadingSceneNumber(const std::string& sceneName, int& number) {
    return Manual::TryParseLeadingSceneNumber(sceneName, number);
}

void IntroTabController::Start() {
    _sceneNumber = ResolveSceneNumber(sceneNumberOverride);
    Debug::Log(Format("[IntroTab] Start — scene {0} (sceneName={1}, override={2})", _sceneNumber,
                      engine::SceneManager::GetActiveScene().name(), sceneNumberOverride),
               this);
    ManualReader* reader = manualReader.get();
    if (!reader) {
        // Returning here leaves the buttons without listeners and the title and content fields as
        // the scene has them.
        Debug::LogError("[IntroTab] manualReader not assigned. Assign in Inspector.", this);
        return;
    }
    // A failed load does not end Start: the buttons are still wired, and ShowSection then writes
    // the fallback notice.
    if (!reader->LoadScene(_sceneNumber))
        Debug::LogWarning(
            Format("[IntroTab] ManualReader could not load Scene{0}.md — sections will show fallback.", _sceneNumber),
            this);
    WireButtons();
    SetTitle();
    ShowSection("ENJOY");
}

// Adds listeners without removing earlier ones, so it belongs in Start once: a second call would
// make one click run ShowSection twice.
void IntroTabController::WireButtons() {
    struct Wire { engine::ui::Button* button; const char* key; const char* name; };
    for (Wire w : {Wire{enjoyButton.get(), "ENJOY", "enjoyButton"}, Wire{understandButton.get(), "UNDERSTAND", "understandButton"},
                   Wire{deepenButton.get(), "DEEPEN", "deepenButton"}}) {
        if (w.button) {
            // The listener outlives the loop variable, so it captures its own copy of the key.
            std::string key = w.key;
            w.button->onClick.AddListener([this, key] { ShowSection(key); });
        } else {
            Debug::LogWarning(std::string("[IntroTab] ") + w.name + " not assigned.", this);
        }
    }
    Debug::Log("[IntroTab] Button listeners wired.", this);
}

void IntroTabController::SetTitle() {
    engine::ui::TextBase* field = titleField.get();
    if (!field) return;
    // A missing reader and a manual without a title both give an empty string here and take the
    // same path: the field is cleared, so no placeholder text stays on screen.
    std::string title = manualReader ? manualReader->GetTitle() : std::string();
    if (title.empty()) {
        field->text.clear();
        Debug::LogWarning("[IntroTab] title is empty — titleField cleared (no H1 in this scene's manual).", this);
        return;
    }
    field->text = title;
    Debug::Log("[IntroTab] scene title set: " + title, this);
}

// Names are compared exactly, in upper case, although the reader's lookup ignores ASCII case. An
// unknown name, or one whose button is not assigned, leaves the highlight on the button it was on.
void IntroTabController::MoveHighlight(const std::string& activeSection) {
    engine::ui::Image* overlay = highlightOverlay.get();
    if (!overlay) return;
    engine::ui::Button* button = nullptr;
    if (activeSection == "ENJOY") button = enjoyButton.get();
    else if (activeSection == "UNDERSTAND") button = understandButton.get();
    else if (activeSection == "DEEPEN") button = deepenButton.get();
    if (!button) return;
    // As a child of the active button, with its local position zeroed, the overlay goes wherever
    // the layout moves that button.
    overlay->transform()->SetParent(button->transform(), false);
    overlay->transform()->setLocalPosition({0, 0, 0});
    overlay->gameObject()->SetActive(true);
}

std::string IntroTabController::Convert(const std::string& markdown, const std::string& what) {
    engine::ui::RichTextResult r = engine::ui::MarkdownToRichText(markdown);
    // An error is only logged; the text that came with it is still returned, so the tab shows
    // something.
    if (!r.ok()) Debug::LogError("[IntroTab] Could not convert '" + what + "': " + r.error, this);
    return r.text;
}

// The cases run from no manual, through the section itself, to a manual with no known section at
// all, and last a manual that lacks just this one. With a manual that holds only ENJOY, a click on
// DEEPEN finds no body, but a known section exists, so the notice naming DEEPEN appears.
void IntroTabController::ShowSection(const std::string& section) {
    Debug::Log("[IntroTab] ShowSection(" + section + ")", this);
    // Done before the content field is checked, so the highlight follows the click even when there
    // is no field to fill.
    MoveHighlight(section);
    engine::ui::TextBase* field = contentField.get();
    if (!field) {
        Debug::LogError("[IntroTab] contentField not assigned.", this);
        return;
    }
    ManualReader* reader = manualReader.get();
    if (!reader || !reader->IsLoaded()) {
        field->text = std::string(FallbackPrefix) + "\n\nManual data not loaded for this scene.";
    } else if (std::optional<std::string> body = reader->GetSection(section)) {
        std::string rich = Convert(*body, section);
        field->text = rich + "\n";
        Debug::Log(Format("[IntroTab] Displayed '{0}' ({1} chars after conversion).", section, engine::Str::Length(rich)),
                   this);
    } else if (!reader->HasAnyKnownSection() && !engine::Str::IsNullOrWhiteSpace(reader->GetRawText())) {
        // In this case the section name plays no part: whichever button is pressed, the same full
        // text appears.
        field->text = Convert(reader->GetRawText(), "manual") + "\n";
        Debug::Log("[IntroTab] No ## sections present — showing full manual text (free-flow).", this);
    } else {
        field->text = std::string(FallbackPrefix) + "\n\nSection \"" + section + "\" not found in the manual for this scene.";
        Debug::LogWarning("[IntroTab] Section '" + section + "' missing — showing fallback.", this);
    }
    // The fallback texts need this as well, since a short notice after a long section changes the
    // height of the content.
    RebuildContentLayout();
}

void IntroTabController::RebuildContentLayout() {
    // Canvases are brought up to date first, so that the rebuild below measures the text just
    // assigned and not the previous one.
    engine::ui::Canvas::ForceUpdateCanvases();
    engine::ui::TextBase* field = contentField.get();
    if (!field) return;
    engine::ui::RectTransform* target = nullptr;
    // The scroll view's content is the rectangle that has to grow with the text; without a scroll
    // view the field's direct parent stands in for it.
    if (auto* scroll = field->GetComponentInParent<engine::ui::ScrollRect>()) target = scroll->content.get();
    else if (engine::Transform* parent = field->transform()->parent())
        target = engine::ui::RectTransform::Of(parent->gameObject());
    if (target) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(target);
}

}  // namespace ZelM::Manual
