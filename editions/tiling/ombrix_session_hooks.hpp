#pragma once
// Counts, in the tiling edition's session record, each opening of the Main, Penrose and Hat
// tabs of the edition's tab menu: switching tabs counts the new tab, and opening the collapsed
// menu again on the same tab counts that tab again. The tab shown at start and collapsing
// the menu count nothing. It runs after every other late step (order 1000) and adds itself
// to the edition's scene at run time when that scene has none.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"

#include "engine/core/game_object.hpp"
#include "frame/panels/room_menu.hpp"

namespace museum {

class OmbrixSessionHooks : public engine::Component {
public:
    static constexpr const char* SceneName = "OmbrixRizezOvorido";

    std::string mainTabItem = "ItemMain";
    std::string penroseTabItem = "ItemPenrose";
    std::string hatTabItem = "ItemHat";

    static void Init();
    static void OnSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    static void EnsureFor(engine::Scene& scene);

    int executionOrder() const override { return 1000; }
    void Awake() override;
    void LateUpdate() override;

private:
    static inline engine::ListenerId hook_ = 0;
    engine::Ref<ListSelectionHelper> _menu;
    bool _baselined = false;
    engine::Ref<engine::GameObject> _lastVisible;
};

}  // namespace museum
