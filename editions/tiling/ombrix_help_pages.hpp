#pragma once
// The tiling edition's paged help. Its Help tab holds the kit's pagination over a container
// "PanelWithPagination/Panel/Contents" whose children are the pages; this component takes
// the navigation over from it (the pagination is disabled and its own previous and next
// actions on the buttons are replaced by ours) and:
// - opens the help on the page of the tab the visitor came from (a HelpPageForTab on the tab,
//   as MenuTabHistory remembered it; page 1 otherwise, or when the menu was collapsed);
// - offers an About shortcut (the last page), also when pressed just before the help opens;
// - keeps the connect, site and quit buttons outside the pages, where the scene put them on
//   screen, and shows them on the intro and about pages only;
// - at each opening re-reads the pages and stops and resets every scroll view of the help.
// The check for an opening runs after all other late steps but the tab memory's (order 900),
// so the tab recorded is still the one of the frame before. Without a suitable pagination it
// warns once and leaves the help as the scene built it. It adds itself to the edition's
// scene at run time (Bootstrap), with the tab memory beside it.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
namespace kit {
class Pagination;
}
}  // namespace engine::ui

namespace museum {

class OmbrixHelpPages : public engine::Component {
public:
    static constexpr const char* SceneName = "OmbrixRizezOvorido";
    // Children of the contents that are not pages.
    static const std::vector<std::string> NotPages;
    // The buttons kept outside the pages' container.
    static const std::vector<std::string> KeepNames;
    // The pages on which the kept buttons show.
    static const std::vector<std::string> ButtonPages;

    // Shows the last page (the About page), as if Next had been pressed to the end.
    engine::Ref<engine::ui::Button> aboutButton;

    // Whether these pages drive the help: the object's scene is the edition's and holds an
    // enabled OmbrixHelpPages.
    static bool Handles(const engine::GameObject* object);
    // The first pagination of the scene (inactive ones too) whose target is
    // "PanelWithPagination/Panel/Contents".
    static engine::ui::kit::Pagination* FindHelpPagination(const engine::Scene& scene);
    // The contents' direct children in order, inactive ones too, but for NotPages.
    static std::vector<engine::GameObject*> FindPages(const engine::Transform* contents);

    void ShowAbout();
    void Next();
    void Prev();

    // The run-time bootstrap: once after the first scene has loaded, and for every scene
    // loaded later; only the edition's scene gets "OmbrixHelpPages (runtime)", when it has no
    // OmbrixHelpPages (enabled or not), and the tab memory when the one there is enabled.
    static void Bootstrap();
    static void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    static void EnsureFor(engine::Scene& scene);

    int executionOrder() const override { return 900; }
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool Setup();
    void CheckOpen();
    void Open();
    int OpeningPage();
    void ShowPage(int index);
    static void SetButton(engine::ui::Button* button, bool on, bool hide);
    void MoveKeptButtons();
    static void Hook(engine::ui::Button* button, engine::ListenerId oldAction, engine::ListenerId& newAction,
                     std::function<void()> fn);
    static OmbrixHelpPages* FindIn(const engine::Scene& scene, bool enabledOnly);
    int pageCount() const { return static_cast<int>(_pages.size()); }

    static inline engine::ListenerId hook_ = 0;

    std::vector<engine::Ref<engine::GameObject>> _keptButtons;
    engine::Ref<engine::ui::kit::Pagination> _pagination;
    engine::Ref<engine::Transform> _contents;
    engine::Ref<engine::GameObject> _helpRoot;
    std::vector<engine::Ref<engine::GameObject>> _pages;
    int _current = 0;
    bool _wasOpen = false;
    bool _failed = false;
    bool _clampLogged = false;
    bool _aboutHooked = false;
    int _aboutPendingFrame = -100;

    engine::ListenerId _aboutListener = 0, _prevListener = 0, _nextListener = 0;
};

}  // namespace museum
