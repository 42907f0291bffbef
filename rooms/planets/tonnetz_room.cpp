/*
 * Relays the selected menu tab and card clicks to the song panel, publishes fade distances as
 * statics and lays out the Tonnetz copies. The tab is polled by object name every frame, and
 * clicks arrive through a shared flag. The spawner runs once, in Start, and remembers the target
 * copy.
 */
#include "rooms/planets/tonnetz_room.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/lmd_song_panel.hpp"

namespace museum {

using namespace engine;

void GameManagerTonnetz::Start() {
    onGuiTab = "ItemInfo";
    if (ListSelectionHelper* tabs = theGUI.get())
        if (GameObject* selected = tabs->SelectedTabObject()) onGuiTab = selected->name();
}

void GameManagerTonnetz::Update() {
    if (ListSelectionHelper* tabs = theGUI.get())
        if (GameObject* selected = tabs->SelectedTabObject()) onGuiTab = selected->name();
    _wasOnMidiTab = onGuiTab == "ItemMidiSongs";
    if (!_wasOnMidiTab) return;
    LmdTonnetzGUI* panel = lmdTonnetzGUI.get();
    if (!panel) return;
    panel->OnTabActive();
    if (Vodavi::HorizontalMovieCardClicked) {
        Debug::Log("[GameManagerTonnetz] Card clicked detected, tab='" + onGuiTab + "'");
        panel->LmdCardClicked();
        // Cleared only after the relay, so one click reaches the panel once; a click seen on
        // another tab is left untouched, because Update returns earlier.
        Vodavi::HorizontalMovieCardClicked = false;
    }
}

void TonnetzParameters::Update() {
    VodaviTonnetz::dMin0 = dMin0;
    VodaviTonnetz::dMin1 = dMin1;
    VodaviTonnetz::dMax0 = dMax0;
    VodaviTonnetz::dMax1 = dMax1;
}

Vector3 SpawnTonnetz::CopyPosition(int group, int index) {
    // Group 1, copy 1, the default target, stands at (5 + 20, 0, 17.5 + 10) = (25, 0, 27.5). The
    // table is indexed unchecked, so `group` must be 0 to 4.
    static constexpr float base[kGroups][2] = {{20, 10}, {5, 17.5f}, {-10, 25}, {-25, 32.5f}, {35, 2.5f}};
    return {base[group][0] + 20.0f * index, 0, base[group][1] + 10.0f * index};
}

void SpawnTonnetz::Start() {
    GameObject* prefab = planetPrefab.get();
    if (!prefab) return;
    const Quaternion rotation = prefab->transform()->rotation();
    for (int g = 0; g < kGroups; ++g)
        for (int i = 0; i < kCopiesPerGroup; ++i) {
            GameObject* copy = Instantiate(prefab, CopyPosition(g, i), rotation);
            copy->setName("Tonnetz " + std::to_string(g) + "." + std::to_string(i));
            copy->SetActive(true);
            if (g == targetGroupIndex && i == targetCloneIndex) targetClone_ = copy->transform();
        }
}

}  // namespace museum
