// The room's sound as a visitor hears it, recorded to a WAV file: with the autopilot on for
// 20 s the recording sounds, and its notes change where the chord moved.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_recorder.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/orbifold/orbifold_autopilot.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "support/chroma.hpp"
#include "support/room_scenes.hpp"

using namespace museum;

using testsupport::Chroma;
using testsupport::Share;

// Notes the time and the pitch classes of each move while the room records itself, then reads the
// WAV back and compares the sound on either side of those times.
TEST(OrbifoldRoomSound, WithTheAutopilotOnTheRecordingChangesItsNotesWhereTheChordMoves) {
    const auto dir = std::filesystem::temp_directory_path() / ("zelm-orbifold-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Set before the room is built, so that what it stores goes to the temporary folder.
    engine::Application::setPersistentDataPath(dir.string());
    const std::string wav = (dir / "room.wav").string();
    engine::AudioSystem& audio = engine::AudioSystem::Install(engine::AudioOutput::NullStepped);
    engine::TestLoop loop(1.0f / 60);
    roomtest::InstallRoom(1, "1Orbifold", BuildOrbifoldScene);
    loop.start(1);
    loop.step(2);
    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    auto* pilot = engine::FindObjectOfType<OrbifoldAutopilot>();
    ASSERT_TRUE(nav && pilot);

    std::string error;
    auto recorder = engine::AudioRecorder::Open(wav, error);
    ASSERT_NE(recorder, nullptr) << error;
    // The engine owns the recorder after the next line; this pointer is kept to call Finish.
    engine::AudioRecorder* rec = recorder.get();
    engine::Engine::instance().addSystem(std::move(recorder));
    // The recording starts at the next mix, from the clock's frame now.
    const std::int64_t start = audio.dspFrames();

    struct Move {
        double at;   // seconds into the recording
        // Pitch classes from 0 to 11, with doubled notes merged: {4,7,11,11} becomes {4,7,11}.
        std::set<int> before, after;
    };
    std::vector<Move> moves;
    std::set<int> current;
    auto notes = [&] {
        std::set<int> s;
        if (auto n = nav->CurrentChordNotes())
            for (int p : *n) s.insert(((p % 12) + 12) % 12);
        return s;
    };
    // Filled before the listener is added, so the first move has a correct `before`.
    current = notes();
    nav->OnStateChanged.add([&] {
        const std::set<int> now = notes();
        // At 48 kHz a difference of 96,000 frames is 2.0 s.
        moves.push_back({static_cast<double>(audio.dspFrames() - start) / audio.sampleRate(), current, now});
        current = now;
    });
    pilot->SetActive(true);
    // 1200 frames of 1/60 s make the 20 s that the length check expects.
    loop.step(1200);
    // The recording must be finished before the file is loaded.
    ASSERT_TRUE(rec->Finish(error)) << error;

    auto clip = engine::AudioClip::LoadFromFile(wav);
    ASSERT_TRUE(clip && clip->loadState() == engine::AudioDataLoadState::Loaded);
    ASSERT_EQ(clip->channels(), 2);
    ASSERT_EQ(clip->frequency(), 48000);
    EXPECT_NEAR(clip->length(), 20.0, 0.05);
    // samples() counts frames per channel, so the interleaved stereo data needs twice as many
    // values.
    std::vector<float> samples(static_cast<std::size_t>(clip->samples()) * 2);
    ASSERT_TRUE(clip->GetData(samples.data(), samples.size(), 0));
    double sum = 0;
    for (float s : samples) sum += double(s) * s;
    EXPECT_GT(std::sqrt(sum / samples.size()), 0.01) << "the autopilot's chords are heard";

    // Every move that changes the chord's pitch classes: the new ones sound more just after
    // it than just before.
    int checked = 0;
    for (const Move& m : moves) {
        // A move that only changes which note is doubled, such as {0,4,4,7} to {0,4,7,7}, leaves
        // the set equal and gives nothing to hear here. The limits at 0.5 and 19.5 s keep both
        // windows inside the recording.
        if (m.before == m.after || m.at < 0.5 || m.at > 19.5) continue;
        // The windows stop 0.02 s before the move and start 0.03 s after it, which leaves the
        // change itself out.
        const auto before = Chroma(samples, 48000, m.at - 0.25, m.at - 0.02);
        const auto after = Chroma(samples, 48000, m.at + 0.03, m.at + 0.25);
        // Both shares are taken over the new chord's classes, so the old chord's share of them is
        // the baseline.
        EXPECT_GT(Share(after, m.after), Share(before, m.after) + 0.05) << "move at " << m.at << " s";
        ++checked;
    }
    EXPECT_GE(checked, 3) << "a move every loop of 4 s";
    std::filesystem::remove_all(dir);
}
