// How loud each room is, as a visitor hears it: the museum started in the room as the app
// starts it headless, with every system it installs, recorded through the real mixer for the
// 20 s of a default run, or of a demo or autopilot started as the room's panel starts it.
// Every recording keeps its true peak at or under -1 dBFS with no clipped sample and no click
// in its first 50 ms, and sits between -23 and -18 LUFS integrated, unless the room is meant
// to be quieter (the case says why).
#include <gtest/gtest.h>

#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/build_list.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/others/ent/game_manager_ent.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "services/autopilot/autopilot_base.hpp"
#include "support/loudness.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
namespace si = engine::ScriptedInput;

namespace {

constexpr int kRate = 48000;
constexpr int kDefaultFrames = 1200;   // 20 s at the headless step

struct Room {
    engine::TestLoop loop;
    void Key(engine::Key k) {
        si::KeyDown(k);
        loop.step();
        si::KeyUp(k);
        loop.step();
    }
};

// What a case records: the whole run by default; a demo may hand back its own recording.
using Demo = std::function<std::vector<float>(Room&, AudioSystem&)>;

struct LevelCase {
    const char* name;
    int scene;
    Demo demo;                   // none: the default run of kDefaultFrames
    const char* quieter = "";    // why the room is meant to be quieter than the band
    double lufsFloor = -23.0;    // for a quieter room, the level it still reaches
    double lufsTop = -18.0;
};

std::vector<float> Run(Room& room, AudioSystem& audio, int frames) {
    audio.StartCapture();
    room.loop.step(frames);
    return audio.TakeCapture();
}

// Keys pressed one by one at the start, then the rest of the 20 s.
Demo Keys(std::vector<engine::Key> keys) {
    return [keys](Room& room, AudioSystem& audio) {
        audio.StartCapture();
        room.loop.step(30);
        for (engine::Key k : keys) {
            room.Key(k);
            room.loop.step(20);
        }
        room.loop.step(kDefaultFrames);
        return audio.TakeCapture();
    };
}

// Something the room's panel starts, then 20 s of it.
template <class Started>
Demo FromPanel(Started start) {
    return [start](Room& room, AudioSystem& audio) {
        room.loop.step(30);
        audio.StartCapture();
        start(room);
        room.loop.step(kDefaultFrames);
        return audio.TakeCapture();
    };
}

// A button of the room's panel: the operation it calls on the room's component.
template <class T>
Demo Button(void (T::*clicked)()) {
    return FromPanel([clicked](Room&) {
        T* target = FindObjectOfType<T>();
        ASSERT_TRUE(target);
        (target->*clicked)();
    });
}

// The room's autopilot, switched on as its panel's toggle does.
const Demo kAutopilot = FromPanel([](Room&) {
    auto* pilot = FindObjectOfType<museum::AutopilotBase>();
    ASSERT_TRUE(pilot);
    pilot->SetActive(true);
});

// The compass pilots' sequences: a chain of fifths played four times, 5 s apart.
const Demo kCompassSequence = [](Room& room, AudioSystem& audio) {
    auto* player = FindObjectOfType<museum::CompassAudio>();
    EXPECT_TRUE(player);
    room.loop.step(30);
    audio.StartCapture();
    for (int n = 0; n < 4 && player; ++n) {
        player->PlaySequenceByPitchClasses({0, 7, 2, 9, 4, 11, 6});
        room.loop.step(kDefaultFrames / 4);
    }
    return audio.TakeCapture();
};

std::vector<float> ReadWav(const std::string& path, int& channels) {
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return {};
    std::vector<float> data(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(f, data.data(), info.frames);
    sf_close(f);
    channels = info.channels;
    return data;
}

// The pi room's fast replay of a melody caught in heavy rain, heard and in the WAV it writes.
std::vector<float> PiFastReplay(Room& room, AudioSystem& audio) {
    auto* gm = FindObjectOfType<museum::GameManagerPI>();
    EXPECT_TRUE(gm);
    if (!gm) return {};
    gm->drizzonIntensity = 200;
    room.loop.step(60 * 14);
    EXPECT_GT(gm->RecordedNoteCount(), 10);
    audio.StartCapture();
    gm->StartReplayFast();
    EXPECT_TRUE(room.loop.runUntil([&] { return !gm->IsReplaying(); }, 60 * 60));
    std::vector<float> heard = audio.TakeCapture();
    int channels = 0;
    const std::vector<float> wav = ReadWav(gm->_tempWavPath, channels);
    EXPECT_EQ(channels, 2);
    const testsupport::Levels lv = testsupport::MeasureLevels(wav, 2, kRate);
    EXPECT_LE(lv.truePeakDb, -1.0) << "the replay's WAV: " << lv.text();
    EXPECT_EQ(lv.clipped, 0u) << "the replay's WAV";
    EXPECT_GT(wav.size(), heard.size() / 2) << "the WAV holds the replay";
    return heard;
}

class RoomLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(RoomLevels, StayUnderTheCeilingWithoutClicksNearOneLoudness) {
    const LevelCase& c = GetParam();
    TempFolder data;
    Application::setPersistentDataPath(data.path.string());
    Application::setHeadless(true);
    Application::setSeed(1);
    Screen::setSize(1280, 720);
    Engine::instance().setDeterministicClock(true);
    museum::Install();
    museum::InstallAppSystems(true);
    AudioSystem& audio = AudioSystem::Get();
    Room room;
    audio.StartCapture();
    room.loop.start(c.scene);
    std::vector<float> heard;
    if (c.demo) {
        std::vector<float> load = audio.TakeCapture();
        heard = c.demo(room, audio);
        heard.insert(heard.begin(), load.begin(), load.end());
    } else {
        room.loop.step(kDefaultFrames - 1);
        heard = audio.TakeCapture();
    }
    const testsupport::Levels lv = testsupport::MeasureLevels(heard, 2, kRate);
    std::printf("%s: %s\n", c.name, lv.text().c_str());
    SCOPED_TRACE(lv.text());
    EXPECT_LE(lv.truePeakDb, -1.0);
    EXPECT_EQ(lv.clipped, 0u);
    EXPECT_LE(lv.startStep, 0.5) << "a click as the room starts";
    if (*c.quieter) {
        if (std::isfinite(c.lufsFloor)) EXPECT_GE(lv.lufs, c.lufsFloor) << c.quieter;
        EXPECT_LE(lv.lufs, c.lufsTop) << c.quieter;
    } else {
        EXPECT_GE(lv.lufs, -23.0);
        EXPECT_LE(lv.lufs, c.lufsTop);
    }
}

// The tiling room's recorded hat work, its first movement started as the Hat tab's button starts it.
const Demo kHatWork = FromPanel([](Room&) {
    auto* selector = museum::RizezOvorido::RizezOvoridoTilingSelector::Instance();
    ASSERT_TRUE(selector);
    selector->SelectHat();
    auto* work = museum::RizezOvorido::HatWorkPlayer::Instance();
    ASSERT_TRUE(work);
    work->ClickDemo(1);
});

const Demo kTilingChains = FromPanel([](Room&) {
    auto* work = FindObjectOfType<museum::RizezOvorido::RizezOvoridoWorkPlayer>();
    ASSERT_TRUE(work);
    auto* instruments = work->GetComponent<museum::RizezOvorido::RizezOvoridoInstrumentsController>();
    ASSERT_TRUE(instruments);
    EXPECT_TRUE(instruments->AddRandomChain());
    EXPECT_TRUE(instruments->AddRandomChain());
});

const LevelCase kCases[] = {
    {"OrbifoldAutopilot", 1, kAutopilot},
    {"ChordGraphAutopilot", 3, kAutopilot},
    {"Planet4D", 4, {}},
    {"Planet4DDemo", 4, Button(&museum::GameManagerP4D::DemoClickPlanet),
     "the demo turns the planets, and each note is heard only within the visitor's hearing radius, which the notes leave as they turn",
     -28.0},
    {"Theater", 6, {}},
    {"PlanetDraw", 7, {}},
    {"MoebiusUntilH", 8, {}, "the planets sound only within the hearing radius, which the visitor reaches riding the strip (H)",
     -std::numeric_limits<double>::infinity()},
    {"MoebiusRiding", 8, Keys({engine::Key::H})},
    {"PlanetShow", 9, {}},
    {"Voices", 10, {}},
    {"VoicesKeys", 10, Keys({engine::Key::T, engine::Key::Y, engine::Key::U, engine::Key::Digit2, engine::Key::Digit3})},
    {"VoicesAutopilot", 10, kAutopilot},
    {"Ent", 12, {}},
    {"EntGlides", 12, Button(&museum::GameManagerEnt::DemoClickPlanet)},
    {"EntSong", 12, Button(&museum::GameManagerEnt::SongClicked)},
    {"Pi", 13, {}},
    {"PiFastReplay", 13, PiFastReplay},
    {"Rubik", 14, {}},
    {"CompassSequence", 15, kCompassSequence},
    {"CompassEditionSequence", 16, kCompassSequence},
    {"TilingWork", 17, Button(&museum::RizezOvorido::RizezOvoridoWorkPlayer::PlayWork)},
    {"HatWork", 17, kHatWork},
    {"TilingChains", 17, kTilingChains},
    {"PelvoPi", 18, {}},
    {"OmbrixTiling", 19, {}},
};

INSTANTIATE_TEST_SUITE_P(Rooms, RoomLevels, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<LevelCase>& i) { return std::string(i.param.name); });

}  // namespace
