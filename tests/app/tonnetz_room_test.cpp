// The Tonnetz room as a visitor meets it: through the hub's door, a click on a song card once
// the SoundFont is ready, the music heard and the follower gliding chord by chord on the MIDI
// clock with the strip and read-outs following, and Stop; and a favourite of the room chosen
// in the hub's Explore tab, which reopens its song.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "hub_fixture.hpp"
#include "rooms/planets/lmd_song_panel.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "services/favorites/explore_tab.hpp"
#include "services/favorites/favorites.hpp"
#include "support/measures.hpp"

using namespace engine;
using namespace museum;

namespace {

class TonnetzVisit : public hubtest::HubFixture {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        LmdTonnetzVisualizer::OnPath = false;
    }
    // Frames, with real time for the loading workers, until the songs and the SoundFont are in.
    bool WaitSongsAndSoundFont() {
        for (int i = 0; i < 3000; ++i) {
            MidiSongPlayer* p = MidiSongPlayer::Instance();
            MidiFilePlayer* f = p ? p->midiFilePlayer.get() : nullptr;
            const bool loaded = LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded;
            if (loaded && f && f->soundFontReady()) return true;
            if (f && f->soundFont() && f->soundFont()->failed()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.step();
        }
        return false;
    }
};

}  // namespace

TEST_F(TonnetzVisit, ACardPlaysTheSongTheFollowerGlidesOnTheMidiClockAndStopResetsTheReadOuts) {
    startMuseum();
    loop.step(3);
    ASSERT_NO_FATAL_FAILURE(WalkThroughDoor(2));
    loop.step(5);
    ASSERT_TRUE(WaitSongsAndSoundFont());
    auto* vis = LmdTonnetzVisualizer::Instance;
    auto* gui = FindObjectOfType<LmdTonnetzGUI>();
    ASSERT_TRUE(vis && gui);

    Click("ItemMidiSongs");
    GameObject* card = GameObject::Find("Card Riemann_Steps");
    ASSERT_TRUE(card);
    AudioSystem* audio = AudioSystem::Current();
    ASSERT_TRUE(audio);
    audio->StartCapture();
    Click(card, 1);
    ASSERT_TRUE(loop.runUntil([vis] { return vis->isPlaying(); }, 30));
    EXPECT_EQ(gui->textLmdStatus->text, "Playing: Riemann_Steps");
    EXPECT_TRUE(MusicState::Shared()->isMidiDrivingAnimation);
    loop.step();
    ASSERT_TRUE(gui->tmpPlayPauseLabel) << "the label of a button on a tab hidden as it was built";
    EXPECT_EQ(gui->tmpPlayPauseLabel->text, "Pause");
    LmdSongData* song = vis->currentSong();
    ASSERT_TRUE(song);
    ASSERT_GE(song->chords.size(), 4u);

    // Chord i fires once the clock passes its own time less the travel time; each glide
    // ends on its chord; the strip and the read-out name the current chord.
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    Transform* follower = vis->tonnetzFollowerRoot->transform();
    int last = vis->chordIndex(), changes = 0, landed = 0;
    for (int frame = 0; frame < 60 * 8 && vis->isPlaying(); ++frame) {
        loop.step();
        const int i = vis->chordIndex();
        const bool changed = i != last;
        if (changed) {
            const float due = song->chords[static_cast<std::size_t>(i)].timestamp - vis->dtMinus;
            EXPECT_NEAR(player->CurrentTime(), due, 0.05f) << "chord " << i;
            EXPECT_EQ(i, last + 1) << "chord by chord";
            last = i;
            ++changes;
        }
        if (!vis->isMoving() && changes > 0) {
            const LmdChordEvent& e = song->chords[static_cast<std::size_t>(i)];
            EXPECT_LT(Distance(follower->position(), vis->ChordPosition(e.rootNote, e.quality)), 1e-3f);
            ++landed;
        }
        if (vis->isPlaying() && !changed) {   // the panel may read the chord before it moves on
            const std::string name = vis->CurrentChordName();
            EXPECT_EQ(gui->tmpCurrentChord->text, name);
            EXPECT_EQ(gui->tmpChordCurrent->text, name.empty() ? "" : "<b>" + name + "</b>");
        }
    }
    EXPECT_GE(changes, 3);
    EXPECT_GT(landed, 0);
    EXPECT_GT(testsupport::PeakOf(audio->TakeCapture()), 0.01f) << "the song is heard";
    EXPECT_TRUE(gui->tmpCurrentTime->text.starts_with("0:0")) << gui->tmpCurrentTime->text;

    Click("ButtonStop", 1);
    EXPECT_FALSE(vis->isPlaying());
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_EQ(gui->textLmdStatus->text, "Stopped");
    EXPECT_EQ(gui->tmpCurrentChord->text, "");
    EXPECT_EQ(gui->tmpChordCurrent->text, "");
    EXPECT_TRUE(gui->tmpCurrentTime->text.starts_with("0:00 / ")) << gui->tmpCurrentTime->text;
    EXPECT_TRUE(vis->tonnetzFollowerRoot->activeSelf()) << "the follower stays where it stopped";
}

TEST_F(TonnetzVisit, AFavouriteChosenInTheHubReopensItsSongOnceTheSoundFontIsReady) {
    LogCapture log;
    startMuseum();
    loop.step(3);
    ASSERT_NO_FATAL_FAILURE(ChooseFavourite("Tonnetz Wide View"));
    ASSERT_TRUE(loop.runUntil([] { return SceneManager::GetActiveScene().buildIndex() == 2; }, 5));
    // Frames with real time go by; the applicator itself waits for the SoundFont.
    bool playing = false;
    for (int i = 0; i < 3000 && !playing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop.step();
        playing = LmdTonnetzVisualizer::Instance && LmdTonnetzVisualizer::Instance->isPlaying();
    }
    ASSERT_TRUE(playing);
    LmdTonnetzVisualizer* vis = LmdTonnetzVisualizer::Instance;
    EXPECT_EQ(vis->currentSong()->folderName, "Riemann_Steps");
    EXPECT_FALSE(log.contains("did not start on the MIDI player")) << "never asked before the SoundFont was ready";
    EXPECT_FLOAT_EQ(VodaviTonnetz::dMax1, 600.0f);

    // The song panel takes the favourite's song for its own: its length in the read-out, its
    // name in the info, and the one transport button that pauses and resumes it.
    loop.step(2);
    auto* gui = FindObjectOfType<LmdTonnetzGUI>();
    ASSERT_TRUE(gui);
    const std::string length = songpanel::MinutesSeconds(vis->currentSong()->duration_seconds);
    ASSERT_NE(length, "0:00");
    EXPECT_TRUE(gui->tmpCurrentTime->text.ends_with(" / " + length)) << gui->tmpCurrentTime->text;
    EXPECT_EQ(gui->tmpInfoTitle->text, songpanel::TitleOr(*vis->currentSong()));
    int pauseCaptions = 0;
    for (auto* t : GameObject::FindIncludingInactive("MidiSongsTab")->GetComponentsInChildren<ui::TextBase>(true))
        pauseCaptions += t->text == "Pause";
    EXPECT_EQ(pauseCaptions, 1) << "one button reads Pause while the song plays";
    EXPECT_EQ(gui->tmpPlayPauseLabel->text, "Pause");
    gui->OnPlayPauseClicked();
    EXPECT_TRUE(vis->isPaused());
    EXPECT_EQ(gui->tmpPlayPauseLabel->text, "Play");
    gui->OnPlayPauseClicked();
    EXPECT_FALSE(vis->isPaused());
    EXPECT_TRUE(vis->isPlaying());
}
