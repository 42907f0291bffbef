/*
 * Messages sent through Debug go to the scene's single Logger, which filters them by level, counts
 * them, keeps the latest 500 in memory and appends them to a main log and to a side file per type.
 * At its start it moves the files of earlier runs into Logs.bak and thins that folder out. The
 * temporary folder is made before the loop starts because all these files land in it. Failed
 * writes are reported as warnings of their own, which is why some counts are one higher than the
 * messages sent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/logs/last_time_version.hpp"
#include "frame/logs/logger.hpp"
#include "frame/logs/zelm_log.hpp"
#include "support/special_files.hpp"
#include "temp_folder.hpp"

using namespace engine;
using museum::Logger;

namespace {

void addLogger(Scene&) { GameObject::Create("Logger")->AddComponent<Logger>(); }

// The text with every digit turned into 9, to compare lines that carry the time.
std::string shape(std::string s) {
    // Digits change and everything else stays, so 12:34:56 becomes 99:99:99 and a line can be
    // compared whole, whatever the time. Other numbers in the line change too: Module:12 reads
    // Module:99.
    for (auto& c : s)
        if (c >= '0' && c <= '9') c = '9';
    return s;
}

// The one main log file of the run (the name is the minute it started).
std::string mainLog(const TempFolder& dir) {
    // The shape must match the whole name, so side files such as those ending in _Warning.log.txt
    // are passed over. The result is empty when there is no main log.
    for (auto& n : dir.list("", ".log.txt"))
        if (shape(n) == "999999_9999.log.txt") return dir.file(n);
    return {};
}

}  // namespace

TEST(Logger, LineFormatsSideFilesCountersAndClosingLine) {
    TempFolder dir;
    TestLoop loop;
    loop.start({{"Hall", addLogger}});
    loop.step();
    Logger* lg = Logger::loggerInstance;
    ASSERT_TRUE(lg);

    // Below the default level, so it reaches neither the counters nor the entries: five are kept
    // out of six messages.
    Debug::Log("[X] plain, not verbose");
    Debug::LogWarning("[X] careful");
    Debug::LogWarning("[X] careful again");
    Debug::Write(LogType::Error, "[X] broke", "at Run ()\nsrc/Module:12");
    Debug::Write(LogType::Assert, "[X] asserted", "plain");
    Debug::Write(LogType::Exception, "[X] thrown", "  at Throw (x)  \nnext");
    EXPECT_EQ(lg->nWarning, 2);
    // The assertion and the exception do not add to the error counter; the exception has its own,
    // the assertion none of these three.
    EXPECT_EQ(lg->nError, 1);
    EXPECT_EQ(lg->nExec, 1);
    EXPECT_EQ(lg->lastLog, "[X] thrown");
    EXPECT_EQ(lg->lastWarning, "[X] careful again");
    EXPECT_EQ(lg->lastError, "[X] broke");
    ASSERT_EQ(lg->GetRecentEntries().size(), 5u);
    EXPECT_EQ(lg->GetRecentEntries()[2].firstStackFrame, "at Run ()");
    EXPECT_EQ(lg->GetRecentEntries()[4].firstStackFrame, "at Throw (x)");
    EXPECT_EQ(lg->GetRecentEntries()[3].firstStackFrame, "");  // assertions keep none
    EXPECT_EQ(lg->GetRecentEntries()[0].scene, "Hall");
    // Copied before the shutdown, because the names of the side files are built from it
    // afterwards.
    const std::string session = lg->sessionDate;
    // Shutting down writes the closing line with the totals, so the files are read after it.
    loop.shutdown();

    auto lines = Lines(ReadAll(mainLog(dir)));
    // Start line, blank line, five messages and the closing line make eight; the exception's stack
    // text holds a line break and adds the ninth.
    ASSERT_EQ(lines.size(), 9u) << ReadAll(mainLog(dir));
    EXPECT_EQ(shape(lines[0]), "99:99:99 Start Debug ");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(shape(lines[2]), "*** WAR;99:99:99;[Hall];[X] careful;");
    // The main log keeps the end of the stack from its last separator on, here /Module:12 with its
    // digits masked.
    EXPECT_EQ(shape(lines[4]), "*** ERR;99:99:99;[Hall];[X] broke;/Module:99");
    EXPECT_EQ(shape(lines[5]), "*** ASS;99:99:99;[Hall];[X] asserted;plain");
    // The message text and the tail are written as they are, line breaks included.
    EXPECT_EQ(shape(lines[6]), "*** EXC;99:99:99;[Hall];[X] thrown;  at Throw (x)  ");
    EXPECT_EQ(lines[7], "next");
    EXPECT_EQ(lines[8], "Bye 1Execptions 1Errors 2Warnings");

    auto warn = Lines(ReadAll(dir.file(session + "_Warning.log.txt")));
    // One opening line and the two warnings. Side files leave out the type tag, since the file's
    // name already tells it.
    ASSERT_EQ(warn.size(), 3u);
    EXPECT_EQ(shape(warn[0]), "99/99/9999 99:99:99: App initialised");
    EXPECT_EQ(shape(warn[2]), "99:99:99;[Hall];[X] careful again;");
    EXPECT_EQ(Lines(ReadAll(dir.file(session + "_Assert.log.txt"))).size(), 2u);
    // The first eight characters are the time, which cannot be known beforehand.
    EXPECT_EQ(Lines(ReadAll(dir.file(session + "_Error.log.txt"))).back().substr(8), ";[Hall];[X] broke;/Module:12");
    EXPECT_EQ(Lines(ReadAll(dir.file(session + "_Exception.log.txt"))).size(), 3u);  // the tail holds a break
    EXPECT_FALSE(std::filesystem::exists(dir.file(session + "_Log.log.txt")));
}

TEST(Logger, VerboseFilterHeadsetMessagesAndTheRing) {
    TempFolder dir;
    TestLoop loop;
    loop.start({{"Hall", addLogger}});
    Logger* lg = Logger::loggerInstance;
    ASSERT_TRUE(lg);

    Debug::Log("quiet");
    EXPECT_TRUE(lg->GetRecentEntries().empty());
    EXPECT_EQ(lg->lastLog, "Log ?");
    // Both messages begin with [OVR, but just one of them is kept and counted.
    Debug::LogWarning("[OVR");
    Debug::LogWarning("[OVRPlugin] noise");
    ASSERT_EQ(lg->GetRecentEntries().size(), 1u);
    EXPECT_EQ(lg->nWarning, 1);

    // The level is a plain field read for each message, so lowering it takes effect at once.
    lg->minLogLevel = LogType::Log;
    museum::ZelmLog::D(1.7f);
    EXPECT_EQ(lg->lastLog, "1.7");
    EXPECT_EQ(lg->GetRecentEntries().back().type, LogType::Log);
    // The log is read while the run goes on, so a line must be in the file as soon as its message
    // is handled.
    std::string text = ReadAll(mainLog(dir));
    EXPECT_NE(text.find("\nLog;"), std::string::npos) << text;
    EXPECT_NE(text.find(";1.7;"), std::string::npos);
    EXPECT_TRUE(dir.list("", "_Log.log.txt").empty());

    // Two entries are there already, so 501 more make 503. The ring holds 500 and drops its three
    // oldest: the two earlier ones and w1.
    for (int i = 1; i <= 501; ++i) Debug::LogWarning("w" + std::to_string(i));
    auto& ring = lg->GetRecentEntries();
    ASSERT_EQ(ring.size(), 500u);
    EXPECT_EQ(ring.front().condition, "w2");
    EXPECT_EQ(ring.back().condition, "w501");

    // A message from another thread is kept on the main thread, in the next frame.
    std::thread([] { Debug::LogError("[Worker] failed"); }).join();
    // The thread has ended, but its message waits for the next frame, so the counter is still 0.
    // This keeps the Logger's lists and files to the main thread.
    EXPECT_EQ(lg->nError, 0);
    loop.step();
    EXPECT_EQ(lg->nError, 1);
    EXPECT_EQ(ring.back().condition, "[Worker] failed");
}

TEST(Logger, StackTailAndFirstFrame) {
    struct Case { const char* stack; const char* tail; };
    // The tail starts at the last slash or backslash, whichever comes later, and includes it.
    // Without a separator the whole text is the tail.
    for (auto c : {Case{"src/Module:12", "/Module:12"}, Case{"no separators", "no separators"},
                   Case{"/only at the start", "/only at the start"}, Case{"", ""},
                   Case{"a/b\\c:3", "\\c:3"}, Case{"a\\b/c:3", "/c:3"}})
        EXPECT_EQ(Logger::StackTail(c.stack), c.tail) << c.stack;
    EXPECT_EQ(Logger::FirstStackFrame("  first  \nsecond"), "first");
    // Blank lines before the first frame are skipped, and the spaces around it are cut.
    EXPECT_EQ(Logger::FirstStackFrame("\n second "), "second");
    EXPECT_EQ(Logger::TypeTag(LogType::Log), "Log");
    EXPECT_EQ(Logger::TypeTag(LogType::Exception), "*** EXC");
}

TEST(Logger, EarlierRunsMoveAsideWithoutOverwritingAndASecondLoggerLeaves) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path / "Logs.bak");
    std::filesystem::create_directories(dir.path / "sub");
    WriteText(dir.file("251225_1609.log.txt"), "second run\n");
    // The same name is already taken in the backup, so the newer file must get a number and the
    // older text must survive.
    WriteText(dir.file("Logs.bak/251225_1609.log.txt"), "first run\n");
    WriteText(dir.file("251225_1609_Warning.log.txt"), "w\n");
    WriteText(dir.file("notes.txt"), "stays\n");
    WriteText(dir.file("sub/x.log.txt"), "stays\n");

    TestLoop loop;
    loop.start({{"0Main", addLogger}, {"Room", [](Scene&) {}}});
    Logger* first = Logger::loggerInstance;
    EXPECT_EQ(ReadAll(dir.file("Logs.bak/251225_1609.log.txt")), "first run\n");
    EXPECT_EQ(ReadAll(dir.file("Logs.bak/251225_1609.1.log.txt")), "second run\n");
    // No warning file stood in the way, yet it gets .1 as well, so that the files of one run can
    // be told apart from those of another.
    EXPECT_EQ(ReadAll(dir.file("Logs.bak/251225_1609_Warning.1.log.txt")), "w\n");  // with its run's number
    EXPECT_TRUE(std::filesystem::exists(dir.file("notes.txt")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("sub/x.log.txt")));
    ASSERT_FALSE(mainLog(dir).empty());

    Debug::LogWarning("kept");
    SceneManager::LoadScene(1);
    loop.step();
    EXPECT_EQ(Logger::loggerInstance, first);  // survived the load
    // Loading the first scene again creates a second Logger beside the surviving one. The new one
    // must give way before it moves or opens any file, or the running log would end up in the
    // backup.
    SceneManager::LoadScene(0);
    loop.step(2);
    EXPECT_EQ(Logger::loggerInstance, first);
    EXPECT_EQ(FindObjectsOfType<Logger>().size(), 1u);
    // A scene load resets the text of the last warning, while the counters go on for the whole
    // run.
    EXPECT_EQ(first->lastWarning, "Warning ?");
    EXPECT_EQ(first->nWarning, 1);
    EXPECT_EQ(dir.list("", ".log.txt").size(), 2u);  // main and Warning: the second logger moved nothing
}

TEST(Logger, TheBackupKeepsTheNewestThirtyRunsAndLeavesOtherFiles) {
    TempFolder dir;
    std::filesystem::create_directories(dir.path / "Logs.bak");
    for (int day = 1; day <= 40; ++day) {
        // The stamp is compared as a name, so days above 31 do no harm here.
        const std::string stamp = engine::Format("2501{0:00}_1200", day);
        WriteText(dir.file("Logs.bak/" + stamp + ".log.txt"), "run\n");
        WriteText(dir.file("Logs.bak/" + stamp + "_Warning.log.txt"), "w\n");
    }
    WriteText(dir.file("Logs.bak/250140_1200.1.log.txt"), "a second run in the same minute\n");
    WriteText(dir.file("Logs.bak/notes.log.txt"), "not a run's\n");
    Logger::PruneBackups((dir.path / "Logs.bak").string());
    auto kept = dir.list("Logs.bak", ".log.txt");
    // There are 41 runs: forty stamps and one numbered run. The newest thirty are the numbered one
    // and days 40 down to 12, which are 29 stamps with two files each; the last 1 is the file that
    // belongs to no run.
    EXPECT_EQ(kept.size(), 29u * 2 + 1 + 1);
    EXPECT_EQ(kept.front(), "250112_1200.log.txt");
    EXPECT_TRUE(std::filesystem::exists(dir.file("Logs.bak/250140_1200.1.log.txt")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("Logs.bak/notes.log.txt")));
}

// Forty starts within one minute: each run's files move aside under one number of their
// own, and thirty runs stay, not the whole minute.
TEST(Logger, RunsOfOneMinuteAreCountedOneByOne) {
    TempFolder dir;
    const std::string backup = (dir.path / "Logs.bak").string();
    std::filesystem::create_directories(backup);
    for (int run = 0; run < 40; ++run) {
        WriteText(dir.file("251225_1609.log.txt"), engine::Format("run {0}\n", run));
        // Every second run has a warning file, so counting files in place of runs would give other
        // totals.
        if (run % 2 == 0) WriteText(dir.file("251225_1609_Warning.log.txt"), engine::Format("w {0}\n", run));
        // Moving comes before pruning, as the run just moved must count among the thirty.
        Logger::MoveLogsInto(dir.path.string(), backup);
        Logger::PruneBackups(backup);
    }
    EXPECT_TRUE(dir.list("", ".log.txt").empty());
    auto kept = dir.list("Logs.bak", ".log.txt");
    // Runs 10 to 39 stay, and the fifteen even ones among them bring a warning file.
    EXPECT_EQ(kept.size(), 30u + 15);
    // Numbers are compared as numbers: in text order .9 would come after .10 and outlive it. They
    // also keep rising after old runs are pruned, so run 39 still gets .39 though lower ones are
    // free.
    EXPECT_FALSE(std::filesystem::exists(dir.file("Logs.bak/251225_1609.9.log.txt")));
    EXPECT_EQ(ReadAll(dir.file("Logs.bak/251225_1609.10.log.txt")), "run 10\n");
    EXPECT_EQ(ReadAll(dir.file("Logs.bak/251225_1609_Warning.38.log.txt")), "w 38\n");
    EXPECT_EQ(ReadAll(dir.file("Logs.bak/251225_1609.39.log.txt")), "run 39\n");
}

// A side file that cannot be written (every write of it answered "No space left on
// device") is said once, in the log's ring.
TEST(Logger, AFileOnAFullDiskIsSaidOnce) {
    TempFolder dir;
    TestLoop loop;
    loop.start({{"0Main", addLogger}});
    Logger* logger = Logger::loggerInstance;
    ASSERT_TRUE(logger);
    const std::string side = dir.file(logger->sessionDate + "_Warning.log.txt");
    // The hook answers for every append in the program: an error code for the side file, 0 for
    // other paths. It is taken out again below, so that later writes and tests are not affected.
    File::detail::setAppendFailureHook([side](const std::string& path) { return path == side ? ENOSPC : 0; });
    for (int i = 0; i < 50; ++i) Debug::LogWarning("warned");
    File::detail::setAppendFailureHook(nullptr);
    loop.step();
    int said = 0;
    for (const auto& e : logger->GetRecentEntries()) said += e.condition == "Cannot write to " + side + ": the disk is full";
    EXPECT_EQ(said, 1);
    // Fifty warnings and the notice, which is a warning itself. The other 49 failed writes add
    // nothing.
    EXPECT_EQ(logger->nWarning, 51);
    EXPECT_NE(ReadAll(mainLog(dir)).find("Cannot write to " + side), std::string::npos);
}

// A named pipe under the name of this minute's log file (and the next minute's, should the
// minute turn meanwhile): the run goes on without that file, said once.
TEST(Logger, APipeInPlaceOfTheLogFileIsSaidOnceAndNothingWaits) {
    TempFolder dir;
    const auto now = std::chrono::system_clock::now();
    // The pipes must exist before the loop starts and stay until the end of the test, so they are
    // held here.
    std::vector<std::unique_ptr<testsupport::Fifo>> pipes;
    for (auto minute : {now, now + std::chrono::minutes(1)})
        pipes.push_back(std::make_unique<testsupport::Fifo>(dir.file(FormatDateTime(minute, "yyMMdd_HHmm") + ".log.txt")));
    TestLoop loop;
    // Opening a named pipe for writing normally waits for a reader, and none comes here. The time
    // limit turns such a wait into a failed test.
    testsupport::ReturnsWithin(30, "a start with a pipe for its log file", [&] {
        loop.start({{"0Main", addLogger}});
        for (int i = 0; i < 5; ++i) Debug::LogWarning("warned");
        loop.step();
    });
    Logger* logger = Logger::loggerInstance;
    ASSERT_TRUE(logger);
    int said = 0;
    for (const auto& e : logger->GetRecentEntries())
        said += e.condition == "Cannot write to " + logger->fName + ": not a regular file";
    EXPECT_EQ(said, 1);
    // Five warnings and the notice. The side file is an ordinary one, so the notice can be read
    // there.
    EXPECT_EQ(logger->nWarning, 6);
    EXPECT_NE(ReadAll(dir.file(logger->sessionDate + "_Warning.log.txt")).find("not a regular file"), std::string::npos);
}

TEST(LastTimeVersion, ValidationCopiesTheVersionIntoTheFirstText) {
    TestLoop loop;
    loop.start({{"Hall", [](Scene&) {
        auto* go = GameObject::Create("Version");
        auto* label = GameObject::Create("Label", go->transform());
        // The label is inactive, so the search for the first text must take in inactive children
        // too.
        label->SetActive(false);
        auto* text = label->AddComponent<TextMesh>();
        auto* v = go->AddComponent<museum::LastTimeVersion>();
        v->versionString = "0.1.0 (251225)";
        // Called by hand while the scene is being built, so the text is already right before the
        // first frame.
        v->OnValidate();
        EXPECT_EQ(text->text(), "0.1.0 (251225)");
    }}});
    loop.step();
}
