// The hat player: runs on three voice slots (stealing the oldest), a kite's path from the side
// nearest to the click, the samples and lengths of notes, the hand-over to two sources on the
// audio clock, the level change and the Penrose recorded work stopping runs, the voice rows,
// the hover label and the bridge it makes sure of.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "hat_player_fixture.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "support/temp_folder.hpp"

using namespace museum::RizezOvorido;
using engine::Vector3;
using hattest::PlayerScene;

namespace {

// The resource folders with only this paths file in them (none: no paths file at all).
struct PathsFolder {
    // Declared as a member, so it lives until the destructor's body has run: the roots are put
    // back before the folder itself is destroyed.
    TempFolder folder;
    // A null text writes no file at all. The file and the roots are set up first and the kept
    // paths are dropped last, so the next read of the paths looks in this folder.
    explicit PathsFolder(const char* text) {
        if (text) WriteText(folder / "RizezOvorido/HatPaths.json", text);
        engine::Resources::setRoots({folder.path.string()});
        HatPlayer::ResetPathsForTests();
    }
    // Both the roots and the kept paths are static state shared by all tests in the process:
    // without this a later test would work with this test's note lengths.
    ~PathsFolder() {
        engine::Resources::resetRoots();
        HatPlayer::ResetPathsForTests();
    }
};

// A definition with just the fields that a note's length depends on here. `kiteOrder` counts from
// one; 0 means that the side has no kite entry of its own and its length comes from the level row.
SegmentDef Side(int level, SegKind kind, int kiteOrder = 0) {
    SegmentDef d;
    d.level = level;
    d.kind = kind;
    d.kiteOrder = kiteOrder;
    return d;
}

}  // namespace

// Three slots serve clicks. Index 3 is the demo's: `VoiceAt(3)` stays null here, however many
// clicks come in.
TEST(HatPlayer, ClicksTakeTheFreeSlotsAndAFourthStealsTheOldestRunNeverTheDemoSlot) {
    PlayerScene s;
    HatKite* kite = s.KiteOf(1, "H1");
    ASSERT_NE(kite, nullptr);
    s.ClickKite(kite);
    // Steps move the audio clock, so the next run gets a later first start. The slots are compared
    // by that start, and without the steps the runs would tie.
    s.loop.step(3);
    // The same kite again: a second run beside the first, which goes on.
    s.ClickKite(kite);
    EXPECT_EQ(s.player->ActiveVoiceCount(), 2);
    const HatPlayer::Voice* first = s.player->VoiceAt(0);
    const HatPlayer::Voice* second = s.player->VoiceAt(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->active);
    EXPECT_TRUE(second->active);
    EXPECT_GT(second->startAt.front(), first->startAt.front());
    s.loop.step();
    s.ClickKite(kite);
    s.loop.step();
    // Kept as a number, because the next click replaces a run and the comparison below needs the
    // third run's start as it was before that.
    const double thirdStart = s.player->VoiceAt(2)->startAt.front();
    // All three sound: the run that started first is stolen.
    s.ClickKite(kite);
    EXPECT_EQ(s.player->ActiveVoiceCount(), 3);
    EXPECT_EQ(s.player->VoiceAt(3), nullptr);
    EXPECT_GT(s.player->VoiceAt(0)->startAt.front(), thirdStart);
    // Equal first starts: the lower slot is taken.
    s.player->StopAll();
    // No step lies between these clicks, so the three runs share one first start, and the fourth
    // click has to settle a tie.
    for (int i = 0; i < 3; ++i) s.ClickKite(kite);
    s.ClickKite(kite);
    EXPECT_EQ(s.player->ActiveVoiceCount(), 3);
    // The stolen slot started at the same time as the others, so the tie is still there and a
    // further pick gives 0 again.
    EXPECT_EQ(s.player->PickSlot(), 0);
    EXPECT_EQ(s.player->VoiceAt(3), nullptr);
}

// Checked twice for each starting side: on the rotated steps themselves, then through a real
// click, which must give a voice whose first note is on that same side.
TEST(HatPlayer, AKiteClickStartsAtTheSideNearestToTheClickAndGoesOnInStepOrder) {
    PlayerScene s;
    HatKite* kite = s.KiteOf(1, "H1");
    const ElementDef* e = s.player->ElementOfKite(kite);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->steps.size(), 6u);
    // Index 0 is the case where nothing is rotated, index 4 the one that wraps: the expected order
    // is then 4, 5, 0, 1, 2, 3.
    for (std::size_t from : {std::size_t{0}, std::size_t{4}}) {
        HatSegment* near = s.player->FindSegment(1, e->steps[from].seg);
        ASSERT_NE(near, nullptr);
        Vector3 a, b, toward;
        near->WorldEnds(*s.hat, a, b, toward);
        // Just inside the hexagon from that side's midpoint.
        const std::vector<Step> steps = s.player->RotateToNearest(*e, (a + b) * 0.5f);
        ASSERT_EQ(steps.size(), 6u);
        for (std::size_t j = 0; j < 6; ++j) {
            // The whole step moves, not just its side: `rev`, the direction in which the side is
            // walked, has to stay with it.
            EXPECT_EQ(steps[j].seg, e->steps[(from + j) % 6].seg) << from << " " << j;
            EXPECT_EQ(steps[j].rev, e->steps[(from + j) % 6].rev);
        }
        // Frees slot 0 first. Otherwise the second round's click would take slot 1, and
        // `VoiceAt(0)` would still show the first round's run.
        s.player->StopAll();
        s.Click(kite->ClickTarget(), (a + b) * 0.5f);
        const HatPlayer::Voice* v = s.player->VoiceAt(0);
        ASSERT_TRUE(v && v->active);
        EXPECT_EQ(v->notes.front().seg.get(), near);
        EXPECT_EQ(v->elementId, "H1");
        EXPECT_EQ(v->litKites.size(), 6u);
    }
}

TEST(HatPlayer, APitchClassSoundsItsSampleAndAHalfIsRaisedByAQuarterTone) {
    PlayerScene s;
    struct Case {
        float pc;
        int sample;
        float pitch;
    };
    // The results fit a pitch class brought to the nearest half and then into 0 to 12: -0.5
    // becomes 11.5, so sample 11 raised; 11.99995 becomes 12, so sample 0 unraised; 0.2 becomes 0;
    // 24.5 becomes 0.5, so sample 0 raised. The raise of a quarter tone is 2^(1/24), about 1.0293.
    for (Case c : {Case{3.5f, 3, 1.0293f}, Case{7, 7, 1}, Case{-0.5f, 11, 1.0293f}, Case{11.99995f, 0, 1},
                   Case{0.2f, 0, 1}, Case{24.5f, 0, 1.0293f}}) {
        HatPlayer::Note note;
        note.pc = c.pc;
        s.player->ResolveSound(1, note, Side(1, SegKind::FullSide));
        EXPECT_EQ(note.clip, s.hat->shepardSets[1].clips[static_cast<std::size_t>(c.sample)]) << c.pc;
        EXPECT_FLOAT_EQ(note.pitch, c.pitch) << c.pc;
    }
}

TEST(HatPlayer, NoteLengthsComeFromThePathsResourceOrThePlaceholders) {
    {
        // The shipped resource: a level IV side takes its kite's entry before the level row.
        hattest::AudioFirst paths(true);
        // Kite order 2 is the second kite, hence entry 1 of `kiteNoteSeconds`. Set to 0 further
        // down, the same side falls back to the apothem length of the level IV row.
        SegmentDef kiteSide = Side(4, SegKind::Apothem, 2);
        EXPECT_DOUBLE_EQ(HatPlayer::BaseSeconds(kiteSide), HatPlayer::Paths()->kiteNoteSeconds[1]);
        kiteSide.kiteOrder = 0;
        EXPECT_NEAR(HatPlayer::BaseSeconds(kiteSide), 0.693, 1e-6);
        EXPECT_NEAR(HatPlayer::BaseSeconds(Side(1, SegKind::FullSide)), 1.0, 1e-6);
    }
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> warnings;
    };
    const std::string missing = "[HatPlayer] Resources/RizezOvorido/HatPaths.json is missing: placeholder note durations are used.";
    const std::string noRows = "[HatPlayer] HatPaths.json has no noteSecondsByLevel: placeholder note durations are used.";
    // A broken file warns twice, first that it could not be read and then that there are no rows.
    // The last case is good JSON with kite entries but no level rows, and it is refused as a
    // whole.
    for (const Case& c : {Case{"missing", nullptr, {missing}},
                          Case{"not JSON", "{ nope", {"[HatPlayer] HatPaths.json could not be read (", noRows}},
                          Case{"no rows", R"({"kiteNoteSeconds": [9, 9, 9, 9, 9, 9, 9, 9]})", {noRows}}}) {
        engine::LogCapture log;
        PathsFolder paths(c.text);
        // Asked three times, so that the count of warnings below also shows that a failed read is
        // reported once and not at each call.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(HatPlayer::Paths(), nullptr) << c.name;
            EXPECT_DOUBLE_EQ(HatPlayer::BaseSeconds(Side(3, SegKind::Apothem)), 1.5) << c.name;
            EXPECT_DOUBLE_EQ(HatPlayer::BaseSeconds(Side(3, SegKind::HalfSide)), 1.0) << c.name;
            // With the 9 second kite entries of the last case this would be 9 if they were used;
            // 1.0 shows that no part of a refused file gets through.
            EXPECT_DOUBLE_EQ(HatPlayer::BaseSeconds(Side(4, SegKind::Apothem, 1)), 1.0) << c.name;
        }
        // The number of warnings is asserted before the loop, which indexes both lists by the same
        // `i`. The texts are compared by their beginning, since the message for unreadable JSON
        // goes on with details after the bracket.
        const std::vector<std::string> warnings = log.messages(engine::LogType::Warning);
        ASSERT_EQ(warnings.size(), c.warnings.size()) << c.name;
        for (std::size_t i = 0; i < warnings.size(); ++i)
            EXPECT_EQ(warnings[i].rfind(c.warnings[i], 0), 0u) << c.name << ": " << warnings[i];
    }
    // An entry beyond a float's range is refused with the file: no note can last for ever.
    {
        engine::LogCapture log;
        // A float ends at about 3.4e38, so 1e39 would turn into infinity as a note length.
        PathsFolder huge(R"({"noteSecondsByLevel": [{"level": 3, "apothem": 1e39}]})");
        EXPECT_EQ(HatPlayer::Paths(), nullptr);
        EXPECT_TRUE(log.contains("[HatPlayer] HatPaths.json could not be read ("));
    }
}

TEST(HatPlayer, NotesLastAtLeastTheFloorAndNeverLongerThanTheirSampleNorUnderTenMilliseconds) {
    // One length below the floor, on level I, and one longer than any sample made here, on level
    // II, so each limit can be seen by itself.
    PathsFolder paths(R"({"noteSecondsByLevel": [{"level": 1, "side": 0.05}, {"level": 2, "side": 5}]})");
    // `false` keeps the scene from dropping the paths state that the folder above has just set up.
    // Level II is shown because the run at the end is clicked on it.
    PlayerScene s({4, false, [](HatFactor& hat) { hat.SetLevel(2); }});
    HatPlayer::Note note;
    note.pc = 2;
    s.player->ResolveSound(0, note, Side(1, SegKind::FullSide));
    // The resource asks for 0.05 s; the floor of 0.12 s wins, as the 4 s sample leaves ample room.
    EXPECT_NEAR(note.dur, 0.12, 1e-6);
    struct Case {
        double sample;
        float pc;
        double dur;
    };
    // A 0.3 s sample at the quarter-tone rate, even below the floor for a shorter one; a 5 ms
    // sample still gives notes 0.01 s long. Each warns once.
    int set = 0;
    // The resource gives 5 s, so the sample decides: its length over the pitch, less 0.01 s. That
    // is 0.3 / 1.0293 - 0.01, about 0.281; then 0.1 - 0.01 = 0.09, under the 0.12 floor; then
    // 0.005 - 0.01, which is negative and is lifted to 0.01.
    for (Case c : {Case{0.3, 2.5f, 0.3 / 1.0293 - 0.01}, Case{0.1, 2, 0.09}, Case{0.005, 2, 0.01}}) {
        engine::LogCapture log;
        s.hat->shepardSets[static_cast<std::size_t>(set)].clips[2] = hattest::SpikeClip("Short", c.sample);
        note.pc = c.pc;
        for (int i = 0; i < 2; ++i) {
            s.player->ResolveSound(set, note, Side(2, SegKind::FullSide));
            EXPECT_NEAR(note.dur, c.dur, 1e-4) << c.sample;
        }
        EXPECT_EQ(log.count("[HatPlayer] A note is longer than its sample (Short, "), 1) << c.sample;
        // Each case puts its short clip into a set of its own, at the pitch class that the note
        // asks for.
        ++set;
    }
    // A whole run of such notes: each starts where the one before ends.
    for (auto& clip : s.hat->shepardSets[0].clips) clip = hattest::SpikeClip("Short", 0.005);
    // Instruments count from one and sets from zero: instrument 1 plays `shepardSets[0]`, whose
    // clips were all just replaced.
    s.hat->currentInstrument = 1;
    s.ClickKite(s.KiteOf(2, "H2"));
    const HatPlayer::Voice* v = s.player->VoiceAt(0);
    ASSERT_TRUE(v && v->active);
    // The starts must be spaced by the shortened lengths. Spaced by the 5 s of the resource, they
    // would leave long gaps between the notes.
    for (std::size_t i = 0; i < v->notes.size(); ++i) {
        EXPECT_NEAR(v->notes[i].dur, 0.01, 1e-9);
        if (i > 0) {
            EXPECT_NEAR(v->startAt[i] - v->startAt[i - 1], v->notes[i - 1].dur, 1e-9);
        }
    }
}

TEST(HatPlayer, ASetWithoutSamplesPlaysSilentNotesAndWarnsOnceAnInstrument) {
    engine::LogCapture log;
    // One missing clip is enough: the hexagon's path comes by pitch class 5, and the set's other
    // eleven samples stay in place. Set index 2 is instrument 3.
    PlayerScene s({4, true, [](HatFactor& hat) { hat.shepardSets[2].clips[5] = nullptr; }});
    s.hat->currentInstrument = 3;
    HatKite* kite = s.KiteOf(1, "H1");
    for (int i = 0; i < 3; ++i) s.ClickKite(kite);
    EXPECT_EQ(log.count("[HatPlayer] Shepard instrument 3 has no sample for some pitch classes: those notes are silent. "
                        "Run ZELM/RizezOvorido/Hat: Fill Shepard Sets."),
              1);
    // The silent note keeps its time.
    const HatPlayer::Voice* v = s.player->VoiceAt(0);
    // The run's whole span equals the sum of its note lengths, so the note without a clip is
    // counted in full and the notes after it are not moved forward.
    double total = 0;
    for (const HatPlayer::Note& n : v->notes) total += n.dur;
    EXPECT_NEAR(v->endAll - v->startAt.front(), total, 1e-9);
}

TEST(HatPlayer, EachNoteStartsOnItsSampleAlternatingSourcesAndFadesAtItsEnd) {
    PlayerScene s;
    // A known fade length, which the time windows below are built around.
    s.hat->fadeOutSeconds = 0.1f;
    s.audio->StartCapture();
    // Read right after the capture starts, with no step between, so that the capture's first frame
    // and this clock frame belong together.
    const std::int64_t from = s.audio->dspFrames();
    HatKite* kite = s.KiteOf(1, "H1");
    s.ClickKite(kite);
    const HatPlayer::Voice* v = s.player->VoiceAt(0);
    ASSERT_TRUE(v && v->active);
    // Copied out of the voice: the checks on the capture come after the run has ended, when the
    // slot's own lists can no longer be relied on.
    const std::vector<double> starts = v->startAt;
    std::vector<double> durs;
    for (const HatPlayer::Note& n : v->notes) durs.push_back(n.dur);
    const double end = v->endAll;
    // Mid-note, the note's own source sounds.
    while (s.Dsp() < end + 0.1) {
        s.loop.step();
        // The loop goes on for 0.1 s past the end, so the voice goes idle inside it; its sources
        // are then no longer looked at.
        if (!v->active) continue;
        const double now = s.Dsp();
        // Even notes sound on source 0 and odd ones on source 1. The window stays 0.05 s clear of
        // the start and 0.12 s clear of the end, a little more than the fade, so the hand-over
        // itself is not judged.
        for (std::size_t i = 0; i < starts.size(); ++i)
            if (now > starts[i] + 0.05 && now < starts[i] + durs[i] - 0.12) {
                EXPECT_TRUE(v->src[i % 2]->isPlaying()) << i;
            }
    }
    EXPECT_FALSE(v->active);
    const std::vector<float> capture = s.audio->TakeCapture();
    // The output runs the limiter's look-ahead behind the clock: frame f of the capture was
    // mixed at clock frame from + f - latency.
    const std::int64_t mixedAt = from - s.audio->latencyFrames();
    // The capture holds two interleaved channels, so frame f is at 2 * f and the left one is read.
    // The 0.2 threshold lies between the samples' constant of 0.05 and their spike of 0.9, and a
    // spike is one frame long, so a note gives one onset.
    std::vector<std::int64_t> onsets;
    for (std::size_t f = 0; f + 1 < capture.size() / 2; ++f)
        if (std::fabs(capture[2 * f]) > 0.2f) onsets.push_back(mixedAt + static_cast<std::int64_t>(f));
    // Asserted, since the loop below indexes both lists. One onset too many would mean a sample
    // started twice, one too few a note that never sounded.
    ASSERT_EQ(onsets.size(), starts.size());
    for (std::size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(onsets[i], std::llround(starts[i] * hattest::kRate)) << i;
    // The level in the last 0.05 s of each note is below its level in the middle.
    auto level = [&](double t0, double t1) {
        // The mean absolute value of the left channel between two clock times in seconds. An empty
        // window gives 0 rather than a division by zero.
        double sum = 0;
        int n = 0;
        for (std::int64_t f = std::llround(t0 * hattest::kRate); f < std::llround(t1 * hattest::kRate); ++f) {
            sum += std::fabs(capture[static_cast<std::size_t>(2 * (f - from))]);
            ++n;
        }
        return sum / std::max(n, 1);
    };
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // The late window lies wholly inside the 0.1 s fade. The middle one begins 0.1 s after the
        // spike, which would raise its mean, and ends 0.15 s before the note does, ahead of the
        // fade.
        const double e = starts[i] + durs[i];
        EXPECT_LT(level(e - 0.05, e - 0.002), 0.7 * level(starts[i] + 0.1, e - 0.15)) << i;
    }
}

TEST(HatPlayer, WithTheAudioClockStandingStillARunNeitherAdvancesNorEnds) {
    PlayerScene s;
    s.ClickKite(s.KiteOf(1, "H1"));
    s.audio->FreezeClock(true);
    // About ten seconds of frames, more than the whole six-second run. A player that counted
    // frames instead of reading the audio clock would have finished by now.
    s.loop.step(600);
    const HatPlayer::Voice* v = s.player->VoiceAt(0);
    EXPECT_TRUE(v->active);
    EXPECT_EQ(v->cur, 0);
    // Just the first note has been given to a source; the second waits for the clock to come near
    // its start.
    EXPECT_EQ(v->scheduled, 1);
    s.audio->FreezeClock(false);
}

TEST(HatPlayer, ALevelSwitchedOffStopsItsVoicesAndALitOneGoesOn) {
    // Solo off, with two levels shown, lets voices of both sound side by side.
    PlayerScene s({4, true, [](HatFactor& hat) {
                       hat.soloMode = false;
                       hat.levelVisible = {true, true, false, false, false};
                   }});
    s.ClickKite(s.KiteOf(1, "H1"));
    s.ClickKite(s.KiteOf(2, "H2"));
    s.loop.step();
    ASSERT_EQ(s.player->ActiveVoiceCount(), 2);
    const HatPlayer::Voice* v2 = s.player->VoiceAt(1);
    // The kite is held by itself, because its tint is checked again after the voice has stopped.
    HatKite* tinted = v2->litKites.front().get();
    EXPECT_EQ(tinted->overrideMat, s.hat->InstrumentShapeMaterial(0));
    s.hat->ToggleLevel(2);
    EXPECT_TRUE(s.player->VoiceAt(0)->active);
    EXPECT_FALSE(v2->active);
    EXPECT_EQ(tinted->overrideMat, nullptr);
    // Solo on level III: level I is no longer lit.
    s.hat->SetLevel(3);
    EXPECT_EQ(s.player->ActiveVoiceCount(), 0);
}

TEST(HatPlayer, WhileThePenroseWorkPlaysClicksDoNothingAndASoundingVoiceStops) {
    PlayerScene s;
    HatKite* kite = s.KiteOf(1, "H1");
    s.ClickKite(kite);
    s.loop.step();
    ASSERT_EQ(s.player->ActiveVoiceCount(), 1);
    // The flag is looked at on each frame, so the sounding voice stops at the next step and not at
    // the moment of the change.
    s.player->workPlaying = true;
    s.loop.step();
    EXPECT_EQ(s.player->ActiveVoiceCount(), 0);
    EXPECT_FALSE(s.player->VoiceAt(0)->src[0]->isPlaying());
    // Refused at the click itself: no step follows before the count is read. Once the flag is
    // cleared the next click works at once, again without a step.
    s.ClickKite(kite);
    EXPECT_EQ(s.player->ActiveVoiceCount(), 0);
    s.player->workPlaying = false;
    s.ClickKite(kite);
    EXPECT_EQ(s.player->ActiveVoiceCount(), 1);
}

TEST(HatPlayer, RowsNameTheVoiceInstrumentLevelElementAndNote) {
    engine::LogCapture log;
    PlayerScene s;
    EXPECT_EQ(HatPlayer::RomanOf(0), "?");
    EXPECT_EQ(HatPlayer::RomanOf(6), "?");
    EXPECT_EQ(HatPlayer::RomanOf(4), "IV");
    std::string row;
    EXPECT_FALSE(s.player->TryGetRow(1, row));
    s.hat->currentInstrument = 2;
    s.ClickKite(s.KiteOf(1, "H1"));
    EXPECT_TRUE(s.player->TryGetRow(1, row));
    EXPECT_EQ(row, "1  Piano  I  H1  1/6");
    // Rows count from one, so 0 and 5 are outside the four slots; row 2 is a real slot with
    // nothing playing in it.
    EXPECT_FALSE(s.player->TryGetRow(5, row));
    EXPECT_FALSE(s.player->TryGetRow(0, row));
    EXPECT_FALSE(s.player->TryGetRow(2, row));
    EXPECT_TRUE(log.contains("[HatPlayer] voice 1 (Piano) plays I H1: 6 note(s), 6 s."));
    // A side click: one note, the side's order in its name.
    s.ClickSide(s.Side(1, 3));
    EXPECT_TRUE(s.player->TryGetRow(2, row));
    EXPECT_EQ(row, "2  Piano  I  side 3  1/1");
    // The index here counts from zero, unlike `currentInstrument`: 3 is the fourth and last
    // instrument, and 4 gives the question mark.
    EXPECT_EQ(s.player->InstrumentName(3), "Organ (TEMP)");
    EXPECT_EQ(s.player->InstrumentName(4), "?");
    // The ball walks: after a second and a half the second note sounds, its side lit.
    s.loop.step(90);
    EXPECT_TRUE(s.player->TryGetRow(1, row));
    EXPECT_EQ(row, "1  Piano  I  H1  2/6");
    const HatPlayer::Voice* v = s.player->VoiceAt(0);
    // Six notes in six seconds make one second each, so at 1.5 s the walk is on the second side.
    // The light has moved with it: the first side has its own material back.
    EXPECT_EQ(v->litSeg.get(), v->notes[1].seg.get());
    EXPECT_EQ(v->litSeg->overrideMat, s.hat->InstrumentMaterial(1));
    EXPECT_EQ(v->notes[0].seg->overrideMat, nullptr);
    EXPECT_TRUE(v->ball->activeInHierarchy());
}

TEST(HatPlayer, TheHoverLabelNamesTheSideOrElementUnderThePointer) {
    PlayerScene s({4, true, [](HatFactor& hat) { hat.SetLevel(4); }});
    s.loop.step();
    HatKite* k3 = s.KiteOf(4, "k3");
    ASSERT_NE(k3, nullptr);
    HatClickTarget* target = k3->ClickTarget();
    target->OnRaycastEnter({0, 0, 0});
    engine::GameObject* label = s.player->HoverLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->name(), "HatHoverLabel");
    EXPECT_EQ(label->layer(), 2);
    EXPECT_TRUE(label->activeSelf());
    auto* text = label->GetComponent<engine::TextMesh>();
    EXPECT_EQ(text->text(), "Kite 3 — 4 notes");
    EXPECT_EQ(text->color, (engine::Color{1, 235.0f / 255, 4.0f / 255, 1}));
    // Exit of another target leaves it; its own exit hides it.
    s.KiteOf(4, "k1")->ClickTarget()->OnRaycastExit();
    EXPECT_TRUE(label->activeSelf());
    target->OnRaycastExit();
    EXPECT_FALSE(label->activeSelf());
    // The large kite, the hat, a hexagon and a side.
    s.hat->SetLevel(3);
    // The text is made for a target of any level, shown or not; whether the label appears is
    // decided separately when the pointer enters, as the last check shows with the same H1.
    EXPECT_EQ(s.player->HoverText(s.KiteOf(3, "KITE")->ClickTarget()), "Large kite — 8 notes");
    EXPECT_EQ(s.player->HoverText(s.KiteOf(1, "H1")->ClickTarget()), "Hexagon H1 — 6 notes");
    const std::string hatText = s.player->HoverText(s.KiteOf(5, "HAT")->ClickTarget());
    EXPECT_EQ(hatText.rfind("Hat — ", 0), 0u) << hatText;
    HatSegment* side = s.Side(3, 1);
    EXPECT_EQ(s.player->HoverText(side->ClickTarget()),
              s.hat->NoteTextOf(*side).value_or("") + " · " + HatGeometry::SideTypeText(side->kind));
    // A level that cannot be clicked shows nothing.
    s.KiteOf(1, "H1")->ClickTarget()->OnRaycastEnter({0, 0, 0});
    EXPECT_FALSE(label->activeSelf());
}

TEST(HatPlayer, BallsAndVoiceObjectsAreMadeOncePerSlotAndTheDemoBorrowsThem) {
    PlayerScene s;
    s.ClickKite(s.KiteOf(1, "H1"));
    // Object names count from one: slot 0 owns `HatVoice1` and `HatBall1`.
    engine::GameObject* holder = engine::GameObject::Find("HatRoot/HatVoice1");
    ASSERT_NE(holder, nullptr);
    for (const char* name : {"Src0", "Src1"}) {
        auto* src = holder->transform()->Find(name)->gameObject()->GetComponent<engine::AudioSource>();
        ASSERT_NE(src, nullptr);
        EXPECT_FALSE(src->playOnAwake);
        EXPECT_EQ(src->rolloffMode, engine::AudioRolloffMode::Linear);
        EXPECT_FLOAT_EQ(src->maxDistance, 60);
    }
    engine::GameObject* ball = engine::GameObject::Find("HatRoot/HatBall1");
    ASSERT_NE(ball, nullptr);
    // Without a collider the ball cannot be hit by a ray meant for the pieces under it.
    EXPECT_EQ(ball->GetComponent<engine::Collider>(), nullptr);
    EXPECT_TRUE(ball->activeSelf());
    // It stands at the path's start at once, lifted off the surface.
    const HatPlayer::Note& first = s.player->VoiceAt(0)->notes.front();
    Vector3 normal;
    // The place is worked out from the first note's own side at distance 0, with its `rev`, so a
    // side walked backwards starts at its other end.
    const Vector3 start = first.seg->PointAlong(*s.hat, 0, first.rev, normal);
    EXPECT_NEAR(engine::Distance(ball->transform()->position(), start), 0.6f * s.hat->ballSize * s.hat->LengthScale(),
                1e-4f);
    s.player->StopAll();
    EXPECT_FALSE(ball->activeSelf());
    s.ClickKite(s.KiteOf(1, "H1"));
    EXPECT_EQ(s.root->transform()->childCount(), 5 + 2);   // the levels, one holder, one ball
    // The demo's ball of slot 4, and none outside 0 to 3.
    engine::Transform* demo = s.player->DemoBall(3, true);
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->gameObject()->name(), "HatBall4");
    // The demo's ball is lent without a run: the one active voice is still the clicked one. Asking
    // with `false` hides the ball and gives back null.
    EXPECT_EQ(s.player->ActiveVoiceCount(), 1);
    EXPECT_EQ(s.player->DemoBall(3, false), nullptr);
    EXPECT_FALSE(demo->gameObject()->activeSelf());
    EXPECT_EQ(s.player->DemoBall(4, true), nullptr);
    // Lights for the demo: set, and cleared only when still the instrument's.
    HatSegment* side = s.Side(1, 2);
    s.player->DemoLightSegment(side, 2, true);
    EXPECT_EQ(side->overrideMat, s.hat->InstrumentMaterial(2));
    s.player->DemoLightSegment(side, 1, false);
    EXPECT_EQ(side->overrideMat, s.hat->InstrumentMaterial(2));
    s.player->DemoLightSegment(side, 2, false);
    EXPECT_EQ(side->overrideMat, nullptr);
    // A hexagon's six kites have the indices 0 to 5, so 6 finds nothing and gives null.
    EXPECT_EQ(s.player->FindKite(1, 6), nullptr);
    EXPECT_EQ(s.player->FindKite(1, 0), s.Kite(1, 0));
}

TEST(HatPlayer, WithoutAWorkingBridgeOneIsAddedToTheCameraInUse) {
    engine::LogCapture log;
    // Made after the log capture, because the bridge is added, and its message written, while the
    // scene is being set up.
    PlayerScene s;
    auto* bridge = s.camera->GetComponent<HatRaycastBridge>();
    ASSERT_NE(bridge, nullptr);
    EXPECT_TRUE(log.contains("[HatPlayer] No working HatRaycastBridge: added one at run time to 'Main Camera' (the "
                             "camera in use (no active RizezOvoridoRaycastBridge)). 'Hat: Build Hat' puts it there in "
                             "the scene."));
    // Disabled, it is enabled again the next time the player is.
    bridge->setEnabled(false);
    // Switching the player off and on runs its check for a bridge again; the disabled bridge is
    // reused and no second one is added.
    s.player->setEnabled(false);
    s.player->setEnabled(true);
    EXPECT_TRUE(bridge->enabled());
    EXPECT_TRUE(log.contains("[HatPlayer] HatRaycastBridge on 'Main Camera' was disabled: enabled it."));
    EXPECT_EQ(HatPlayer::Instance(), s.player);
    s.player->setEnabled(false);
    EXPECT_EQ(HatPlayer::Instance(), nullptr);
}

TEST(HatPlayer, ABallIsAPenroseFollowerWhenOneCanBeSeenAndGoesBackWhenTheRunEnds) {
    PlayerScene s({4, true, [](HatFactor&) {
                       engine::GameObject* penrose = engine::GameObject::Create("Penrose");
                       auto* instruments = penrose->AddComponent<RizezOvoridoInstrumentsController>();
                       for (int i = 0; i < 6; ++i) {
                           engine::GameObject* f = engine::GameObject::Create(engine::Format("F{0}", i + 1),
                                                                              penrose->transform());
                           f->transform()->setLocalScale({0.2f, 0.2f, 0.2f});
                           // An inactive follower is a free one, which the player may borrow.
                           f->SetActive(false);
                           instruments->voiceFollowers[static_cast<std::size_t>(i)] = f;
                       }
                   }});
    auto* instruments = engine::FindObjectOfType<RizezOvoridoInstrumentsController>(true);
    ASSERT_NE(instruments, nullptr);
    engine::GameObject* follower = instruments->voiceFollowers[0].get();
    s.ClickKite(s.KiteOf(1, "H1"));
    s.loop.step();
    const HatPlayer::Voice* v = s.player->VoiceAt(0);
    // The slot uses the borrowed object itself and marks it as not its own, so that at the end it
    // is given back and not kept as the slot's ball.
    ASSERT_EQ(v->ball.get(), follower);
    EXPECT_FALSE(v->ownsBall);
    EXPECT_TRUE(follower->activeSelf());
    EXPECT_NEAR(follower->transform()->localScale().x, 0.2f * s.hat->followerScale * s.hat->LengthScale(), 1e-5f);
    s.player->StopAll();
    EXPECT_FALSE(follower->activeSelf());
    // The scale from before the loan has to return: left at the hat's scale, the follower would
    // have the wrong size when the Penrose tiling uses it next.
    EXPECT_NEAR(follower->transform()->localScale().x, 0.2f, 1e-6f);
    EXPECT_EQ(v->ball.get(), nullptr);
    // Hidden with the Penrose tiling's root, the follower is handed back and the player's own
    // ball walks instead.
    instruments->gameObject()->SetActive(false);
    s.ClickKite(s.KiteOf(1, "H1"));
    // `v` still points at slot 0, which the new click has taken again after `StopAll`.
    EXPECT_TRUE(v->ownsBall);
    EXPECT_EQ(v->ball->name(), "HatBall1");
    EXPECT_TRUE(v->ball->activeInHierarchy());
    EXPECT_FALSE(instruments->FollowerInUse(follower));
}
