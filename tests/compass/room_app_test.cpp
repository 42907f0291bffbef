// The room as a visitor meets it, from the hub through door 15: three clicks on the circle
// (C, E, G) that build an interval system, with a picture of the role marks and arrows; and
// the panel's well-formed pilot (root C, generator G, five more steps, flipped), with a
// picture of the panel, the chain and the word, and the way back to the hub.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "support/chroma.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;

// Screen positions have their origin at the bottom left (1280 x 720).
// In the hub: three metres east, north to the hall's middle row, then east into door 15.
const char* kToTheRoom =
    "frame 30 key down Right\n"
    "frame 90 key up Right\n"
    "frame 90 key down Up\n"
    "frame 280 key up Up\n"
    "frame 280 key down Right\n"
    "frame 468 key up Right\n";

// In the room: C, E and G on the circle.
const char* kIntervalSystem =
    "frame 520 mouse move 802 512\n"
    "frame 522 mouse down Left\n"
    "frame 524 mouse up Left\n"
    "frame 540 mouse move 946 263\n"
    "frame 542 mouse down Left\n"
    "frame 544 mouse up Left\n"
    "frame 560 mouse move 718 202\n"
    "frame 562 mouse down Left\n"
    "frame 564 mouse up Left\n"
    "frame 580 mouse move 1270 710\n";

// The menu's Pilot tab, the well-formed pilot, C then G, "+" five times, Flip, and home.
const char* kWellFormed =
    "frame 520 mouse move 429 384\n"
    "frame 522 mouse down Left\n"
    "frame 523 mouse up Left\n"
    "frame 530 mouse move 250 347\n"
    "frame 532 mouse down Left\n"
    "frame 533 mouse up Left\n"
    "frame 540 mouse move 802 512\n"
    "frame 542 mouse down Left\n"
    "frame 543 mouse up Left\n"
    "frame 550 mouse move 718 202\n"
    "frame 552 mouse down Left\n"
    "frame 553 mouse up Left\n"
    "frame 560 mouse move 558 206\n"
    "frame 562 mouse down Left\n"
    "frame 563 mouse up Left\n"
    "frame 570 mouse down Left\n"
    "frame 571 mouse up Left\n"
    "frame 578 mouse down Left\n"
    "frame 579 mouse up Left\n"
    "frame 586 mouse down Left\n"
    "frame 587 mouse up Left\n"
    "frame 594 mouse down Left\n"
    "frame 595 mouse up Left\n"
    "frame 610 mouse move 213 201\n"
    "frame 612 mouse down Left\n"
    "frame 613 mouse up Left\n"
    "frame 630 mouse move 1270 710\n"
    "frame 700 key down Escape\n"
    "frame 706 key up Escape\n";

struct RoomRun {
    testsupport::ZelmRun r;
    fs::path png, wav;
};


// A run of the museum with the walk into the room and then `inRoom`, `frames` long, with a
// picture of its last frame or a recording of its sound when asked.
RoomRun RunRoom(const std::string& name, const std::string& inRoom, int frames, bool picture, bool sound = false) {
    const fs::path dir =
        fs::temp_directory_path() / ("zelm-compass-room-app-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << kToTheRoom << inRoom;
    RoomRun run;
    run.wav = dir / "room.wav";
    std::string args = "--headless --seed 3 --frames " + std::to_string(frames) + " --data " + (dir / "data").string() +
                       " --input-script " + (dir / "script.txt").string();
    if (picture) {
        const char* keep = std::getenv("ZELM_KEEP_RENDERS");
        run.png = (keep && *keep ? fs::path(".") : dir) / ("compass-room-" + name + ".png");
        args += " --screenshot " + run.png.string();
    }
    if (sound) args += " --record-audio " + run.wav.string();
    run.r = testsupport::RunZelm(args);
    return run;
}

void ExpectInOrder(const std::string& out, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const auto& line : lines) {
        const std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing after position " << at << ": " << line << "\n" << out;
        at = found + line.size();
    }
}

// Orange pixels (the role lines' colour) in a box of the picture, rows from the top.
int OrangeIn(const engine::Bitmap& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Color32 c = b.at(x, y);
            n += c.r > 200 && c.g > 110 && c.g < 190 && c.b < 80;
        }
    return n;
}

}  // namespace

TEST(CompassRoomApp, FromTheHubThroughDoorFifteenThreeClicksBuildASystemWithItsRoleMarks) {
    const RoomRun run = RunRoom("gis", kIntervalSystem, 620, true);
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    ExpectInOrder(run.r.output, {
                                    "Exit from  0Main -> 15:15Compass",
                                    "sceneLoaded:15Compass",
                                    "[Compass] Click on Quark_00 (pc=0, pilot=GIS)",
                                    "[Compass] Click on Quark_04 (pc=4, pilot=GIS)",
                                    "[Compass] Click on Quark_07 (pc=7, pilot=GIS)",
                                });
    if (run.r.has("no off-screen OpenGL") || !fs::exists(run.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(run.png.string());
    ASSERT_EQ(b.width, 1280);
    // The marks (a) over C at the top, (b) by E on the right, (c) by G below left; none by D.
    EXPECT_GT(OrangeIn(b, 740, 50, 870, 160), 30);
    EXPECT_GT(OrangeIn(b, 980, 420, 1130, 530), 30);
    EXPECT_GT(OrangeIn(b, 580, 550, 740, 670), 30);
    EXPECT_EQ(OrangeIn(b, 950, 220, 1070, 310), 0);
}

TEST(CompassRoomApp, OnThePanelAWellFormedChainGrowsFlipsAndTheVisitorGoesHome) {
    const RoomRun full = RunRoom("wf-home", kWellFormed, 900, false, true);
    ASSERT_EQ(full.r.code, 0) << full.r.output;
    ExpectInOrder(full.r.output, {
                                     "Exit from  0Main -> 15:15Compass",
                                     "[CompassGUI] SwitchTab → 0",
                                     "[CompassGUI] Mode → GIS",
                                     "EXECUTING CLICK ON: Pilot",
                                     "[CompassGUI] SwitchTab → 3",
                                     "EXECUTING CLICK ON: ModeSelectWF",
                                     "[Compass] Mode switch → WF: clearing arrows + selector state",
                                     "[CompassArrowManager] ClearAll",
                                     "[CompassGUI] Mode → WF",
                                     "[Compass] Click on Quark_00 (pc=0, pilot=WellFormed)",
                                     "[Compass] WF floating arrow spawned from Root=Quark_00",
                                     "[Compass] Click on Quark_07 (pc=7, pilot=WellFormed)",
                                     "[CompassArrowManager] WF generator arrows: 1",
                                     "EXECUTING CLICK ON: WFAdd",
                                     "[CompassArrowManager] WF generator arrows: 2",
                                     "[ChristoffelWordDisplay] word='abac' distinct=3 highlight=False",
                                     "[ChristoffelWordDisplay] word='aabab' distinct=2 highlight=True",
                                     "[ChristoffelWordDisplay] word='aaabaab' distinct=2 highlight=True",
                                     "[CompassArrowManager] WF generator arrows: 6",
                                     "EXECUTING CLICK ON: CommonReverse",
                                     "[ChristoffelWordDisplay] word='abbabbb' distinct=2 highlight=True",
                                     "[Compass] Reverse → pilF (mode=WellFormed)",
                                     "Escape pressed - returning to main menu",
                                     "sceneLoaded:0Main",
                                 });
    // Heard: the flipped chain, a fifth downward from C a second apart (each note half a
    // second after the clef leaves), until the hub takes over.
    auto clip = engine::AudioClip::LoadFromFile(full.wav.string());
    ASSERT_TRUE(clip && clip->channels() == 2 && clip->frequency() == 48000);
    std::vector<float> sound(static_cast<std::size_t>(clip->samples()) * 2);
    ASSERT_TRUE(clip->GetData(sound.data(), sound.size(), 0));
    const std::vector<int> notes = testsupport::Onsets(sound, 615);
    ASSERT_GE(notes.size(), 3u) << "the chain is heard";
    std::vector<int> pcs;
    for (std::size_t i = 0; i < 3; ++i) {
        pcs.push_back(testsupport::NoteAt(sound, notes[i]));
        if (i) EXPECT_NEAR(notes[i] - notes[i - 1], 60, 2);
    }
    EXPECT_NEAR(notes[0], 613 + 30, 3);
    EXPECT_EQ(pcs, (std::vector<int>{0, 5, 10}));

    const RoomRun pic = RunRoom("wf", kWellFormed, 690, true);
    ASSERT_EQ(pic.r.code, 0) << pic.r.output;
    if (pic.r.has("no off-screen OpenGL") || !fs::exists(pic.png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(pic.png.string());
    ASSERT_EQ(b.width, 1280);
    // The flipped button lit orange on the panel, green generator arrows inside the circle,
    // and the word's white letters above it.
    EXPECT_GT(OrangeIn(b, 182, 506, 244, 529), 200);
    int green = 0, white = 0;
    for (int y = 200; y < 540; ++y)
        for (int x = 640; x < 970; ++x) {
            const engine::Color32 c = b.at(x, y);
            green += c.g > 150 && c.r < 140 && c.b < 160;
        }
    for (int y = 20; y < 90; ++y)
        for (int x = 700; x < 900; ++x) {
            const engine::Color32 c = b.at(x, y);
            white += c.r > 200 && c.g > 200 && c.b > 200;
        }
    EXPECT_GT(green, 2000);
    EXPECT_GT(white, 300);
}
