#pragma once
// The song tab of the Zazuze-4Z room. Beside what every song panel shows, it plays path songs
// (songs without music) on the path player, forwards or in reverse, and MIDI songs on the
// planet visualiser, placing the first chord at once. Its sync slider moves the chords against
// the music in quarter seconds; a newly chosen song sets the sync and travel-time sliders from
// its data (the same song chosen again keeps them), and the save button writes both into the
// song's manifest in this room. Cards reach it through the frame's card-clicked flag, which
// the room's manager hands over. F7 (in flat mode) shows the song's first chord times.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/planets/lmd_path_player.hpp"
#include "rooms/planets/lmd_song_panel.hpp"
#include "rooms/planets/lmd_songs.hpp"

namespace museum {

class LmdPlanetGUI : public LmdSongPanel {
public:
    static constexpr const char* SAVE_SCENE_NAME = "4Planet4D";
    static constexpr int kTimingLines = 15;

    engine::Ref<LmdPlanetVisualizer> visualizer;   // looked up on the panel's object when empty
    engine::Ref<LmdPathPlayer> pathPlayer;
    engine::Ref<engine::GameObject> reverseButtonGo;
    engine::Ref<engine::Transform> reverseButtonIcon;
    engine::Ref<engine::ui::Slider> syncSlider;   // quarter seconds
    engine::Ref<engine::ui::Slider> ttgoSlider;   // quarter seconds; its own target is the room's
    engine::Ref<engine::ui::TextBase> tmpSyncLabel;
    engine::Ref<engine::GameObject> saveButton;
    engine::Ref<engine::ui::TextBase> tmpCurAlpha, tmpCurTheta, tmpTvInfo, tmpTvInfoTitle;
    engine::Ref<engine::GameObject> jsonTimingsPanel;
    engine::Ref<engine::ui::TextBase> tmpJsonTimings;
    bool jsonTimingsVisible = false;
    bool reverseMode = false;

    void OnTabActive() { showListOnTab(); }
    void LmdCardClicked();
    void OnSyncOffsetSliderChanged(float steps);
    void OnReverseButtonClicked();
    void OnSaveSyncClicked();
    void OnPlayPauseClicked();
    void OnPauseClicked();
    void OnStopClicked();
    void OnHover(const std::shared_ptr<LmdSongData>& song);

    // A song plays on the planets: a MIDI song on the visualiser, or a path walked.
    bool songActive() const;
    // The timings window's text: the first chords with their times, "(no chord data)" without.
    static std::string TimingsText(const LmdSongData& song);
    // The travel-time slider's position for a song's travel time: quarter seconds, 1 to 8.
    static int TravelSteps(float seconds);

    void Start() override;
    void Update() override;

protected:
    const char* panelName() const override { return "LmdPlanetGUI"; }
    void wireCard(LmdSongEntry& card) override;
    // The path songs by title (case ignored); the other filters keep the set's order.
    void orderCards(std::vector<std::shared_ptr<LmdSongData>>& songs) const override;

private:
    void fillInfo(const LmdSongData& song, bool fromHover);
    void updatePlayLabel();
    void playSelected(bool placeFirstChord);
    std::string selectedName() const;
    std::string tvInfo_;   // the TV read-out, written every frame into its own storage
};

}  // namespace museum
