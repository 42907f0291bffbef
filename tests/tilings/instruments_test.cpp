/*
 * Checks the small data types behind playback: the ring numbering, an instrument's clip look-up,
 * and tours read from JSON. The ring numbers checked first are the ones the tour texts carry in
 * their "ring" field, so the enum order is part of the file format. The parser cases hand text to
 * ParseTours and compare two results, the number of tours kept and the captured log. No scene or
 * loop is started here.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/playback/instruments.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"

using namespace museum::RizezOvorido;
using Ring = RizezOvoridoInstrument::Ring;

// The order is B, C, D, A and not alphabetical, so a stored tour with ring 3 is on ring A.
// Renumbering the enum would move stored tours to other rings. The value 9 lies outside the enum
// and still gets a size, 10.
TEST(Rings, RunBCDAWithTheirSizesAndLetters) {
    EXPECT_EQ(static_cast<int>(Ring::B), 0);
    EXPECT_EQ(static_cast<int>(Ring::C), 1);
    EXPECT_EQ(static_cast<int>(Ring::D), 2);
    EXPECT_EQ(static_cast<int>(Ring::A), 3);
    EXPECT_EQ(RizezOvoridoInstrument::RingSize(Ring::A), 5);
    EXPECT_EQ(RizezOvoridoInstrument::RingSize(Ring::C), 5);
    EXPECT_EQ(RizezOvoridoInstrument::RingSize(Ring::B), 10);
    EXPECT_EQ(RizezOvoridoInstrument::RingSize(Ring::D), 10);
    EXPECT_EQ(RizezOvoridoInstrument::RingSize(static_cast<Ring>(9)), 10);
    for (char letter : {'A', 'B', 'C', 'D'}) {
        Ring r = Ring::B;
        ASSERT_TRUE(RizezOvoridoInstrument::RingOf(letter, r));
        EXPECT_EQ(RizezOvoridoInstrument::LetterOf(r), letter);
    }
    // r starts at C so that a write by the failed look-up of 'E' would show: on failure the
    // caller's value must stay as it was.
    Ring r = Ring::C;
    EXPECT_FALSE(RizezOvoridoInstrument::RingOf('E', r));
    EXPECT_EQ(r, Ring::C);
    EXPECT_EQ(RizezOvoridoInstrument::LetterOf(static_cast<Ring>(-1)), '?');
}

TEST(Instruments, EachRingPlaysItsOwnClipAndOthersNone) {
    RizezOvoridoSongInstrument fresh;
    EXPECT_EQ(fresh.instrumentName, "Instrument");
    EXPECT_EQ(fresh.volume, 1);
    EXPECT_EQ(fresh.spatialBlend, 1);
    EXPECT_EQ(fresh.ClipFor(Ring::A), nullptr);

    RizezOvoridoSongInstrument i;
    // Four separate clips, so that two rings swapped in the look-up would fail a comparison.
    i.clipA = engine::AudioClip::Create("a", 10, 1, 48000);
    i.clipB = engine::AudioClip::Create("b", 10, 1, 48000);
    i.clipC = engine::AudioClip::Create("c", 10, 1, 48000);
    i.clipD = engine::AudioClip::Create("d", 10, 1, 48000);
    EXPECT_EQ(i.ClipFor(Ring::A), i.clipA);
    EXPECT_EQ(i.ClipFor(Ring::B), i.clipB);
    EXPECT_EQ(i.ClipFor(Ring::C), i.clipC);
    EXPECT_EQ(i.ClipFor(Ring::D), i.clipD);
    for (int outside : {-1, 4, 99}) EXPECT_EQ(i.ClipFor(static_cast<Ring>(outside)), nullptr) << outside;
    EXPECT_EQ(RizezOvoridoSong{}.songName, "Song");
}

TEST(Tours, AFreshTourIsStarOneOnRingBAndNamesItselfByStarAndRing) {
    RizezOvoridoTour t;
    EXPECT_EQ(t.tourName, "Tour");
    EXPECT_EQ(t.starIndex, 1);
    EXPECT_EQ(t.ring, Ring::B);
    EXPECT_TRUE(t.elementIds.empty());
    t.starIndex = 3;
    t.ring = Ring::D;
    EXPECT_EQ(t.ToString(), "star3/D");
}

// Malformed tour files: what is kept, and what is said about the rest.
TEST(Tours, AFileThatDoesNotHoldTogetherKeepsItsGoodToursAndNamesTheRest) {
    struct Case {
        const char* what;
        const char* text;
        int kept;
        const char* line;
    };
    // The last case, traced: ring 1 is C, and 'C1' without a star digit belongs to star 0. The
    // tour for star 1 is dropped, the unnamed one for star 0 is kept, so one tour and one message
    // remain.
    const Case cases[] = {
        {"good", R"({"tours":[{"tourName":"t","starIndex":2,"ring":3,"elementIds":["2A1","2A2"]}]})", 1, nullptr},
        {"not json", "tours: none", 0, "[RizezOvoridoTours] The tours could not be read"},
        {"wrong type", R"({"tours":{"a":1}})", 0, "[RizezOvoridoTours] The tours could not be read"},
        {"ring text", R"({"tours":[{"ring":"A"}]})", 0, "[RizezOvoridoTours] The tours could not be read"},
        {"empty", "{}", 0, nullptr},
        {"star 6", R"({"tours":[{"tourName":"x","starIndex":6,"ring":0,"elementIds":["6B1"]}]})", 0,
         "Tour 'x' skipped: star 6 is not 0 to 5."},
        {"ring 7", R"({"tours":[{"tourName":"x","starIndex":1,"ring":7,"elementIds":["1B1"]}]})", 0,
         "Tour 'x' skipped: ring 7 is not A to D."},
        {"no elements", R"({"tours":[{"tourName":"x","starIndex":1,"ring":0}]})", 0, "Tour 'x' skipped: it has no elements."},
        {"not canonical", R"({"tours":[{"tourName":"x","starIndex":1,"ring":0,"elementIds":["1B01"]}]})", 0,
         "Tour 'x' skipped: '1B01' is not a canonical element identifier."},
        {"a name", R"({"tours":[{"tourName":"x","starIndex":0,"ring":0,"elementIds":["B1a"]}]})", 0,
         "Tour 'x' skipped: 'B1a' is not a canonical element identifier."},
        {"other ring", R"({"tours":[{"tourName":"x","starIndex":1,"ring":0,"elementIds":["1B1","1D2"]}]})", 0,
         "Tour 'x' skipped: '1D2' belongs to another tour."},
        {"other star",
         R"({"tours":[{"tourName":"x","starIndex":1,"ring":1,"elementIds":["C1"]},{"starIndex":0,"ring":1,"elementIds":["C1"]}]})",
         1, "Tour 'x' skipped: 'C1' belongs to another tour."},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the messages of one case out of the next one's count.
        engine::LogCapture log;
        EXPECT_EQ(static_cast<int>(ParseTours(c.text).size()), c.kept) << c.what;
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.what;
            // Exactly one message: a bad tour is reported once, at its first wrong element, and an
            // unreadable text once as a whole.
            EXPECT_EQ(log.messages().size(), 1u) << c.what;
        } else {
            EXPECT_TRUE(log.messages().empty()) << c.what;
        }
    }
    engine::LogCapture log;
    EXPECT_TRUE(LoadTours("RizezOvorido/NoSuchTours").empty());
    EXPECT_TRUE(log.contains("[RizezOvoridoTours] Tours resource 'RizezOvorido/NoSuchTours' not found — no tours."));
}
