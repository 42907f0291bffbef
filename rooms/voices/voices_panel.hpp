#pragma once
// The Voices room's control panel in the room's menu: the tabs "Voices", "View", "Sound" and
// "Autopilot", their sections and controls, each control named by its action and wired to the
// room's dispatchers, and the room's manager that shows and refreshes them.
#include "frame/panels/room_menu.hpp"
#include "rooms/voices/game_manager_voices.hpp"

namespace museum {

class VoicesAutopilot;

struct VoicesPanelParts {
    engine::GameObject* modelRoot = nullptr;
    engine::GameObject* tipis[4] = {};   // the tipis of one to four voices
    VoicesAutopilot* autopilot = nullptr;
};

// The tabs carry the names the panel follows ("ItemInfo", "ItemHelp", "ItemVoices", "ItemView",
// "ItemSound", "ItemAutopilot"); a click on one is also a click name.
GameManagerVoices* BuildVoicesPanel(RoomMenu& menu, const VoicesPanelParts& parts);

}  // namespace museum
