#pragma once
// What the tiling edition remembers of its tab menu: after every other late step (order 1000)
// it records the object of the selected tab and whether the menu is collapsed, so that the
// help, whose own check runs earlier in the same step, still sees the tab the visitor came
// from in the frame the Help tab is chosen. It lives in the edition's scene and is made there
// at run time (Ensure) as soon as the help pages are.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace museum {

class ListSelectionHelper;

class MenuTabHistory : public engine::Component {
public:
    // The tab menu watched; when empty, the first one found (inactive ones too).
    engine::Ref<ListSelectionHelper> menu;

    static MenuTabHistory* Instance() { return instance_.get(); }
    // False for no menu. Otherwise whether the menu's collapse panel (or, with none, the menu's
    // own object) is not active in the hierarchy.
    static bool IsCollapsed(const ListSelectionHelper* menu);
    // Makes "MenuTabHistory (runtime)" in that scene when there is no instance and none in
    // any loaded scene, inactive ones included.
    static void Ensure(engine::Scene& scene);

    engine::GameObject* LastTab() const { return lastTab_.get(); }
    std::string LastTabName() const;
    bool LastCollapsed() const { return lastCollapsed_; }
    bool HasData() const { return hasData_; }

    int executionOrder() const override { return 1000; }
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<MenuTabHistory> instance_;
    engine::Ref<engine::GameObject> lastTab_;
    bool lastCollapsed_ = false;
    bool hasData_ = false;
};

}  // namespace museum
