/*
 * Holds what the song panels have in common, namely the texts, the cards and the list, and then
 * the Tonnetz room's own panel. The shared Start runs a routine that waits for the loader and
 * builds one card per song that passes the filter; derived panels join in through orderCards and
 * wireCard. A clicked card stores its folder name in Vodavi::lastButtonName, and the panel looks
 * the song up again by that name. LmdTonnetzGUI adds the transport, the read-outs and the second
 * camera's focal lengths.
 */
#include "rooms/planets/lmd_song_panel.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/base/format.hpp"
#include "engine/base/math.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "rooms/planets/midi_song_player.hpp"

namespace museum {

using namespace engine;

// ---------------------------------------------------------------- shared texts

namespace songpanel {

// Minutes are not padded: 125.7 s gives "2:05". Zero and negative times give "0:00".
std::string MinutesSeconds(float seconds) {
    const int whole = seconds > 0 ? static_cast<int>(seconds) : 0;
    return Format("{0}:{1:D2}", whole / 60, whole % 60);
}

// A length of zero or less is shown as "00:00", unlike the running clock's "0:00".
std::string Duration(float seconds) { return seconds > 0 ? MinutesSeconds(seconds) : "00:00"; }

// The limit m counts the ellipsis too: "Hello World" with m = 8 keeps seven characters and becomes
// "Hello W…". Text that fits is returned unchanged.
std::string Shorten(std::string_view text, std::size_t m) {
    if (Str::Length(text) <= m) return std::string(text);
    return Str::Substring(text, 0, m > 0 ? m - 1 : 0) + "…";
}

// Filter 0 lets every song through, 1 keeps folders that begin with "Demo_", and any other value
// keeps the rest. The prefix is matched with its case.
bool PassesFilter(const LmdSongData& song, int filter) {
    if (filter == 0) return true;
    const bool demo = !song.folderName.empty() && song.folderName.starts_with("Demo_");
    return filter == 1 ? demo : !demo;
}

std::string TitleOr(const LmdSongData& song) { return song.title.empty() ? "Unknown Song" : song.title; }
std::string ArtistOr(const LmdSongData& song) { return song.artist.empty() ? "Unknown Artist" : song.artist; }

// Without a player the answer is "Stopped: ", so callers need no check of their own.
std::string PlayerStatePrefix() {
    MidiSongPlayer* p = MidiSongPlayer::Instance();
    if (p && p->IsPlaying()) return "Playing: ";
    if (p && p->IsPaused()) return "Paused: ";
    return "Stopped: ";
}

// The 18 is half the picture's size in the same unit as the focal length: 18 mm gives 90 degrees
// and 50 mm about 39.6. A longer focal length means a narrower view.
float FieldOfView(float focalMm) { return 2 * std::atan(18.0f / focalMm) * Mathf::Rad2Deg; }

// The first match wins. Sharing the pointer lets a panel keep the song after the loader drops it.
std::shared_ptr<LmdSongData> SongByFolder(const LmdJsonLoader& loader, const std::string& folder) {
    for (const auto& s : loader.Songs)
        if (s && s->folderName == folder) return s;
    return nullptr;
}

}  // namespace songpanel

// ---------------------------------------------------------------- the card

void LmdSongEntry::Populate(const std::shared_ptr<LmdSongData>& s) {
    song = s;
    folderName = s ? s->folderName : std::string();
    // A null song clears the folder name but leaves the labels as they were.
    if (s) {
        if (tmpTitle) tmpTitle->text = songpanel::TitleOr(*s);
        if (tmpArtist) tmpArtist->text = songpanel::ArtistOr(*s);
        if (tmpDuration) tmpDuration->text = songpanel::Duration(s->duration_seconds);
        if (tmpChordCount) tmpChordCount->text = Format("Chords: {0}", s->total_chord_changes);
    }
    if (!button) button = GetComponent<ui::Button>();
    if (ui::Button* b = button.get()) {
        // Without this, filling the same card twice would report each click twice.
        b->onClick.RemoveAllListeners();   // the run-time ones; the scene's stay
        Ref<LmdSongEntry> self(this);
        b->onClick.AddListener([self] { if (self) self->OnEntryClicked(); });
    }
}

void LmdSongEntry::OnEntryClicked() {
    Debug::Log("[LmdSongEntry] OnEntryClicked — folderName='" + folderName + "'");
    // Must be written before the callback, because LmdCardClicked reads the name from here. A card
    // without a callback raises the flag instead, for a manager to pick up.
    Vodavi::lastButtonName = folderName;
    if (onCardClicked)
        onCardClicked();
    else
        Vodavi::HorizontalMovieCardClicked = true;
}

void LmdSongEntry::OnPointerEnter(ui::PointerEventData&) {
    if (onHover) onHover(song);
}

void LmdSongEntry::OnPointerClick(ui::PointerEventData&) {
    // The card's own button already reports the click.
    if (!button || button.get()->gameObject() != gameObject()) OnEntryClicked();
}

// A drag that begins on a card is passed on to the scroll area, so the list can still be scrolled
// from there. The three handlers belong together: the scroll area needs the start and the end of a
// drag as well as its movement.
void LmdSongEntry::OnBeginDrag(ui::PointerEventData& e) {
    if (ui::ScrollRect* s = parentScroll.get()) s->OnBeginDrag(e);
}
void LmdSongEntry::OnDrag(ui::PointerEventData& e) {
    if (ui::ScrollRect* s = parentScroll.get()) s->OnDrag(e);
}
void LmdSongEntry::OnEndDrag(ui::PointerEventData& e) {
    if (ui::ScrollRect* s = parentScroll.get()) s->OnEndDrag(e);
}

// ---------------------------------------------------------------- the shared panel

void LmdSongPanel::setLabel(ui::TextBase* label, const std::string& s) {
    // Labels are refreshed every frame, so unchanged text is not assigned again. A null label is
    // skipped, which lets a panel leave out the ones it does not have.
    if (label && label->text != s) label->text = s;
}

void LmdSongPanel::setStatus(const std::string& s) { setLabel(textLmdStatus.get(), s); }

void LmdSongPanel::Start() {
    setStatus("Loading LMD songs...");
    StartRoutine(loadAndPopulate());
}

// The loader may come to life after this panel, so its Instance is polled once per frame. Songs
// that are already loaded are used as they are.
Routine LmdSongPanel::loadAndPopulate() {
    while (!LmdJsonLoader::Instance) co_await NextFrame{};
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader->IsLoaded) {
        co_await loader->LoadAllSongs();
    }
    populateSongList();
}

void LmdSongPanel::populateSongList() {
    if (!listVerticalLMD || !lmdSongEntryPrefab) {
        Debug::LogWarning(std::string("[") + panelName() +
                          "] PopulateSongList: listVerticalLMD or lmdSongEntryPrefab is not assigned.");
        return;
    }
    // Set even if no song passes the filter: it means the list has been built, and showListOnTab
    // then leaves the status alone.
    listPopulated = true;
    RefreshList();
    Debug::Log(std::string("[") + panelName() + "] PopulateSongList: list built.");
}

void LmdSongPanel::setFilter(int f) {
    songFilter = f;
    RefreshList();
}

int LmdSongPanel::cardCount() const {
    GameObject* list = listVerticalLMD.get();
    if (!list) return 0;
    return list->transform()->childCount();   // old cards leave the list as they are destroyed
}

// Rebuilds the list from nothing, so any change of filter or songs ends up here. It can be called
// before the loader exists and then reports that no songs were found.
void LmdSongPanel::RefreshList() {
    GameObject* list = listVerticalLMD.get();
    GameObject* prefab = lmdSongEntryPrefab.get();
    if (!list || !prefab) return;
    // The children are gathered first, because detaching them in the same loop would shift the
    // indices still to be visited.
    std::vector<GameObject*> old;
    for (int i = 0; i < list->transform()->childCount(); ++i) old.push_back(list->transform()->GetChild(i)->gameObject());
    for (GameObject* go : old) {
        // Detached straight away, so cardCount and the new cards do not depend on when Destroy
        // takes effect.
        go->transform()->setParent(nullptr);
        Destroy(go);
    }
    std::vector<std::shared_ptr<LmdSongData>> passing;
    if (LmdJsonLoader* loader = LmdJsonLoader::Instance)
        for (const auto& s : loader->Songs)
            if (s && songpanel::PassesFilter(*s, songFilter)) passing.push_back(s);
    orderCards(passing);
    int made = 0;
    for (const auto& s : passing) {
        GameObject* card = Instantiate(prefab, list->transform());
        card->setName("Card " + s->folderName);
        card->SetActive(true);
        auto* entry = card->GetComponent<LmdSongEntry>();
        // A prefab without the entry component leaves a card that is neither filled nor wired, and
        // the status does not count it.
        if (!entry) continue;
        entry->Populate(s);
        // Comes after Populate, so the panel's hook receives a card that already knows its song.
        wireCard(*entry);
        ++made;
    }
    setStatus(made == 0 ? std::string("No songs found") : Format("Ready: {0} songs", made));
}

void LmdSongPanel::showListOnTab() {
    if (GameObject* list = listVerticalLMD.get())
        if (!list->activeSelf()) list->SetActive(true);
    // Once the list is built, its own status stands. The messages below are for a tab opened
    // earlier, or for a panel whose list could not be built.
    if (listPopulated) return;
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader || !loader->IsLoaded)
        setStatus("Loading LMD songs...");
    else
        setStatus("No LMD songs found in " + std::filesystem::path(Paths::streamingAssetsPath()).filename().string() + "/zelm_dataset/");
}

void LmdSongPanel::fillInfoLabels(const LmdSongData& s) {
    setLabel(tmpInfoTitle.get(), songpanel::TitleOr(s));
    setLabel(tmpInfoArtist.get(), songpanel::ArtistOr(s));
    setLabel(tmpInfoDuration.get(), songpanel::Duration(s.duration_seconds));
    setLabel(tmpInfoChordCount.get(), Format("Chords: {0}", s.total_chord_changes));
}

// Shows the player's time as given, without any sync offset, and "0:00" as the length while no
// song is selected. A null secondChordLabel is allowed.
void LmdSongPanel::showReadOuts(float now, const std::string& chord, const std::array<std::string, 5>& window,
                                ui::TextBase* secondChordLabel) {
    const float duration = selectedSong ? selectedSong->duration_seconds : 0.0f;
    setLabel(tmpCurrentTime.get(), songpanel::MinutesSeconds(now) + " / " + songpanel::MinutesSeconds(duration));
    setLabel(tmpCurrentChord.get(), chord);
    setLabel(secondChordLabel, chord);
    // The order must match ChordWindowAt, where slot 1 is the current chord.
    ui::TextBase* strip[5] = {tmpChordPrev.get(), tmpChordCurrent.get(), tmpChordNext1.get(), tmpChordNext2.get(),
                              tmpChordNext3.get()};
    for (int k = 0; k < 5; ++k) {
        ui::TextBase* label = strip[k];
        if (!label) continue;
        const std::string& name = window[static_cast<std::size_t>(k)];
        // An empty name gets no bold tags, so a blank slot stays truly empty.
        setLabel(label, k == 1 && !name.empty() ? "<b>" + name + "</b>" : name);
        label->color = Color(1, 1, 1, k == 1 ? 1.0f : 0.5f);
    }
}

// ---------------------------------------------------------------- the Tonnetz panel

void LmdTonnetzGUI::Start() {
    if (!visualizer) visualizer = GetComponent<LmdTonnetzVisualizer>();
    setLabel(tvFocalLengthLabel.get(), Format("{0}mm", kFocalLengths[static_cast<std::size_t>(focalIndex)]));
    LmdSongPanel::Start();
}

void LmdTonnetzGUI::wireCard(LmdSongEntry& card) {
    Ref<LmdTonnetzGUI> self(this);
    card.onHover = [self](const std::shared_ptr<LmdSongData>& s) { if (self) self->OnHover(s); };
    // With this callback set, a click reaches the panel directly and the shared Vodavi flag is not
    // raised.
    card.onCardClicked = [self] { if (self) self->LmdCardClicked(); };
}

void LmdTonnetzGUI::OnTabActive() { showListOnTab(); }

void LmdTonnetzGUI::fillInfo(const LmdSongData& s) {
    fillInfoLabels(s);
    // The limits of 12 and 15 and the separator keep the TV line within 30 characters.
    setLabel(tmpTvInfoTitle.get(),
             songpanel::Shorten(songpanel::ArtistOr(s), 12) + " - " + songpanel::Shorten(songpanel::TitleOr(s), 15));
}

// Changes the labels and the status only. The selected song stays, so the transport still acts on
// it.
void LmdTonnetzGUI::OnHover(const std::shared_ptr<LmdSongData>& s) {
    if (!s) return;
    fillInfo(*s);
    setStatus(songpanel::PlayerStatePrefix() + (s->title.empty() ? s->folderName : s->title));
}

void LmdTonnetzGUI::play(LmdSongData* song) {
    if (LmdTonnetzVisualizer* v = visualizer.get()) {
        v->StartRoutine(v->PlaySong(song));
        StartRoutine(fitTvNextFrame());
    }
}

// The wait gives the song routine just started a turn before the camera is fitted. If the path's
// bounds are not available by then, OnTvAutoZoom leaves the focal length alone.
Routine LmdTonnetzGUI::fitTvNextFrame() {
    co_await NextFrame{};
    OnTvAutoCenter();
    OnTvAutoZoom();
}

// Every check returns before selectedSong is touched, so a click that finds no song keeps the
// former selection.
void LmdTonnetzGUI::LmdCardClicked() {
    const std::string name = Vodavi::lastButtonName;
    Debug::Log("[LmdTonnetzGUI] LmdCardClicked — lastButtonName='" + name + "'");
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader || !loader->IsLoaded) return;
    if (!visualizer) {
        Debug::LogWarning("[LmdTonnetzGUI] LmdCardClicked: visualizer is null.");
        return;
    }
    if (name.empty()) {
        Debug::LogWarning("[LmdTonnetzGUI] LmdCardClicked: Vodavi.lastButtonName is null/empty.");
        return;
    }
    if (loader->Songs.empty()) {
        Debug::LogWarning("[LmdTonnetzGUI] LmdCardClicked: no songs loaded.");
        return;
    }
    const std::shared_ptr<LmdSongData> found = songpanel::SongByFolder(*loader, name);
    if (!found) {
        Debug::LogWarning("[LmdTonnetzGUI] LmdCardClicked: no song matched button name '" + name + "'.");
        return;
    }
    selectedSong = found;
    fillInfo(*found);
    updatePlayLabel();
    setStatus("Playing: " + found->folderName);
    play(found.get());
}

// A paused song counts as active, which is what lets the play and pause buttons resume it.
bool LmdTonnetzGUI::visualizerActive() const {
    LmdTonnetzVisualizer* v = visualizer.get();
    return MidiSongPlayer::Instance() && v && (v->isPlaying() || v->isPaused()) && selectedSong;
}

void LmdTonnetzGUI::updatePlayLabel() {
    MidiSongPlayer* p = MidiSongPlayer::Instance();
    setLabel(tmpPlayPauseLabel.get(), p && p->IsPlaying() ? "Pause" : "Play");
}

// An active song is paused or resumed in place. Otherwise the selected song starts from the
// beginning, and with nothing selected the button only refreshes its label.
void LmdTonnetzGUI::OnPlayPauseClicked() {
    if (visualizerActive()) {
        visualizer->PauseToggle();
    } else if (selectedSong) {
        setStatus("Playing: " + (selectedSong->title.empty() ? selectedSong->folderName : selectedSong->title));
        play(selectedSong.get());
    }
    updatePlayLabel();
}

void LmdTonnetzGUI::OnPauseClicked() {
    // Unlike the play button, this one does not start a song when none is active.
    if (!visualizerActive()) return;
    visualizer->PauseToggle();
    updatePlayLabel();
}

void LmdTonnetzGUI::OnStopClicked() {
    if (LmdTonnetzVisualizer* v = visualizer.get()) v->StopPlayback();
    DodovuPilotP4D::songStopClicked = true;
    setStatus("Stopped");
    updatePlayLabel();
    setLabel(tmpCurrentTime.get(), "0:00 / 0:00");
    setLabel(tmpCurrentChord.get(), "");
}

// Falls back to the main camera when there is no visualiser or it has no second camera.
Camera* LmdTonnetzGUI::tvCamera() const {
    if (LmdTonnetzVisualizer* v = visualizer.get())
        if (Camera* c = v->GetSecondCamera()) return c;
    return Camera::main();
}

// Index and label are updated even when there is no camera to receive the angle.
void LmdTonnetzGUI::applyFocal(int index) {
    focalIndex = std::clamp(index, 0, static_cast<int>(kFocalLengths.size()) - 1);
    const float f = kFocalLengths[static_cast<std::size_t>(focalIndex)];
    if (Camera* c = tvCamera()) c->fieldOfView = songpanel::FieldOfView(f);
    setLabel(tvFocalLengthLabel.get(), Format("{0}mm", f));
}

void LmdTonnetzGUI::OnTvFovPlus() {
    if (focalIndex > 0) applyFocal(focalIndex - 1);
}

void LmdTonnetzGUI::OnTvFovMinus() {
    if (focalIndex < static_cast<int>(kFocalLengths.size()) - 1) applyFocal(focalIndex + 1);
}

void LmdTonnetzGUI::OnTvFollowChanged(bool on) {
    if (LmdTonnetzVisualizer* v = visualizer.get()) v->SetCam2FromTV(on);
}

void LmdTonnetzGUI::OnTvAutoCenter() {
    if (LmdTonnetzVisualizer* v = visualizer.get()) v->AutoCenterSecondCamera();
}

// Picks the longest focal length that still shows the whole path with half its size again as
// margin. With height 10, hz 2, hx 8 and aspect 2, depth needs 33.4 degrees and width 61.9, so the
// view must be at least 61.9, which means 30 mm or shorter. Dividing by the aspect turns the width
// into a vertical angle.
void LmdTonnetzGUI::OnTvAutoZoom() {
    LmdTonnetzVisualizer* v = visualizer.get();
    Camera* cam = tvCamera();
    Vector3 centre;
    float hx = 0, hz = 0;
    if (!v || !cam || !v->GetSongPathBounds(centre, hx, hz)) return;
    const float h = v->GetSecondCameraHeight();
    const float aspect = cam->aspect() > 0 ? cam->aspect() : 1.0f;
    const float need = std::max(2 * std::atan(1.5f * hz / h), 2 * std::atan(1.5f * hx / (h * aspect))) * Mathf::Rad2Deg;
    // Index 0 stays chosen when no entry is wide enough. The search runs from the end and takes
    // the first fit, so it relies on the table going from short to long lengths.
    int chosen = 0;
    for (int i = static_cast<int>(kFocalLengths.size()) - 1; i >= 0; --i)
        if (songpanel::FieldOfView(kFocalLengths[static_cast<std::size_t>(i)]) >= need) {
            chosen = i;
            break;
        }
    applyFocal(chosen);
}

void LmdTonnetzGUI::Update() {
    MidiSongPlayer* p = MidiSongPlayer::Instance();
    if (!p) return;
    LmdTonnetzVisualizer* v = visualizer.get();
    // A song started without a card (a favourite reopened in the room) becomes the chosen one,
    // so that the read-out shows its length and the transport acts on it.
    if (!selectedSong && v && (v->isPlaying() || v->isPaused()) && v->currentSong()) {
        // Takes shared hold of the record, so the panel's selection does not hang on the
        // visualiser's raw pointer.
        selectedSong = HoldLoadedSong(v->currentSong());
        fillInfo(*selectedSong);
    }
    // Runs whether or not a song is playing, and without a visualiser the chord texts are simply
    // empty.
    showReadOuts(p->CurrentTime(), v ? v->CurrentChordName() : std::string(),
                 v ? v->GetChordWindow() : std::array<std::string, 5>{}, tmpTvCurrentChord.get());
    updatePlayLabel();
}

}  // namespace museum
