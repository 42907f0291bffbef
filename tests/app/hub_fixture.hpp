#pragma once
// The museum's build list started in the hub, with a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "app/build_list.hpp"

namespace hubtest {

struct DataFolder {
    std::filesystem::path path;
    DataFolder() {
        char tmpl[] = "/tmp/zelm-hub-XXXXXX";
        path = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(path.string());
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class HubFixture : public ::testing::Test {
protected:
    void startMuseum(int scene = 0) { loop.start(museum::BuildList(), scene); }
    DataFolder data;
    engine::TestLoop loop;
};

}  // namespace hubtest
