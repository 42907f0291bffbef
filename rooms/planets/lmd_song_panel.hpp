#pragma once
// The song tab of the song rooms: a scrolled list of song cards (`LmdSongEntry`), a status
// line and the transport. `LmdSongPanel` holds what every room's panel shares: it waits for
// the data set, fills the list through the filter (0 every song, 1 path songs, whose folder
// begins with "Demo_", 2 the others) and shows a song's details, read-outs and chord strip;
// `LmdTonnetzGUI` adds the Tonnetz room's transport and TV view (the planet room's panel is
// in lmd_planet_gui.hpp).
//
// A card click names its song by folder: the card stores the folder as the frame's last
// button name, then runs its click action or raises the frame's card-clicked flag, which the
// room's manager hands to the panel.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/planets/lmd_songs.hpp"

namespace museum {

class LmdTonnetzVisualizer;

namespace songpanel {
// "m:ss" of whole minutes and seconds (125.7 s: "2:05").
std::string MinutesSeconds(float seconds);
// As MinutesSeconds, "00:00" for 0 or less (cards and info panels).
std::string Duration(float seconds);
// Texts of at most `m` code points stay; longer ones keep m - 1 and end in "…".
std::string Shorten(std::string_view text, std::size_t m);
bool PassesFilter(const LmdSongData& song, int filter);
std::string TitleOr(const LmdSongData& song);    // "Unknown Song" when empty
std::string ArtistOr(const LmdSongData& song);   // "Unknown Artist" when empty
// "Playing: ", "Paused: " or "Stopped: " by the MIDI song player's state.
std::string PlayerStatePrefix();
// The field of view (vertical, degrees) of a focal length in millimetres: 2 atan(18 / f).
float FieldOfView(float focalMm);
// The first of the loader's songs, in data-set order, whose folder is `folder`; none without one.
std::shared_ptr<LmdSongData> SongByFolder(const LmdJsonLoader& loader, const std::string& folder);
}  // namespace songpanel

class LmdSongEntry : public engine::Component,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerDownHandler,
                     public engine::ui::IPointerUpHandler,
                     public engine::ui::IPointerClickHandler,
                     public engine::ui::IBeginDragHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IEndDragHandler {
public:
    engine::Ref<engine::ui::TextBase> tmpTitle, tmpArtist, tmpDuration, tmpChordCount;
    engine::Ref<engine::ui::Button> button;   // the card's button; looked up on the card when empty
    std::string folderName;
    std::shared_ptr<LmdSongData> song;
    std::function<void(const std::shared_ptr<LmdSongData>&)> onHover;
    std::function<void()> onCardClicked;
    engine::Ref<engine::ui::ScrollRect> parentScroll;

    void Populate(const std::shared_ptr<LmdSongData>& s);
    void OnEntryClicked();

    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerDown(engine::ui::PointerEventData&) override {}
    void OnPointerUp(engine::ui::PointerEventData&) override {}
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
};

class LmdSongPanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> listVerticalLMD;       // the cards' container
    engine::Ref<engine::GameObject> lmdSongEntryPrefab;    // the card template (inactive)
    engine::Ref<engine::ui::TextBase> textLmdStatus;
    // The song's info, the read-outs and the chord strip; each may be missing.
    engine::Ref<engine::ui::TextBase> tmpInfoTitle, tmpInfoArtist, tmpInfoDuration, tmpInfoChordCount;
    engine::Ref<engine::ui::TextBase> tmpPlayPauseLabel;
    engine::Ref<engine::ui::TextBase> tmpCurrentTime, tmpCurrentChord;
    engine::Ref<engine::ui::TextBase> tmpChordPrev, tmpChordCurrent, tmpChordNext1, tmpChordNext2, tmpChordNext3;
    bool listPopulated = false;
    std::shared_ptr<LmdSongData> selectedSong;
    int songFilter = 0;

    void OnFilterAll() { setFilter(0); }
    void OnFilterPaths() { setFilter(1); }
    void OnFilterSongs() { setFilter(2); }
    void RefreshList();
    // The number of cards the list shows now.
    int cardCount() const;

    void Start() override;

protected:
    // The panel's class name in its log lines.
    virtual const char* panelName() const = 0;
    // Hooks of a card the list makes.
    virtual void wireCard(LmdSongEntry& card) = 0;
    // The songs the filter passed, in data-set order, arranged for the list.
    virtual void orderCards(std::vector<std::shared_ptr<LmdSongData>>&) const {}
    void setStatus(const std::string& s);
    // Shows the list; until it is filled, the loading status or that the set had no songs.
    void showListOnTab();
    void fillInfoLabels(const LmdSongData& song);
    // The time read-out (the player's time against the selected song's length), the current
    // chord and the strip of the chord window (the current one bold).
    void showReadOuts(float now, const std::string& chord, const std::array<std::string, 5>& window,
                      engine::ui::TextBase* secondChordLabel = nullptr);
    void setFilter(int f);
    engine::Routine loadAndPopulate();
    void populateSongList();
    static void setLabel(engine::ui::TextBase* label, const std::string& s);
};

class LmdTonnetzGUI : public LmdSongPanel {
public:
    static constexpr std::array<float, 6> kFocalLengths = {24, 35, 50, 85, 105, 135};

    engine::Ref<LmdTonnetzVisualizer> visualizer;
    engine::Ref<engine::ui::TextBase> tmpTvInfoTitle, tmpTvCurrentChord, tvFocalLengthLabel;
    engine::Ref<engine::ui::Toggle> tvFollowToggle;
    int focalIndex = 2;

    void OnTabActive();
    void LmdCardClicked();
    void OnPlayPauseClicked();
    void OnPauseClicked();
    void OnStopClicked();
    void OnTvFovPlus();
    void OnTvFovMinus();
    void OnTvAutoCenter();
    void OnTvAutoZoom();
    void OnTvFollowChanged(bool on);
    void OnHover(const std::shared_ptr<LmdSongData>& song);

    void Start() override;
    void Update() override;

protected:
    const char* panelName() const override { return "LmdTonnetzGUI"; }
    void wireCard(LmdSongEntry& card) override;

private:
    bool visualizerActive() const;
    void fillInfo(const LmdSongData& song);
    void updatePlayLabel();
    void applyFocal(int index);
    engine::Camera* tvCamera() const;
    void play(LmdSongData* song);
    engine::Routine fitTvNextFrame();
};

}  // namespace museum
