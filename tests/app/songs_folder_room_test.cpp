// The visitor's own song in the Zazuze-4Z room, with the demo song folder the build makes
// copied into a prepared data folder: listed by the museum started with --data, and, in a run
// from the hub, chosen by its card on the room's "My songs" tab, its recording heard while the
// background loop falls silent, the torus turning to each row a lead time before the row
// sounds, and everything stopping at the song's end.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "hub_fixture.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/song_manager.hpp"
#include "services/music/back_loop_manager.hpp"
#include "support/measures.hpp"
#include "support/run_zelm.hpp"

using namespace engine;
using namespace museum;
using Pilot = DodovuPilotP4D;
namespace fs = std::filesystem;

namespace {

const fs::path kDemo = fs::path(ZELM_BUILD_DIR) / "generated/demo_songs/Demo_Triads";

void CopyDemoInto(const fs::path& data) {
    fs::create_directories(data / "Songs");
    fs::copy(kDemo, data / "Songs/Demo_Triads", fs::copy_options::recursive);
}

class SongsFolderVisit : public hubtest::HubFixture {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        Pilot::ResetForTests();
        ASSERT_TRUE(fs::exists(kDemo / "Info.txt")) << "the build makes the demo song";
        CopyDemoInto(data.path);
    }
};

}  // namespace

TEST(SongsFolderApp, TheMuseumStartedWithDataListsAndLoadsTheDemoSong) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-songs-folder-" + std::to_string(getpid()));
    fs::remove_all(dir);
    CopyDemoInto(dir);
    const testsupport::ZelmRun r = testsupport::RunZelm("--headless --scene 4 --frames 200 --data " + dir.string());
    fs::remove_all(dir);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(r.has("Songs Path Found : " + (dir / "Songs").string())) << r.output;
    EXPECT_TRUE(r.has("Songs List Count : 1")) << r.output;
    EXPECT_TRUE(r.has("Made Menu : Cards    count  1  Cards")) << r.output;
    EXPECT_TRUE(r.has("NChords 12")) << r.output;
    EXPECT_TRUE(r.has("Play soundLoaded True")) << r.output;
}

TEST_F(SongsFolderVisit, TheDemoSongsCardPlaysItsRecordingAndTheTorusFollowsEachRowToTheEnd) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    // A picture of the room as it is, drawn when it is taken (no other frame is drawn: the
    // room's own steps are what the rest of the test checks), kept when ZELM_KEEP_RENDERS names
    // a folder.
    render->setDrawing(false);
    auto picture = [render](const std::string& name) {
        render->renderFrame();
        Bitmap img = render->captureScreen();
        if (const char* keep = std::getenv("ZELM_KEEP_RENDERS"); keep && *keep)
            img.WritePNG(std::string(keep) + "/songs-folder-" + name + ".png");
        return img;
    };
    startMuseum();
    loop.step(3);
    ASSERT_NO_FATAL_FAILURE(WalkThroughDoor(4));
    ASSERT_TRUE(ZELMSettings::Instance);
    auto* songs = FindObjectOfType<SongManager>();
    ASSERT_TRUE(songs);
    ASSERT_TRUE(loop.runUntil([songs] { return songs->menuLoaded && songs->soundLoaded; }, 400));
    ASSERT_EQ(songs->songsList, std::vector<std::string>{"Demo_Triads"});
    // The visitor has the background loop on.
    ZELMSettings::Instance->SetBackLoopEnabled(true);
    Vodavi::backLoopNr = 1;
    BackLoopManager* backLoop = BackLoopManager::Instance();
    ASSERT_TRUE(backLoop);
    ASSERT_TRUE(loop.runUntil([backLoop] { return backLoop->IsPlaying(); }, 60)) << "the room's loop plays before the song";

    Click("ItemSongsFolder");
    AudioSystem* audio = AudioSystem::Current();
    audio->StartCapture();
    LogCapture log;
    Click("Song card Demo_Triads", 0);
    AudioSource* source = songs->songAudioSource.get();
    ASSERT_TRUE(loop.runUntil([source] { return source->isPlaying(); }, 30));
    EXPECT_EQ(log.count("Start from remote"), 1);
    EXPECT_TRUE(MusicState::Shared()->isWavSongPlaying);

    // Each row becomes the torus's target half a second (the song's lead) before it sounds in
    // the recording, and faces the visitor when it sounds; the last row only ends the song.
    const std::vector<float>& times = VodaviSong::songTimes;
    ASSERT_EQ(times.size(), 12u);
    auto* draw = FindObjectOfType<DrawAny>();
    int seen = 0, faced = 0;
    std::vector<float> requestedAt;
    for (int frame = 0; frame < 60 * 16 && draw->songPlaying; ++frame) {
        loop.step();
        if (draw->songOnIndex != seen) {
            seen = draw->songOnIndex;
            requestedAt.push_back(source->time());
            EXPECT_NEAR(source->time(), times[static_cast<std::size_t>(seen)] - 0.5f, 0.12f) << "row " << seen;
        }
        const float t = source->time();
        if (seen > 0 && t > times[static_cast<std::size_t>(seen)] + 0.05f && !Pilot::isMoving) {
            const std::string& kind = VodaviSong::songPlanetTypes[static_cast<std::size_t>(seen)];
            const int n = VodaviSong::songPlanetNr[static_cast<std::size_t>(seen)];
            const Vector2 place = kind == "N" ? Vector2{120.0f * (n % 3), -90.0f * (n % 4)}
                                              : DrawAny::AngleForChord(n, kind == "Min");
            EXPECT_NEAR(std::remainder(Pilot::Alpha + place.x, 360.0f), 0, 0.5f) << "row " << seen;
            EXPECT_NEAR(std::remainder(Pilot::Theta + place.y, 360.0f), 0, 0.5f) << "row " << seen;
            ++faced;
        }
        if (frame == 120) {
            EXPECT_FALSE(backLoop->IsPlaying()) << "the loop falls silent for the song";
            EXPECT_GT(testsupport::DistinctColours(picture("card-tab")), 12);
        }
    }
    EXPECT_EQ(requestedAt.size(), 10u) << "rows 1 to 10 each moved to once";
    EXPECT_GT(faced, 100);
    EXPECT_GT(testsupport::PeakOf(audio->TakeCapture()), 0.05f) << "the recording is heard";

    // The song's end stops the stepping and the recording, and gives the loop back.
    EXPECT_FALSE(draw->songPlaying);
    EXPECT_TRUE(log.contains("STOP"));
    loop.step(2);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(MusicState::Shared()->isWavSongPlaying);
    ASSERT_TRUE(loop.runUntil([backLoop] { return backLoop->IsPlaying(); }, 120));
    Click("ItemMoves");
    EXPECT_GT(testsupport::DistinctColours(picture("moves-tab")), 12);
}
