// The hat timing files: each kind of bad line reported and skipped (the good ones kept), the
// window of one movement out of the whole recording, the generated test files, and the
// files the build generates.
#include <gtest/gtest.h>

#include "engine/base/resources.hpp"
#include "rooms/tilings/hat/hat_timing.hpp"

using namespace museum::RizezOvorido;

namespace {

// What one parse gave back. The count of skipped lines starts at -1, a value Parse would not give,
// so a Parse that left its out parameter unwritten fails every check against 0.
struct Read {
    std::vector<HatEvent> events;
    std::vector<std::string> reports;
    int skipped = -1;
};

// Movement level 0 takes lines of every level; 1 to 5 makes any other level an error. The name
// "t.csv" opens each report, followed by the line number, which is why the expected texts begin
// with "t.csv:1:".
Read ParseText(const std::string& text, int movementLevel = 0) {
    Read r;
    r.events = HatTiming::Parse(text, "t.csv", movementLevel, [&](const std::string& s) { r.reports.push_back(s); },
                                r.skipped);
    return r;
}

// One line of input and what must become of it. The fields skipped and kept are not opposites: a
// header is neither counted as skipped nor kept, and a line with a bad voice is reported and still
// kept.
struct LineCase {
    const char* name;
    const char* line;
    int movementLevel;
    const char* report;   // empty: none
    int skipped;
    bool kept;
};

class HatTimingLine : public testing::TestWithParam<LineCase> {};

// Each row holds a single fault, or two where the order of the checks matters: with level 5 and
// element XYZ in movement 4 only the level is reported. With semicolons between the fields a comma
// is the decimal sign, so "1,5;2;HAT;3,5;2" is time 1.5, level 2, HAT, duration 3.5, voice 2, and
// fails on the element alone.
const LineCase kLineCases[] = {
    {"Header", "Time,Level,Element,Duration,Voice", 0, "", 0, false},
    {"SemicolonHeader", "time;level;element;duration", 0, "", 0, false},
    {"WordForATime", "start,1,H1,1", 0, "t.csv:1: time 'start' is not a number — line skipped.", 1, false},
    {"NanTime", "nan,1,H1,1", 0, "t.csv:1: time 'nan' is not a number — line skipped.", 1, false},
    {"InfiniteTime", "inf,1,H1,1", 0, "t.csv:1: time 'inf' is not a number — line skipped.", 1, false},
    {"OverflowingTime", "1e999,1,H1,1", 0, "t.csv:1: time '1e999' is not a number — line skipped.", 1, false},
    {"TooFewFields", "1,1,H1", 0, "t.csv:1: needs time,level,element,duration — line skipped.", 1, false},
    {"LevelSix", "1,6,H1,1", 0, "t.csv:1: level '6' must be 1..5 — line skipped.", 1, false},
    {"LevelOfAnotherMovementBeforeItsElement", "1,5,XYZ,1", 4,
     "t.csv:1: level 5 does not belong to this movement (level 4) — line skipped.", 1, false},
    {"SideZero", "2,3,KITE.0,1", 0, "t.csv:1: side '0' of 'KITE.0' is not a positive number — line skipped.", 1, false},
    {"SideNotANumber", "2,3,KITE.x,1", 0, "t.csv:1: side 'x' of 'KITE.x' is not a positive number — line skipped.", 1,
     false},
    {"ElementOfAnotherLevel", "1,5;2;HAT;3,5;2", 0,
     "t.csv:1: element 'HAT' does not exist at level 2 (valid: H1 H2 H3) — line skipped.", 1, false},
    {"SideOneAboveTheCount", "2,1,H1.7,1", 0, "t.csv:1: H1 has 6 sides, there is no side 7 — line skipped.", 1, false},
    {"LastSide", "2,5,hat.13,1", 0, "", 0, true},
    {"ZeroDuration", "1,1,H1,0", 0, "t.csv:1: duration '0' must be a number above 0 — line skipped.", 1, false},
    {"NanDuration", "1,1,H1,nan", 0, "t.csv:1: duration 'nan' must be a number above 0 — line skipped.", 1, false},
    {"InfiniteDuration", "1,1,H1,-inf", 0, "t.csv:1: duration '-inf' must be a number above 0 — line skipped.", 1, false},
    {"VoiceFive", "1,1,H1,1,5", 0, "t.csv:1: voice '5' must be 1..4 — voice 1 used.", 0, true},
    {"VoiceSeven", "1,1,H1,1,7", 0, "t.csv:1: voice '7' must be 1..4 — voice 1 used.", 0, true},
    {"FurtherFieldsIgnored", "1,1,H1,1,2,extra,more", 0, "", 0, true},
};

// The case's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Cases, HatTimingLine, testing::ValuesIn(kLineCases),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace

TEST_P(HatTimingLine, IsReportedAndSkippedOrKept) {
    const LineCase& c = GetParam();
    const Read r = ParseText(c.line, c.movementLevel);
    // Tests the first character: an empty expected report means that nothing may be reported.
    if (*c.report) {
        ASSERT_EQ(r.reports.size(), 1u);
        EXPECT_EQ(r.reports[0], c.report);
    } else {
        // The message is only evaluated when the check fails, so reports[0] is not read from an
        // empty list.
        EXPECT_TRUE(r.reports.empty()) << r.reports[0];
    }
    EXPECT_EQ(r.skipped, c.skipped);
    EXPECT_EQ(r.events.size(), c.kept ? 1u : 0u);
    // The cases are picked by their name's prefix: a voice case renamed without "Voice" in front
    // would lose this check without failing.
    if (c.kept && !r.events.empty() && std::string(c.name).rfind("Voice", 0) == 0) {
        EXPECT_EQ(r.events[0].voice, 1);
    }
}

TEST(HatTiming, ReadsEachFieldWithEitherSeparatorAndTheGeometrysId) {
    // The lines stand out of time order on purpose. The second has decimal commas (1.5 and 3.5),
    // the fourth has blanks around its fields and an exponent (2.5e0 is 2.5).
    const Read r = ParseText("0.5,4,K3.2,1.2\n1,5;2;H2;3,5;2\n-3,1,H1,2\n7, 3 ,kite , 2.5e0 , 4 \n");
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_TRUE(r.reports.empty());
    EXPECT_EQ(r.skipped, 0);
    const HatEvent& first = r.events[0];   // -3 reads as 0
    EXPECT_EQ(first.time, 0);
    EXPECT_EQ(first.element, "H1");
    // Sorting by time moves the event to the front, but it keeps the number of the line it was
    // read from.
    EXPECT_EQ(first.line, 3);
    const HatEvent& k3 = r.events[1];
    EXPECT_EQ(k3.time, 0.5);
    EXPECT_EQ(k3.level, 4);
    // The id is spelled as the geometry has it, whatever the file wrote: K3 becomes k3 here, and
    // kite becomes KITE below.
    EXPECT_EQ(k3.element, "k3");
    EXPECT_EQ(k3.side, 2);
    EXPECT_EQ(k3.duration, 1.2);
    // A line without a fifth field gets voice 1.
    EXPECT_EQ(k3.voice, 1);
    EXPECT_EQ(k3.ToString(), "t=0.5 L4 k3.2 d=1.2 v=1 (line 1)");
    const HatEvent& h2 = r.events[2];
    EXPECT_EQ(h2.time, 1.5);
    EXPECT_EQ(h2.level, 2);
    EXPECT_EQ(h2.duration, 3.5);
    EXPECT_EQ(h2.voice, 2);
    EXPECT_EQ(r.events[3].element, "KITE");
    EXPECT_EQ(r.events[3].ToString(), "t=7 L3 KITE d=2.5 v=4 (line 4)");
}

TEST(HatTiming, LinesCountCommentsAndBlanksAndEqualTimesKeepTheirOrder) {
    const Read r = ParseText("# a comment\n\n  \r\n4,1,H1,1\r\n2,1,H1.1,1\nbad\n2,1,H1.2,1\n", 1);
    ASSERT_EQ(r.events.size(), 3u);
    EXPECT_EQ(r.events[0].line, 5);
    EXPECT_EQ(r.events[1].line, 7);
    EXPECT_EQ(r.events[1].side, 2);
    EXPECT_EQ(r.events[2].line, 4);
    EXPECT_EQ(r.skipped, 1);
    ASSERT_EQ(r.reports.size(), 1u);
    // The time is checked before the number of fields, so a lone word is reported as a bad time
    // and not as a line with too few fields.
    EXPECT_EQ(r.reports[0], "t.csv:6: time 'bad' is not a number — line skipped.");
    const Read none = ParseText("");
    EXPECT_TRUE(none.events.empty());
    EXPECT_EQ(none.skipped, 0);
    int skipped = -1;
    // An empty callback is allowed: the bad line is still counted. The last line needs no line
    // break at its end.
    EXPECT_EQ(HatTiming::Parse("x,1,H1,1\n1,1,H1,1", "f", 0, {}, skipped).size(), 1u);   // no warn: silent
    EXPECT_EQ(skipped, 1);
}

TEST(HatTiming, SelectingAMovementKeepsItsWindowAndCountsTheEventsThatDisagree) {
    const Read r = ParseText("59.99,2,H1,1\n60,2,H2,1\n120,2,H3,1\n70,3,KITE,1\n130,2,H1,1\n");
    int disagreements = -1;
    // The window is half open: 60 is inside, 120 is not. Times are made relative to its start, so
    // 60 becomes 0 and 70 becomes 10.
    const std::vector<HatEvent> window = HatTiming::SelectMovement(r.events, 2, 60, 120, disagreements);
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[0].time, 0);
    EXPECT_EQ(window[0].element, "H2");
    EXPECT_EQ(window[1].time, 10);
    // The window decides, not the level column: the level 3 line stays in movement 2 with its own
    // level and is only counted as a disagreement.
    EXPECT_EQ(window[1].level, 3);
    // 59.99, 120 and 130 are of level 2 outside the window; the level 3 event is inside it.
    EXPECT_EQ(disagreements, 4);
    EXPECT_EQ(r.events[1].time, 60);   // the events given are left as they were
}

TEST(HatTiming, NamesItsFiles) {
    EXPECT_EQ(HatTiming::FileNameOf(3), "HatMvt3_timing.csv");
    EXPECT_EQ(HatTiming::AllFileName, "Chapeau_timing.csv");
    // The names are indexed from 0 while the files number the voices from 1: voice 4 is at index
    // 3.
    EXPECT_STREQ(HatTiming::VoiceNames[3], "Cello");
}

TEST(HatTiming, GeneratedTestFilesReadBackCleanWithinFifteenSeconds) {
    for (int movement = 1; movement <= 5; ++movement)
        for (int seed : {0, 1, 7, 12345}) {
            const std::string text = HatTiming::GenerateTest(movement, seed);
            EXPECT_EQ(text.rfind("# TEST TIMING — Hat movement " + std::to_string(movement) + " (level " +
                                     std::to_string(movement) + ") — seed " + std::to_string(seed),
                                 0),
                      0u);
            EXPECT_NE(text.find("\ntime,level,element,duration,voice\n"), std::string::npos);
            // Parsed for its own movement, so that a generated line of any other level would show
            // up as a report.
            const Read r = ParseText(text, movement);
            EXPECT_TRUE(r.reports.empty()) << r.reports[0];
            EXPECT_EQ(r.skipped, 0);
            EXPECT_GE(r.events.size(), 1u);
            EXPECT_LE(r.events.size(), 18u);
            for (const HatEvent& e : r.events) {
                EXPECT_GE(e.duration, 0.2);
                // The small allowance is for rounding in the sum of two doubles.
                EXPECT_LE(e.time + e.duration, 15 + 1e-9) << e.ToString();
                EXPECT_EQ(e.level, movement);
            }
            // The same movement and seed must give the same text, byte for byte.
            EXPECT_EQ(HatTiming::GenerateTest(movement, seed), text);
        }
    EXPECT_NE(HatTiming::GenerateTest(4, 1), HatTiming::GenerateTest(4, 2));
}

TEST(HatTimingFiles, TheBuildsFilesReadCleanAndTheWholeRecordingFillsEachWindow) {
    const std::optional<std::string> file = engine::Resources::Find("RizezOvorido/Hat/Chapeau_timing");
    ASSERT_TRUE(file);
    // Made by the build, never part of the sources.
    EXPECT_EQ(file->rfind(ZELM_BUILD_DIR, 0), 0u) << *file;
    // A file that can't be loaded becomes empty text, which passes the check for reports; the
    // check below that the window holds events is what catches it.
    const Read all = ParseText(engine::Resources::LoadText("RizezOvorido/Hat/Chapeau_timing").value_or(""));
    EXPECT_TRUE(all.reports.empty());
    for (int m = 1; m <= 5; ++m) {
        const double start = HatTiming::DefaultMovementStart[static_cast<std::size_t>(m - 1)];
        const double end = HatTiming::DefaultMovementEnd[static_cast<std::size_t>(m - 1)];
        int disagreements = -1;
        const std::vector<HatEvent> window = HatTiming::SelectMovement(all.events, m, start, end, disagreements);
        // Zero means that time and level agree in both directions: no line of this level outside
        // the window, none of another level inside it.
        EXPECT_EQ(disagreements, 0) << "movement " << m;
        ASSERT_FALSE(window.empty());
        // The window's times count from its start, and the events are in time order, so the last
        // one must begin within the final 15 s of the window's length.
        EXPECT_GT(window.back().time, end - start - 15) << "movement " << m << " fills its window";
        for (const HatEvent& e : window) EXPECT_LE(e.time + e.duration, end - start + 1e-9) << e.ToString();

        const std::string name = "RizezOvorido/Hat/HatMvt" + std::to_string(m) + "_timing";
        const Read one = ParseText(engine::Resources::LoadText(name).value_or(""), m);
        EXPECT_TRUE(one.reports.empty());
        EXPECT_FALSE(one.events.empty()) << name;
    }
}
