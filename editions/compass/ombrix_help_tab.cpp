#include "editions/compass/ombrix_help_tab.hpp"

#include "editions/compass/apk_help_tab_buttons.hpp"
#include "engine/core/game_object.hpp"

namespace museum {

Apk_HelpTabButtons* AddOmbrixHelpTabButtons(const OmbrixHelpPanel& panel) {
    if (!panel.tab) return nullptr;
    auto* buttons = panel.tab->AddComponent<Apk_HelpTabButtons>();
    buttons->connectButton = panel.connect;
    buttons->zelmButton = panel.zelm;
    buttons->quitButton = panel.quit;
    return buttons;
}

}  // namespace museum
