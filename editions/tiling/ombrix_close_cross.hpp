#pragma once
// Makes the close cross of the tiling edition's tab menu collapse the menu, and keeps the
// cross visible, on top of its siblings and clickable. The menu and the cross are looked for
// every frame until both are found (the cross: the menu's close button, else a button named
// "ButtonHideMenu" in this scene); then the click is rewired once. The cross does nothing
// while the quit dialog or the room's preset dialog is open. Its late step runs at order 150,
// after the tab menu's. It adds itself to the edition's scene at run time when none exists in
// any loaded scene.
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/panels/room_menu.hpp"

namespace museum {

class OmbrixCloseCross : public engine::Component {
public:
    static constexpr const char* DefaultCrossName = "ButtonHideMenu";

    engine::Ref<engine::ui::Button> cross;
    engine::Ref<ListSelectionHelper> menu;
    // After closing, no tab stays highlighted, even when the menu's own option is off.
    bool clearHighlight = true;

    static void Bootstrap();
    static void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    static void EnsureFor(engine::Scene& scene);

    void OnCrossClicked();

    int executionOrder() const override { return 150; }
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Refresh(bool hook);
    bool Resolve();
    engine::ui::Button* FindCrossByName() const;
    void Hook();

    static inline engine::ListenerId hook_ = 0;
    bool _hooked = false;
    bool _warnedMissing = false;
    engine::ListenerId _crossListener = 0;
};

}  // namespace museum
