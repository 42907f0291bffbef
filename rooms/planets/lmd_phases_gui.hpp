#pragma once
// The Zadara-4D room's song tab: the shared song list of every song (no filter, no hover), a
// status line and a stop button. A card's click goes through the frame's card-clicked flag,
// which the room's manager hands to `LmdCardClicked` while the tab is selected; the song found
// by the card's folder name starts on the phases visualiser.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"
#include "rooms/planets/lmd_song_panel.hpp"

namespace museum {

class LmdPhasesGUI : public LmdSongPanel {
public:
    // This room's visualiser.
    engine::Ref<LmdPhasesVisualizer> visualizer;

    void OnTabActive();
    void LmdCardClicked();
    void LmdStopClicked();

    void Start() override;

protected:
    const char* panelName() const override { return "LmdPhasesGUI"; }
    void wireCard(LmdSongEntry&) override {}

private:
    engine::Routine loadAndList();
};

}  // namespace museum
