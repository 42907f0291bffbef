#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>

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

namespace {

// The museum with its data folder on a small file system of its own: a tmpfs mounted in a
// user and mount namespace (unshare -Urm), so neither root nor the host's disks are involved.
// `prepare` runs first, inside the namespace.
std::optional<testsupport::ZelmRun> RunOnOwnFileSystem(const std::string& data, const std::string& mountOptions,
                                                       const std::string& prepare) {
    if (std::system("unshare -Urm true >/dev/null 2>&1") != 0) return std::nullopt;
    const std::string inner = "mount -t tmpfs -o " + mountOptions + " zelm " + data + " && " + prepare +
                              " && ZELM_QUIET=0 " + ZELM_BINARY + " --headless --frames 30 --data " + data;
    return testsupport::RunShell("unshare -Urm sh -c '" + inner + "'");
}

int Count(const std::string& text, const std::string& piece) {
    int n = 0;
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(AppLogs, AReadOnlyOrFullDataFolderIsSaidOnceAndTheMuseumRuns) {
    struct Case {
        const char* mount;
        const char* prepare;
        const char* reason;
    };
    for (const Case& c : {Case{"ro,size=1m", "true", "read-only"},
                          Case{"size=256k", "(head -c 1M /dev/zero > DATA/filler 2>/dev/null; true)", "the disk is full"}}) {
        TempFolder dir;
        const std::string data = (dir.path / "data").string();
        std::filesystem::create_directories(data);
        std::string prepare = c.prepare;
        if (auto at = prepare.find("DATA"); at != std::string::npos) prepare.replace(at, 4, data);
        auto r = RunOnOwnFileSystem(data, c.mount, prepare);
        if (!r) GTEST_SKIP() << "this machine makes no user namespaces (unshare -Urm), so no small file system";
        EXPECT_EQ(r->code, 0) << r->output;
        EXPECT_EQ(Count(r->output, "Cannot write to " + data + ": " + c.reason + "; settings and logs are not kept"), 1)
            << r->output;
        // No other warning or error names the folder or a file in it.
        int aboutTheFolder = 0;
        std::istringstream lines(r->output);
        for (std::string line; std::getline(lines, line);)
            aboutTheFolder += (line.rfind("Warning:", 0) == 0 || line.rfind("Error:", 0) == 0) &&
                              line.find(data) != std::string::npos;
        EXPECT_EQ(aboutTheFolder, 1) << r->output;
    }
}
