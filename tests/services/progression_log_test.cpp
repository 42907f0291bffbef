/*
 * Checks ProgressionLogger against real files in a temporary data folder: what a session writes,
 * what happens when the folder or the disk refuses, and how long the single logger lives. Lines
 * reach the file only between StartSession and the end of the session; outside it they are
 * dropped. The data path is set before the loop starts, so that the logger finds its folder there.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "services/autopilot/progression_logger.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using museum::ProgressionLogger;

namespace {

// Members are destroyed in reverse order: the loop goes first, while the folder object still
// exists for anything that is closed on the way.
struct ProgressionLog : ::testing::Test {
    TempFolder dir;
    TestLoop loop;
    void SetUp() override {
        Application::setPersistentDataPath(dir.path.string());
        loop.start({{"A", [](Scene&) {}}, {"B", [](Scene&) {}}});
    }
    std::string logs() const { return dir / "Logs"; }
};

}  // namespace

TEST_F(ProgressionLog, SessionsOfOneMinuteShareAFileWrittenLineByLine) {
    ProgressionLogger* logger = ProgressionLogger::GetOrCreate();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->gameObject()->name(), "ProgressionLogger");
    EXPECT_EQ(ProgressionLogger::GetOrCreate(), logger);
    EXPECT_EQ(ProgressionLogger::LogFolder(), logs());

    // Two sessions inside one minute (tried again if the clock turned a minute in between).
    std::string file;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // A second attempt must begin with an empty folder, or the file count and the text checked
        // below would include the first attempt.
        std::filesystem::remove_all(logs());
        std::string before = ProgressionLogger::FileNameForNow();
        logger->StartSession();
        ASSERT_TRUE(logger->HasOpenSession());
        file = logger->CurrentFile();
        logger->LogParametersChanged("# session one");
        int chord[] = {4, 0, 7, 11};
        logger->LogChord(chord);
        // Each line is flushed: the file is complete while the session is still open.
        EXPECT_EQ(ReadText(file), "# session one\n4 0 7 11\n");
        // Started without ending the first session: the text already in the file must be kept and
        // the new lines added after it.
        logger->StartSession();
        logger->LogParametersChanged("# session two");
        logger->LogChord(std::vector<int>{0, 3, 7, 10});
        // An empty chord writes no line, not even a blank one, as the full text compared below
        // shows.
        logger->LogChord({});
        logger->EndSession();
        // The same name before and after means that the minute did not change, so both sessions
        // had to share one file.
        if (ProgressionLogger::FileNameForNow() == before) break;
    }
    EXPECT_EQ(std::filesystem::path(file).parent_path().string(), logs());
    std::string name = std::filesystem::path(file).filename().string();
    // The sample name only supplies the length: 5 letters, 10 digits and 4 characters of extension
    // make 19.
    EXPECT_EQ(name.size(), std::string("progr2501311259.txt").size());
    EXPECT_EQ(name.rfind("progr", 0), 0u);
    EXPECT_EQ(ReadText(file), "# session one\n4 0 7 11\n# session two\n0 3 7 10\n");
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(logs())) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    // Without a session lines are dropped.
    logger->LogParametersChanged("# nobody hears this");
    EXPECT_FALSE(logger->HasOpenSession());
}

TEST_F(ProgressionLog, UnopenableFolderReportsAndDropsLines) {
    // A plain file takes the folder's name, so the logger can neither create the folder nor open a
    // log in it.
    WriteText(logs(), "a file where the folder should be");
    LogCapture cap;
    ProgressionLogger* logger = ProgressionLogger::GetOrCreate();
    logger->StartSession();
    EXPECT_FALSE(logger->HasOpenSession());
    EXPECT_EQ(cap.count("[ProgressionLogger] Cannot open log: "), 1);
    EXPECT_EQ(cap.messages(LogType::Error).size(), 1u);
    int chord[] = {1, 2, 3, 4};
    logger->LogChord(chord);
    // Still the one error from StartSession: a chord without a session is dropped silently.
    EXPECT_EQ(cap.messages(LogType::Error).size(), 1u);
}

TEST_F(ProgressionLog, LoggerSurvivesSceneLoadsAndEndsItsSessionWhenDestroyed) {
    ProgressionLogger* logger = ProgressionLogger::GetOrCreate();
    logger->StartSession();
    // Kept now because the logger is gone by the time the file is read.
    std::string file = logger->CurrentFile();
    SceneManager::LoadScene(1);
    loop.step();
    EXPECT_EQ(ProgressionLogger::Instance.get(), logger);
    EXPECT_TRUE(logger->HasOpenSession());

    // A second logger placed in a scene removes its own object.
    GameObject* extra = GameObject::Create("Another logger");
    extra->AddComponent<ProgressionLogger>();
    loop.step();
    EXPECT_EQ(GameObject::Find("Another logger"), nullptr);
    EXPECT_EQ(ProgressionLogger::Instance.get(), logger);

    logger->LogParametersChanged("# last");
    Destroy(logger->gameObject());
    loop.step();
    EXPECT_FALSE(ProgressionLogger::Instance);
    EXPECT_EQ(ReadText(file), "# last\n");
}

// On a full disk (every line answered "No space left on device") the failure is said once,
// not for every chord, and again only after a line went out in between.
TEST_F(ProgressionLog, AFullDiskIsSaidOnceUntilALineGoesOutAgain) {
    ProgressionLogger* logger = ProgressionLogger::GetOrCreate();
    logger->StartSession();
    ASSERT_TRUE(logger->HasOpenSession());
    bool full = true;
    // The hook reads the flag through a reference, so changing full switches the failure on and
    // off without setting the hook again. An answer of 0 lets the write go ahead.
    File::detail::setAppendFailureHook([&full](const std::string&) { return full ? ENOSPC : 0; });
    LogCapture cap;
    int chord[] = {4, 0, 7, 11};
    for (int i = 0; i < 20; ++i) logger->LogChord(chord);
    EXPECT_EQ(cap.count("[ProgressionLogger] Write error: the disk is full"), 1);
    full = false;
    logger->LogChord(chord);
    full = true;
    logger->LogChord(chord);
    // The hook refers to a local variable and is not tied to this logger, so it has to be removed
    // before the test returns.
    File::detail::setAppendFailureHook(nullptr);
    // 21 lines failed in two runs, 20 before the good line and 1 after it, which gives two
    // messages.
    EXPECT_EQ(cap.count("[ProgressionLogger] Write error: the disk is full"), 2);
    EXPECT_EQ(cap.messages(LogType::Error).size(), 2u);
    // Lines that failed are lost, not kept for later: only the chord written while the disk had
    // room is there.
    EXPECT_EQ(ReadText(logger->CurrentFile()), "4 0 7 11\n");
}
