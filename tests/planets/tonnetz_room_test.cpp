// The Tonnetz room as the museum builds it: the firing rule, the copies and the chord places,
// the live setters, a song followed on the MIDI clock with the sync slider, the TV camera and
// the ride, a song asked for before the SoundFont is ready, and the song cards' filters,
// clicks and shortened titles.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <unistd.h>

#include "engine/audio/audio_system.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/lmd_song_panel.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/tonnetz_room.hpp"
#include "rooms/planets/tonnetz_scene.hpp"
#include "support/measures.hpp"
#include "support/room_scenes.hpp"

using namespace engine;
using namespace museum;

namespace {

// These tests run the built room in fixed frames with an audio output that plays nothing aloud,
// and judge it by public state, captured sound and log lines. The fixture's Open comes first in
// each room test: it installs the systems, starts the scene and fills the pointers the helpers
// use. Playback tests then wait for the song data and the SoundFont, make a song with known chord
// times, and compare the chord index with the MIDI clock. The loader's song list is shared by the
// room's parts, so a test that changes the list changes what the panel shows.
std::vector<LmdChordEvent> Chords(std::initializer_list<float> times) {
    std::vector<LmdChordEvent> c;
    int root = 0;
    // Roots count up from 0 and wrap at 12, so five times give major chords on 0, 1, 2, 3 and 4,
    // and neighbours differ in root.
    for (float t : times) c.push_back({t, root++ % 12, "Major", ""});
    return c;
}

class TonnetzRoom : public ::testing::Test {
protected:
    // Builds the room (`edit` may change the scene after the builder) and runs three frames.
    void Open(SceneBuilder edit = nullptr) {
        // Static state outlives a test, so it is put back before the scene is built and can read
        // it.
        DodovuPilotP4D::ResetForTests();
        LmdTonnetzVisualizer::OnPath = false;
        Vodavi::HorizontalMovieCardClicked = false;
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        audio = &AudioSystem::Install(AudioOutput::NullStepped, 48000);
        roomtest::InstallRoom(2, "2Tonnetz", [edit](Scene& scene) {
            BuildTonnetzScene(scene);
            if (edit) edit(scene);
        });
        // The index is the one the room was installed under above.
        loop.start(2);
        loop.step(3);
        vis = LmdTonnetzVisualizer::Instance;
        gui = FindObjectOfType<LmdTonnetzGUI>();
        ASSERT_TRUE(vis);
        ASSERT_TRUE(gui);
    }
    // The song tab, selected as a click on it selects it.
    void ShowSongsTab() {
        FindObjectOfType<ListSelectionHelper>()->SelectItemQX("ItemMidiSongs");
        loop.step();
    }
    // Each turn sleeps 5 ms of real time and steps one frame, so the wait is given up after some
    // 15 seconds. A SoundFont that has failed ends it early.
    bool WaitSongsAndSoundFont() {
        MidiSongPlayer* p = MidiSongPlayer::Instance();
        for (int i = 0; i < 3000; ++i) {
            MidiFilePlayer* f = p ? p->midiFilePlayer.get() : nullptr;
            const bool loaded = LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded;
            if (loaded && f && f->soundFont() && (f->soundFontReady() || f->soundFont()->failed())) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            loop.step();
        }
        // The loop also ends on failure or when its turns run out, so readiness is asked again
        // here.
        return p && p->midiFilePlayer && p->midiFilePlayer->soundFontReady() && LmdJsonLoader::Instance->IsLoaded;
    }
    // The first song with this folder name wins; the result is null when there is none.
    std::shared_ptr<LmdSongData> Song(const std::string& folder) {
        for (auto& s : LmdJsonLoader::Instance->Songs)
            if (s->folderName == folder) return s;
        return nullptr;
    }
    // A playable song of the data set with its chords replaced by `chords`, no sync offset.
    std::shared_ptr<LmdSongData> TimedSong(std::vector<LmdChordEvent> chords) {
        std::shared_ptr<LmdSongData> music = Song("Riemann_Steps");
        // The MIDI bytes are loaded into the data set's song before it is copied, so that the copy
        // already has them.
        LmdJsonLoader::Instance->StartRoutine(LmdJsonLoader::Instance->LoadMidiBytesForSong(music.get()));
        loop.step(2);
        // Changing a copy leaves the data set's own song with its real chords.
        auto song = std::make_shared<LmdSongData>(*music);
        song->folderName = "Timed";
        song->chords = std::move(chords);
        // With no offset and 0.5 s of travel a chord is due 0.5 s before its time: one at 4 s is
        // left for at 3.5 s.
        song->audioSyncMs = 0;
        song->ttgo = 0.5f;
        LmdJsonLoader::Instance->Songs.push_back(song);
        return song;
    }
    float Clock() const { return MidiSongPlayer::Instance()->CurrentTime(); }
    // Frames until the chord index reaches `index`; the MIDI clock then (-1 when it never does).
    float ClockWhenIndex(int index, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            loop.step();
            // Reaching a later index counts too. Playback that ends early also returns its clock,
            // so -1 means only that the frames ran out.
            if (vis->chordIndex() >= index || !vis->isPlaying()) return Clock();
        }
        return -1;
    }

    // A frame lasts a sixtieth of a second, so 30 steps are half a second.
    TestLoop loop{1.0f / 60};
    AudioSystem* audio = nullptr;
    LmdTonnetzVisualizer* vis = nullptr;
    LmdTonnetzGUI* gui = nullptr;
};

}  // namespace

TEST(TonnetzShortening, CutsCodePointsIntoValidTextEndingInAnEllipsis) {
    EXPECT_EQ(songpanel::Shorten("Short", 12), "Short");
    EXPECT_EQ(songpanel::Shorten("Exactly 12 c", 12), "Exactly 12 c");
    // Five code points and the ellipsis make six. Ä takes two bytes in UTF-8, so a cut by bytes
    // would come out at another place.
    const std::string cut = songpanel::Shorten("Ärger über Größe", 6);
    EXPECT_EQ(cut, "Ärger…");
    EXPECT_EQ(Str::Length(cut), 6u);
    EXPECT_EQ(Str::Encode(Str::Decode(cut)), cut) << "valid UTF-8";
    // 125.7 s is 2 minutes and 5.7 seconds; the fraction is dropped, not rounded up to 2:06.
    EXPECT_EQ(songpanel::MinutesSeconds(125.7f), "2:05");
    EXPECT_EQ(songpanel::Duration(0), "00:00");
    // Both values fit 2 * atan(18 / f) in degrees: 18 / 24 is 0.75, whose angle of 36.87 doubles
    // to 73.74.
    EXPECT_NEAR(songpanel::FieldOfView(50), 39.6f, 0.01f);
    EXPECT_NEAR(songpanel::FieldOfView(24), 73.74f, 0.01f);
}

TEST_F(TonnetzRoom, CopiesStandInGroupsAndAMinorChordOnNineLiesAtItsTablePointOnTheTarget) {
    Open();
    SpawnTonnetz* spawner = FindObjectOfType<SpawnTonnetz>();
    ASSERT_TRUE(spawner && spawner->TargetClone());
    EXPECT_EQ(spawner->TargetClone()->position(), Vector3(25, 0, 27.5f));
    EXPECT_EQ(vis->target(), spawner->TargetClone());
    for (int g = 0; g < 5; ++g)
        for (int i = 0; i < 4; ++i) {
            GameObject* copy = GameObject::Find("Tonnetz " + std::to_string(g) + "." + std::to_string(i));
            ASSERT_TRUE(copy) << g << "." << i;
            EXPECT_EQ(copy->transform()->position(), SpawnTonnetz::CopyPosition(g, i));
        }
    EXPECT_EQ(SpawnTonnetz::CopyPosition(4, 3), Vector3(95, 0, 32.5f));

    // An offset other than zero shows that it is added in the copy's own space, before the
    // transform to the world.
    vis->followerOffset = {0.1f, 0, -0.2f};
    const Vector3 expected = spawner->TargetClone()->TransformPoint(Vector3(-1.397f, -0.5f, -0.253f) + vis->followerOffset);
    const Vector3 got = vis->ChordPosition(9, "Minor");
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
    EXPECT_EQ(vis->ChordPosition(12, "Minor"), Vector3(0)) << "outside the table: the origin";

    // A group index outside 0..4 names no copy.
    auto* other = GameObject::Create("Other")->AddComponent<SpawnTonnetz>();
    // Sharing the prefab leaves the group index as the reason why no target is found.
    other->planetPrefab = spawner->planetPrefab;
    other->targetGroupIndex = 5;
    loop.step();
    EXPECT_EQ(other->TargetClone(), nullptr);
}

TEST_F(TonnetzRoom, LiveSettersIgnoreANoughtTravelTimeAndTheNamedControlsAreBound) {
    Open();
    // Neither 0 nor -1 may replace the 0.5 s that both fields hold from the start.
    vis->SetTravelTimeSeconds(0);
    vis->SetTravelTimeSeconds(-1);
    EXPECT_FLOAT_EQ(vis->dtMinus, 0.5f);
    EXPECT_FLOAT_EQ(vis->moveDuration, 0.5f);
    // The lookup includes inactive objects, since the song tab has not been opened yet.
    auto* ttgo = GameObject::FindIncludingInactive("ttGo")->GetComponent<ui::Slider>();
    ttgo->setValue(0.8f);
    EXPECT_FLOAT_EQ(vis->dtMinus, 0.8f);
    EXPECT_FLOAT_EQ(vis->moveDuration, 0.8f);
    auto* sync = GameObject::FindIncludingInactive("sync")->GetComponent<ui::Slider>();
    // Two steps make 0.5 s, so one step is 0.25 s. The value is set before the tab is shown, and
    // showing it must neither lose the value nor bind the slider again.
    sync->setValue(2);
    ShowSongsTab();
    EXPECT_FLOAT_EQ(vis->audioSyncSeconds(), 0.5f);
    EXPECT_EQ(sync->onValueChanged.GetPersistentEventCount(), 1) << "bound once";
    GameObject::FindIncludingInactive("ButtonStop")->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(gui->textLmdStatus->text, "Stopped");
}

TEST_F(TonnetzRoom, ASongFollowsTheMidiClockTheSyncMovesLaterChordsEarlierAndTheRideKeepsItsHeight) {
    Open();
    ASSERT_TRUE(WaitSongsAndSoundFont());
    auto song = TimedSong(Chords({2, 4, 6, 8, 10}));
    // Capture starts before the song, so that its buffer holds the music from the first note.
    audio->StartCapture();
    vis->StartRoutine(vis->PlaySong(song.get()));
    loop.step();
    ASSERT_TRUE(vis->isPlaying());
    EXPECT_TRUE(MusicState::Shared()->isMidiDrivingAnimation);
    // Chord 0 is current at once, although its time is 2 s.
    EXPECT_EQ(vis->chordIndex(), 0);

    EXPECT_NEAR(ClockWhenIndex(1), 3.5f, 0.05f) << "chord 1 (at 4 s) is left for 0.5 s early";
    // The sync changes only after chord 1 has fired. Chord 2 at 6 s then loses 0.5 s for travel
    // and 0.5 s for sync, which gives 5.0 s.
    vis->SetAudioSyncSteps(2);
    EXPECT_NEAR(ClockWhenIndex(2), 5.0f, 0.05f) << "+2 steps: the next chord 0.5 s earlier";
    EXPECT_GT(testsupport::PeakOf(audio->TakeCapture()), 0.01f) << "the music sounds";

    // The TV camera follows the follower, and with TV follow off stays at its fixed place.
    loop.step(40);
    Transform* cam = vis->secondCamera.get();
    Transform* follower = vis->tonnetzFollowerRoot->transform();
    // The 40 frames before this, about 0.67 s, outlast the 0.5 s of travel, so the follower has
    // arrived when the two are compared.
    EXPECT_NEAR(cam->position().x, follower->position().x, 1e-3f);
    vis->SetCam2FromTV(false);
    loop.step(30);
    EXPECT_EQ(cam->position(), vis->cam2FixedPosition);

    // After a stop the follower stays where it was, and riding along still pulls the rig.
    vis->StopPlayback();
    EXPECT_FALSE(vis->isPlaying());
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);
    loop.step(2);
    EXPECT_TRUE(vis->tonnetzFollowerRoot->activeSelf());
    Transform* rig = vis->playerRig.get();
    const float height = rig->position().y;
    // Heights are set to zero so that the distance is measured along the floor; the rig's height
    // is checked by itself below.
    const float before = Distance(Vector3(rig->position().x, 0, rig->position().z),
                                  Vector3(follower->position().x, 0, follower->position().z));
    vis->SetOnPath(true);
    loop.step(30);
    const float after = Distance(Vector3(rig->position().x, 0, rig->position().z),
                                 Vector3(follower->position().x, 0, follower->position().z));
    // A rig that starts less than 1.5 m away can close only the gap it has, hence the minimum.
    EXPECT_NEAR(before - after, std::min(before, 1.5f), 0.05f) << "3 m/s for half a second";
    EXPECT_FLOAT_EQ(rig->position().y, height);
    vis->SetOnPath(false);
}

TEST_F(TonnetzRoom, ASongAskedForBeforeTheSoundFontIsReadyLeavesTheVisualiserIdle) {
    // A SoundFont that never becomes ready (here: one that cannot be read).
    const std::string broken = (std::filesystem::temp_directory_path() /
                                ("zelm-tonnetz-broken-" + std::to_string(::getpid()) + ".sf2")).string();
    { std::ofstream(broken) << "this is not a SoundFont"; }
    ::setenv("ZELM_SOUNDFONT", broken.c_str(), 1);
    // The variable is set only while the room opens, so later tests in this process do not get the
    // broken file.
    Open();
    ::unsetenv("ZELM_SOUNDFONT");
    while (!LmdJsonLoader::Instance->IsLoaded) loop.step();
    // Without this the checks below could fail or pass for another reason than the missing
    // SoundFont.
    ASSERT_FALSE(MidiSongPlayer::Instance()->midiFilePlayer->soundFontReady());
    LogCapture log;
    vis->StartRoutine(vis->PlaySong(Song("Borrowed_Light").get()));
    loop.step(3);
    EXPECT_FALSE(vis->isPlaying());
    EXPECT_FALSE(MusicState::Shared()->isMidiDrivingAnimation);
    EXPECT_FALSE(MusicState::Shared()->backLoopSuppressed()) << "the loop keeps playing";
    // Three frames have passed, so a message repeated in each frame would be counted here.
    EXPECT_EQ(log.count("did not start on the MIDI player; staying idle."), 1);
    EXPECT_EQ(vis->CurrentChordName(), "");
    std::filesystem::remove(broken);
}

TEST_F(TonnetzRoom, FiltersByFolderAndACardClickPlaysTheFirstSongOfItsName) {
    Open();
    while (!LmdJsonLoader::Instance->IsLoaded) loop.step();
    loop.step();
    EXPECT_EQ(gui->songFilter, 2) << "the room shows songs only";
    EXPECT_EQ(gui->cardCount(), 3);

    auto& songs = LmdJsonLoader::Instance->Songs;
    // The front song is copied before the list is replaced. The second twin is copied from the
    // first, so both share a folder name and differ only in title.
    auto first = std::make_shared<LmdSongData>(*songs.front());
    first->folderName = "Demo_Twin";
    first->title = "First twin";
    auto second = std::make_shared<LmdSongData>(*first);
    second->title = "Second twin";
    songs = {first, second};
    gui->OnFilterPaths();
    loop.step();
    EXPECT_EQ(gui->cardCount(), 2);
    // The path filter took both twins and this one takes neither, which leaves the list empty and
    // brings up the status text.
    gui->OnFilterSongs();
    loop.step();
    EXPECT_EQ(gui->cardCount(), 0);
    EXPECT_EQ(gui->textLmdStatus->text, "No songs found");
    gui->OnFilterAll();
    loop.step();
    ASSERT_EQ(gui->cardCount(), 2);

    // The second card names the same folder: the first song plays.
    ShowSongsTab();
    // Child 1 is the second card. The click records only the folder name, and the lookup by that
    // name finds the first twin, so the check compares pointers.
    GameObject* card = gui->listVerticalLMD->transform()->GetChild(1)->gameObject();
    card->GetComponent<LmdSongEntry>()->button->Press();
    EXPECT_EQ(Vodavi::lastButtonName, "Demo_Twin");
    EXPECT_EQ(gui->selectedSong, first);
    EXPECT_EQ(gui->tmpInfoTitle->text, "First twin");
}

TEST_F(TonnetzRoom, ASongStillLoadingWhenAnotherIsChosenNeverStarts) {
    Open();
    while (!LmdJsonLoader::Instance->IsLoaded) loop.step();
    loop.step();
    ShowSongsTab();
    LogCapture log;
    // No frame is stepped between the two clicks, so the first song is still loading when the
    // second is chosen.
    for (const char* folder : {"Riemann_Steps", "Borrowed_Light"}) {
        Vodavi::lastButtonName = folder;
        gui->LmdCardClicked();
    }
    LmdSongData* riemann = gui->selectedSong.get();
    for (const auto& s : LmdJsonLoader::Instance->Songs)
        if (s->folderName == "Riemann_Steps") riemann = s.get();
    // Both loads must end first: that Riemann_Steps did not start means something only once its
    // bytes have arrived.
    ASSERT_TRUE(loop.runUntil([&] { return riemann->midiLoaded() && gui->selectedSong->midiLoaded(); }, 600));
    loop.step(3);
    EXPECT_TRUE(log.contains("[LmdTonnetzVisualizer] StartPlayback: 'Borrowed_Light'"));
    EXPECT_FALSE(log.contains("[LmdTonnetzVisualizer] StartPlayback: 'Riemann_Steps'"));
}
