#include <gtest/gtest.h>

#include "support/run_zelm.hpp"
#include "temp_folder.hpp"

TEST(AppLogs, EachRunWritesItsLogFromStartToQuitAndMovesTheLastOneAside) {
    TempFolder dir;
    for (int run = 0; run < 2; ++run) {
        auto r = testsupport::RunZelm("--headless --frames 20 --data " + dir.path.string());
        ASSERT_EQ(r.code, 0) << r.output;
    }
    // The main log, beside the warnings' side file (a desktop without a headset warns once
    // that it falls back to flat mode, the hub lift that the rig has no rigid body).
    auto logs = dir.list("", ".log.txt");
    std::erase_if(logs, [](const std::string& n) { return n.find("_Warning") != std::string::npos; });
    ASSERT_EQ(logs.size(), 1u);
    auto lines = Lines(ReadAll(dir.file(logs[0])));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines.front().find(" Start Debug "), std::string::npos);
    EXPECT_EQ(lines.back(), "Bye 0Execptions 0Errors 2Warnings");
    auto moved = dir.list("Logs.bak", ".log.txt");
    std::erase_if(moved, [](const std::string& n) { return n.find("_Warning") != std::string::npos; });
    EXPECT_EQ(moved.size(), 1u);
}
