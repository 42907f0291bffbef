#pragma once
// A running engine loop with its own data folder for the HTTP client's tests. Requests
// go through send(), which remembers their queries and bodies: when the test ends, no log
// line written during it may hold any of them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/net/http.hpp"
#include "http_peers.hpp"

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zelm-net-data-XXXXXX";
        dataFolder_ = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dataFolder_);
        loop.start({{"Net", nullptr}});
    }
    void TearDown() override {
        loop.shutdown();
        for (const auto& secret : secrets_)
            for (const auto& line : log.messages())
                EXPECT_EQ(line.find(secret), std::string::npos) << "a log line holds \"" << secret << "\": " << line;
        std::error_code ec;
        std::filesystem::remove_all(dataFolder_, ec);
    }

    std::shared_ptr<engine::HttpOperation> send(engine::HttpRequest r) {
        if (auto q = r.url.find('?'); q != std::string::npos && q + 1 < r.url.size()) secrets_.push_back(r.url.substr(q + 1));
        if (!r.body.empty()) secrets_.push_back(r.body);
        return engine::Http::Send(std::move(r));
    }

    // Runs frames (a millisecond apart, so the wall clock moves) until the request is done.
    bool finish(const std::shared_ptr<engine::HttpOperation>& op, double wallSeconds = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!op->isDone() && std::chrono::steady_clock::now() < until) {
            loop.step();
            ++framesRun;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return op->isDone();
    }
    void runWall(double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            loop.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    engine::TestLoop loop;
    engine::LogCapture log;
    nettest::LocalPeer peer;
    int framesRun = 0;

private:
    std::string dataFolder_;
    std::vector<std::string> secrets_;
};
