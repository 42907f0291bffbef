/*
 * Runs a table of Markdown snippets through MarkdownToRichText and compares each result with the
 * exact rich text expected, spaces and blank lines included. The cases are independent of each
 * other: the converter is called afresh for each snippet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/markdown.hpp"

using engine::ui::MarkdownToRichText;

TEST(Markdown, ManualMarkupBecomesRichText) {
    // Both strings hold UTF-8 written as hex escapes. Such an escape swallows every hex digit that
    // follows it, so text beginning with a letter from a to f must not come directly after one;
    // here a space, a tag or another escape ends it.
    struct Case { const char* md; const char* rich; };
    const std::vector<Case> cases = {
        {"# Scene 6 \xE2\x80\x94 Theater\n## ENJOY\n**bold** and *it*",
         "<size=150%><b>Scene 6 \xE2\x80\x94 Theater</b></size>\n\n<size=130%><b>ENJOY</b></size>\n\n"
         "<b>bold</b> and <i>it</i>"},
        {"One line\nsoft break.\n\nSecond paragraph.", "One line soft break.\n\nSecond paragraph."},
        {"- first\n- second\n\nAfter.", "\xE2\x80\xA2 first\n\xE2\x80\xA2 second\n\nAfter."},
        {"3. three\n4. four", "3. three\n4. four"},
        {"- outer\n  - inner", "\xE2\x80\xA2 outer\n  \xE2\x80\xA2 inner"},
        {"Use `code` here", "Use <mspace=0.6em><color=#D7BA7D>code</color></mspace> here"},
        {"[the door](hub) &amp; more", "<link=\"hub\"><color=#4EA6FF>the door</color></link> & more"},
        {"above\n\n---\n\nbelow",
         "above\n\n<color=#808080>\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94</color>\n\nbelow"},
        // The rich text's own tags pass through, in and around Markdown emphasis.
        {"<color=#FF8000>**hot**</color> and <color=red>*red*</color>",
         "<color=#FF8000><b>hot</b></color> and <color=red><i>red</i></color>"},
        {"x<sup><color=#00FF00>2</color></sup> \xCE\xB1<color=#FFD700>\xCE\xB2</color>",
         "x<sup><color=#00FF00>2</color></sup> \xCE\xB1<color=#FFD700>\xCE\xB2</color>"},
        {"<sup>n</sup> at the start of a line", "<sup>n</sup> at the start of a line"},
        {"~~old~~ new", "<s>old</s> new"},
        {"", ""},
    };
    // EXPECT and not ASSERT, so one wrong case does not hide the rest; the source snippet is
    // printed to tell them apart.
    for (const Case& c : cases) {
        auto r = MarkdownToRichText(c.md);
        EXPECT_TRUE(r.ok()) << c.md;
        EXPECT_EQ(r.text, c.rich) << c.md;
    }
}
