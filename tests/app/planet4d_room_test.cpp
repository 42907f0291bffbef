// The Zazuze-4Z room as a visitor meets it: through the hub's door, each display mode chosen
// on the panel with a picture of it, a MIDI song of the data set played from its card once
// the SoundFont is ready (the torus turning to each chord on time, the music heard), a path
// song walked in reverse, the sync saved into a copy of the data set, and back to the hub;
// and a favourite of the room chosen in the hub, which applies its view and mode and then
// plays its song. ZELM_KEEP_RENDERS=<folder> keeps the pictures there.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/audio/audio_system.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "hub_fixture.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/lmd_planet_gui.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "services/favorites/explore_tab.hpp"
#include "support/measures.hpp"
#include "support/streaming_copy.hpp"

using namespace engine;
using namespace museum;
using Pilot = DodovuPilotP4D;
namespace fs = std::filesystem;

namespace {

float Turn(float v) { return std::fmod(std::fmod(v, 360.0f) + 360.0f, 360.0f); }

class Planet4DVisit : public hubtest::HubFixture {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        Pilot::ResetForTests();
    }
    // Frames, with real time for the loading workers, until the songs and the SoundFont are in.
    bool WaitSongsAndSoundFont() {
        for (int i = 0; i < 3000; ++i) {
            MidiSongPlayer* p = MidiSongPlayer::Instance();
            if (LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded && p && p->SoundFontSettled())
                return p->midiFilePlayer->soundFontReady();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.step();
        }
        return false;
    }
    // A picture of the room with the menu put away (F1), kept when asked; the menu comes back.
    Bitmap Picture(RenderSystem* render, const std::string& name) {
        auto key = [this] {
            ScriptedInput::KeyDown(Key::F1);
            loop.step();
            ScriptedInput::KeyUp(Key::F1);
            loop.step();
        };
        key();
        // Only the frames of a picture are drawn (the one before it too, as in a run that
        // draws every frame): the room's own steps are what the rest of the test checks.
        render->setDrawing(true);
        loop.step(2);
        render->setDrawing(false);
        Bitmap img = render->captureScreen();
        if (const char* keep = std::getenv("ZELM_KEEP_RENDERS"); keep && *keep)
            img.WritePNG(std::string(keep) + "/planet4d-" + name + ".png");
        key();
        return img;
    }
    void ClickCard(const std::string& folder) {
        GameObject* card = GameObject::Find("Card " + folder);
        ASSERT_TRUE(card) << folder;
        Click(card, 2);
    }

    StreamingCopy streaming;   // the room reads, and the save writes, a copy of the streaming folder
};

}  // namespace

TEST_F(Planet4DVisit, TheModesASongOnTimeAPathInReverseAndASavedSyncThenBackToTheHub) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    render->setDrawing(false);
    startMuseum();
    loop.step(3);
    ASSERT_NO_FATAL_FAILURE(WalkThroughDoor(4));
    loop.step(5);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "4Planet4D");

    // Each mode from its button, with its caption, and a picture of the drawing in it.
    Click("ItemMoves");
    const char* buttons[7] = {"ModeNotes", "ModeChords", "ModeChicken", "ModeTrune", "ModeVosk", "ModeTonnetze", "ModeJQZ"};
    auto* caption = GameObject::Find("ModeCaption")->GetComponent<ui::TextBase>();
    for (int m = 0; m < 7; ++m) {
        Click(buttons[m]);
        EXPECT_EQ(Pilot::currentMode, m) << buttons[m];
        EXPECT_EQ(caption->text, GameManagerP4D::GetModeCreator(m));
        const Bitmap img = Picture(render, std::to_string(m) + "-" + buttons[m]);
        EXPECT_GT(testsupport::DistinctColours(img), 12) << buttons[m];
    }
    Click("ModeChords");
    EXPECT_EQ(Pilot::currentMode, 1);

    // A song of the data set from its card: each chord turns the torus a travel time before
    // its time (the song has no offset), and faces the visitor when it sounds.
    ASSERT_TRUE(WaitSongsAndSoundFont());
    Click("ItemMidiSongs");
    auto* gui = FindObjectOfType<LmdPlanetGUI>();
    auto* viz = LmdPlanetVisualizer::Instance;
    ASSERT_TRUE(gui && viz);
    AudioSystem* audio = AudioSystem::Current();
    ASSERT_TRUE(audio);
    audio->StartCapture();
    ClickCard("Borrowed_Light");
    ASSERT_TRUE(loop.runUntil([viz] { return viz->IsPlaying(); }, 60));
    EXPECT_EQ(gui->textLmdStatus->text, "Playing: Borrowed_Light");
    EXPECT_FLOAT_EQ(viz->audioSyncOffsetSeconds, 0);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.5f);
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    const auto& chords = viz->CurrentSong()->chords;
    const float start = player->CurrentTime() - viz->SongElapsedTime();
    int seen = viz->CurrentChordIndex(), fired = 0, faced = 0;
    float firedAt = 0;
    bool pictured = false;
    for (int frame = 0; frame < 60 * 12 && viz->IsPlaying(); ++frame) {
        loop.step();
        const int i = viz->CurrentChordIndex();
        if (i != seen && viz->IsPlaying()) {
            seen = i;
            ++fired;
            firedAt = player->CurrentTime();
            const float due = start + chords[static_cast<std::size_t>(i)].timestamp - 0.5f;
            EXPECT_NEAR(firedAt, due, 1.5f / 60) << "chord " << i;
        }
        // A travel time after it fired, the chord faces the visitor.
        if (fired > 0 && viz->IsPlaying() && player->CurrentTime() > firedAt + 0.5f + 3.0f / 60) {
            const LmdChordEvent& e = chords[static_cast<std::size_t>(viz->CurrentChordIndex())];
            const Vector2 place = DrawAny::AngleForChord(e.rootNote, e.quality != "Major");
            EXPECT_NEAR(Turn(Pilot::Alpha + place.x + 0.25f), 0.25f, 0.5f) << e.rawSymbol;
            EXPECT_NEAR(Turn(Pilot::Theta + place.y + 0.25f), 0.25f, 0.5f) << e.rawSymbol;
            ++faced;
        }
        if (fired == 2 && !pictured) {
            pictured = true;
            render->renderFrame();
            const Bitmap img = render->captureScreen();   // with the song tab open
            if (const char* keep = std::getenv("ZELM_KEEP_RENDERS"); keep && *keep)
                img.WritePNG(std::string(keep) + "/planet4d-song-tab.png");
            EXPECT_EQ(gui->tmpCurrentChord->text, viz->CurrentChordName());
        }
    }
    EXPECT_GE(fired, 3);
    EXPECT_GT(faced, 0);
    EXPECT_GT(testsupport::PeakOf(audio->TakeCapture()), 0.01f) << "the song is heard";
    EXPECT_EQ(gui->tmpPlayPauseLabel->text, "Stop");
    Click("OnStopClicked");
    EXPECT_FALSE(viz->IsPlaying());
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_EQ(gui->textLmdStatus->text, "Stopped");

    // A path song backwards: the walk starts at its last chord.
    ClickCard("Demo_Hexatonic");
    ASSERT_TRUE(gui->reverseButtonGo->activeSelf());
    Click("OnReverseButtonClicked");
    EXPECT_TRUE(gui->reverseMode);
    ClickCard("Demo_Hexatonic");
    EXPECT_EQ(gui->textLmdStatus->text, "Playing path: Demo_Hexatonic (reverse)");
    EXPECT_TRUE(gui->pathPlayer->IsPlaying);
    const LmdChordEvent& last = gui->selectedSong->chords.back();
    const Vector2 lastPlace = DrawAny::AngleForChord(last.rootNote, last.quality != "Major");
    EXPECT_NEAR(Turn(Pilot::Alpha + lastPlace.x + 0.25f), 0.25f, 0.5f);
    EXPECT_NEAR(Turn(Pilot::Theta + lastPlace.y + 0.25f), 0.25f, 0.5f);
    loop.step(120);
    EXPECT_NE(gui->selectedSong->chords.size(), 0u);
    Click("OnStopClicked");
    EXPECT_FALSE(gui->pathPlayer->IsPlaying);

    // The sync, two steps later, saved with the travel time into the copy's manifest.
    ClickCard("Fifths_Wheel");
    gui->syncSlider->setValue(2);
    Click("OnSaveSyncClicked");
    EXPECT_EQ(gui->textLmdStatus->text, "Saved: audioSync=500ms  ttgo=750ms");
    const auto manifest = Json::Parse(ReadText(streaming / "zelm_dataset/Fifths_Wheel/manifest.json"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ((*manifest)["audioSync"].get<int>(), 500);
    EXPECT_EQ((*manifest)["ttgo"].get<int>(), 750);

    // Escape: back to the hub, the song stopped.
    ScriptedInput::KeyDown(Key::Escape);
    loop.step();
    ScriptedInput::KeyUp(Key::Escape);
    ASSERT_TRUE(loop.runUntil([] { return Vodavi::InHub(); }, 400));
    loop.step(3);
    EXPECT_FALSE(LmdPlanetVisualizer::IsLmdActive);
}

TEST_F(Planet4DVisit, AFavouriteChosenInTheHubAppliesItsViewAndModeThenPlaysItsSong) {
    LogCapture log;
    startMuseum();
    loop.step(3);
    ASSERT_NO_FATAL_FAILURE(ChooseFavourite("Hexatonic Graph"));
    ASSERT_TRUE(loop.runUntil([] { return SceneManager::GetActiveScene().buildIndex() == 4; }, 5));
    loop.step(2);
    EXPECT_EQ(Pilot::currentMode, 4) << "the hexatonic mode";
    EXPECT_TRUE(Pilot::showPlanets && Pilot::showMinors && Pilot::showMajors);
    bool playing = false;
    for (int i = 0; i < 3000 && !playing; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop.step();
        playing = LmdPlanetVisualizer::Instance && LmdPlanetVisualizer::Instance->IsPlaying();
    }
    ASSERT_TRUE(playing);
    EXPECT_EQ(LmdPlanetVisualizer::Instance->CurrentSong()->folderName, "Riemann_Steps");
    EXPECT_FALSE(log.contains("did not start '")) << "never asked before the SoundFont was ready";
}
