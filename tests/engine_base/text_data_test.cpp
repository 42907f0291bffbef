/*
 * Covers UTF-8 string helpers, CSV parsing and stored preferences. The first two are plain calls
 * with literal results. The preferences follow the application's data folder, so that test
 * switches between two temporary folders and looks at both the returned values and the file on
 * disk.
 */
#include <gtest/gtest.h>

#include "engine/base/csv.hpp"
#include "engine/base/files.hpp"
#include "engine/base/prefs.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/application.hpp"
#include "temp_dir.hpp"

using namespace engine;

TEST(Strings, PositionsAndLengthsCountCodePoints) {
    std::string s = "Ré♯ 🎵 ok";  // é is 2 bytes, ♯ 3, 🎵 4
    EXPECT_EQ(Str::Length(s), 8u);
    EXPECT_EQ(Str::Substring(s, 1, 2), "é♯");
    EXPECT_EQ(Str::Substring(s, 4), "🎵 ok");
    EXPECT_EQ(Str::Substring(s, 50), "");
    // In bytes "ok" starts at 12, but counted in code points at 6, which is the unit Substring
    // takes as well.
    EXPECT_EQ(Str::IndexOf(s, "ok"), 6u);
    EXPECT_EQ(Str::IndexOf(s, "x"), Str::npos);
    EXPECT_EQ(Str::LastIndexOf("a.b.c", "."), 3u);
    EXPECT_EQ(Str::Truncate(s, 3), "Ré♯");
    EXPECT_EQ(Str::PadLeft("é", 3), "  é");
    // Bad bytes count as one each and survive.
    std::string bad = "a\xFF" "b";
    // The literal above is split because b is a hex digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ(Str::Length(bad), 3u);
    EXPECT_EQ(Str::Substring(bad, 1, 1), "\xFF");
    EXPECT_EQ(Str::Encode(Str::Decode("añ🎵")), "añ🎵");
}

TEST(Strings, ComparisonCaseAndTrimming) {
    EXPECT_LT(Str::CompareOrdinal("B", "a"), 0);  // ordinal: capitals first
    // Case is compared one character at a time, so ß does not expand to SS and the two differ.
    EXPECT_EQ(Str::CompareOrdinalIgnoreCase("Straße", "STRASSE") != 0, true);
    EXPECT_TRUE(Str::EqualsIgnoreCase("Écran", "éCRAN"));
    EXPECT_TRUE(Str::EndsWithIgnoreCase("Video.MP4", ".mp4"));
    EXPECT_LT(Str::CompareOrdinalIgnoreCase("apple", "Banana"), 0);
    EXPECT_EQ(Str::Trim("\xEF\xBB\xBF  # Title \r\n"), "# Title");
    // These are the no-break space and the ideographic space, both outside ASCII.
    EXPECT_EQ(Str::Trim("\xC2\xA0x\xE3\x80\x80"), "x");
    EXPECT_TRUE(Str::IsNullOrWhiteSpace(" \t\n"));
    EXPECT_EQ(Str::Split("a,,b", ','), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(Str::Split("a,,b", ',', true), (std::vector<std::string>{"a", "b"}));
    // Inserted text is not searched again, otherwise a replacement containing the pattern would
    // never end.
    EXPECT_EQ(Str::Replace("a-b-c", "-", "--"), "a--b--c");
}

TEST(Csv, CommaAndSemicolonForms) {
    // One text holds a byte order mark, both kinds of line end, a comma inside quotes, an empty
    // line that yields no row, and doubled quotes that stand for one.
    auto rows = Csv::Parse("\xEF\xBB\xBF" "time,label\r\n1.5,\"a, b\"\n\n2,\"say \"\"hi\"\"\"\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], (Csv::Row{"1.5", "a, b"}));
    EXPECT_EQ(rows[2], (Csv::Row{"2", "say \"hi\""}));
    EXPECT_EQ(Csv::ParseNumber(rows[1][0]), 1.5);

    std::string semi = "t;v\n0,25;3\n";
    EXPECT_EQ(Csv::DetectSeparator(semi), ';');
    auto r2 = Csv::Parse(semi);
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_EQ(r2[1], (Csv::Row{"0,25", "3"}));
    EXPECT_EQ(Csv::ParseNumber(r2[1][0], true), 0.25);
    // With a decimal comma, a point as thousands separator is refused, not dropped.
    EXPECT_FALSE(Csv::ParseNumber("1.000,5", true).has_value());
    EXPECT_FALSE(Csv::ParseNumber("x").has_value());
    // A separator at the end means that one more, empty field follows.
    EXPECT_EQ(Csv::SplitLine("a,", ','), (Csv::Row{"a", ""}));
}

TEST(Prefs, ValuesByKeySurviveInOneFile) {
    TempDir dir;
    dir.put("preferences.json", "{broken");
    Application::setPersistentDataPath(dir.path);
    EXPECT_FALSE(Prefs::HasKey("ZelmManualFontSize"));  // unreadable file: no values, a warning
    EXPECT_EQ(Prefs::GetFloat("ZelmManualFontSize", 28), 28);
    Prefs::SetFloat("ZelmManualFontSize", 32);
    Prefs::SetString("TheaterVideoRoots", "/media/videos");
    Prefs::SetInt("Count", 3);
    // The default comes back instead of a converted 32, so the type of a stored value matters.
    EXPECT_EQ(Prefs::GetInt("ZelmManualFontSize", -1), -1);  // a float key is no int
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(Prefs::filePath(), dir / "preferences.json");
    // The .0 keeps a whole float recognisable as a float in the file.
    EXPECT_NE(File::ReadAllText(Prefs::filePath())->find("\"ZelmManualFontSize\": 32.0"), std::string::npos);

    // Another folder has its own values; coming back reads the file.
    TempDir other;
    // Changing the folder is enough, and the next read must notice it without any call to Prefs.
    Application::setPersistentDataPath(other.path);
    EXPECT_FALSE(Prefs::HasKey("Count"));
    Application::setPersistentDataPath(dir.path);
    EXPECT_EQ(Prefs::GetFloat("ZelmManualFontSize"), 32);
    EXPECT_EQ(Prefs::GetString("TheaterVideoRoots"), "/media/videos");
    EXPECT_EQ(Prefs::GetInt("Count"), 3);
    // A change not yet saved is written before another folder is read.
    Prefs::DeleteKey("Count");
    // Save was not called after the deletion, so the old folder's file can lack Count only if the
    // change was written during the switch.
    Application::setPersistentDataPath(other.path);
    EXPECT_FALSE(Prefs::HasKey("TheaterVideoRoots"));
    EXPECT_EQ(File::ReadAllText(dir / "preferences.json")->find("Count"), std::string::npos);
}
