// The room as the museum builds it: figures for every chord, a move that glides and
// sounds, and what the camera sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/base/random.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "support/room_scenes.hpp"
#include "room_fixture.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/progression_logger.hpp"
#include "support/run_zelm.hpp"

using namespace museum;

// Starts the program itself and judges it by exit code and log.
TEST(OrbifoldRoom, AHeadlessRunOfRoomOneBuildsEveryNode) {
    auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-room-test-" + std::to_string(getpid()));
    auto r = testsupport::RunZelm("--headless --scene 1 --frames 5 --seed 1 --data " + dir.string());
    EXPECT_EQ(r.code, 0) << r.output;
    auto loaded = r.output.find("[OrbifoldDatabase] Loaded 1365 states.");
    auto built = r.output.find("[OrbifoldRenderer] Built 1365 nodes.");
    ASSERT_NE(built, std::string::npos) << r.output;
    // A missing "Loaded" line fails here as well, because npos is the largest value and cannot be
    // less than `built`.
    EXPECT_LT(loaded, built);
    EXPECT_FALSE(r.has("is null")) << r.output;
}

TEST(OrbifoldRoom, AMoveGlidesTheFollowerForMoveDurationAndSounds) {
    // With the Offline output the test fetches the sound itself, through Render.
    engine::AudioSystem& audio = engine::AudioSystem::Install(engine::AudioOutput::Offline);
    engine::TestLoop loop(1.0f / 60);
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    loop.step(2);
    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    ASSERT_NE(nav, nullptr);
    ASSERT_NE(nav->Follower(), nullptr);
    ASSERT_NE(ShepardTonePlayer::Instance.get(), nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    ASSERT_TRUE(OrbifoldRenderer::Instance && OrbifoldRenderer::Instance->IsBuilt());

    auto peak = [&] {
        // 800 frames are 1/60 s at 48 kHz, one step of the loop, so calling peak once per step
        // keeps sound and picture together.
        std::vector<float> block = audio.Render(800);
        float m = 0;
        for (float s : block) m = std::max(m, std::abs(s));
        return m;
    };
    EXPECT_EQ(peak(), 0.0f);  // start-up is silent

    const engine::Vector3 from = nav->Follower()->transform()->position();
    nav->TryMove(0, -1);
    ASSERT_TRUE(nav->IsMoving);
    int frames = 0;
    std::set<float> xs;
    // The cap of 200 frames ends the loop if the move never does; the duration check below then
    // fails. The result of peak is dropped here, the call only moves the sound along.
    while (nav->IsMoving && frames < 200) {
        loop.step();
        peak();
        xs.insert(nav->Follower()->transform()->position().x);
        ++frames;
    }
    // Allows two frames, about 0.033 s, since the glide can only end on a frame.
    EXPECT_NEAR(frames * loop.delta(), nav->moveDuration, 2 * loop.delta());
    EXPECT_GT(xs.size(), 30u);  // a glide, not a jump
    const OrbifoldState* target = OrbifoldDatabase::Instance->GetState(nav->CurrentStateId);
    EXPECT_EQ(target->notes, (std::vector<int>{4, 7, 11, 11}));
    EXPECT_NE(nav->Follower()->transform()->position(), from);
    // Exact equality: the follower must end on the layout's position itself, not merely close to
    // it.
    EXPECT_EQ(nav->Follower()->transform()->position(), LayoutManager::Instance->GetPosition(target));
    loop.step();
    EXPECT_GT(peak(), 0.01f);
}

TEST(OrbifoldRoom, AnOffScreenPictureShowsTheColouredFigures) {
    auto rs = engine::RenderSystem::CreateOffscreen(640, 360);
    engine::RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    engine::Engine::instance().addSystem(std::move(rs));
    engine::TestLoop loop;
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    // A few frames for the room to be built and placed before the picture is taken.
    loop.step(3);
    engine::Bitmap img = render->captureScreen();
    ASSERT_EQ(img.width, 640);
    if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG("orbifold_room.png");

    // Saturated pixels of the sphere colours, sorted into the twelve hues.
    std::set<int> hues;
    int coloured = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            engine::Color32 p = img.at(x, y);
            engine::Color c(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
            float h, s, v;
            engine::Color::RGBToHSV(c, h, s, v);
            // Drops greyish and dark pixels, whose hue says little: background, white text and
            // deep shadow.
            if (s < 0.5f || v < 0.35f) continue;
            ++coloured;
            // Rounds to the nearest twelfth of the colour circle. The remainder joins its ends: a
            // hue of 0.98 gives 11.76, rounds to 12 and lands in bin 0 with the other reds.
            hues.insert(static_cast<int>(std::lround(h * 12)) % 12);
        }
    EXPECT_GT(coloured, 2000);
    EXPECT_EQ(hues.size(), 12u);
}

namespace {

// What one walk left behind, gathered from the pilot's event, its counters, the navigator, the
// progression file and the log. Entry i of `moved` and `arrived` belong to the same move;
// `announced` can hold one more, for a move not yet made.
struct Walk {
    std::vector<std::pair<int, int>> announced;  // state, subdivision
    std::vector<std::pair<int, int>> moved;      // state, subdivision of the tick
    std::vector<int> arrived;                    // the navigator's chord after each journey
    std::vector<std::string> file;               // the progression file
    int chordLines = 0;
};

// The room as the museum builds it, with its autopilot switched on at 120 bpm and two moves
// a bar, until `moves` moves were made.
Walk WalkTheRoom(std::uint64_t seed, int moves) {
    auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-walk-" + std::to_string(getpid()));
    // Starts from an empty folder, so the progression file holds this walk alone.
    std::filesystem::remove_all(dir);
    engine::Application::setPersistentDataPath(dir.string());
    engine::AudioSystem::Install(engine::AudioOutput::NullStepped);
    // Created before the room, so that it catches the autopilot's lines from the start.
    engine::LogCapture log;
    Walk w;
    {
        engine::TestLoop loop(1.0f / 60);
        roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
        loop.start(1);
        loop.step(2);
        auto* pilot = engine::FindObjectOfType<OrbifoldAutopilot>();
        OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
        EXPECT_TRUE(pilot && nav);
        // EXPECT does not leave the function, and ASSERT cannot be used in one that returns a
        // value, so this return keeps null pointers from being used.
        if (!pilot || !nav) return w;
        EXPECT_EQ(pilot->orbifoldRenderer.get(), OrbifoldRenderer::Instance);
        EXPECT_EQ(MusicClock::Instance()->bpm, 120.0f);
        // Set before the pilot is switched on; the first line of the progression file names this
        // rate.
        AutopilotManager::Instance()->SetRate(AutopilotManager::AutopilotRate::TwicePerBar);
        pilot->OnJourneyStart.add([&](int s, float) { w.announced.emplace_back(s, pilot->AbsoluteSub()); });
        // Seeded after the room is built and right before the pilot starts, so random numbers
        // drawn while building do not shift the walk.
        engine::Random::shared().InitState(seed);
        pilot->SetActive(true);
        int seq = OrbifoldAutopilot::AutopilotLogSeq;
        // At most 1200 passes, or 20 s. At 120 bpm a beat is 0.5 s, or 24 ticks, so the first move
        // at tick 192 comes after 4 s and the next ones a second apart.
        for (int frame = 0; frame < 60 * 20 && static_cast<int>(w.moved.size()) < moves; ++frame) {
            loop.step();
            // A change of the counter marks a move. It is compared once per pass, so two moves
            // inside one wait below would count as one.
            if (OrbifoldAutopilot::AutopilotLogSeq != seq) {
                seq = OrbifoldAutopilot::AutopilotLogSeq;
                // Read in the frame of the move, before the wait lets the tick run on. By then
                // PreviousIndex holds the chord just chosen, which the test compares with the
                // announcement.
                w.moved.emplace_back(pilot->PreviousIndex(), pilot->AbsoluteSub());
                loop.runUntil([&] { return !nav->IsMoving; }, 120);
                w.arrived.push_back(nav->CurrentStateId);
            }
        }
        // Read inside the block, while the room and its logger still exist.
        std::ifstream in(ProgressionLogger::Instance->CurrentFile());
        for (std::string l; std::getline(in, l);) w.file.push_back(l);
    }
    w.chordLines = log.count("[Autopilot] CHORD seq=");
    return w;
}

}  // namespace

// Run again in a child process (a room is built once per process), the walk comes back in
// a file: one line per move, "state tick".
TEST(OrbifoldRoom, TheAutopilotMovesOnTheRateGridAnnouncedABeatAheadAndRepeatsItsSeed) {
    const Walk w = WalkTheRoom(11, 4);
    // In the child process the variable is set: it writes its walk and returns here, so it makes
    // no comparison and starts no child of its own.
    if (const char* out = std::getenv("ZELM_WALK_OUT")) {
        std::ofstream f(out);
        for (const auto& [state, tick] : w.moved) f << state << ' ' << tick << '\n';
        return;
    }
    ASSERT_EQ(w.moved.size(), 4u);
    ASSERT_GE(w.announced.size(), 4u);
    for (std::size_t i = 0; i < w.moved.size(); ++i) {
        const auto [state, tick] = w.moved[i];
        // The four moves fall on ticks 192, 240, 288 and 336.
        EXPECT_EQ(tick, 192 + 48 * static_cast<int>(i)) << i;  // the next loop start, then every half bar
        EXPECT_EQ(w.announced[i].first, state) << i;
        EXPECT_EQ(w.announced[i].second, tick - 24) << i;  // one beat ahead
        EXPECT_EQ(w.arrived[i], state) << i;
        if (i) EXPECT_NE(state, w.moved[i - 1].first);
    }
    EXPECT_EQ(w.chordLines, 4);
    // One heading line and one line for each of the four moves.
    ASSERT_EQ(w.file.size(), 5u);
    EXPECT_EQ(w.file[0], "Scale Mode, Chromatic, redundancy 4, selection Random, rate 2/bar");
    for (std::size_t i = 1; i < w.file.size(); ++i)
        EXPECT_EQ(std::count(w.file[i].begin(), w.file[i].end(), ' '), 3) << w.file[i];

    // The same seed walks the same way.
    const auto out = std::filesystem::temp_directory_path() / ("zelm-orbifold-walk-again-" + std::to_string(getpid()) + ".txt");
    // A file left by an earlier process with the same number must not pass for the child's answer.
    std::filesystem::remove(out);
    // On Linux /proc/<pid>/exe is the running test program. The number is written out because
    // /proc/self would mean the process that opens it, here the shell. The filter limits the child
    // to this one test, and the variable is set for that command alone.
    const std::string cmd = "ZELM_WALK_OUT=" + out.string() + " /proc/" + std::to_string(getpid()) +
                            "/exe --gtest_filter=OrbifoldRoom.TheAutopilotMovesOnTheRateGridAnnouncedABeatAheadAndRepeatsItsSeed"
                            " > /dev/null 2>&1";
    // A nonzero status means that the child failed or did not start, and its file is then not
    // read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(out);
    std::vector<std::pair<int, int>> again;
    for (int state, tick; in >> state >> tick;) again.emplace_back(state, tick);
    // States and ticks must both agree, in the same order.
    EXPECT_EQ(again, w.moved);
}
