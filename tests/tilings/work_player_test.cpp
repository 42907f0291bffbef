// The recorded work's demo slots: which slots play, the default timing of slot 1, the
// selection and its song buttons, the texts, the timing read for the selection with its
// lines, the repair of the slots at start and the preloading of their recordings.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/tilings/penrose/playback/sound_sets.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "support/temp_folder.hpp"

using namespace museum::RizezOvorido;
using Player = RizezOvoridoWorkPlayer;

namespace {

// Mono at 48000 Hz, so the length is exact: the default 2 s give 96000 samples and 12.5 s give
// 600000.
std::shared_ptr<engine::AudioClip> Recording(const std::string& name, double seconds = 2) {
    return engine::AudioClip::Create(name, static_cast<int>(seconds * 48000), 1, 48000);
}
// The name matters here because the player's log lines quote it.
std::shared_ptr<engine::TextAsset> Timing(const std::string& name, const std::string& text) {
    return std::make_shared<engine::TextAsset>(engine::TextAsset{name, text});
}
// A recording of the room's clips that is not loaded yet.
std::shared_ptr<engine::AudioClip> Unloaded(const char* ring) {
    // Only the first letter of `ring` is used. When the resource isn't found the result is null,
    // and the caller has to check for it.
    const std::optional<std::string> file = engine::Resources::Find(SoundSetClipResource("Ormeline", "Star0", *ring));
    engine::AudioClip::FileOptions options;
    // Without this the samples would be loaded at once and the test could not watch the player
    // doing it.
    options.preload = false;
    return file ? engine::AudioClip::LoadFromFile(*file, options) : nullptr;
}

struct WorkRoom {
    engine::TestLoop loop{1.0f / 60};
    Player* work = nullptr;

    // The player is set up by `configure` before its start.
    explicit WorkRoom(const std::function<void(Player&)>& configure = {}) {
        // The stepped output stands in for a real device and must be installed before the loop
        // creates the player.
        engine::AudioSystem::Install(engine::AudioOutput::NullStepped, 48000);
        // The player class keeps static state that outlives a room, so each room begins by
        // clearing it.
        Player::ResetStatics();
        loop.start({{"Work", [&](engine::Scene&) {
                         work = engine::GameObject::Create("Work")->AddComponent<Player>();
                         // Set before `configure`, so that a test which wants the preloading can
                         // switch it on again.
                         work->preloadSongsAtStart = false;
                         if (configure) configure(*work);
                     }}});
        // Runs the player's start. This frame counts when a test measures in frames.
        loop.step();
    }
};

}  // namespace

TEST(WorkSlots, SlotOneWithTheRoomsRecordingUsesTheDefaultTimingAndASlotWithoutTimingIsInactive) {
    WorkRoom room([](Player& w) {
        // This is the recording of the room, not of a slot. Slot 1 uses it as long as its own
        // recording is empty.
        w.workAudio = Recording("Ormeline");
        w.demos[1].audio = Recording("Second");
    });
    Player& w = *room.work;
    const std::shared_ptr<engine::TextAsset> timing = w.TimingOf(0);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->name, "RizezOvoridoWorkTiming");
    EXPECT_EQ(w.TimingOf(0), timing);   // loaded once
    // demos[0].audio is empty here, so the clip comes from workAudio.
    EXPECT_EQ(w.ClipOf(0), w.workAudio);
    EXPECT_TRUE(w.IsSlotActive(0));
    EXPECT_FALSE(w.IsSlotActive(1));
    // Indexes just outside 0 to 5 must answer false rather than reach into the list.
    EXPECT_FALSE(w.IsSlotActive(-1));
    EXPECT_FALSE(w.IsSlotActive(6));
    EXPECT_EQ(w.FirstActiveSlot(), 0);
    EXPECT_EQ(w.ResolvedSelection(), 0);
    EXPECT_DOUBLE_EQ(w.PieceLength(), 2);

    // A timing file of its own wins; a recording of its own without timing makes it inactive.
    w.timingFile = Timing("Mine", "1,1,A");
    EXPECT_EQ(w.TimingOf(0), w.timingFile);
    w.demos[0].audio = Recording("Own");
    // timingFile is still set, but it belongs to workAudio. With a recording of its own, slot 1
    // looks only at its own timing, and that is empty.
    EXPECT_FALSE(w.TimingOf(0));
    EXPECT_EQ(w.ResolvedSelection(), 0);   // chosen at start, kept
}

TEST(WorkSlots, ClickingAnotherActiveSongSelectsItWithoutStartingAndReadsItsTiming) {
    WorkRoom room([](Player& w) {
        w.workAudio = Recording("Ormeline");
        w.demos[2] = {"Aune Sarl", "Third", Recording("Third", 12.5), Timing("ThirdTiming", "2,1,A,1,2\n1,2,B,1,1\n")};
    });
    Player& w = *room.work;
    std::vector<int> raised;
    w.onDemoSelectionChanged.add([&](int i) { raised.push_back(i); });
    // More than a hundred events show that the default timing is in use. Asking here also gets it
    // read before the log is captured, so its lines don't mix with those of slot 3.
    ASSERT_GT(w.EventCount(), 100);
    engine::LogCapture log;
    w.ClickSong(1);   // empty: nothing
    w.ClickSong(2);
    // Just one entry: the click on the inactive slot raised nothing. Indexes count from 0, while
    // the log line counts songs from 1.
    EXPECT_EQ(raised, std::vector<int>{2});
    EXPECT_EQ(w.SelectedIndex(), 2);
    EXPECT_FALSE(w.IsPlaying());
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] Song 3 selected: 'Aune Sarl' — 'Third' (12.5 s)."));
    EXPECT_EQ(w.SelectedTitle(), "Third");
    EXPECT_EQ(w.SelectedArtist(), "Aune Sarl");
    ASSERT_EQ(w.EventCount(), 2);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] Timing 'ThirdTiming': 2 event(s) parsed, 0 malformed line(s) "
                             "skipped, 0 duration(s) taken from the Mandoline fallback."));
    Player::WorkEvent next;
    ASSERT_TRUE(w.TryGetNextEvent(next));
    EXPECT_EQ(next.ToString(), "t=1 star=2 B dur=1 voice=1 (line 2)");
    // Before the piece runs there is no current event, though there is a next one.
    EXPECT_EQ(w.CurrentEventIndex(), -1);
    w.SelectSong(2);   // already the selection: nothing
    EXPECT_EQ(raised.size(), 1u);
}

TEST(WorkSlots, TextsFallBackFromTheSlotToTheRecordingToTheSlotNumber) {
    WorkRoom room;
    Player& w = *room.work;
    // Slot 1 has its default texts, but without a recording it isn't active, so nothing is
    // selected and those texts don't show.
    EXPECT_EQ(w.SelectedDemoName(), "(no demo)");
    EXPECT_EQ(w.SelectedArtist(), "");
    engine::LogCapture log;
    Player::WorkEvent ev;
    // A value put in beforehand shows that a failed call resets the event and doesn't leave old
    // data in it.
    ev.star = 4;
    EXPECT_FALSE(w.TryGetNextEvent(ev));
    EXPECT_EQ(ev.star, 0);
    // The number is the selection plus one, so no selection at all, -1, reads as demo 0.
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] No timing file for demo 0:"));
    // Both texts must be empty for the fallback to be reached; the name then comes from the clip
    // and the artist from the default.
    w.demos[0].artist.clear();
    w.demos[0].demoName.clear();
    w.workAudio = Recording("Ormeline_Take2");
    EXPECT_EQ(w.SelectedDemoName(), "Ormeline_Take2");
    EXPECT_EQ(w.SelectedArtist(), "Ilvane Verrand");
    w.workAudio = Recording("");
    EXPECT_EQ(w.SelectedDemoName(), "Demo 1");
    w.demos[4] = {"", "Fifth", Recording("x"), Timing("t", "1,1,A")};
    // Makes slot 1 inactive, so the selection resolves to the next active slot, index 4. That slot
    // has no artist, and the default artist isn't lent to it.
    w.workAudio = nullptr;
    EXPECT_EQ(w.SelectedDemoName(), "Fifth");
    EXPECT_EQ(w.SelectedArtist(), "");
    EXPECT_EQ(w.SongNameOf(4), "Fifth");
    // A slot that can't play has no song name, and neither has an index outside the list.
    EXPECT_EQ(w.SongNameOf(0), "");
    EXPECT_EQ(w.SongNameOf(7), "");
}

TEST(WorkSlots, TheTimingIsReadWithItsLinesAndTheFallbackLineComesOnceInTheComponentsLife) {
    WorkRoom room([](Player& w) { w.demos[3] = {"", "Four", Recording("Four"), Timing("FourTiming", "")}; });
    Player& w = *room.work;
    engine::LogCapture log;
    // The first question for the events is what reads the file, which is why its line lands in a
    // log captured after the start. An empty file counts as read, not as missing.
    EXPECT_EQ(w.EventCount(), 0);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] Timing 'FourTiming': 0 event(s) parsed, 0 malformed line(s) "
                             "skipped, 0 duration(s) taken from the Mandoline fallback."));
    // The text changes inside the same asset, so only ReloadTiming can bring it in. Star 9 and the
    // single field x make two bad rows; the row with star 1 lacks a duration and makes the one
    // fallback.
    w.demos[3].timing->text = "time,star,path\n1,1,A\n2,9,B\nx\n";
    w.ReloadTiming();
    EXPECT_EQ(w.EventCount(), 1);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] Timing 'FourTiming': 1 event(s) parsed, 2 malformed line(s) "
                             "skipped, 1 duration(s) taken from the Mandoline fallback."));
    // A second reload needs the fallback again but must not repeat its explanation, while the
    // count line does come each time: one first read and two reloads make three.
    w.ReloadTiming();
    EXPECT_EQ(log.count("[RizezOvoridoWorkPlayer] Some timing rows had no usable duration — using the Ilvane Mandoline "
                        "clip lengths instead (A 4.087, B 2.694, C 4.082, D 2.67 s)."),
              1);
    EXPECT_EQ(log.count("event(s) parsed"), 3);

    // A slot whose timing went away, and no slot at all.
    w.demos[3].timing = nullptr;
    w.ReloadTiming();
    // The old events must not survive when the file is gone.
    EXPECT_EQ(w.EventCount(), 0);
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] No timing file for demo 4: drop the CSV into the slot's 'timing' "
                             "field (slot 1 may also use timingFile / Resources/RizezOvorido/RizezOvoridoWorkTiming)."));
}

// Slot 1 has its recording here, so the missing timing alone makes it inactive.
TEST(WorkSlots, WithoutTheDefaultTimingResourceSlotOneIsInactive) {
    const TempFolder empty;
    // Points the resource search at an empty folder. It has to happen before the room is built,
    // because the player looks for the timing at start.
    engine::Resources::setRoots({empty.path.string()});
    WorkRoom room([](Player& w) { w.workAudio = Recording("Ormeline"); });
    EXPECT_FALSE(room.work->IsSlotActive(0));
    EXPECT_EQ(room.work->ResolvedSelection(), -1);
    // The roots are shared by the whole process, so they are put back for the tests that follow.
    engine::Resources::resetRoots();
}

TEST(WorkSlots, AtStartTheSlotsAreMadeSixAgainAndTheSelectionNamesAnActiveSlot) {
    WorkRoom room([](Player& w) {
        // Three entries, of which only the middle one has both a recording and a timing.
        w.demos = {{}, {"Bo", "Two", Recording("Two"), Timing("TwoTiming", "1,1,A")}, {}};
    });
    Player& w = *room.work;
    ASSERT_EQ(w.demos.size(), 6u);
    EXPECT_EQ(w.demos[0].artist, "Ilvane Verrand");   // an empty entry becomes the default slot
    EXPECT_EQ(w.demos[0].demoName, "Ormeline");
    EXPECT_EQ(w.demos[1].demoName, "Two");
    EXPECT_TRUE(w.demos[5].IsEmpty());
    // Slot 1 got its default texts back, but texts alone don't make it active, so the choice falls
    // on index 1.
    EXPECT_EQ(w.SelectedIndex(), 1);
}

TEST(WorkSlots, AtStartSlotsBeyondTheSixthAreDropped) {
    // Nine entries with texts but neither recording nor timing, so after the cut to six none can
    // be selected.
    WorkRoom room([](Player& w) { w.demos.resize(9, {"x", "y", nullptr, nullptr}); });
    EXPECT_EQ(room.work->demos.size(), 6u);
    EXPECT_EQ(room.work->SelectedIndex(), -1);
}

TEST(WorkSlots, TheSlotsRecordingsAreLoadedAfterThirtyFramesOneAFrameAndTheRoomsRecordingIsNot) {
    std::shared_ptr<engine::AudioClip> a = Unloaded("A"), b = Unloaded("B"), own = Unloaded("C");
    // A missing resource would give null and make the checks below crash instead of fail.
    ASSERT_TRUE(a && b && own);
    WorkRoom room([&](Player& w) {
        w.preloadSongsAtStart = true;
        w.workAudio = own;
        w.demos[1].audio = a;
        w.demos[2].audio = a;   // the same recording twice is loaded once
        w.demos[4].audio = b;
    });
    // With the frame run by the room this makes 30, and nothing may be loaded yet.
    room.loop.step(29);
    EXPECT_EQ(a->loadState(), engine::AudioDataLoadState::Unloaded);
    room.loop.step(2);
    EXPECT_EQ(a->loadState(), engine::AudioDataLoadState::Loaded);
    // One recording is loaded at a time, so the second is still waiting when the first is ready.
    EXPECT_EQ(b->loadState(), engine::AudioDataLoadState::Unloaded);
    room.loop.step(2);
    // The repeated entry for the first recording must not hold up the second one, which is ready
    // two frames later.
    EXPECT_EQ(b->loadState(), engine::AudioDataLoadState::Loaded);
    room.loop.step(10);
    // Ten more frames leave time for a late load; the recording of the room has to stay untouched.
    EXPECT_EQ(own->loadState(), engine::AudioDataLoadState::Unloaded);
}
