#pragma once
// The compass and pi recorders in a running loop with a data folder of the test's own and
// a loopback peer (nothing else is ever contacted). A "run" is one recorder from its creation
// to its end: ended by a flush, or killed (destroyed without one). When the test ends no log
// line and no stored preference may hold a secret the test named.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "editions/analytics/apk_session_analytics.hpp"
#include "engine/base/json.hpp"
#include "engine/base/prefs.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/net/http.hpp"
#include "engine_net/http_peers.hpp"
#include "support/temp_folder.hpp"

class ApkRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::setPersistentDataPath(data.path.string());
        loop.start({{"QuastelCompass", nullptr}, {"PELVOPi", nullptr}, {"Hub", nullptr}});
    }
    void TearDown() override {
        loop.shutdown();
        engine::Application::setEditor(false);
        const std::string stored = ReadText(engine::Prefs::filePath());
        for (const auto& secret : secrets) {
            for (const auto& line : log.messages())
                EXPECT_EQ(line.find(secret), std::string::npos) << "a log line holds \"" << secret << "\": " << line;
            EXPECT_EQ(stored.find(secret), std::string::npos) << "the preferences hold \"" << secret << "\"";
        }
    }

    void Enter(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        loop.step();
    }

    // A sheet endpoint on the peer that answers `code` with `text`.
    std::string Reply(const std::string& text, int code = 200) const {
        return peer.url("/reply?code=" + std::to_string(code) + "&text=" + engine::Http::EscapeQueryValue(text));
    }

    // A recorder with every setting for sending, the sheet answering `code`.
    template <class T>
    T* Begin(int code = 200, const std::function<void(T&)>& configure = {}) {
        auto* go = engine::GameObject::Create("Analytics");
        go->SetActive(false);
        auto* a = go->AddComponent<T>();
        a->sheetEndpointUrl = Reply("stored, sheet-s3cret", code);
        a->sheetSecret = "sheet-s3cret";
        a->measurementId = "G-TEST1";
        a->apiSecret = "api-s3cret";
        a->endpoint = peer.url("/code/204");
        if (configure) configure(*a);
        go->SetActive(true);
        secrets = {"sheet-s3cret", "api-s3cret"};
        return a;
    }
    // Runs until the launch sequence has had the answer to its `pings`-th ping of the test.
    bool Launched(int pings = 1) {
        return RunUntil([&] { return LinesWith("] apk_launch ") >= pings; });
    }
    void Kill(engine::Component* a) {
        engine::Destroy(a->gameObject());
        loop.step();
    }
    bool RunUntil(const std::function<bool()>& pred, double wallSeconds = 15) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > until) return false;
            loop.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void RunToEnd(engine::Component* a, engine::Routine routine) {
        engine::RoutineHandle h = a->StartRoutine(std::move(routine));
        EXPECT_TRUE(RunUntil([&] { return !h.running(); }));
    }

    // The posted sheet bodies, oldest first.
    std::vector<engine::Json::Value> Sheets() const {
        std::vector<engine::Json::Value> out;
        for (const auto& r : peer.seen("/reply")) out.push_back(engine::Json::Parse(r.body).value_or(nullptr));
        return out;
    }
    int LinesWith(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log.messages()) n += line.find(fragment) != std::string::npos;
        return n;
    }
    static engine::Json::Value Stored(const std::string& key) {
        return engine::Json::Parse(engine::Prefs::GetString(key)).value_or(nullptr);
    }

    TempFolder data;
    engine::TestLoop loop;
    engine::LogCapture log;
    nettest::LocalPeer peer;
    std::vector<std::string> secrets;
};
