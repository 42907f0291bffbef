#pragma once
// The tiling edition's recorder in a running loop with a data folder of the test's own, the
// shipped settings file and two loopback peers (nothing else is ever contacted). Frames step
// a millisecond of wall time apart so that requests can complete; the loop's own clock moves
// 1/60 s a frame. The UTC clock is held by the test. When the test ends, no log line and no
// stored preference may hold any of the secrets the test named.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editions/analytics/ombrix_session_analytics.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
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
// The session state the tests read.
struct OmbrixSessionAnalyticsProbe {
    static float foreground(const Ombrix_SessionAnalytics& a) { return a._foregroundSeconds; }
    static float interactive(const Ombrix_SessionAnalytics& a) { return a._secInteractive; }
    static float random(const Ombrix_SessionAnalytics& a) { return a._secRandom; }
    static float demo(const Ombrix_SessionAnalytics& a) { return a._secDemo; }
    static float hat(const Ombrix_SessionAnalytics& a) { return a._secHat; }
    static int tabs(const Ombrix_SessionAnalytics& a) { return a._tabMain * 100 + a._tabPenrose * 10 + a._tabHat; }
    static int demoStarted(const Ombrix_SessionAnalytics& a) { return a._demoStarted; }
    static int demoCompleted(const Ombrix_SessionAnalytics& a) { return a._demoCompleted; }
    static const std::string& sessionId(const Ombrix_SessionAnalytics& a) { return a._sessionId; }
    static bool closed(const Ombrix_SessionAnalytics& a) { return a._closed; }
};
}  // namespace museum

inline constexpr const char* kScene = "OmbrixRizezOvorido";
inline const std::string kKeyClientId = "OmbrixRizezOvorido.session_analytics.client_id";
inline const std::string kKeyCurrent = "OmbrixRizezOvorido.session_analytics.current";
inline const std::string kKeyQueue = "OmbrixRizezOvorido.session_analytics.queue";

class SessionAnalyticsTest : public ::testing::Test {
protected:
    using Probe = museum::OmbrixSessionAnalyticsProbe;

    void SetUp() override {
        engine::Application::setPersistentDataPath(data.path.string());
        engine::UtcClock::setForTests(1'767'000'000LL * engine::UtcClock::TicksPerSecond);
        loop.start({{kScene, nullptr}, {"17RizezOvorido", nullptr}});
    }
    void TearDown() override {
        loop.shutdown();
        engine::UtcClock::useSystemClock();
        engine::Application::setEditor(false);
        const std::string stored = ReadText(engine::Prefs::filePath());
        for (const auto& secret : secrets) {
            for (const auto& line : log.messages())
                EXPECT_EQ(line.find(secret), std::string::npos) << "a log line holds \"" << secret << "\": " << line;
            EXPECT_EQ(stored.find(secret), std::string::npos) << "the preferences hold \"" << secret << "\"";
        }
    }

    // A recorder as the edition's scene sets it, after `configure` has set what the test needs.
    museum::Ombrix_SessionAnalytics* AddRecorder(const std::function<void(museum::Ombrix_SessionAnalytics&)>& configure = {}) {
        auto* go = engine::GameObject::Create("SessionAnalytics");
        go->SetActive(false);
        auto* a = go->AddComponent<museum::Ombrix_SessionAnalytics>();
        a->appId = kScene;
        a->allowedScenes = {kScene};
        if (configure) configure(*a);
        go->SetActive(true);
        return a;
    }
    // Ends the recorder as a quit or a scene change would (it is gone after the frame).
    void Remove(museum::Ombrix_SessionAnalytics* a) {
        engine::Destroy(a->gameObject());
        loop.step();
    }

    // Steps frames until the predicate holds, at most `wallSeconds` of wall time.
    bool RunUntil(const std::function<bool()>& pred, double wallSeconds = 15) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            loop.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool RunUntilLogged(const std::string& fragment, double wallSeconds = 15) {
        return RunUntil([&] { return log.contains(fragment); }, wallSeconds);
    }
    // Runs a routine of the recorder to its end; the loop seconds it took.
    double RunToEnd(museum::Ombrix_SessionAnalytics* a, engine::Routine routine, double wallSeconds = 15) {
        const double t0 = engine::Time::realtimeSinceStartupAsDouble();
        engine::RoutineHandle h = a->StartRoutine(std::move(routine));
        EXPECT_TRUE(RunUntil([&] { return !h.running(); }, wallSeconds));
        return engine::Time::realtimeSinceStartupAsDouble() - t0;
    }

    static museum::QueuedSession Queued(const std::string& id, int started = 0) {
        museum::QueuedSession q;
        q.id = id;
        q.row = museum::SessionRow{};
        q.row->client_id = "stored-client";
        q.row->session_id = id;
        q.row->demo_started = started;
        return q;
    }
    static void StoreQueue(const std::vector<museum::QueuedSession>& items) {
        museum::SessionQueue q;
        for (const auto& i : items) q.items.emplace_back(i);
        engine::Prefs::SetString(kKeyQueue, engine::Json::ToJson(q, false));
    }
    static std::vector<std::string> QueuedIds() {
        std::vector<std::string> ids;
        for (const auto& i : museum::ReadSessionQueue(engine::Prefs::GetString(kKeyQueue)).items) ids.push_back(i->id);
        return ids;
    }
    void WriteUserSettings(const std::string& objectText) {
        WriteText(data / "AnalyticsSettings_user.json", "{\"Ombrix_SessionAnalytics\": " + objectText + "}");
    }
    // A sheet endpoint on the first peer that answers code `code` with `text`.
    std::string Reply(const std::string& text, int code = 200, int ms = 0, const nettest::LocalPeer* on = nullptr) const {
        return (on ? on : &peer)->url("/reply?code=" + std::to_string(code) + "&ms=" + std::to_string(ms) +
                                      "&text=" + engine::Http::EscapeQueryValue(text));
    }

    TempFolder data;
    engine::TestLoop loop;
    engine::LogCapture log;
    nettest::LocalPeer peer;
    nettest::LocalPeer secondPeer;
    std::vector<std::string> secrets;
};
