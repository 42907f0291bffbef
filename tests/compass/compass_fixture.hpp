#pragma once
// The compass room for its tests: the circle alone with a camera facing it (`Circle`), or
// the whole scene as the museum builds it at build index 15 (`Room`). Each test process
// keeps its files in its own data folder. Clip helpers make sounds whose level tells which
// clip plays and from which sample.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "rooms/compass/christoffel_word_display.hpp"
#include "rooms/compass/compass_arrow_manager.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_scene.hpp"
#include "rooms/compass/compass_sequence_player.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"
#include "support/room_scenes.hpp"

namespace compass_test {

inline constexpr int kRate = 48000;
inline constexpr float kDelta = 1.0f / 64;     // 750 samples a frame
inline constexpr int kBlock = kRate / 64;

// The output runs the limiter's look-ahead behind the mix: what a frame starts is first heard
// that many samples into the block rendered after it.
inline int Latency() { return engine::AudioSystem::Get().latencyFrames(); }
// The clicks' group level taken off: a sample as the clip holds it.
inline float AtClipLevel(float heard) { return heard / museum::CompassClickGroup()->effectiveGain(); }
inline float FirstHeard(const std::vector<float>& stereo) {
    return AtClipLevel(stereo[2 * static_cast<std::size_t>(Latency())]);
}

// A clip whose samples rise from 0 to `peak` over its length: a restart shows as a fall.
inline std::shared_ptr<engine::AudioClip> RampClip(const std::string& name, float peak, float seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    auto clip = engine::AudioClip::Create(name, frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) data[static_cast<std::size_t>(i)] = peak * (0.05f + 0.95f * i / frames);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

inline std::shared_ptr<engine::AudioClip> LevelClip(const std::string& name, float level, float seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    auto clip = engine::AudioClip::Create(name, frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames), level);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

inline void UseOwnDataFolder(const std::string& tag) {
    const auto dir = std::filesystem::temp_directory_path() / ("zelm-compass-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Application::setPersistentDataPath(dir.string());
}

// A sequence player that only remembers what it was asked to play; the room's own player is
// switched off so that the selectors find this one.
class RecordingPlayer : public engine::Component, public museum::CompassSequencePlayer {
public:
    std::vector<std::vector<int>> played;
    std::vector<bool> closures;
    int wfScaleRequests = 0;
    void PlaySequenceByPitchClasses(const std::vector<int>& pcs) override {
        played.push_back(pcs);
        closures.push_back(false);
    }
    void PlayWFScale() override { ++wfScaleRequests; }
    void PlayWithFollower(const std::vector<int>& pcs, bool closure) override {
        played.push_back(pcs);
        closures.push_back(closure);
    }
    static RecordingPlayer* Place(museum::CompassRoom& room) {
        if (room.audio) room.audio->setEnabled(false);
        return engine::GameObject::Create("Player")->AddComponent<RecordingPlayer>();
    }
};

struct Circle {
    engine::TestLoop loop{kDelta};
    museum::CompassRoom room;
    engine::Camera* camera = nullptr;

    // The circle with a camera 15 m in front of it; `extra` runs last in the builder.
    explicit Circle(std::function<void(Circle&)> extra = {},
                    engine::AudioOutput output = engine::AudioOutput::NullStepped,
                    const std::string& sceneName = "Compass") {
        UseOwnDataFolder("circle");
        engine::AudioSystem::Install(output, kRate);
        loop.start({{sceneName, [this, extra](engine::Scene&) {
                         room = museum::PlaceCompassCircle();
                         engine::GameObject* cam = engine::GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         cam->transform()->setPosition(museum::kCompassVerticalAt - engine::Vector3(0, 0, 15));
                         camera = cam->AddComponent<engine::Camera>();
                         if (extra) extra(*this);
                     }}});
        loop.step();
    }
    museum::CompassController* controller() const { return room.controller; }
    museum::GISSelector* gis() const { return room.gis; }
    museum::CompassQuark* quark(int pc) const { return room.quarks[static_cast<std::size_t>(pc)]; }
    void click(int pc) { quark(pc)->OnRaycastClick(); }
};

// The whole room at its build index, among empty scenes, with the panels' pointer module as
// the app installs it; drawn off-screen at 1280 x 720 when asked (`render` stays null when
// the machine has no off-screen drawing).
struct Room {
    engine::TestLoop loop{kDelta};
    engine::RenderSystem* render = nullptr;
    explicit Room(engine::AudioOutput output = engine::AudioOutput::NullStepped, bool offscreen = false) {
        UseOwnDataFolder("room");
        if (offscreen) {
            auto rs = engine::RenderSystem::CreateOffscreen(1280, 720);
            if (!rs->isNull()) render = rs.get();
            engine::Engine::instance().addSystem(std::move(rs));
        }
        engine::ui::Install();
        museum::InstallLaserInput();
        engine::AudioSystem::Install(output, kRate);
        engine::InputDevices::Install();
        roomtest::InstallRoom(15, "15Compass", museum::BuildCompassScene);
        loop.start(15);
        loop.step(2);
    }
    museum::CompassController* controller() const { return museum::CompassController::Instance(); }
    museum::GISSelector* gis() const { return museum::GISSelector::Instance(); }
    museum::CompassQuark* quark(int pc) const {
        return museum::GISSelector::FindQuarkAtPc(controller()->quarks, pc);
    }
};

}  // namespace compass_test
