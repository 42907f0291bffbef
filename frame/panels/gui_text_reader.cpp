/*
 * Prepares a room's menu when its scene starts: it finds the title bar, the menu and its tab
 * contents under the canvas, fills in texts loaded by room number, and leaves the introduction as
 * the one visible tab. Start runs these steps in order and stops with an error when a required
 * part of the hierarchy is absent, while absent texts are merely logged. The static finders are
 * shared with EnsureAtLeastIntroVisible, which the menu toggler calls on opening so that the menu
 * does not come up without a tab.
 */
#include "frame/panels/gui_text_reader.hpp"

#include <cstdio>
#include <functional>
#include <optional>

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/title_bar.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

namespace {

// Searching backwards from position 0 tests the start alone, without scanning the rest of the
// string.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Depth first: a child is tested before its own descendants, and its whole subtree before its next
// sibling. The root itself is not tested, and null means no match.
Transform* findDescendant(Transform* root, const std::function<bool(Transform*)>& pred) {
    for (int i = 0; i < root->childCount(); ++i) {
        Transform* c = root->GetChild(i);
        if (pred(c)) return c;
        if (Transform* d = findDescendant(c, pred)) return d;
    }
    return nullptr;
}

// Passes null through, so lookups can be chained without a test at each step.
Transform* child(Transform* t, const char* path) { return t ? t->Find(path) : nullptr; }

const char* tf(bool b) { return b ? "True" : "False"; }

// A text resource without the line break its file ends with.
std::optional<std::string> loadText(const std::string& name) {
    // A missing resource stays nullopt, while a file of line breaks alone becomes an empty string,
    // which callers treat as found. "Hall\r\n" becomes "Hall"; breaks inside the text are kept.
    auto s = Resources::LoadText(name);
    if (s)
        while (!s->empty() && (s->back() == '\n' || s->back() == '\r')) s->pop_back();
    return s;
}

}  // namespace

// The three named scenes have fixed numbers wherever they stand in the build, so reordering the
// build does not change their texts. For other scenes the build index has to match the number in
// the file names.
int GuiTextReader::RoomNumber(int buildIndex, const std::string& sceneName) {
    if (sceneName == "QuastelCompass") return 15;
    if (sceneName == "PELVOPi") return 13;
    if (sceneName == "OmbrixRizezOvorido") return 17;
    return buildIndex;
}

// ("Texts/LevelTitle", 7) gives "Texts/LevelTitle07"; 12 gives "12" and 123 keeps its three
// digits. The buffer has room for any 32-bit int, sign included.
std::string GuiTextReader::ResourceName(const char* stem, int roomNumber) {
    char nn[16];
    std::snprintf(nn, sizeof nn, "%02d", roomNumber);
    return std::string(stem) + nn;
}

// Direct children are preferred, so a deeper object whose name also starts with "MainGui" is
// chosen only when the canvas has none directly below it.
GameObject* GuiTextReader::FindMainGuiChild(GameObject* canvas) {
    if (!canvas) return nullptr;
    Transform* t = canvas->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (startsWith(t->GetChild(i)->gameObject()->name(), "MainGui")) return t->GetChild(i)->gameObject();
    Transform* d = findDescendant(t, [](Transform* c) { return startsWith(c->gameObject()->name(), "MainGui"); });
    return d ? d->gameObject() : nullptr;
}

// The panel is normally a direct child of the menu. In the one named scene it may sit anywhere
// under the canvas, so there the whole canvas is searched by exact name, even without a menu; in
// other scenes the result is null.
GameObject* GuiTextReader::FindTabPanel(GameObject* canvas, GameObject* menu) {
    if (menu)
        if (Transform* t = menu->transform()->Find("TabPanel")) return t->gameObject();
    if (canvas && SceneManager::GetActiveScene().name() == "OmbrixRizezOvorido")
        if (Transform* d = findDescendant(canvas->transform(),
                                          [](Transform* c) { return c->gameObject()->name() == "TabPanel"; }))
            return d->gameObject();
    return nullptr;
}

// Returns null when any link of the chain from menu to panel to contents is absent, so callers
// need one test.
GameObject* GuiTextReader::contents() const {
    GameObject* menu = FindMainGuiChild(gameObject());
    GameObject* panel = FindTabPanel(gameObject(), menu);
    if (!menu || !panel) return nullptr;
    Transform* c = panel->transform()->Find("Contents");
    return c ? c->gameObject() : nullptr;
}

void GuiTextReader::EnsureAtLeastIntroVisible() {
    GameObject* c = contents();
    if (!c) return;
    Transform* t = c->transform();
    // Looks at each tab's own flag, not at whether it shows on screen, so a tab chosen earlier is
    // kept even while a parent is switched off.
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->activeSelf()) return;
    if (Transform* intro = t->Find("IntroTab")) {
        intro->gameObject()->SetActive(true);
        Debug::Log("[GuiTextReader] EnsureAtLeastIntroVisible: activated IntroTab fallback", this);
    }
}

void GuiTextReader::Start() {
    // Set before the early returns below, so the request stands even when the menu is incomplete.
    VodaviSong::reloadMenu = true;

    Scene scene = SceneManager::GetActiveScene();
    const std::string name = scene.name();
    const int buildIndex = scene.buildIndex();
    const int nn = RoomNumber(buildIndex, name);
    const bool quastel = name == "QuastelCompass", pelvo = name == "PELVOPi", ombrix = name == "OmbrixRizezOvorido";
    char nnText[16];
    std::snprintf(nnText, sizeof nnText, "%02d", nn);
    Debug::Log(Format("[GuiStartup] GuiTextReader.Start in scene {0} - {1} (resolvedIndex={2}, isQuastel={3}, "
                      "isPelvo={4}, runs after ListSelectionHelper via DefaultExecutionOrder(100))",
                      buildIndex, name, std::string(nnText), tf(quastel), tf(pelvo)),
               this);
    Debug::Log("[GuiTextReader] Canvas: " + gameObject()->name(), this);

    // The title bar, directly under the canvas or, on a computer, under the attach container.
    Transform* canvasT = transform();
    // The name occurs with two spaces or with one after "Gui", and both are tried at each place.
    Transform* bar = canvasT->Find("Gui  Title Bar");
    if (!bar) bar = canvasT->Find("Gui Title Bar");
    bool underContainer = false;
    // The container is searched in flat mode alone, and just when the canvas has no bar directly
    // below it.
    if (!bar && !PanelsInVRMode()) {
        bar = child(canvasT, "AttachContainer/Gui  Title Bar");
        if (!bar) bar = child(canvasT, "AttachContainer/Gui Title Bar");
        underContainer = bar != nullptr;
    }
    if (underContainer) Debug::Log("[GuiTextReader] Title bar found under 'AttachContainer' (Phase 91, PC)", this);
    // A bar saved inactive in the scene would otherwise stay hidden.
    if (bar && !bar->gameObject()->activeSelf()) {
        bar->gameObject()->SetActive(true);
        Debug::Log("[GuiTextReader] Re-activated '" + bar->gameObject()->name() + "' (was saved inactive)", this);
    }

    // From here to the tab lookup, an absent part ends the start-up, and the tabs keep the state
    // they had.
    GameObject* menu = FindMainGuiChild(gameObject());
    if (!menu) {
        Debug::LogError("[GuiTextReader] No MainGui found under " + gameObject()->name(), this);
        return;
    }
    Debug::Log("[GuiTextReader] Found MainGui: " + menu->name(), this);
    GameObject* tabPanel = FindTabPanel(gameObject(), menu);
    if (!tabPanel) {
        Debug::LogError("[GuiTextReader] TabPanel not found under " + menu->name(), this);
        return;
    }
    Transform* contentsT = tabPanel->transform()->Find("Contents");
    if (!contentsT) {
        Debug::LogError("[GuiTextReader] Contents not found under TabPanel", this);
        return;
    }
    Transform* intro = contentsT->Find("IntroTab");
    if (!intro) {
        Debug::LogError("[GuiTextReader] IntroTab not found under Contents", this);
        return;
    }
    // Gives null both for an absent object and for one without a text component, so later code
    // tests the component alone.
    auto textAt = [](Transform* t) -> ui::TextBase* { return t ? t->gameObject()->GetComponent<ui::TextBase>() : nullptr; };
    ui::TextBase* title = textAt(intro->Find("TitleText"));
    ui::TextBase* introText = textAt(intro->Find("IntroText"));
    // Not an error: loading goes on, and each text is written only if its target exists.
    if (!title || !introText)
        Debug::Log("[GuiTextReader] TitleText or IntroText not found under IntroTab — IntroTabController will handle this.",
                   this);

    Transform* helpT = contentsT->Find("HelpMainCommon/PanelWithPagination/Panel/Contents/ItemHelpText/SceneHelpText");
    ui::TextBase* help = textAt(helpT);
    if (helpT && !help) Debug::LogWarning("[GuiTextReader] SceneHelpText found but has no Text component", this);
    if (!helpT) Debug::Log("[GuiTextReader] SceneHelpText not found under Contents or HelpMainCommon", this);

    const std::string titleRes = ResourceName("Texts/LevelTitle", nn);
    // When the file is absent, the text already in the scene stays as it is.
    if (auto s = loadText(titleRes)) {
        if (title) {
            title->text = *s;
            Debug::Log("[GuiTextReader] Loaded title from Resources", this);
        }
    } else {
        Debug::Log("[GuiTextReader] Title file " + titleRes + " not found in Resources", this);
    }
    const std::string introRes = ResourceName("Texts/LevelIntro", nn);
    if (auto s = loadText(introRes)) {
        if (introText) {
            introText->text = *s;
            Debug::Log("[GuiTextReader] Loaded intro from Resources", this);
        }
    } else {
        Debug::Log("[GuiTextReader] Intro file " + introRes + " not found in Resources", this);
    }

    // This one scene gets no room help, so its common help text is left alone.
    if (help && !ombrix) {
        const std::string helpRes =
            quastel ? "Texts/QuastelHelp" : pelvo ? "Texts/PelvoHelp" : ResourceName("Texts/LevelHelp", nn);
        if (auto s = loadText(helpRes)) {
            // Room help "A" and common help "B" become "A", a blank line, then "B"; an empty
            // common help gives just "A". The old text is kept behind the new one, so running this
            // twice on the same menu would repeat the room help.
            help->text = help->text.empty() ? *s : *s + "\n\n" + help->text;
            Debug::Log("[GuiTextReader] Prepended scene help to global help text (source=" + helpRes + ")", this);
        } else {
            Debug::LogWarning("[GuiTextReader] Help file " + helpRes + " not found in Resources", this);
        }
    }

    // All tabs go off first and the introduction, itself one of them, comes back on last, so
    // exactly one is active whatever was saved in the scene or chosen by components that started
    // earlier.
    for (int i = 0; i < contentsT->childCount(); ++i) contentsT->GetChild(i)->gameObject()->SetActive(false);
    intro->gameObject()->SetActive(true);
    Debug::Log("[GuiStartup] IntroTab activated as authoritative default (Phase 74 FIX 1)", this);
}

}  // namespace museum
