// The tiling edition's quit routine on the loop's clock: at least a second of real time, and
// with the session recorder not before its flush ends, here once a loopback peer confirms it.
// Frames step a millisecond of wall time apart so that the peer's answer can arrive.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editions/analytics/ombrix_session_analytics.hpp"
#include "editions/tiling/ombrix_touch_input.hpp"
#include "engine/base/prefs.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/net/http.hpp"
#include "engine_net/http_peers.hpp"
#include "support/temp_folder.hpp"

namespace museum {
struct OmbrixTouchInputProbe {
    static void StartQuit(OmbrixTouchInput& t) { t.StartRoutine(t.Quit()); }
};
}  // namespace museum

using namespace museum;

namespace {

struct QuitScene {
    TempFolder data;
    engine::TestLoop loop;
    engine::LogCapture log;
    OmbrixTouchInput* touch = nullptr;

    explicit QuitScene(float delta) : loop(delta) {
        engine::Application::setPersistentDataPath(data.path.string());
        loop.start({{OmbrixTouchInput::SceneName, [this](engine::Scene&) {
                         touch = engine::GameObject::Create("TouchInput")->AddComponent<OmbrixTouchInput>();
                     }}});
        loop.step();
    }
    double Now() const { return engine::Time::realtimeSinceStartupAsDouble(); }
};

}  // namespace

TEST(OmbrixQuit, WithoutARecorderTheApplicationEndsOneSecondOfRealTimeAfterTheStart) {
    QuitScene s(1.0f / 60);
    const double t0 = s.Now();
    OmbrixTouchInputProbe::StartQuit(*s.touch);
    while (!engine::Application::quitRequested() && s.Now() - t0 < 5) {
        EXPECT_LT(s.Now() - t0, 1.0 - 1e-6) << "ended early";
        s.loop.step();
    }
    EXPECT_TRUE(engine::Application::quitRequested());
    EXPECT_NEAR(s.Now() - t0, 1.0, 1.5 / 60);
}

TEST(OmbrixQuit, WithTheRecorderTheApplicationEndsOnlyOnceTheFlushIsConfirmedAndNeverBeforeASecond) {
    nettest::LocalPeer peer;
    QuitScene s(1.0f / 600);
    auto* go = engine::GameObject::Create("SessionAnalytics");
    go->SetActive(false);
    auto* recorder = go->AddComponent<Ombrix_SessionAnalytics>();
    recorder->appId = OmbrixTouchInput::SceneName;
    recorder->allowedScenes = {OmbrixTouchInput::SceneName};
    // The peer holds its confirmation back for 1.2 s of wall time.
    recorder->sheetEndpointUrl =
        peer.url("/reply?code=200&ms=1200&text=" + engine::Http::EscapeQueryValue(R"({"ok":true})"));
    recorder->sheetSecret = "s";
    go->SetActive(true);
    s.loop.step();
    const std::string key = recorder->KeyCurrent();
    const double t0 = s.Now();
    OmbrixTouchInputProbe::StartQuit(*s.touch);
    double confirmedAt = -1;
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!engine::Application::quitRequested() && std::chrono::steady_clock::now() < wallEnd) {
        s.loop.step();
        if (confirmedAt < 0 && !engine::Prefs::HasKey(key)) confirmedAt = s.Now();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(engine::Application::quitRequested());
    ASSERT_GE(confirmedAt, 0) << "the application ended before the peer confirmed the session";
    const double end = s.Now();
    EXPECT_EQ(peer.seen("/reply").size(), 1u);
    EXPECT_GE(end - t0, 1.0 - 1e-6);
    // The end follows the later of the confirmation and the second, within a frame or two.
    EXPECT_LE(end, std::max(confirmedAt, t0 + 1.0) + 2.5 / 600);
}
