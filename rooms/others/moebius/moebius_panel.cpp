/*
 * Builds the menu page and wires its controls through listeners that test their target on each
 * call, so a click or change does nothing once the target is gone.
 */
#include "rooms/others/moebius/moebius_panel.hpp"

#include "frame/panels/panel_kit.hpp"
#include "rooms/others/moebius/moebius_scene.hpp"

namespace museum {

using namespace engine;
using namespace museum::panelkit;

// The returned switch has to be stored in the manager's followMeToggle by the caller, or riding
// won't turn it on.
MyToggle* BuildMoebiusPanel(RoomMenu& menu, GammeManagerMoebius* manager) {
    Transform* page = AddMenuTab(menu, kMoebiusTabLabel, kMoebiusTabName)->transform();
    Transform* ride = MakeGroup("Ride", page, 10, 10, 560, 230, "Ride the strip")->transform();
    ui::Button* button = MakeButton(kMoebiusRideButtonName, ride, 20, 45, 520, 44, "Ride the strip / walk again (H)", 20);
    Label("RideNote", ride, 20, 100, 520, 110,
          "Riding, you travel along the strip at 10 degrees a second while the planets come towards you at "
          "20; walking, the carrier goes on without you.",
          18, TextAnchor::UpperLeft);
    MyToggle* follow = MakeSwitch(kMoebiusFollowToggleName, page, 20, 260, "The menu follows you");
    // Without a title bar the switch is still made and returned, but has no listener here.
    if (TitleBar* bar = menu.titleBar) {
        Ref<TitleBar> ref(bar);
        follow->onValueChanged.AddListener([ref](bool on) {
            if (TitleBar* b = ref.get()) on ? b->OnFollow() : b->OnFix();
        });
    }
    // A null manager likewise leaves the button without an action.
    if (manager) {
        Ref<GammeManagerMoebius> ref(manager);
        button->onClick.AddListener([ref] {
            if (GammeManagerMoebius* m = ref.get()) m->ToggleStrip();
        });
    }
    return follow;
}

}  // namespace museum
