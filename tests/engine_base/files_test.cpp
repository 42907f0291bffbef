#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "temp_dir.hpp"

using namespace engine;
namespace fs = std::filesystem;

TEST(Files, AtomicWriteReplacesWholeFileAndKeepsNoTemporary) {
    TempDir dir;
    std::string p = dir / "settings.json";
    ASSERT_TRUE(File::WriteAllText(p, "first version, rather long"));
    ASSERT_TRUE(File::WriteAllText(p, "second"));
    EXPECT_EQ(File::ReadAllText(p), "second");
    EXPECT_EQ(Directory::GetFiles(dir.path, "*", false).size(), 1u);
    EXPECT_EQ(fs::status(p).permissions() & fs::perms::owner_read, fs::perms::owner_read);

    std::string err;
    EXPECT_FALSE(File::WriteAllText(dir / "missing/x.json", "x", &err));
    EXPECT_NE(err.find("missing/x.json"), std::string::npos) << err;
}

TEST(FilesDeathTest, AtomicWriteInterruptedBeforeRenameLeavesOldFile) {
    TempDir dir;
    std::string p = dir.put("user.json", "{\"old\": true}");
    EXPECT_EXIT(
        {
            File::detail::setBeforeRenameHook([](const std::string&) { ::_exit(7); });
            File::WriteAllText(p, "{\"new\": true}");
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(File::ReadAllText(p), "{\"old\": true}");
}

TEST(Files, MoveRefusesAnExistingTarget) {
    TempDir dir;
    std::string a = dir.put("a.log.txt", "A"), b = dir.put("b.log.txt", "B");
    std::string err;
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
    EXPECT_EQ(names(Directory::GetFiles(dir.path, "*.log.txt", true, 2)), (V{"1.log.txt", "2.log.txt", "3.log.txt"}));
    EXPECT_EQ(names(Directory::GetDirectories(dir.path)), (V{"sub"}));
    EXPECT_TRUE(Directory::GetFiles(dir / "absent").empty());
}

TEST(Files, ReadingTextLinesPrefixAndAppending) {
    TempDir dir;
    std::string p = dir.put("t.txt", "one\r\ntwo\n\nfour\n");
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
        EXPECT_EQ(File::ReadAllText(log), "a\n");  // reaches the file at once
    }
    ASSERT_TRUE(File::AppendAllText(log, "b\n"));
    EXPECT_EQ(File::ReadAllText(log), "a\nb\n");
}

TEST(Paths, FoldersFollowThePersistentFolderAndCanBeSet) {
    TempDir dir;
    Paths::setPersistentDataPath(dir / "persist");
    EXPECT_EQ(Application::persistentDataPath(), dir / "persist");
    EXPECT_EQ(Paths::persistentDataPath(), dir / "persist");
    EXPECT_TRUE(Directory::Exists(dir / "persist"));
    EXPECT_EQ(Paths::dataPath(), dir / "persist/Data");
    EXPECT_EQ(Paths::FullPath(Paths::dataPath() + "/../Logs"), dir / "persist/Logs");
    EXPECT_EQ(Paths::temporaryCachePath(), dir / "persist/Cache");
    EXPECT_EQ(Paths::documentsPath(), dir / "persist/Documents");
    Paths::setStreamingAssetsPath(dir / "stream");
    EXPECT_EQ(Paths::streamingAssetsPath(), dir / "stream");

    EXPECT_EQ(Paths::Combine("/a/b", "c.json"), "/a/b/c.json");
    EXPECT_EQ(Paths::Combine("/a/b/", "/abs"), "/abs");
    EXPECT_EQ(Paths::FileNameWithoutExtension("x/Scene4.md"), "Scene4");
    EXPECT_EQ(Paths::Extension("x/a.log.txt"), ".txt");
    EXPECT_EQ(Paths::DirectoryName("Texts/Scene4"), "Texts");
}

TEST(Paths, DefaultPersistentFolderIsUnderXdgDataHome) {
    ::setenv("XDG_DATA_HOME", "/tmp/zelm-xdg-test", 1);
    EXPECT_EQ(Application::persistentDataPath(), "/tmp/zelm-xdg-test/zelm");
    ::setenv("XDG_CACHE_HOME", "/tmp/zelm-xdg-cache", 1);
    EXPECT_EQ(Paths::temporaryCachePath(), "/tmp/zelm-xdg-cache/zelm");
    EXPECT_EQ(Paths::dataPath(), "/tmp/zelm-xdg-test/zelm/Data");
}
