/*
 * Exercises the file, data folder and path helpers against real files in temporary folders.
 * Whole-file writes go to a hidden temporary beside the target and are then renamed onto it. An
 * advisory lock marks a temporary as in use, and the clean-up functions tell by it what a dead run
 * left and what is still being written. Failures come back as false, an empty optional or -1, with
 * the reason in an optional string. The last tests cover the folders derived from the persistent
 * one, which are state shared by the process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "support/special_files.hpp"
#include "temp_dir.hpp"

using namespace engine;
namespace fs = std::filesystem;

TEST(Files, AtomicWriteReplacesWholeFileAndKeepsNoTemporary) {
    TempDir dir;
    std::string p = dir / "settings.json";
    ASSERT_TRUE(File::WriteAllText(p, "first version, rather long"));
    // The second text is shorter on purpose: writing over the old content in place would leave its
    // tail behind.
    ASSERT_TRUE(File::WriteAllText(p, "second"));
    EXPECT_EQ(File::ReadAllText(p), "second");
    EXPECT_EQ(Directory::GetFiles(dir.path, "*", false).size(), 1u);
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::owner_read, fs::perms::owner_read);

    std::string err;
    // A missing parent folder is not created. The write fails and the message names the path.
    EXPECT_FALSE(File::WriteAllText(dir / "missing/x.json", "x", &err));
    EXPECT_NE(err.find("missing/x.json"), std::string::npos) << err;
}

TEST(FilesDeathTest, AtomicWriteInterruptedBeforeRenameLeavesOldFile) {
    TempDir dir;
    std::string p = dir.put("user.json", "{\"old\": true}");
    // The statement runs in a child process, so the hook is never set in this one. _exit ends the
    // child between writing the temporary and renaming it, without running destructors, so the
    // folder stays for the checks below.
    EXPECT_EXIT(
        {
            File::detail::setBeforeRenameHook([](const std::string&) { ::_exit(7); });
            File::WriteAllText(p, "{\"new\": true}");
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(File::ReadAllText(p), "{\"old\": true}");
    // The interrupted write's temporary file is left; nothing holds it, so a start removes it.
    auto names = Directory::GetFiles(dir.path, ".user.json.tmp-*");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(DataFolder::RemoveLeftovers(dir.path), 1);
    EXPECT_EQ(Directory::GetFiles(dir.path, "*").size(), 1u);
}

TEST(DataFolders, LeftoversAreRemovedAndWritesInProgressAndOtherFilesKept) {
    TempDir dir;
    // A leftover is known by its name: a dot, the target's name, ".tmp-" and six characters. The
    // file notes.tmp-123456 lacks the leading dot and .hidden.tmp lacks the ending, so both must
    // stay.
    const std::string left = dir.put(".settings.json.tmp-a1B2c3", "half");
    // Two folders down, to show that the clean-up goes into subfolders.
    const std::string deep = dir.put("Presets/sub/.p.json.tmp-XyZ123", "half");
    const std::string busy = dir.put(".prefs.json.tmp-Q9w8E7", "being written");
    const std::string mine = dir.put("notes.tmp-123456", "a user's file");
    const std::string other = dir.put(".hidden.tmp", "x");
    int fd = ::open(busy.c_str(), O_RDONLY);
    // flock belongs to the open file, not to the process. The clean-up opens the file anew and so
    // meets this lock even though the same process holds it.
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);  // a running write holds its file
    EXPECT_EQ(DataFolder::RemoveLeftovers(dir.path), 2);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(deep));
    EXPECT_TRUE(fs::exists(busy));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists(other));
    ::close(fd);
    // Closing the descriptor released the lock, so the file that was kept a moment ago now counts
    // as left behind.
    EXPECT_EQ(DataFolder::RemoveLeftovers(dir.path), 1);
    EXPECT_FALSE(fs::exists(busy));
}

TEST(DataFolders, FailuresAreSaidOnceUntilASuccessAndNotInAFolderAlreadySaid) {
    TempDir dir;
    const std::string a = dir / "a.json", b = dir / "b.json";
    // True means that the failure should be said. It is remembered for each path, so b is still
    // new after a, and a success on a makes its next failure new again.
    EXPECT_TRUE(DataFolder::FirstFailure(a));
    EXPECT_FALSE(DataFolder::FirstFailure(a));
    EXPECT_TRUE(DataFolder::FirstFailure(b));
    DataFolder::Succeeded(a);
    EXPECT_TRUE(DataFolder::FirstFailure(a));

    // An empty result means the folder can be used. Otherwise it holds the reason in plain words.
    EXPECT_EQ(DataFolder::Probe(dir.path), std::nullopt);
    EXPECT_TRUE(Directory::GetFiles(dir.path, "*").empty());  // the probe leaves nothing
    // A data folder that cannot be made (a file stands in its way) is said by its caller;
    // its files' failures are then not said again.
    const std::string blocked = dir.put("blocked", "a file") + "/data";
    EXPECT_EQ(DataFolder::Probe(blocked), std::optional<std::string>("Not a directory"));
    // The failed probe has marked the whole folder as said. Files in it, also those in a
    // subfolder, therefore report no first failure of their own.
    EXPECT_FALSE(DataFolder::FirstFailure(blocked + "/settings.json"));
    EXPECT_FALSE(DataFolder::FirstFailure(blocked + "/Logs.bak/x.log.txt"));

    EXPECT_EQ(DataFolder::PlainReason(ENOSPC), "the disk is full");
    EXPECT_EQ(DataFolder::PlainReason(EROFS), "read-only");
    // A message in the form "reason: path" gives the same words as the error number: the path is
    // cut off and the reason looked up. A reason with no wording of its own is passed on without
    // the path.
    EXPECT_EQ(DataFolder::PlainReason(std::string(std::strerror(ENOSPC)) + ": /x/y"), "the disk is full");
    EXPECT_EQ(DataFolder::PlainReason(std::string("Is a directory: /x/y")), "Is a directory");
}

TEST(Files, ReadersWithACapRefuseLargerFilesUnread) {
    TempDir dir;
    const std::string p = dir.put("big.json", std::string(2000, 'x'));
    std::string err;
    // The cap is inclusive: 2000 bytes pass at 2000 and fail at 1999. Mind the argument order: the
    // text reader takes the error before the cap, the byte reader the cap before the error.
    EXPECT_EQ(File::ReadAllText(p, &err, 2000)->size(), 2000u);
    EXPECT_FALSE(File::ReadAllText(p, &err, 1999));
    EXPECT_EQ(err, "too large (2000 bytes, at most 1999): " + p);
    EXPECT_FALSE(File::ReadAllBytes(p, 10, &err));
    EXPECT_EQ(File::ReadPrefix(p, 10)->size(), 10u);  // a prefix is cut, not refused
}

// A named pipe, a device and a folder where a file is expected: every reader and writer
// refuses at once (a pipe used to hold the open until a peer came, a device to be read
// without end), and the pipe stays a pipe.
TEST(Files, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
    TempDir dir;
    const testsupport::Fifo fifo(dir / "pipe.json");
    // /dev/zero can be read without end. What counts is what the link leads to, so this is refused
    // as no regular file although the link itself is harmless.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_directories(dir / "folder.json");
    struct Case {
        std::string path;
        const char* says;
    };
    for (const Case& c : {Case{fifo.path, "Not a regular file: "}, Case{dir / "zero.json", "Not a regular file: "},
                          Case{dir / "folder.json", "Is a directory: "}}) {
        SCOPED_TRACE(c.path);
        // The time limit is there because opening a pipe normally blocks until someone opens the
        // other end. Without the limit such a regression would hang the test run.
        testsupport::ReturnsWithin(20, "a reader or writer of a pipe or a device", [&] {
            const std::string says = c.says + c.path;
            std::string err;
            EXPECT_FALSE(File::ReadAllText(c.path, &err));
            EXPECT_EQ(err, says);
            EXPECT_FALSE(File::ReadAllBytes(c.path, 1000, &err));
            EXPECT_FALSE(File::ReadPrefix(c.path, 1000, &err));
            EXPECT_FALSE(File::ReadAllLines(c.path, &err));
            // Cleared so that the comparison below proves the appender wrote the message itself
            // and did not leave an earlier one standing.
            err.clear();
            File::Appender a(c.path, &err);
            EXPECT_FALSE(a.isOpen());
            EXPECT_EQ(err, says);
            // The folder keeps the system's own wording, while the pipe and the device share one
            // plain phrase. The constructor's error stays available from lastError().
            EXPECT_EQ(DataFolder::PlainReason(a.lastError()), c.says == std::string("Is a directory: ")
                                                                  ? std::strerror(EISDIR)
                                                                  : std::string("not a regular file"));
            EXPECT_FALSE(File::AppendAllText(c.path, "x", &err));
            err.clear();
            // Writing by rename would succeed here and put a regular file in the pipe's place, so
            // the target's kind has to be checked before that.
            EXPECT_FALSE(File::WriteAllText(c.path, "x", &err));
            EXPECT_EQ(err, says);
            EXPECT_FALSE(File::Copy(c.path, dir / "copy", false, &err));
            EXPECT_EQ(File::OpenRegular(c.path, O_RDONLY, &err), -1);
        });
    }
    EXPECT_TRUE(fs::is_fifo(fifo.path));
    EXPECT_TRUE(fs::is_symlink(dir / "zero.json"));
    // The listing counts regular files only, so the pipe, the link and the folder do not appear.
    // Zero also shows that no refused write or copy left a file behind.
    EXPECT_EQ(Directory::GetFiles(dir.path, "*").size(), 0u);
}

TEST(Files, ATemporaryIsLockedWhileOpenAndRemovedOnceAbandoned) {
    TempDir dir;
    const std::string target = dir / "take.wav";
    std::string kept, left;
    // The returned descriptor carries the lock. The caller must keep it open for as long as the
    // temporary is in use, since closing it gives the file up to the next clean-up.
    const int keptFd = File::CreateTemporary(target, &kept);
    ASSERT_GE(keptFd, 0);
    ::close(File::CreateTemporary(target, &left));   // as a kill leaves it
    // It has the form of a temporary but belongs to another target. This clean-up takes only those
    // of the target it is given.
    const std::string other = dir.put(".other.wav.tmp-abcdef", "another file's");
    EXPECT_TRUE(File::IsTemporaryName(fs::path(kept).filename().string()));
    EXPECT_EQ(File::RemoveAbandonedTemporaries(target), 1);
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(other));
    ::close(keptFd);
    EXPECT_EQ(File::RemoveAbandonedTemporaries(target), 1);
}

TEST(Files, MoveRefusesAnExistingTarget) {
    TempDir dir;
    std::string a = dir.put("a.log.txt", "A"), b = dir.put("b.log.txt", "B");
    std::string err;
    // A plain POSIX rename would replace b without a word. Move must refuse and leave both files
    // as they were.
    EXPECT_FALSE(File::Move(a, b, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(File::ReadAllText(a), "A");
    EXPECT_EQ(File::ReadAllText(b), "B");
    ASSERT_TRUE(File::Move(a, dir / "c.log.txt"));
    EXPECT_FALSE(File::Exists(a));
    EXPECT_EQ(File::ReadAllText(dir / "c.log.txt"), "A");
    EXPECT_FALSE(File::Move(dir / "none", dir / "d"));
}

TEST(Files, ListingMatchesPatternsBoundsDepthAndSkipsLinks) {
    TempDir dir;
    dir.put("1.log.txt", "");
    dir.put("2.log.txt", "");
    dir.put("notes.txt", "");
    dir.put("sub/3.log.txt", "");
    dir.put("sub/deep/4.log.txt", "");
    TempDir outside;
    outside.put("5.log.txt", "");
    // If links were followed, 5.log.txt would show up in the recursive listing and "link" among
    // the directories.
    fs::create_directory_symlink(outside.path, dir / "link");

    auto names = [](const std::vector<std::string>& v) {
        std::vector<std::string> n;
        for (auto& p : v) n.push_back(fs::path(p).filename().string());
        return n;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Directory::GetFiles(dir.path, "*.log.txt")), (V{"1.log.txt", "2.log.txt"}));
    EXPECT_EQ(names(Directory::GetFiles(dir.path, "*.log.txt", true)),
              (V{"1.log.txt", "2.log.txt", "3.log.txt", "4.log.txt"}));
    // The folder itself is level 1. A depth of 2 therefore reaches sub/3.log.txt but not
    // sub/deep/4.log.txt.
    EXPECT_EQ(names(Directory::GetFiles(dir.path, "*.log.txt", true, 2)), (V{"1.log.txt", "2.log.txt", "3.log.txt"}));
    EXPECT_EQ(names(Directory::GetDirectories(dir.path)), (V{"sub"}));
    // A folder that does not exist lists as empty and is no error, so callers need not check for
    // it first.
    EXPECT_TRUE(Directory::GetFiles(dir / "absent").empty());
}

TEST(Files, ReadingTextLinesPrefixAndAppending) {
    TempDir dir;
    std::string p = dir.put("t.txt", "one\r\ntwo\n\nfour\n");
    // Both line endings are removed and the empty line is kept, but the newline at the end adds no
    // empty line after "four". The prefix and byte readers return the content raw: 5 + 4 + 1 + 5 =
    // 15 bytes.
    EXPECT_EQ(File::ReadAllLines(p), (std::vector<std::string>{"one", "two", "", "four"}));
    EXPECT_EQ(File::ReadPrefix(p, 5), "one\r\n");
    EXPECT_EQ(File::ReadAllBytes(p)->size(), 15u);
    EXPECT_FALSE(File::ReadAllText(dir / "none").has_value());
    EXPECT_FALSE(File::ReadAllText(dir.path).has_value());

    std::string log = dir / "progr.txt";
    {
        File::Appender a(log);
        ASSERT_TRUE(a.isOpen());
        a.write("a\n");
        // Read while the appender is still open, so a write must not wait in a buffer until it is
        // closed.
        EXPECT_EQ(File::ReadAllText(log), "a\n");  // reaches the file at once
    }
    ASSERT_TRUE(File::AppendAllText(log, "b\n"));
    EXPECT_EQ(File::ReadAllText(log), "a\nb\n");
}

TEST(Paths, FoldersFollowThePersistentFolderAndCanBeSet) {
    TempDir dir;
    // Setting the folder also creates it and moves the data, cache and documents folders below it.
    Paths::setPersistentDataPath(dir / "persist");
    EXPECT_EQ(Application::persistentDataPath(), dir / "persist");
    EXPECT_EQ(Paths::persistentDataPath(), dir / "persist");
    EXPECT_TRUE(Directory::Exists(dir / "persist"));
    EXPECT_EQ(Paths::dataPath(), dir / "persist/Data");
    // FullPath resolves the "..": persist/Data/../Logs becomes persist/Logs.
    EXPECT_EQ(Paths::FullPath(Paths::dataPath() + "/../Logs"), dir / "persist/Logs");
    EXPECT_EQ(Paths::temporaryCachePath(), dir / "persist/Cache");
    EXPECT_EQ(Paths::documentsPath(), dir / "persist/Documents");
    Paths::setStreamingAssetsPath(dir / "stream");
    EXPECT_EQ(Paths::streamingAssetsPath(), dir / "stream");

    EXPECT_EQ(Paths::Combine("/a/b", "c.json"), "/a/b/c.json");
    // An absolute second part replaces the first and is not appended to it.
    EXPECT_EQ(Paths::Combine("/a/b/", "/abs"), "/abs");
    EXPECT_EQ(Paths::FileNameWithoutExtension("x/Scene4.md"), "Scene4");
    EXPECT_EQ(Paths::Extension("x/a.log.txt"), ".txt");
    EXPECT_EQ(Paths::DirectoryName("Texts/Scene4"), "Texts");
}

TEST(Paths, DefaultPersistentFolderIsUnderXdgDataHome) {
    ::setenv("XDG_DATA_HOME", "/tmp/zelm-xdg-test", 1);
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/zelm-xdg-test/zelm");
    ::setenv("XDG_CACHE_HOME", "/tmp/zelm-xdg-cache", 1);
    // By default the cache follows its own XDG variable. It lies inside the persistent folder only
    // when that folder was set explicitly, as in the test above.
    EXPECT_EQ(Paths::temporaryCachePath(), "/tmp/zelm-xdg-cache/zelm");
    EXPECT_EQ(Paths::dataPath(), "/tmp/zelm-xdg-test/zelm/Data");
}
