/*
 * Checks how the presets' JSON file is found, parsed, written and protected, against real files in
 * a temporary data folder. A small guard points the engine's persistent path at that folder and
 * puts the old path back afterwards. Loading returns a list in every case, empty when nothing
 * usable is there, while the log and a ".bad" copy tell corrupt content from a file that cannot be
 * read at all. Saving sorts by slot, goes through a temporary file and a rename, and refuses to
 * replace something it could not read. The last test covers the defaults shipped as a resource.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/panel/preset_files.hpp"
#include "support/special_files.hpp"
#include "support/temp_folder.hpp"

using namespace museum::RizezOvorido;

namespace {

// Each test gets its own persistent data folder.
struct DataFolder {
    TempFolder dir;
    // Member initialisers run before the constructor's body, so this holds the path from before
    // the switch.
    std::string previous = engine::Paths::persistentDataPath();
    DataFolder() { engine::Paths::setPersistentDataPath(dir.path.string()); }
    // The path is put back before `dir` is destroyed, since members go after this body. The engine
    // is not left pointing at the temporary folder.
    ~DataFolder() { engine::Paths::setPersistentDataPath(previous); }
    std::string file() const { return RizezOvoridoPresetFiles::UserFile(); }
};

// Fields not set here keep the values of a fresh record.
RizezOvoridoPreset Slot(int slot, const std::string& mode = "PlaneVertical") {
    RizezOvoridoPreset p;
    p.slot = slot;
    p.projectionMode = mode;
    return p;
}

// Goes through the real writer, so files made from it have the layout a save gives.
std::string ListText(std::initializer_list<int> slots) {
    RizezOvoridoPresetList list;
    for (int s : slots) list.presets.push_back(Slot(s));
    return RizezOvoridoPresetFiles::ToJson(list);
}

}  // namespace

TEST(PresetFiles, TheUserFileIsMadeOnlyAtTheFirstSaveSortedBySlotWithEveryKey) {
    DataFolder data;
    EXPECT_EQ(RizezOvoridoPresetFiles::UserFile(), data.dir.path.string() + "/RizezOvorido/RizezOvoridoPresets.json");
    // Loading with no file gives an empty list and, as the check on the folder shows, creates
    // nothing on disk.
    RizezOvoridoPresetList list = RizezOvoridoPresetFiles::LoadUser();
    EXPECT_TRUE(list.presets.empty());
    EXPECT_FALSE(std::filesystem::exists(data.dir.path / "RizezOvorido"));

    // The writer puts its own version number in the file: the 9 set here comes out as 1.
    list.version = 9;
    // Slot 4 stands first on purpose. The star and the phone value set through index 0 belong to
    // it, and after the sort it is at index 1 in the file.
    list.presets = {Slot(4, "Sphere"), Slot(2, "Cylinder")};
    list.presets[0].stars[5] = true;
    list.presets[0].phone.sky = 1;
    ASSERT_TRUE(RizezOvoridoPresetFiles::SaveUser(list));
    std::optional<engine::Json::Value> j = engine::Json::ReadFile(data.file());
    ASSERT_TRUE(j);
    EXPECT_EQ((*j)["version"], 1);
    ASSERT_EQ((*j)["presets"].size(), 2u);
    EXPECT_EQ((*j)["presets"][0]["slot"], 2);
    EXPECT_EQ((*j)["presets"][1]["slot"], 4);
    std::vector<std::string> keys, nested;
    for (auto& [k, v] : (*j)["presets"][1].items()) keys.push_back(k);
    // The comparison is on order as well as names, so a key added to the record or moved in the
    // writer needs the same change here.
    EXPECT_EQ(keys, (std::vector<std::string>{"slot", "projectionMode", "mode2D", "invertRelief", "depthP",
                                              "cylinderArcDegrees", "sphereMaxPolarDegrees", "planeScale",
                                              "planeVerticalScale", "cylinderScale", "sphereScale", "hueLarge",
                                              "hueThin", "lightIntensity", "lightDirection", "followerLight", "stars",
                                              "paths", "labelOffset", "tiling", "user", "phone"}));
    for (auto& [k, v] : (*j)["presets"][1]["phone"].items()) nested.push_back(k);
    EXPECT_EQ(nested, (std::vector<std::string>{"saved", "mode", "yaw", "pitch", "distance", "fov", "pan", "sky"}));
    EXPECT_EQ((*j)["presets"][1]["tiling"]["scale"]["y"], 1);
    EXPECT_EQ((*j)["presets"][1]["stars"][5], true);
    // Twelve blanks before the key are three levels of four: the root object, the presets array
    // and the preset. This pins the indented layout, which the parsed checks above cannot see.
    EXPECT_NE(engine::File::ReadAllText(data.file())->find("\n            \"slot\": 4,"), std::string::npos);

    // Read back whole.
    RizezOvoridoPresetList back = RizezOvoridoPresetFiles::LoadUser();
    ASSERT_EQ(back.presets.size(), 2u);
    EXPECT_EQ(back.Find(4)->phone.sky, 1);
    EXPECT_TRUE(back.Find(4)->stars[5]);
    EXPECT_EQ(back.Find(4)->Mode(), ProjectionMode::Sphere);
    EXPECT_EQ(back.Find(1), nullptr);
    // The static form takes a list pointer that may be null and then finds nothing.
    EXPECT_EQ(RizezOvoridoPresetList::Find(nullptr, 2), nullptr);
    // No temporary file stays beside it.
    EXPECT_EQ(engine::Directory::GetFiles(RizezOvoridoPresetFiles::UserFolder(), "*").size(), 1u);
}

TEST(PresetFiles, TheModeIsAnExactNameOrTheNumberOfADefinedMode) {
    struct Case { const char* text; ProjectionMode mode; };
    // Names are case-sensitive, and a number must be the whole text: "1" is Cylinder, but "2x" is
    // rejected. Whatever matches no mode, such as "7", "-1" or the empty text, falls back to
    // PlaneVertical.
    for (Case c : {Case{"Cylinder", ProjectionMode::Cylinder}, Case{"Plane", ProjectionMode::Plane},
                   Case{"Sphere", ProjectionMode::Sphere}, Case{"cylinder", ProjectionMode::PlaneVertical},
                   Case{"7", ProjectionMode::PlaneVertical}, Case{"", ProjectionMode::PlaneVertical},
                   Case{"1", ProjectionMode::Cylinder}, Case{"0", ProjectionMode::Plane},
                   Case{"2x", ProjectionMode::PlaneVertical}, Case{"-1", ProjectionMode::PlaneVertical}}) {
        RizezOvoridoPreset p;
        p.projectionMode = c.text;
        EXPECT_EQ(p.Mode(), c.mode) << '"' << c.text << '"';
    }
}

TEST(PresetFiles, ParsingKeepsSlotsOneToFiveAndTheFirstOfTwinsAndRefusesWhatIsNoList) {
    engine::LogCapture log;
    std::optional<RizezOvoridoPresetList> list = RizezOvoridoPresetFiles::Parse(
        R"({"presets": [{"slot": 0}, {"slot": 3, "depthP": 0.2}, null, {"slot": 6}, {"slot": 3, "depthP": 0.3}]})",
        "test");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->presets.size(), 2u);
    // Slot 3 comes twice, with depths 0.2 and 0.3, and the first is kept. Slots 0 and 6 lie
    // outside the range and are dropped without a message.
    EXPECT_FLOAT_EQ(list->Find(3)->depthP, 0.2f);
    // A key a hand-written file lacks keeps the fresh record's value.
    EXPECT_FLOAT_EQ(list->Find(3)->lightIntensity, 1.25f);
    EXPECT_EQ(list->Find(3)->tiling.scale, engine::Vector3(1, 1, 1));
    EXPECT_TRUE(log.messages().empty());

    // Each of these is valid JSON without a usable presets array. Parse returns nothing and leaves
    // the log empty, unlike the broken text and the wrongly typed slot below.
    for (const char* silent : {"[1, 2]", "{\"version\": 1}", "{\"presets\": null}", "7"})
        EXPECT_FALSE(RizezOvoridoPresetFiles::Parse(silent, "test")) << silent;
    EXPECT_TRUE(log.messages().empty());
    // The second argument is the label that appears in the message, here a description and below a
    // path.
    EXPECT_FALSE(RizezOvoridoPresetFiles::Parse("not json", "default presets"));
    EXPECT_EQ(log.count("[RizezOvoridoPresets] Unreadable default presets: "), 1);
    EXPECT_FALSE(RizezOvoridoPresetFiles::Parse(R"({"presets": [{"slot": "two"}]})", "/x.json"));
    EXPECT_EQ(log.count("[RizezOvoridoPresets] Unreadable /x.json: "), 1);
}

TEST(PresetFiles, ACorruptFileIsCopiedAsideOnceAndANewerOneReplacesTheCopy) {
    DataFolder data;
    WriteText(data.file(), "not json, first");
    engine::LogCapture log;
    EXPECT_TRUE(RizezOvoridoPresetFiles::LoadUser().presets.empty());
    EXPECT_EQ(ReadText(data.file() + ".bad"), "not json, first");
    EXPECT_EQ(log.count("[RizezOvoridoPresets] Unreadable " + data.file() + ": "), 1);
    EXPECT_EQ(ReadText(data.file()), "not json, first");   // in place until the next save
    // Met again at the next visits, the same file is not copied again.
    const auto copied = std::filesystem::last_write_time(data.file() + ".bad");
    // Sets the copy's time back an hour, so that writing it again would show as a newer time
    // however coarse the file system's clock is.
    std::filesystem::last_write_time(data.file() + ".bad", copied - std::chrono::hours(1));
    RizezOvoridoPresetFiles::LoadUser();
    RizezOvoridoPresetFiles::LoadUser();
    EXPECT_EQ(std::filesystem::last_write_time(data.file() + ".bad"), copied - std::chrono::hours(1));

    // Different content under the same name does replace the copy, so ".bad" holds the latest
    // corrupt file, not the first.
    WriteText(data.file(), "not json, second");
    RizezOvoridoPresetList list = RizezOvoridoPresetFiles::LoadUser();
    EXPECT_EQ(ReadText(data.file() + ".bad"), "not json, second");
    // Valid JSON whose presets are not a list is set aside in the same way as broken text.
    WriteText(data.file(), "{\"presets\": 3}");
    RizezOvoridoPresetFiles::LoadUser();
    EXPECT_EQ(ReadText(data.file() + ".bad"), "{\"presets\": 3}");
    // The presets file and one ".bad": three different corrupt contents leave a single copy.
    EXPECT_EQ(engine::Directory::GetFiles(RizezOvoridoPresetFiles::UserFolder(), "*").size(), 2u);

    // The next save writes only the new preset.
    list.presets.push_back(Slot(2));
    // The list came from a corrupt load and was empty before slot 2 was added, and the file on
    // disk yields no slots to join, so one preset is read back.
    ASSERT_TRUE(RizezOvoridoPresetFiles::SaveUser(list));
    ASSERT_EQ(RizezOvoridoPresetFiles::LoadUser().presets.size(), 1u);
}

TEST(PresetFiles, AFileAboveOneMebibyteIsTreatedAsUnreadable) {
    DataFolder data;
    std::string big = ListText({1});
    // The padding is blanks, which JSON allows between tokens, so the text stays valid and its
    // size alone is the reason for refusal. It adds 1048586 bytes, 10 more than the 1048576 of one
    // mebibyte.
    big.insert(big.size() - 2, std::string((1 << 20) + 10, ' '));
    WriteText(data.file(), big);
    engine::LogCapture log;
    EXPECT_TRUE(RizezOvoridoPresetFiles::LoadUser().presets.empty());
    EXPECT_EQ(ReadText(data.file() + ".bad"), big.substr(0, 1 << 20));   // its first mebibyte
    EXPECT_EQ(log.count("too large"), 1);
}

TEST(PresetFiles, AFileThatCannotBeReadIsReadAgainAtTheSaveAndNeverReplacedUnread) {
    // Something is there, and no read of it succeeds: a folder, or a named pipe (whose read
    // once waited for ever for a writer).
    for (const bool pipe : {false, true}) {
        SCOPED_TRACE(pipe ? "pipe" : "folder");
        DataFolder data;
        // Held by pointer so that the pipe can be taken away halfway through the test, before an
        // ordinary file takes its place.
        std::unique_ptr<testsupport::Fifo> fifo;
        if (pipe) fifo = std::make_unique<testsupport::Fifo>(data.file());
        else std::filesystem::create_directories(data.file());
        engine::LogCapture log;
        // A read that blocks would hang the whole run. The time limit turns it into a failure of
        // this test.
        RizezOvoridoPresetList list = testsupport::ReturnsWithin(
            20, "the presets' load", [] { return RizezOvoridoPresetFiles::LoadUser(); });
        EXPECT_TRUE(list.presets.empty());
        EXPECT_EQ(log.count("[RizezOvoridoPresets] Cannot read " + data.file() + ": "), 1);
        list.presets.push_back(Slot(1));
        // The load never saw the contents, so writing the list could lose presets that are still
        // there. The save tries the read again, fails, and leaves what is on disk alone.
        EXPECT_FALSE(testsupport::ReturnsWithin(20, "the presets' save", [&] { return RizezOvoridoPresetFiles::SaveUser(list); }));
        EXPECT_EQ(log.count("[RizezOvoridoPresets] Cannot write " + data.file() + ": "), 1);
        EXPECT_EQ(log.messages(engine::LogType::Error).size(), 1u);
        EXPECT_EQ(list.presets.size(), 1u);   // kept in memory
        // A copy is made of content that was read and found corrupt. Here nothing was read, so
        // there is nothing to copy.
        EXPECT_FALSE(std::filesystem::exists(data.file() + ".bad"));

        // Readable again: its other slots join the saved one.
        fifo.reset();
        std::filesystem::remove_all(data.file());
        WriteText(data.file(), ListText({1, 2, 4}));
        // Memory holds slot 1 and the file holds 1, 2 and 4. The save merges them by slot into
        // three presets, not four, sorted so that the last is slot 4.
        ASSERT_TRUE(RizezOvoridoPresetFiles::SaveUser(list));
        RizezOvoridoPresetList back = RizezOvoridoPresetFiles::LoadUser();
        ASSERT_EQ(back.presets.size(), 3u);
        EXPECT_EQ(back.presets[0].slot, 1);
        EXPECT_EQ(back.presets[2].slot, 4);
    }
}

TEST(PresetFiles, ACrashBetweenWriteAndRenameLeavesTheOldFileWhole) {
    DataFolder data;
    WriteText(data.file(), ListText({1, 2, 3}));
    const std::string before = ReadText(data.file());
    // The statement runs in a child process, so the hook and the exit do not touch this one, while
    // both see the same folder. Exit code 7 proves the save got as far as the rename, and _exit
    // skips the destructors, so the child does not clean up the folder before the check below.
    EXPECT_EXIT(
        {
            engine::File::detail::setBeforeRenameHook([](const std::string&) { ::_exit(7); });
            RizezOvoridoPresetList list;
            list.presets.push_back(Slot(5));
            RizezOvoridoPresetFiles::SaveUser(list);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadText(data.file()), before);
}

TEST(PresetFiles, TheShippedDefaultsHoldFiveSlotsWithEveryKeyAndAMissingResourceGivesNone) {
    engine::LogCapture log;
    RizezOvoridoPresetList defaults = RizezOvoridoPresetFiles::LoadDefaults();
    ASSERT_EQ(defaults.presets.size(), 5u);
    EXPECT_TRUE(log.messages().empty());
    const std::vector<ProjectionMode> modes{ProjectionMode::PlaneVertical, ProjectionMode::Plane,
                                            ProjectionMode::Cylinder, ProjectionMode::Sphere,
                                            ProjectionMode::Cylinder};
    for (int s = 1; s <= 5; ++s) EXPECT_EQ(defaults.Find(s)->Mode(), modes[s - 1]) << s;
    // Slots 3 and 5 are both cylinders and differ in their arc, half a turn against a full one.
    EXPECT_FLOAT_EQ(defaults.Find(3)->cylinderArcDegrees, 180);
    EXPECT_FLOAT_EQ(defaults.Find(5)->cylinderArcDegrees, 360);
    EXPECT_NE(defaults.Find(5)->hueLarge, 0);
    // Every key is written: the text is what the writer makes of what it reads.
    std::string text = *engine::Resources::LoadText(RizezOvoridoPresetFiles::DefaultsResource);
    // Comparing parsed values ignores spacing. As the writer puts out every key, one missing from
    // the shipped text would make the two sides differ.
    EXPECT_EQ(*engine::Json::Parse(text), *engine::Json::Parse(RizezOvoridoPresetFiles::ToJson(defaults)));

    TempFolder empty;
    std::vector<std::string> roots = engine::Resources::roots();
    // The resource roots are shared by the whole process, so they are saved first and put back
    // straight after. The check in between is an EXPECT, which does not leave the test when it
    // fails, so the restore is still reached.
    engine::Resources::setRoots({empty.path.string()});
    EXPECT_TRUE(RizezOvoridoPresetFiles::LoadDefaults().presets.empty());
    engine::Resources::setRoots(roots);
    EXPECT_EQ(log.count("[RizezOvoridoPresets] Resources/Texts/RizezOvoridoPresetsDefault.json not found: Reset View "
                        "state used."),
              1);
}
