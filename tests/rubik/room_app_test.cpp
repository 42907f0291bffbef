// The room as a visitor meets it: from the hub through its door, the front side turned by a
// mouse drag, the map tab opened and the whole cube turned by its button so that the back comes
// on top; what the log says, what the picture shows and what the recorded sound holds.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/render/texture.hpp"
#include "rubik_fixture.hpp"
#include "support/run_zelm.hpp"

namespace {

namespace fs = std::filesystem;

// From the hub's spawn point the door of room 14 lies 42 degrees right of straight ahead,
// 18 m away: a right-button turn of 212 px (0.2 degrees a pixel), then the Up key.
const char* kWalkToRoom14 =
    "frame 30 mouse down right\n"
    "frame 31 mouse delta 212 0\n"
    "frame 33 mouse up right\n"
    "frame 40 key down Up\n"
    "frame 480 key up Up\n";

// Screen points (origin bottom left) of the attached menu's "Cube" tab and of its "X+" button
// at 1280 x 720.
const rubiktest::Vector2 kCubeTab{359, 444};
const rubiktest::Vector2 kXPlus{455, 368};

struct Sample {
    int x, y;   // from the top left of the picture
    engine::Color colour;
    const char* what;
};

// The share of a stretch of sound (seconds `from` to `to`) that lies in the given pitch
// classes: the power at each class's notes from C3 to B6 (Goertzel), over both channels.
double Share(const std::vector<float>& stereo, int rate, double from, double to, const std::set<int>& classes) {
    const auto a = static_cast<std::size_t>(from * rate), b = std::min(stereo.size() / 2, static_cast<std::size_t>(to * rate));
    double in = 0, all = 0;
    for (int pc = 0; pc < 12; ++pc)
        for (int octave = 3; octave <= 6; ++octave) {
            const double k = 2 * std::cos(2 * M_PI * 440.0 * std::pow(2.0, (pc - 9) / 12.0 + (octave - 4)) / rate);
            for (int ch = 0; ch < 2; ++ch) {
                double s1 = 0, s2 = 0;
                for (std::size_t i = a; i < b; ++i) {
                    const double s0 = stereo[2 * i + ch] + k * s1 - s2;
                    s2 = s1;
                    s1 = s0;
                }
                const double p = s1 * s1 + s2 * s2 - k * s1 * s2;
                all += p;
                if (classes.count(pc)) in += p;
            }
        }
    return all > 0 ? in / all : 0;
}

bool Near(const engine::Color32& c, const engine::Color& want) {
    auto close = [](unsigned char a, float b) { return std::abs(a / 255.0f - b) < 0.12f; };
    return close(c.r, want.r) && close(c.g, want.g) && close(c.b, want.b);
}

}  // namespace

TEST(RubikRoomApp, FromTheHubIntoTheRoomTheFrontTurnedByAMouseDragTheMapShownAndTheBackBroughtUp) {
    // Where the front's centre facelet shows, from the room's own view.
    rubiktest::Vector2 front;
    {
        rubiktest::RubikRoom room;
        front = room.ScreenOf(room.facelet("F5"));
    }
    const fs::path dir = fs::temp_directory_path() / ("zelm-rubik-room-app-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    struct Cleanup {
        fs::path dir;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } cleanup{dir};
    rubiktest::LinkBuiltTables((dir / "data" / "Cache" / "cube_tables.bin").string());
    std::string script = kWalkToRoom14;
    auto at = [](int frame, const std::string& what) { return "frame " + std::to_string(frame) + " " + what + "\n"; };
    auto point = [](rubiktest::Vector2 p) {
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    };
    // A drag of 100 px right and 50 up from the front's centre: 60 degrees, snapped to a quarter;
    // the menu, which covers the front, closed (F1) for it and opened again.
    script += at(590, "key down F1") + at(591, "key up F1");
    script += at(600, "mouse move " + point(front)) + at(602, "mouse down left");
    for (int i = 1; i <= 10; ++i) script += at(602 + i, "mouse move " + point(front + rubiktest::Vector2(10 * i, 5 * i)));
    script += at(614, "mouse up left");
    script += at(640, "key down F1") + at(641, "key up F1");
    script += at(700, "mouse move " + point(kCubeTab)) + at(702, "mouse down left") + at(703, "mouse up left");
    // X+: a quarter turn about the cube's forward axis, which brings the back on top in 3 s.
    script += at(710, "mouse move " + point(kXPlus)) + at(712, "mouse down left") + at(713, "mouse up left");
    std::ofstream(dir / "script.txt") << script;

    const char* keep = std::getenv("ZELM_KEEP_RENDERS");
    const fs::path png = (keep && *keep ? fs::path(".") : dir) / "rubik-room-back-on-top.png";
    const fs::path wav = dir / "room.wav";
    const testsupport::ZelmRun r = testsupport::RunZelm("--headless --seed 5 --frames 960 --data " +
                                                        (dir / "data").string() + " --input-script " +
                                                        (dir / "script.txt").string() + " --screenshot " + png.string() +
                                                        " --record-audio " + wav.string());
    const std::string& out = r.output;
    ASSERT_EQ(r.code, 0) << out;
    const std::vector<std::string> inOrder = {
        "Exit from  0Main -> 14:14Rubik",
        "[ReadCube] read " + engine::cube::FaceletCube::solvedText(),
        "[SelectFace] drag Front",
        "[ReadCube] read " + rubiktest::ModelAfter("F"),
        "[PivotRotation] Front settled",
        "EXECUTING CLICK ON: Cube",
        "EXECUTING CLICK ON: Cube X+",
        "[RubikSphereCollider] top face: Back",
    };
    std::string missing;
    const std::size_t from = testsupport::FindInOrder(out, inOrder, missing);
    ASSERT_NE(from, std::string::npos) << "missing: " << missing << "\n" << out;
    EXPECT_EQ(out.find("[SelectFace] drag", from), std::string::npos) << "the tab's click reached the cube";

    // The sound: after F the top sounds A, D, E and F (its own six, and the left's front column
    // come up); with the back on top, E, G, E flat and F sharp.
    const auto sound = engine::AudioClip::LoadFromFile(wav.string());
    ASSERT_TRUE(sound) << out;
    std::vector<float> heard(static_cast<std::size_t>(sound->samples()) * sound->channels());
    sound->GetData(heard.data(), heard.size(), 0);
    ASSERT_EQ(sound->channels(), 2);
    EXPECT_GT(Share(heard, sound->frequency(), 11.4, 11.8, {2, 4, 5, 9}), 0.9);
    EXPECT_GT(Share(heard, sound->frequency(), 15.0, 15.9, {3, 4, 6, 7}), 0.9);
    EXPECT_LT(Share(heard, sound->frequency(), 11.4, 11.8, {3, 6, 7}), 0.05);
    EXPECT_LT(Share(heard, sound->frequency(), 15.0, 15.9, {2, 5, 9}), 0.05);

    if (r.has("no off-screen OpenGL") || !fs::exists(png)) GTEST_SKIP() << "no off-screen drawing";
    const engine::Bitmap b = engine::Bitmap::LoadFile(png.string());
    ASSERT_EQ(b.width, 1280);
    // The map after F: the top's front row green, the right's left column yellow, the
    // bottom's front row blue, the left's right column white; the front still orange.
    const Sample samples[] = {
        {161, 353, {1, 0.92f, 0.02f, 1}, "top, back row"},     {161, 405, {0, 1, 0, 1}, "top, front row"},
        {217, 459, {1, 0.92f, 0.02f, 1}, "right, left column"}, {161, 459, {1, 0.5f, 0, 1}, "front, centre"},
        {161, 517, {0, 0, 1, 1}, "bottom, front row"},          {105, 459, {1, 1, 1, 1}, "left, right column"},
    };
    for (const Sample& s : samples) {
        const engine::Color32 c = b.at(s.x, s.y);
        EXPECT_TRUE(Near(c, s.colour)) << s.what << ": " << int(c.r) << " " << int(c.g) << " " << int(c.b);
    }
    // The cube itself, the part of it right of the menu: its old top (yellow, with the front's
    // green row) now faces the visitor, and the back's red is on top.
    int yellow = 0, red = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 740; x < b.width; ++x) {
            const engine::Color32 c = b.at(x, y);
            yellow += c.r > 150 && c.g > 150 && c.b < 60;
            red += c.r > 120 && c.g < 40 && c.b < 40;
        }
    EXPECT_GT(yellow, 10000);
    EXPECT_GT(red, 2000);
}
