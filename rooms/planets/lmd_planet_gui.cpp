/*
 * Joins the room's song cards, sliders and transport buttons to two players, one for MIDI songs
 * and one for paths. A card click selects a song, loads its timing into the sliders and the
 * pilot's static fields, stops what was playing and goes through playSelected, which picks the
 * player by isPath. The sync slider just stores an offset in the visualiser, whose own Update
 * applies it to the running song. Update here polls the pilot's angles, the visualiser's chord and
 * the player's clock each frame and refreshes the labels.
 */
#include "rooms/planets/lmd_planet_gui.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/midi_song_player.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

namespace {

// Decides both whether the save button is shown and what OnSaveSyncClicked passes on as its
// permission to save.
bool InSaveScene() { return SceneManager::GetActiveScene().name() == LmdPlanetGUI::SAVE_SCENE_NAME; }

// Ordinal comparison with case ignored (ASCII letters folded).
bool TitleBefore(const std::shared_ptr<LmdSongData>& a, const std::shared_ptr<LmdSongData>& b) {
    const std::string& x = a->title;
    const std::string& y = b->title;
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which bytes of non-ASCII titles can be where char is signed.
        const int cx = std::toupper(static_cast<unsigned char>(x[i])), cy = std::toupper(static_cast<unsigned char>(y[i]));
        if (cx != cy) return cx < cy;
    }
    // When one title begins the other, the shorter goes first. Equal titles give false both ways,
    // as a sort comparison must.
    return x.size() < y.size();
}

}  // namespace

// A travel time of 0.6 s gives 2.4 and so step 2, 0.1 s rounds to 0 and is raised to 1, and 3 s
// gives 12 and is cut to 8.
int LmdPlanetGUI::TravelSteps(float seconds) {
    return std::clamp(static_cast<int>(RoundHalfEven(static_cast<double>(seconds) * 4.0)), 1, 8);
}

std::string LmdPlanetGUI::TimingsText(const LmdSongData& song) {
    if (song.chords.empty()) return "(no chord data)";
    std::string out;
    const std::size_t n = std::min<std::size_t>(song.chords.size(), kTimingLines);
    for (std::size_t i = 0; i < n; ++i) {
        const LmdChordEvent& e = song.chords[i];
        // Fractions are dropped and negative times count as 0, so 75.9 s is shown as 01:15.
        const int whole = e.timestamp > 0 ? static_cast<int>(e.timestamp) : 0;
        if (i > 0) out += "\n";
        out += Format("{0:D2}:{1:D2}  {2}", whole / 60, whole % 60, LmdPlanetVisualizer::FormatChordName(&e));
    }
    return out;
}

void LmdPlanetGUI::Start() {
    if (!visualizer) visualizer = GetComponent<LmdPlanetVisualizer>();
    setLabel(tmpTvInfoTitle.get(), "");
    if (GameObject* r = reverseButtonGo.get()) r->SetActive(false);
    if (GameObject* s = saveButton.get()) s->SetActive(InSaveScene());
    if (jsonTimingsPanel) jsonTimingsPanel->SetActive(jsonTimingsVisible);
    for (ui::Slider* s : {syncSlider.get(), ttgoSlider.get()})
        if (s) s->gameObject()->SetActive(true);
    // The scene may already have bound the slider to this handler. Adding a second listener would
    // run it twice for each move, so the bound method names are searched first.
    if (ui::Slider* s = syncSlider.get()) {
        bool bound = false;
        for (int i = 0; i < s->onValueChanged.GetPersistentEventCount(); ++i)
            if (s->onValueChanged.GetPersistentMethodName(i) == "OnSyncOffsetSliderChanged") bound = true;
        if (!bound) s->onValueChanged.AddPersistentListener(this, "OnSyncOffsetSliderChanged", &LmdPlanetGUI::OnSyncOffsetSliderChanged);
    }
    LmdSongPanel::Start();
}

// Only the hover callback is set. With onCardClicked left empty, a click on the card raises the
// shared Vodavi flag instead of calling this panel.
void LmdPlanetGUI::wireCard(LmdSongEntry& card) {
    Ref<LmdPlanetGUI> self(this);
    card.onHover = [self](const std::shared_ptr<LmdSongData>& s) { if (self) self->OnHover(s); };
}

void LmdPlanetGUI::orderCards(std::vector<std::shared_ptr<LmdSongData>>& songs) const {
    // The stable sort keeps titles that differ only in case in the loader's order.
    if (songFilter == 1) std::stable_sort(songs.begin(), songs.end(), TitleBefore);
}

bool LmdPlanetGUI::songActive() const {
    const LmdPlanetVisualizer* v = visualizer.get();
    const LmdPathPlayer* p = pathPlayer.get();
    return (v && v->IsPlaying()) || (p && p->IsPlaying);
}

std::string LmdPlanetGUI::selectedName() const {
    if (!selectedSong) return "";
    return selectedSong->title.empty() ? selectedSong->folderName : selectedSong->title;
}

// A hover previews a song without taking over the TV title, and it replaces the timings window
// only while nothing is playing, so the active song's times stay readable.
void LmdPlanetGUI::fillInfo(const LmdSongData& s, bool fromHover) {
    fillInfoLabels(s);
    if (!fromHover) setLabel(tmpTvInfoTitle.get(), songpanel::TitleOr(s) + "\n" + songpanel::ArtistOr(s));
    if (!fromHover || !songActive()) setLabel(tmpJsonTimings.get(), TimingsText(s));
}

void LmdPlanetGUI::OnHover(const std::shared_ptr<LmdSongData>& s) {
    if (!s) return;
    fillInfo(*s, true);
    setStatus(songpanel::PlayerStatePrefix() + (s->title.empty() ? s->folderName : s->title));
}

void LmdPlanetGUI::updatePlayLabel() { setLabel(tmpPlayPauseLabel.get(), songActive() ? "Stop" : "Play"); }

// Two steps make 500 ms and store 0.5 s. LmdCardClicked also calls this with fractions: a song's
// 100 ms arrives as 0.4 steps and comes out as 100 ms again, not rounded to a quarter second.
void LmdPlanetGUI::OnSyncOffsetSliderChanged(float steps) {
    const float offsetMs = steps * 250;
    if (LmdPlanetVisualizer* v = visualizer.get()) v->audioSyncOffsetSeconds = offsetMs / 1000;
    setLabel(tmpSyncLabel.get(), Format("Sync: {0:+0;-0;0}ms", offsetMs));
    Debug::Log(Format("[LmdPlanetGUI] Sync offset set to {0:F0}ms ({1:F3}s)", offsetMs, offsetMs / 1000));
}

void LmdPlanetGUI::LmdCardClicked() {
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader || !loader->IsLoaded) return;
    LmdPlanetVisualizer* v = visualizer.get();
    if (!v) {
        Debug::LogWarning("[LmdPlanetGUI] LmdCardClicked: visualizer is null.");
        return;
    }
    const std::string name = Vodavi::lastButtonName;
    std::shared_ptr<LmdSongData> song = songpanel::SongByFolder(*loader, name);
    if (!song) {
        Debug::LogWarning("[LmdPlanetGUI] LmdCardClicked: no song matched button name '" + name + "'.");
        return;
    }
    // Compared before selectedSong is replaced. Folder names are used because a reload may give
    // the same song a new record.
    const bool same = selectedSong && selectedSong->folderName == song->folderName;
    selectedSong = song;
    fillInfo(*song, false);
    updatePlayLabel();
    if (GameObject* r = reverseButtonGo.get()) r->SetActive(song->isPath);
    if (!same) {
        // A newly chosen song brings its own timing; the same one again keeps the sliders.
        const float steps = song->audioSyncMs / 250.0f;
        // The slider moves silently and the handler is called by hand, so the offset is set once,
        // and also when no slider is wired.
        if (ui::Slider* s = syncSlider.get()) s->SetValueWithoutNotify(steps);
        OnSyncOffsetSliderChanged(steps);
        if (ui::Slider* s = ttgoSlider.get()) s->setValue(static_cast<float>(TravelSteps(song->ttgo)));
        // Written after the slider, so the exact time stands whatever the slider's listeners
        // stored: for 0.6 s the slider shows step 2, which is 0.5 s, but the pilot keeps 0.6.
        Pilot::timeToGo = song->ttgo;
    }
    if (LmdPathPlayer* p = pathPlayer.get()) p->StopPath();
    // Besides ending the music, this makes a song that is still loading out of date, so it cannot
    // start over the new one.
    v->StopPlayback();
    Pilot::songStopClicked = true;
    playSelected(true);
    updatePlayLabel();
}

void LmdPlanetGUI::playSelected(bool placeFirstChord) {
    LmdSongData* song = selectedSong.get();
    if (!song) return;
    if (song->isPath) {
        LmdPathPlayer* p = pathPlayer.get();
        if (!p) {
            Debug::LogWarning("[LmdPlanetGUI] pathPlayer not wired — cannot play Path song.");
            setStatus("Path player not wired");
            return;
        }
        setStatus("Playing path: " + song->folderName + (reverseMode ? " (reverse)" : ""));
        p->PlayPath(song, reverseMode);
        return;
    }
    LmdPlanetVisualizer* v = visualizer.get();
    if (!v) return;
    // The first chord is placed before PlaySong because startPlayback marks chord 0 as already
    // fired, and Update then begins its moves with chord 1.
    if (placeFirstChord) {
        v->PositionOnFirstChord(song);
        setStatus("Playing: " + song->folderName);
    } else {
        setStatus("Playing: " + selectedName());
    }
    v->StartRoutine(v->PlaySong(song));
}

// The new direction is read by the next playSelected, which passes it to PlayPath.
void LmdPlanetGUI::OnReverseButtonClicked() {
    reverseMode = !reverseMode;
    if (Transform* icon = reverseButtonIcon.get()) icon->setLocalEulerAngles({0, 0, reverseMode ? 180.0f : 0.0f});
    Debug::Log(std::string("[LmdPlanetGUI] Reverse mode: ") + (reverseMode ? "True" : "False"));
}

void LmdPlanetGUI::OnSaveSyncClicked() {
    LmdPlanetVisualizer* v = visualizer.get();
    // An empty optional tells a missing visualiser apart from a real offset of 0.
    const std::optional<float> offset = v ? std::optional<float>(v->audioSyncOffsetSeconds) : std::nullopt;
    setStatus(SaveSongTimings(selectedSong.get(), offset, InSaveScene(), Pilot::timeToGo));
}

void LmdPlanetGUI::OnPlayPauseClicked() {
    if (songActive()) {
        if (LmdPlanetVisualizer* v = visualizer.get()) v->StopPlayback();
        if (LmdPathPlayer* p = pathPlayer.get()) p->StopPath();
        setStatus("Stopped");
    } else if (selectedSong) {
        playSelected(false);
    }
    updatePlayLabel();
}

// Acts on the MIDI player alone. When it is neither playing nor paused, as with nothing started,
// the status text stays as it was.
void LmdPlanetGUI::OnPauseClicked() {
    MidiSongPlayer* p = MidiSongPlayer::Instance();
    if (!p) return;
    const std::string name = selectedName();
    if (p->IsPaused()) {
        p->UnPause();
        setStatus(name.empty() ? std::string("Playing") : "Playing: " + name);
    } else if (p->IsPlaying()) {
        p->Pause();
        setStatus(name.empty() ? std::string("Paused") : "Paused: " + name);
    }
}

void LmdPlanetGUI::OnStopClicked() {
    if (LmdPlanetVisualizer* v = visualizer.get()) v->StopPlayback();
    if (LmdPathPlayer* p = pathPlayer.get()) p->StopPath();
    Pilot::songStopClicked = true;
    setStatus("Stopped");
    updatePlayLabel();
    // The read-outs are cleared by hand because Update leaves them untouched once the visualiser
    // has stopped.
    setLabel(tmpCurrentTime.get(), "0:00 / 0:00");
    setLabel(tmpCurrentChord.get(), "");
}

void LmdPlanetGUI::Update() {
    LmdPlanetVisualizer* v = visualizer.get();
    const std::string chord = v ? v->CurrentChordName() : std::string();
    setLabel(tmpCurAlpha.get(), Format("α: {0:F1}", Pilot::Alpha));
    setLabel(tmpCurTheta.get(), Format("θ: {0:F1}", Pilot::Theta));
    // The text is built in a member so that its storage can be reused from frame to frame.
    FormatTo(tvInfo_, "α: {0:F1}\nθ: {1:F1}\n{2}", Pilot::Alpha, Pilot::Theta, chord);
    setLabel(tmpTvInfo.get(), tvInfo_);
    if (!VRModeDetector::IsXRDisplayRunning())
        if (Keyboard* kb = Keyboard::current(); kb && kb->wasPressedThisFrame(Key::F7)) {
            jsonTimingsVisible = !jsonTimingsVisible;
            if (GameObject* w = jsonTimingsPanel.get()) w->SetActive(jsonTimingsVisible);
        }
    updatePlayLabel();
    MidiSongPlayer* p = MidiSongPlayer::Instance();
    if (!p || !v || !v->IsPlaying()) return;
    showReadOuts(p->CurrentTime(), chord, v->GetChordWindow());
}

}  // namespace museum
