// Rich-text markup: styles read from tags, stripping, layout with the font's metrics, links.
#include "engine/ui/markdown.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {
// Size and line size start out equal, so a tag that changes only one of them shows. At 20,
// relative values come out round: 150% is 30 and 0.5em is 10.
RichStyle Base(float size = 20) {
    RichStyle s;
    s.size = s.lineSize = size;
    s.color = Color(1, 1, 1, 1);
    return s;
}
// The tolerance is less than one step of an 8-bit channel (1/255 is about 0.0039), so a
// neighbouring byte value fails, while a constant rounded to three places, such as 0.678 for
// 173/255, still passes.
bool near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 0.003f && std::abs(a.g - b.g) < 0.003f && std::abs(a.b - b.b) < 0.003f &&
           std::abs(a.a - b.a) < 0.003f;
}
// The style of the first character `what` in the parse.
const RichStyle& StyleOf(const ParsedRichText& p, char32_t what) {
    // Finds the first occurrence only, so a letter looked up here must not appear earlier in the
    // visible text. A miss is recorded as a failure and falls back to index 0, so that npos is not
    // passed on as an index. The result is a reference obtained through `p`, which callers
    // therefore keep in a named variable.
    auto i = p.text.find(what);
    EXPECT_NE(i, std::u32string::npos);
    return p.styleOf(i == std::u32string::npos ? 0 : i);
}
}  // namespace

TEST(RichText, TagsGiveStylesAndUnknownOnesStayText) {
    // Every run shows a character of its own, which lets StyleOf pick it out. Alpha is put back by
    // a second alpha tag, not by a closer.
    auto p = ParseRichText(
        "<b>B</b><i>I</i><color=#FF8000>O</color><color=#00FF0080>G</color><color=red>R</color>"
        "<color=\"lightblue\">L</color><alpha=#80>A<alpha=#FF><size=150%>S</size><size=+10>P</size>"
        "x<sup>2</sup><sub>3</sub><mspace=0.5em>M</mspace><link=\"door\">D</link><u>U</u><s>T</s>",
        Base());
    EXPECT_EQ(p.text, U"BIOGRLASPx23MDUT");
    EXPECT_TRUE(StyleOf(p, U'B').bold);
    EXPECT_FALSE(StyleOf(p, U'I').bold);
    EXPECT_TRUE(StyleOf(p, U'I').italic);
    // FF8000 has the bytes 255, 128, 0. With eight digits the last two are the alpha, so 00FF0080
    // is green at 128/255.
    EXPECT_TRUE(near(StyleOf(p, U'O').color, Color(1, 128 / 255.0f, 0, 1)));
    EXPECT_TRUE(near(StyleOf(p, U'G').color, Color(0, 1, 0, 128 / 255.0f)));
    EXPECT_TRUE(near(StyleOf(p, U'R').color, Color(1, 0, 0, 1)));
    EXPECT_TRUE(near(StyleOf(p, U'L').color, Color(0.678f, 0.847f, 0.902f, 1)));
    EXPECT_NEAR(StyleOf(p, U'A').color.a, 128 / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(StyleOf(p, U'S').size, 30);
    // 20 + 10 is 30. Had the closer before it not restored the size, +10 would start from 30 and
    // give 40.
    EXPECT_FLOAT_EQ(StyleOf(p, U'P').size, 30);
    // A superscript is smaller and raised, its line measured at the enclosing size.
    const RichStyle& sup = StyleOf(p, U'2');
    EXPECT_LT(sup.size, 20);
    EXPECT_FLOAT_EQ(sup.lineSize, 20);
    EXPECT_GT(sup.baselineOffset, 0);
    EXPECT_EQ(sup.script, ScriptPosition::Super);
    EXPECT_LT(StyleOf(p, U'3').baselineOffset, 0);
    EXPECT_EQ(StyleOf(p, U'x').script, ScriptPosition::Normal);
    EXPECT_FLOAT_EQ(StyleOf(p, U'M').monospace, 10);
    ASSERT_EQ(p.links.size(), 1u);
    EXPECT_EQ(p.links[0].id, "door");
    EXPECT_EQ(p.links[0].text, "D");
    // A style holds the index of its link in `p.links`, or -1 outside any link. The U follows the
    // closer, so it must be back at -1.
    EXPECT_EQ(StyleOf(p, U'D').link, 0);
    EXPECT_EQ(StyleOf(p, U'U').link, -1);
    EXPECT_TRUE(StyleOf(p, U'U').underline);
    EXPECT_TRUE(StyleOf(p, U'T').strikethrough);

    // Text, not tags: unknown names, broken values, comparisons; closers without openers do nothing.
    struct Case { const char* in; const char* visible; };
    // A tag with a bad value stays as text while its closer still vanishes, which is why the
    // #GG0000 row loses only its end. Inside noparse the inner tags are kept and the noparse pair
    // itself is dropped.
    const std::vector<Case> cases = {
        {"a <foo> b", "a <foo> b"},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x"},
        {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
        {"</b></color></size>plain", "plain"},
        {"<noparse><b>raw</b></noparse>", "<b>raw</b>"},
        {"one<br>two", "one\ntwo"},
        {"<align=center>centred</align>", "centred"},
        {"<link=\"open\">never closed", "never closed"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichTextTags(c.in), c.visible) << c.in;
    auto open = ParseRichText("<link=\"open\">never closed", Base());
    ASSERT_EQ(open.links.size(), 1u);
    // A link without a closer runs to the end of the text: "never closed" is 12 characters, the
    // space included.
    EXPECT_EQ(open.links[0].characterCount, 12);
}

TEST(RichText, ConvertedManualStripsToItsWords) {
    auto r = MarkdownToRichText("# Scene 6 \xE2\x80\x94 Theater\n## ENJOY\n**bold** and *it*");
    ASSERT_TRUE(r.ok());
    // The single newline after each heading in the source becomes an empty line between blocks.
    // The escaped bytes are one UTF-8 dash and must come through whole.
    EXPECT_EQ(StripRichTextTags(r.text), "Scene 6 \xE2\x80\x94 Theater\n\nENJOY\n\nbold and it");
    auto p = ParseRichText(r.text, Base(20));
    // The first capital T is the one in "Theater", inside the heading, and 150% of the base 20 is
    // 30.
    EXPECT_FLOAT_EQ(StyleOf(p, U'T').size, 30) << "a first-level heading at 150%";
    EXPECT_TRUE(StyleOf(p, U'T').bold);
    EXPECT_TRUE(p.styleOf(p.text.find(U"bold")).bold);
    EXPECT_TRUE(p.styleOf(p.text.find(U"it")).italic);
}

TEST(RichText, LayoutMeasuresEachRunAtItsOwnSize) {
    // Expected sizes come from TextMetrics and not from written numbers, so they follow the font's
    // own figures.
    const float lh = TextMetrics::LineHeight(nullptr, 20);
    RichLayoutOptions o;
    // The options are captured by reference, so each change to `o` below applies to every later
    // call and adds up: the width set for wrapping still holds when the alignments are checked.
    auto lay = [&](const char* text) { return LayoutRichText(ParseRichText(text, Base()), o); };

    // A larger run makes its line taller; a superscript does not.
    auto plain = lay("ab\ncd");
    ASSERT_EQ(plain.lines.size(), 2u);
    EXPECT_FLOAT_EQ(plain.size.y, 2 * lh);
    EXPECT_FLOAT_EQ(lay("ab\n<size=40>cd</size>").size.y, lh + TextMetrics::LineHeight(nullptr, 40));
    EXPECT_FLOAT_EQ(lay("ab<sup>2</sup>\ncd").size.y, 2 * lh);
    // Fixed advances, and spaces that open a paragraph are kept.
    EXPECT_FLOAT_EQ(lay("<mspace=15>iWi</mspace>").size.x, 45);
    EXPECT_NEAR(lay("  x").size.x, TextMetrics::LineWidth(nullptr, U"  x", 20), 1e-3f);

    // Wrapping keeps styled words whole and drops the space at the break.
    float wWord = TextMetrics::LineWidth(nullptr, U"word", 20);
    // One and a half words of room: either word fits on a line, but not both with the space
    // between them.
    o.width = wWord * 1.5f;
    auto wrapped = lay("<color=red>word</color> <b>next</b>");
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lineTexts()[0], U"word");
    EXPECT_EQ(wrapped.lineTexts()[1], U"next");
    // The line starts at 0 only because the space at the break is gone; kept, it would push the
    // word to the right.
    EXPECT_FLOAT_EQ(wrapped.glyphs[wrapped.lines[1].firstGlyph].x, 0);

    // Centre alignment puts each line in the middle of the box.
    o.alignment = TextAnchor::UpperCenter;
    auto centred = lay("word");
    // The box is 1.5 words wide, so half of what is left over is a quarter of the word's width.
    EXPECT_NEAR(centred.lines[0].x, (o.width - wWord) / 2, 1e-3f);
    // Lower alignment puts the block at the bottom of a bounded box.
    o.alignment = TextAnchor::LowerLeft;
    o.height = 100;
    auto low = lay("word");
    // Y falls from 0 at the top of the box to -100 at its bottom, so top minus height is the
    // line's lower edge.
    EXPECT_NEAR(low.lines[0].top - low.lines[0].height, -100, 1e-3f);
}

TEST_F(UiTest, LinkIsFoundUnderItsCharacters) {
    GameObject* canvas = nullptr;
    RichText* text = nullptr;
    Start([&](Scene&) {
        canvas = MakeWorldPanel().canvas->gameObject();
        GameObject* t = Child("Manual", canvas->transform(), {360, 200});
        text = t->AddComponent<RichText>();
        text->fontSize = 24;
        // The colour tag sits inside the link, so the hit test must still find the link under a
        // run with a style of its own.
        text->text = "go <link=\"hub\"><color=#4EA6FF>home</color></link> now\nnext <link=\"theater\">line</link>";
    });
    ASSERT_NE(text, nullptr);
    Canvas::ForceUpdateCanvases();
    Camera* cam = Camera::main();
    auto* rt = text->rectTransform();
    Rect r = rt->rect();
    const float lh = TextMetrics::LineHeight(nullptr, 24);
    // Takes a point in the rectangle's local units through world space to the screen, which is the
    // space the link lookups take. The depth is dropped.
    auto screenOf = [&](float x, float y) {
        Vector3 w = rt->transform()->TransformPoint({x, y, 0});
        Vector3 s = cam->WorldToScreenPoint(w);
        return Vector2(s.x, s.y);
    };
    // Measured apart from the layout: "go " then "home" on the first line, left-aligned at the top.
    float homeStart = r.x + TextMetrics::LineWidth(nullptr, U"go ", 24);
    float homeMid = homeStart + TextMetrics::LineWidth(nullptr, U"home", 24) / 2;
    // Y points up here and `r.y` is the bottom edge, so the first line's middle is half a line
    // below the top. The second line's is one `lh` lower.
    float firstLine = r.y + r.height - lh / 2;
    EXPECT_EQ(TextUtilities::LinkIdAt(*text, screenOf(homeMid, firstLine), cam), "hub");
    EXPECT_EQ(TextUtilities::LinkIdAt(*text, screenOf(r.x + 5, firstLine), cam), "") << "over \"go\"";
    float lineMid = r.x + TextMetrics::LineWidth(nullptr, U"next ", 24) + TextMetrics::LineWidth(nullptr, U"li", 24);
    EXPECT_EQ(TextUtilities::LinkIdAt(*text, screenOf(lineMid, firstLine - lh), cam), "theater");
    EXPECT_EQ(TextUtilities::LinkIdAt(*text, screenOf(homeMid, firstLine - 3 * lh), cam), "") << "below the text";
    // This lookup gives the link's index where LinkIdAt gives its id; "hub" is the first link,
    // hence 0.
    EXPECT_EQ(TextUtilities::FindIntersectingLink(*text, screenOf(homeMid, firstLine), cam), 0);
}
