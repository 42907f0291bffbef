/*
 * Loads the song list once in a routine, then answers calls from the room's manager and the stop
 * button. A click is resolved from the last button name to a song, which is kept in `selectedSong`
 * and played by the visualiser.
 */
#include "rooms/planets/lmd_phases_gui.hpp"

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

void LmdPhasesGUI::Start() {
    setStatus("Loading LMD songs...");
    StartRoutine(loadAndList());
}

Routine LmdPhasesGUI::loadAndList() {
    while (!LmdJsonLoader::Instance) co_await NextFrame{};
    // The loader may appear after this panel, so it is read only once the wait has ended.
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader->IsLoaded) co_await loader->LoadAllSongs();
    if (!listVerticalLMD || !lmdSongEntryPrefab) {
        Debug::LogWarning("[LmdPhasesGUI] PopulateSongList: listVerticalLMD or lmdSongEntryPrefab not assigned.");
        co_return;
    }
    listPopulated = true;
    RefreshList();
    const int count = cardCount();
    if (count == 0) setStatus("No LMD songs found.");
    Debug::Log(Format("[LmdPhasesGUI] Populated {0} LMD song entries.", count));
}

void LmdPhasesGUI::OnTabActive() {
    // The manager calls this every frame while the tab is selected, so an active list is left
    // alone.
    if (GameObject* list = listVerticalLMD.get())
        if (!list->activeSelf()) list->SetActive(true);
}

void LmdPhasesGUI::LmdCardClicked() {
    LmdPhasesVisualizer* v = visualizer.get();
    if (!v) {
        Debug::LogWarning("[LmdPhasesGUI] LmdCardClicked: visualizer is null.");
        return;
    }
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader || !loader->IsLoaded) return;
    const std::string name = Vodavi::lastButtonName;
    const std::shared_ptr<LmdSongData> found = songpanel::SongByFolder(*loader, name);
    if (!found) {
        Debug::LogWarning("[LmdPhasesGUI] LmdCardClicked: no song matched '" + name + "'.");
        return;
    }
    // `PlaySong` gets a bare pointer, and this shared reference keeps the song alive while it
    // plays.
    selectedSong = found;
    setStatus("Playing: " + found->folderName);
    // Started on the visualiser, so the routine belongs to it and not to this panel.
    v->StartRoutine(v->PlaySong(found.get()));
}

void LmdPhasesGUI::LmdStopClicked() {
    if (LmdPhasesVisualizer* v = visualizer.get()) v->StopPlayback();
    if (LmdJsonLoader* loader = LmdJsonLoader::Instance)
        setStatus(Format("Ready: {0} song(s)", loader->Songs.size()));
    else
        setStatus("Stopped.");
}

}  // namespace museum
