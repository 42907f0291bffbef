// The recorded work's timing file: the row grammar with its two separators, headers, the
// bad rows and their warnings (a table), the corrected rows, the sort; and the generated
// default timing with its recording, whose clips begin at the rows' times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/playback/sound_sets.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/playback/work_timing.hpp"

using namespace museum::RizezOvorido;
namespace Timing = RizezOvoridoWorkTiming;
using Ring = RizezOvoridoInstrument::Ring;

namespace {

// Leaves out plain log lines. The tests compare the whole list, so an extra warning fails them
// just as a missing one does.
std::vector<std::string> Warnings(const engine::LogCapture& log) { return log.messages(engine::LogType::Warning); }

}  // namespace

TEST(WorkTiming, CommaAndSemicolonRowsGiveTheirEventsAndDecimalCommasReadAsPoints) {
    engine::LogCapture log;
    // The separator is chosen for each row. In the first data row semicolons divide the fields, so
    // 2,5 is the number 2.5; in the last one commas divide them, so 2,5 is time 2 and star 5.
    // Spaces and a carriage return around fields are dropped, and a small b counts as B.
    const Timing::Result r = Timing::Read("time,star,path,duration,voice\n"
                                          "0.5;3;b;2,5;4\n"
                                          "  1.25 , 2 , C , 3 , 6 \r\n"
                                          "2,5,Dx,1e0\n");
    EXPECT_TRUE(Warnings(log).empty());
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.malformed, 0);
    EXPECT_EQ(r.fallbacks, 0);
    EXPECT_EQ(r.events[0].ToString(), "t=0.5 star=3 B dur=2.5 voice=4 (line 2)");
    EXPECT_EQ(r.events[1].ToString(), "t=1.25 star=2 C dur=3 voice=6 (line 3)");
    // A path field that begins with D is ring D, whatever follows.
    EXPECT_EQ(r.events[2].ToString(), "t=2 star=5 D dur=1 voice=- (line 4)");
}

TEST(WorkTiming, AHeaderReadingTimeIsSkippedSilentlyAnywhereAndAnotherWordOnlyOnLineOne) {
    engine::LogCapture log;
    const Timing::Result r = Timing::Read("Start,Star,Path\n"
                                          "# a comment\n"
                                          "Begin,Star,Path\n"
                                          "\n"
                                          "TIME;STAR;PATH\n"
                                          "1,1,A,2\n");
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].sourceLine, 6);   // blank and comment lines count
    // Only the row that begins with Begin counts; headers, the comment and the blank line don't.
    EXPECT_EQ(r.malformed, 1);
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{
                                 "[RizezOvoridoWorkPlayer] Timing line 3: time 'Begin' is not a number — skipped."}));
}

struct BadRow {
    // Becomes the name of the test case, so it may hold only letters, digits and underscores.
    const char* name;
    const char* row;          // read as line 2, under a header
    const char* warning;      // the one warning it gives
    bool kept;                // the row stays (corrected)
};

class WorkTimingBadRows : public ::testing::TestWithParam<BadRow> {};

TEST_P(WorkTimingBadRows, GiveTheirOneWarningAndLeaveTheOtherRowsAlone) {
    const BadRow& c = GetParam();
    engine::LogCapture log;
    // The bad row stands between a header and a good row. The good row has time 7, later than any
    // time in the table, so it sorts last even when the corrected row is kept.
    const Timing::Result r = Timing::Read(std::string("time,star,path\n") + c.row + "\n7,1,A,1,1\n");
    // Comparing the whole list proves that there is exactly one warning, also for rows with
    // several doubtful fields.
    EXPECT_EQ(Warnings(log), (std::vector<std::string>{std::string("[RizezOvoridoWorkPlayer] ") + c.warning}));
    ASSERT_EQ(r.events.size(), c.kept ? 2u : 1u);
    // A corrected row isn't malformed: a bad voice costs the row only its voice.
    EXPECT_EQ(r.malformed, c.kept ? 0 : 1);
    EXPECT_EQ(r.events.back().ToString(), "t=7 star=1 A dur=1 voice=1 (line 3)");
}

// Common number parsers accept nan, inf and 0x10, so the table pins down that a time must be a
// finite decimal number. 1e999 is too large for a double and is refused with the same words.
// Errors in time, star or path drop the row; an error in the voice keeps it.
INSTANTIATE_TEST_SUITE_P(
    Rows, WorkTimingBadRows,
    ::testing::Values(
        BadRow{"TwoFields", " 1 ,2 ", "Timing line 2: needs at least time,star,path — skipped: '1 ,2'", false},
        BadRow{"TimeWord", "soon,1,A", "Timing line 2: time 'soon' is not a number — skipped.", false},
        BadRow{"TimeNaN", "nan,1,A", "Timing line 2: time 'nan' is not a number — skipped.", false},
        BadRow{"TimeInfinite", "inf,1,A", "Timing line 2: time 'inf' is not a number — skipped.", false},
        BadRow{"TimeOverflow", "1e999,1,A", "Timing line 2: time '1e999' is not a number — skipped.", false},
        BadRow{"TimeHex", "0x10,1,A", "Timing line 2: time '0x10' is not a number — skipped.", false},
        BadRow{"StarSix", "1,6,A", "Timing line 2: star '6' must be 0..5 — skipped.", false},
        BadRow{"StarNegative", "1,-1,A", "Timing line 2: star '-1' must be 0..5 — skipped.", false},
        BadRow{"StarFraction", "1,2.5,A", "Timing line 2: star '2.5' must be 0..5 — skipped.", false},
        BadRow{"PathE", "1,2,E", "Timing line 2: path 'E' must be A, B, C or D — skipped.", false},
        BadRow{"PathEmpty", "1,2,", "Timing line 2: path '' must be A, B, C or D — skipped.", false},
        BadRow{"VoiceSeven", "1,2,A,1,7", "Timing line 2: voice '7' must be 1..6 — ignored, the first free voice is used.",
               true},
        BadRow{"VoiceWord", "1,2,A,1,two",
               "Timing line 2: voice 'two' must be 1..6 — ignored, the first free voice is used.", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkTiming, MissingOrUnusableDurationsTakeTheRingsFallbackAndCount) {
    engine::LogCapture log;
    // Each row has a different kind of unusable duration: missing, negative, zero, infinite, too
    // large, not a number and empty.
    const Timing::Result r = Timing::Read("12,2,C\n"
                                          "13,2,C,-1\n"
                                          "14,2,a,0\n"
                                          "15,2,B,inf\n"
                                          "16,2,D,1e999\n"
                                          "17,2,B,nan,3\n"
                                          "-4,2,C,,\n");
    // Fallbacks are only counted here, without a warning; the explaining line comes from the
    // player.
    EXPECT_TRUE(Warnings(log).empty());
    ASSERT_EQ(r.events.size(), 7u);
    EXPECT_EQ(r.fallbacks, 7);
    // In sorted order, so the last row comes first with the value for C. The fallback values are
    // passed on without arithmetic, so comparing doubles exactly is right.
    const std::vector<double> expected{4.082, 4.082, 4.082, 4.087, 2.694, 2.67, 2.694};
    std::vector<double> got;
    for (const RizezOvoridoWorkEvent& e : r.events) got.push_back(e.duration);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(r.events[0].time, 0.0);   // the negative time counts as 0 and sorts first
    // The nan duration doesn't spoil the field after it.
    EXPECT_EQ(r.events[6].voice, 3);
    // A letter that names no ring gets the value of B.
    EXPECT_EQ(Timing::FallbackFor('x'), Timing::FallbackB);
}

TEST(WorkTiming, EventsSortByTimeThenVoicedRowsFirstThenLine) {
    const Timing::Result r = Timing::Read("5,1,A\n"
                                          "2,1,B\n"
                                          "2,2,C,,3\n"
                                          "2,3,D\n"
                                          "2,4,A,,1\n");
    std::vector<int> lines;
    for (const RizezOvoridoWorkEvent& e : r.events) lines.push_back(e.sourceLine);
    EXPECT_EQ(lines, (std::vector<int>{3, 5, 2, 4, 1}));
}

TEST(WorkTiming, AnEmptyOrBlankTextGivesNoEventsAndNoWarning) {
    engine::LogCapture log;
    EXPECT_TRUE(Timing::Read("").events.empty());
    // Covers an empty line, a lone carriage return, spaces and a comment; none of them counts as a
    // bad row.
    EXPECT_TRUE(Timing::Read("\n\r\n  \n#x\n").events.empty());
    EXPECT_TRUE(Warnings(log).empty());
}

// --- the generated work -------------------------------------------------------------------------

TEST(GeneratedWork, TheDefaultTimingReadsCleanOverEveryStarRingAndVoiceWithPathsAtOnce) {
    const std::shared_ptr<engine::TextAsset> text =
        engine::Resources::Load<engine::TextAsset>(RizezOvoridoWorkPlayer::DefaultTimingResource);
    ASSERT_TRUE(text);
    engine::LogCapture log;
    const Timing::Result r = Timing::Read(text->text);
    EXPECT_TRUE(Warnings(log).empty());
    EXPECT_EQ(r.malformed, 0);
    EXPECT_EQ(r.fallbacks, 0);
    ASSERT_GT(r.events.size(), 100u);
    // The file must contain semicolons, so that reading it also exercises that separator.
    EXPECT_NE(text->text.find(';'), std::string::npos);
    std::set<std::pair<int, Ring>> tours;
    std::set<int> voices;
    int most = 0;
    for (const RizezOvoridoWorkEvent& e : r.events) {
        tours.insert({e.star, e.ring});
        voices.insert(e.voice);
        int running = 0;
        // Counts the paths that sound when this row begins, itself included. The number of running
        // paths only rises at a start, so looking at the starts finds the highest count. The end
        // is exclusive: a path from 0 to 2.694 doesn't count for one that begins at 2.694.
        for (const RizezOvoridoWorkEvent& o : r.events) running += o.time <= e.time && e.time < o.time + o.duration;
        most = std::max(most, running);
        // Each path lasts as long as its star's Ilvane clip of that ring.
        EXPECT_DOUBLE_EQ(e.duration, Timing::FallbackFor(RizezOvoridoInstrument::LetterOf(e.ring)));
    }
    // Six stars with four rings each make 24 different tours.
    EXPECT_EQ(tours.size(), 24u);
    // Equality also shows that no row lacks a voice, since that would add another value to the
    // set.
    EXPECT_EQ(voices, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(most, 6);
    // The events are sorted by time, so the last one has the latest start.
    EXPECT_GT(r.events.back().time, 120.0);
}

TEST(GeneratedWork, TheRecordingLastsPastTheLastPathAndEachClipBeginsAtItsRowsTime) {
    const std::shared_ptr<engine::TextAsset> text =
        engine::Resources::Load<engine::TextAsset>(RizezOvoridoWorkPlayer::DefaultTimingResource);
    ASSERT_TRUE(text);
    const Timing::Result r = Timing::Read(text->text);
    const std::optional<std::string> file = engine::Resources::Find(kWorkRecordingResource, {".ogg"});
    ASSERT_TRUE(file);
    const std::shared_ptr<engine::AudioClip> recording = engine::AudioClip::LoadFromFile(*file);
    ASSERT_TRUE(recording);
    double end = 0;
    // The row that starts last need not be the one that ends last, so all ends are compared.
    for (const RizezOvoridoWorkEvent& e : r.events) end = std::max(end, e.time + e.duration);
    EXPECT_GE(recording->length(), end);
    // With one channel, an index into the samples is directly a position in time; the search below
    // relies on it.
    ASSERT_EQ(recording->channels(), 1);
    const int rate = recording->frequency();
    std::vector<float> heard(static_cast<std::size_t>(recording->samples()));
    ASSERT_TRUE(recording->GetData(heard.data(), heard.size(), 0));

    // The first rows: the clip of each, found in the recording by correlation within ±50 ms.
    static const char* kInstrument[] = {"Star0", "MandoTreb", "MandoBass", "Star0", "MandoTreb", "MandoBass"};
    for (std::size_t i = 0; i < 6; ++i) {
        const RizezOvoridoWorkEvent& e = r.events[i];
        // The star picks the instrument from the table, in which the three sets repeat: stars 1
        // and 4 both use MandoTreb.
        const auto clip = engine::AudioClip::LoadResource(
            SoundSetClipResource("Ormeline", kInstrument[e.star], RizezOvoridoInstrument::LetterOf(e.ring)));
        ASSERT_TRUE(clip);
        // Both must have the same rate, because the search compares them sample by sample without
        // resampling.
        ASSERT_EQ(clip->frequency(), rate);
        std::vector<float> probe(static_cast<std::size_t>(rate / 5));   // its first 0.2 s
        ASSERT_TRUE(clip->GetData(probe.data(), probe.size(), 0));
        // The expected position is rounded to the nearest sample. The reach is a twentieth of a
        // second to each side, 2400 samples at 48000 Hz.
        const long at = std::lround(e.time * rate), reach = rate / 20;
        long best = 0;
        double bestScore = -1;
        for (long lag = -reach; lag <= reach; ++lag) {
            // The sum of products is largest where the probe lies on its own copy in the
            // recording.
            double score = 0;
            for (std::size_t k = 0; k < probe.size(); ++k) {
                const long n = at + lag + static_cast<long>(k);
                // For a row near time 0 a negative lag points before the recording: at position 0
                // and lag -2400 the index begins at -2400. Such samples are left out of the sum.
                if (n >= 0 && n < static_cast<long>(heard.size())) score += probe[k] * heard[static_cast<std::size_t>(n)];
            }
            // Strictly greater, so of equal scores the earliest lag stays.
            if (score > bestScore) bestScore = score, best = lag;
        }
        // Two samples either way are allowed, which leaves room for rounding and for the coding of
        // the recording.
        EXPECT_LE(std::abs(best), 2) << e.ToString();
    }
}
