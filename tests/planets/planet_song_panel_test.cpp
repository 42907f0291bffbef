// The Zazuze-4Z song panel in its room: the song tab handed the cards' clicks by the room's
// manager, a new song setting the sync and travel-time sliders from its data while the same
// song again keeps them, path songs walked on the path player forwards and backwards with the
// reverse button for them only, the paths listed by title, the transport, the hover, the
// timings window's text, and the save into a copy of the data set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input_script.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/records/vodavi.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/lmd_planet_gui.hpp"
#include "support/streaming_copy.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;
namespace fs = std::filesystem;

namespace {

class PlanetSongPanel : public p4dtest::Room {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open());
        gui = FindObjectOfType<LmdPlanetGUI>();
        gm = FindObjectOfType<GameManagerP4D>();
        ASSERT_TRUE(gui && gm);
        ASSERT_TRUE(loop.runUntil([this] { return gui->listPopulated; }, 300));
        ASSERT_TRUE(gm->theGUI);
        gm->theGUI->SelectItemQX("ItemMidiSongs");
        loop.step();
    }
    // A click on the song's card, as the pointer gives it, and a frame for the manager.
    void ClickCard(const std::string& folder) {
        GameObject* card = GameObject::Find("Card " + folder);
        ASSERT_TRUE(card) << folder;
        card->GetComponent<LmdSongEntry>()->OnEntryClicked();
        loop.step();
    }
    std::string Status() const { return gui->textLmdStatus->text; }

    StreamingCopy streaming;   // the room reads, and the save writes, a copy of the data set
    LmdPlanetGUI* gui = nullptr;
    GameManagerP4D* gm = nullptr;
};

}  // namespace

TEST(PlanetSongPanelTexts, TravelStepsAndTheTimingsWindow) {
    const struct {
        float seconds;
        int steps;
    } travel[] = {{0.1f, 1}, {3, 8}, {0.625f, 2}, {0.875f, 4}, {0.75f, 3}, {0, 1}};
    for (const auto& c : travel) EXPECT_EQ(LmdPlanetGUI::TravelSteps(c.seconds), c.steps) << c.seconds;

    LmdSongData song;
    EXPECT_EQ(LmdPlanetGUI::TimingsText(song), "(no chord data)");
    song.chords = {{0.4f, 0, "Major", "C"}, {65.9f, 9, "Minor", "Am7"}, {125, 13, "Major", "?"}};
    EXPECT_EQ(LmdPlanetGUI::TimingsText(song), "00:00  C\n01:05  Am\n02:05  ?");
    song.chords.resize(20, {1, 7, "Major", "G"});
    const std::string many = LmdPlanetGUI::TimingsText(song);
    EXPECT_EQ(std::count(many.begin(), many.end(), '\n'), 14) << "fifteen lines";
}

TEST_F(PlanetSongPanel, ANewSongSetsTheSlidersFromItsDataAndTheSameSongAgainKeepsThem) {
    auto* viz = LmdPlanetVisualizer::Instance;
    ASSERT_TRUE(viz && gui->syncSlider && gui->ttgoSlider);
    EXPECT_TRUE(gui->saveButton->activeSelf()) << "saving is offered in this room";

    // A song without a given offset: -1000 ms stands on the slider as it is.
    ClickCard("Riemann_Steps");
    ASSERT_EQ(gui->selectedSong->folderName, "Riemann_Steps");
    EXPECT_FLOAT_EQ(gui->syncSlider->value(), -4);
    EXPECT_EQ(gui->tmpSyncLabel->text, "Sync: -1000ms");
    EXPECT_FLOAT_EQ(viz->audioSyncOffsetSeconds, -1.0f);
    EXPECT_FLOAT_EQ(gui->ttgoSlider->value(), 2);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.5f);
    EXPECT_EQ(gui->tmpTvInfoTitle->text, "Three Small Steps\nThe Tonnetz Walkers");
    EXPECT_EQ(Status(), "Playing: Riemann_Steps");

    // The visitor's sliders: two steps of sync, six quarter seconds of travel.
    gui->syncSlider->setValue(2);
    EXPECT_EQ(gui->tmpSyncLabel->text, "Sync: +500ms");
    EXPECT_FLOAT_EQ(viz->audioSyncOffsetSeconds, 0.5f);
    gui->ttgoSlider->setValue(6);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 1.5f);
    EXPECT_FLOAT_EQ(gm->TtGoBar->Value(), 6) << "the View tab's bar follows";

    ClickCard("Riemann_Steps");
    EXPECT_FLOAT_EQ(gui->syncSlider->value(), 2);
    EXPECT_FLOAT_EQ(viz->audioSyncOffsetSeconds, 0.5f);
    EXPECT_FLOAT_EQ(gui->ttgoSlider->value(), 6);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 1.5f);

    // Another song: its own 120 ms and 0.75 s.
    ClickCard("Fifths_Wheel");
    EXPECT_FLOAT_EQ(viz->audioSyncOffsetSeconds, 0.12f);
    EXPECT_EQ(gui->tmpSyncLabel->text, "Sync: +120ms");
    EXPECT_FLOAT_EQ(gui->ttgoSlider->value(), 3);
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.75f);
    // The first chord is placed at once.
    const LmdChordEvent& first = gui->selectedSong->chords.front();
    EXPECT_FLOAT_EQ(Pilot::Alpha1, -DrawAny::AngleForChord(first.rootNote, first.quality != "Major").x);

    // Outside the song tab, the manager leaves the cards' flag to others.
    gm->theGUI->SelectItemQX("ItemMoves");
    loop.step();
    Vodavi::lastButtonName = "Borrowed_Light";
    Vodavi::HorizontalMovieCardClicked = true;
    loop.step(2);
    EXPECT_EQ(gui->selectedSong->folderName, "Fifths_Wheel");
    EXPECT_TRUE(Vodavi::HorizontalMovieCardClicked);
    Vodavi::HorizontalMovieCardClicked = false;
}

TEST_F(PlanetSongPanel, ASongStillLoadingWhenAnotherIsChosenNeverStarts) {
    LogCapture log;
    ClickCard("Riemann_Steps");
    ClickCard("Borrowed_Light");
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("StartPlayback called: Borrowed_Light"); }, 600));
    loop.step(5);
    EXPECT_TRUE(log.contains("[LmdPlanetVisualizer] PlaySong: 'Riemann_Steps' was superseded while it loaded."));
    EXPECT_FALSE(log.contains("StartPlayback called: Riemann_Steps"));
}

TEST_F(PlanetSongPanel, PathSongsAreWalkedForwardsOrBackAndListedByTitle) {
    LmdPathPlayer* path = gui->pathPlayer.get();
    ASSERT_TRUE(path);
    EXPECT_FALSE(gui->reverseButtonGo->activeSelf());

    gui->OnFilterPaths();
    Transform* list = gui->listVerticalLMD->transform();
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->GetChild(0)->gameObject()->name(), "Card Demo_Hexatonic") << "Hexatonic Cycle before Thirds on the Torus";
    EXPECT_EQ(list->GetChild(1)->gameObject()->name(), "Card Demo_Notes");

    ClickCard("Demo_Notes");
    EXPECT_TRUE(gui->reverseButtonGo->activeSelf());
    EXPECT_TRUE(path->IsPlaying);
    EXPECT_FALSE(LmdPlanetVisualizer::Instance->IsPlaying());
    EXPECT_EQ(Status(), "Playing path: Demo_Notes");
    EXPECT_EQ(gui->tmpPlayPauseLabel->text, "Stop");
    EXPECT_FLOAT_EQ(Pilot::timeToGo, 0.6f);

    LogCapture log;
    gui->OnReverseButtonClicked();
    EXPECT_TRUE(log.contains("[LmdPlanetGUI] Reverse mode: True"));
    EXPECT_NEAR(gui->reverseButtonIcon->localEulerAngles().z, 180, 0.01f);
    EXPECT_TRUE(path->IsPlaying) << "a running walk goes on";
    ClickCard("Demo_Notes");
    EXPECT_EQ(Status(), "Playing path: Demo_Notes (reverse)");
    EXPECT_TRUE(path->IsPlaying);

    // Hovering another card: its info, but the TV title and the timings stay the song's.
    const std::string tvTitle = gui->tmpTvInfoTitle->text, timings = gui->tmpJsonTimings->text;
    auto* other = GameObject::Find("Card Demo_Hexatonic")->GetComponent<LmdSongEntry>();
    other->onHover(other->song);
    EXPECT_EQ(gui->tmpInfoTitle->text, "Hexatonic Cycle");
    EXPECT_EQ(gui->tmpTvInfoTitle->text, tvTitle);
    EXPECT_EQ(gui->tmpJsonTimings->text, timings);

    gui->OnStopClicked();
    EXPECT_FALSE(path->IsPlaying);
    EXPECT_EQ(Status(), "Stopped");
    EXPECT_EQ(gui->tmpPlayPauseLabel->text, "Play");
    EXPECT_TRUE(Pilot::songStopClicked);

    // Play walks the selected path again; a MIDI song hides the reverse button.
    gui->OnPlayPauseClicked();
    EXPECT_TRUE(path->IsPlaying);
    gui->OnPlayPauseClicked();
    EXPECT_FALSE(path->IsPlaying);
    gui->OnFilterAll();
    ClickCard("Borrowed_Light");
    EXPECT_FALSE(gui->reverseButtonGo->activeSelf());
    EXPECT_FALSE(path->IsPlaying);
}

TEST_F(PlanetSongPanel, TheSaveWritesTheSlidersIntoTheSongsManifest) {
    ClickCard("Fifths_Wheel");
    gui->syncSlider->setValue(-2);
    gui->ttgoSlider->setValue(5);
    gui->OnSaveSyncClicked();
    EXPECT_EQ(Status(), "Saved: audioSync=-500ms  ttgo=1250ms");
    const auto m = Json::Parse(ReadText(streaming / "zelm_dataset/Fifths_Wheel/manifest.json"));
    ASSERT_TRUE(m);
    EXPECT_EQ((*m)["audioSync"].get<int>(), -500);
    EXPECT_EQ((*m)["ttgo"].get<int>(), 1250);
    EXPECT_TRUE((*m)["ttgoPresent"].get<bool>());
    EXPECT_EQ(gui->selectedSong->audioSyncMs, -500);
    EXPECT_FLOAT_EQ(gui->selectedSong->ttgo, 1.25f);

    // With nothing chosen there is nothing to save.
    gui->selectedSong.reset();
    gui->OnSaveSyncClicked();
    EXPECT_EQ(Status(), "No song selected — nothing to save.");
}

TEST_F(PlanetSongPanel, TheTimingsWindowOpensWithF7AndTheAnglesAreShown) {
    ClickCard("Riemann_Steps");
    EXPECT_FALSE(gui->jsonTimingsPanel->activeSelf());
    ScriptedInput::KeyDown(Key::F7);
    loop.step();
    ScriptedInput::KeyUp(Key::F7);
    loop.step();
    EXPECT_TRUE(gui->jsonTimingsPanel->activeSelf());
    EXPECT_TRUE(gui->tmpJsonTimings->text.starts_with("00:0")) << gui->tmpJsonTimings->text;
    loop.step(2);
    const std::string alpha = Format("{0:F1}", Pilot::Alpha), theta = Format("{0:F1}", Pilot::Theta);
    EXPECT_EQ(gui->tmpCurAlpha->text, "α: " + alpha);
    EXPECT_EQ(gui->tmpCurTheta->text, "θ: " + theta);
    EXPECT_EQ(gui->tmpTvInfo->text, "α: " + alpha + "\nθ: " + theta + "\n" + LmdPlanetVisualizer::Instance->CurrentChordName());
}
