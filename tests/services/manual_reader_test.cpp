/*
 * Checks ManualReader on two levels: Parse on text held in memory, and the loading calls on files
 * found through Resources. The loading tests write their own files into a temporary root, while
 * the last test reads the manuals that ship with the program. The roots are shared by all of
 * Resources, so the fixture must put them back before a test that expects the regular ones.
 * LogCapture objects are created ahead of the loads whose messages they check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "services/manual/manual_reader.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using ZelM::Manual::ManualReader;

namespace {

struct ManualFiles : ::testing::Test {
    TempFolder dir;
    void SetUp() override { Resources::setRoots({dir.path.string()}); }
    void TearDown() override { Resources::resetRoots(); }
    void write(const std::string& path, const std::string& text) { WriteText(dir / path, text); }
};

using ManualReading = ManualFiles;

}  // namespace

// A "Scene", blank, number, dash prefix is cut from the first H1; em dash, en dash and hyphen all
// count. "#   Scene 3-Voices  \r\n" gives "Voices": the blanks around the heading text and the
// carriage return go too.
TEST(ManualParse, TitlePrefixRules) {
    struct Case { const char* text; const char* title; };
    const std::vector<Case> cases = {
        {"# Scene 4 \xE2\x80\x94 Zazuze-4Z\n", "Zazuze-4Z"},
        {"# Scene 12 \xE2\x80\x93 Penrose Tilings\n", "Penrose Tilings"},
        {"#   Scene 3-Voices  \r\n", "Voices"},
        {"# Scene12 \xE2\x80\x93 Penrose\n", "Scene12 \xE2\x80\x93 Penrose"},  // no blank before the number
        {"# Scene 5 Voices\n", "Scene 5 Voices"},                             // no dash: not a prefix
        {"# The Hub\n", "The Hub"},
        {"intro line\n#NoBlank\n# Second line wins\n# Third\n", "Second line wins"},
        {"\xEF\xBB\xBF# Scene 0 \xE2\x80\x94 Hub\n", "Hub"},  // byte-order mark
        {"## ENJOY\nno title here\n", ""},
    };
    for (const Case& c : cases) {
        auto p = ManualReader::Parse(c.text);
        EXPECT_EQ(p.title, c.title) << c.text;
    }
    // An empty title alone could be ambiguous, so a text without an H1 must also report hasTitle
    // as false.
    EXPECT_FALSE(ManualReader::Parse("## ENJOY\nx\n").hasTitle);
    EXPECT_EQ(ManualReader::Parse("\xEF\xBB\xBF# T\n").raw, "# T\n");
}

// Heading names match whole and in any letter case. "## ENJOY NOW" is therefore not ENJOY, yet it
// still ends the ENJOY body, and its own lines go nowhere.
TEST(ManualParse, SectionRules) {
    const std::string text =
        "# Scene 6 \xE2\x80\x94 Theater\n"
        "Before any section.\n"
        "##   enjoy  \n"
        "---\n"
        "First *body*.\n"
        "### A sub-heading\n"
        "stays inside.\n"
        "##NoBlank stays too\n"
        "---\n"
        "## ENJOY NOW\n"
        "ignored\n"
        "## Understand\r\n"
        "---\r\n"
        "## DEEPEN\n"
        "old\n"
        "## deepen\n"
        "new deepen\n"
        "## Notes\n";
    auto p = ManualReader::Parse(text);
    // Counted before the lookups below, because indexing a standard map with an absent key adds
    // that key. ENJOY, UNDERSTAND and DEEPEN remain; ENJOY NOW and Notes are not kept.
    EXPECT_EQ(p.sections.size(), 3u);
    // The rules at both ends of the body and the last line break are gone, while deeper headings
    // and "##NoBlank" stay as plain body text.
    EXPECT_EQ(p.sections["ENJOY"], "First *body*.\n### A sub-heading\nstays inside.\n##NoBlank stays too");
    EXPECT_EQ(p.sections["UNDERSTAND"], "");  // a body of only a rule is empty
    EXPECT_EQ(p.sections["DEEPEN"], "new deepen");  // the later one replaces the earlier
    EXPECT_EQ(p.title, "Theater");
}

TEST_F(ManualReading, LoadsAScenesManualAndAnswersInAnyLetterCase) {
    write("Texts/Scene6.md", "# Scene 6 \xE2\x80\x94 Theater\n## ENJOY\nWatch.\n## UNDERSTAND\nWhy.\n");
    LogCapture cap;
    ManualReader reader;
    EXPECT_FALSE(reader.IsLoaded());
    ASSERT_TRUE(reader.LoadScene(6));
    EXPECT_TRUE(reader.IsLoaded());
    EXPECT_EQ(reader.LoadedScene(), 6);
    EXPECT_EQ(reader.GetTitle(), "Theater");
    for (const char* k : {"ENJOY", "enjoy", "Enjoy"}) EXPECT_TRUE(reader.HasSection(k)) << k;
    EXPECT_EQ(reader.GetSection("understand"), "Why.");
    EXPECT_EQ(reader.GetSection("DEEPEN"), std::nullopt);
    EXPECT_EQ(reader.GetSection("UNKNOWN"), std::nullopt);
    EXPECT_TRUE(reader.HasAnyKnownSection());
    EXPECT_EQ(cap.count("[ManualReader] Loaded Resources/Texts/Scene6.md ("), 1);
    EXPECT_EQ(cap.count("[ManualReader] Parsed section 'ENJOY'"), 1);
    // "Watch." has 6 characters, so the length is taken after the line break is trimmed.
    EXPECT_EQ(cap.count("[ManualReader] Section 'ENJOY': 6 chars"), 1);
    // Comparing the whole list also proves that asking for UNKNOWN above added no warning.
    EXPECT_EQ(cap.messages(LogType::Warning),
              (std::vector<std::string>{"[ManualReader] Section 'DEEPEN' missing in Scene6.md"}));

    // A failed load leaves nothing loaded.
    cap.clear();
    // The same reader is used again on purpose: the data of scene 6 must be gone after the
    // failure.
    EXPECT_FALSE(reader.LoadScene(99));
    EXPECT_FALSE(reader.IsLoaded());
    EXPECT_EQ(reader.GetTitle(), "");
    EXPECT_FALSE(reader.HasSection("ENJOY"));
    EXPECT_EQ(reader.GetRawText(), "");
    EXPECT_EQ(cap.messages(LogType::Warning),
              (std::vector<std::string>{"[ManualReader] File not found: Resources/Texts/Scene99.md"}));
}

TEST_F(ManualReading, ResourcePathsAndManualsWithoutSections) {
    write("Texts/Free.txt", "Just some words.\n## Other\nmore\n");
    LogCapture cap;
    ManualReader reader;
    ASSERT_TRUE(reader.LoadFromResourcePath("Texts/Free"));
    // A manual loaded by path reports scene 0, the same number the hub has, so the number alone
    // does not tell the two apart.
    EXPECT_EQ(reader.LoadedScene(), 0);
    EXPECT_FALSE(reader.HasAnyKnownSection());
    EXPECT_EQ(reader.GetRawText(), "Just some words.\n## Other\nmore\n");
    EXPECT_EQ(cap.count("[ManualReader] Section 'ENJOY' missing in Texts/Free"), 1);
    EXPECT_EQ(cap.count("[ManualReader] no H1 title found for scene 0"), 1);
    EXPECT_FALSE(reader.LoadFromResourcePath("Texts/Nothing"));
    EXPECT_EQ(cap.count("[ManualReader] not found: Resources/Texts/Nothing"), 1);
}

// The museum's own manuals: a title and the three sections each, and a spoken clip each.
TEST(ShippedManuals, EveryManualHasItsSectionsAndItsNarration) {
    std::vector<std::string> manuals = Resources::List("Texts");
    int scenes = 0;
    for (const std::string& path : manuals) {
        std::string name = path.substr(path.rfind('/') + 1);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        if (name.rfind("Scene", 0) != 0) continue;
        // stoi stops at the first character that is no digit: "Scene6.md" leaves "6.md" and gives
        // 6.
        int n = std::stoi(name.substr(5));
        ++scenes;
        LogCapture cap;
        ManualReader reader;
        ASSERT_TRUE(reader.LoadScene(n)) << path;
        EXPECT_FALSE(reader.GetTitle().empty()) << path;
        for (const char* k : ManualReader::KnownSections)
            EXPECT_GT(reader.GetSection(k).value_or("").size(), 200u) << path << " " << k;
        EXPECT_TRUE(cap.messages(LogType::Warning).empty()) << path;
        auto clip = AudioClip::LoadResource("Audio/Help/Level" + std::to_string(n) + ".1_En");
        ASSERT_NE(clip, nullptr) << path;
        EXPECT_GT(clip->length(), 30.0f) << path;
    }
    // An empty listing would skip the loop and pass without checking anything.
    EXPECT_GE(scenes, 2);
    EXPECT_TRUE(Resources::LoadText("Texts/Scene0").has_value());
    EXPECT_TRUE(Resources::LoadText("Texts/Scene6").has_value());
}
