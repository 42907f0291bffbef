#pragma once
// What the tiling edition remembers of its tab menu. For now its instance and the collapse
// query the session hooks read: a menu counts as collapsed while its collapse panel (or, with
// none, the menu's own object) is not active in the hierarchy.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace museum {

class ListSelectionHelper;

class MenuTabHistory : public engine::Component {
public:
    static MenuTabHistory* Instance() { return instance_.get(); }
    // False for no menu.
    static bool IsCollapsed(const ListSelectionHelper* menu);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<MenuTabHistory> instance_;
};

}  // namespace museum
