// The frame's layout pass runs only for branches that changed: each kind of change is seen
// at the next frame, with the layout that a forced pass over everything gives, and a
// frame in which nothing changed lays nothing out.
#include <functional>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "tests/engine_ui/ui_fixture.hpp"

namespace uitest {
namespace {

// Raw pointers to objects that the scene owns. A change may destroy one of them, as ChildRemoved
// does with the object behind `element`, so what runs after a change reads the panel through
// `content` alone.
struct PanelParts {
    RectTransform* content = nullptr;
    VerticalLayoutGroup* group = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Text* text = nullptr;
    LayoutElement* element = nullptr;
    RectTransform* strip = nullptr;
    GameObject* outside = nullptr;  // a row that is not in the panel yet
};

// A 200-wide content stacked by a vertical group and sized by a fitter: a wrapped text, a
// row of fixed height and a horizontal strip of two cells.
PanelParts BuildPanel() {
    PanelParts p;
    Panel panel = MakeWorldPanel();
    // The height of 10 is only a start, which the fitter replaces with the height of the stacked
    // children. The width of 200 stays and is what the text wraps at.
    GameObject* content = Child("Content", panel.canvas->transform(), {200, 10});
    p.content = RectTransform::Of(content);
    // With the pivot on the top edge, a new fitted height moves the bottom edge and leaves the top
    // where it was.
    p.content->setPivot({0.5f, 1});
    p.group = content->AddComponent<VerticalLayoutGroup>();
    p.group->spacing = 4;
    p.group->childForceExpandHeight = false;
    p.fitter = content->AddComponent<ContentSizeFitter>();
    p.fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    p.text = Child("Text", content->transform(), {10, 10})->AddComponent<Text>();
    // Has to be long enough to wrap at width 200 and size 20. On a single line, switching the wrap
    // mode to Overflow would move nothing and TextSettingChanged would fail.
    p.text->text = "Four voices on one note, four notes";
    p.text->fontSize = 20;
    GameObject* row = Child("Row", content->transform(), {10, 10});
    p.element = row->AddComponent<LayoutElement>();
    p.element->preferredHeight = 30;
    GameObject* strip = Child("Strip", content->transform(), {10, 10});
    p.strip = RectTransform::Of(strip);
    strip->AddComponent<HorizontalLayoutGroup>()->spacing = 6;
    for (const char* cell : {"Left", "Right"})
        Child(cell, strip->transform(), {10, 10})->AddComponent<LayoutElement>()->preferredHeight = 24;
    // A sibling of the content, so Snapshot does not reach it until ChildMovedIn reparents it. Its
    // layout element is in place beforehand, which leaves the move as the only change.
    p.outside = Child("Outside", panel.canvas->transform(), {10, 10});
    p.outside->AddComponent<LayoutElement>()->preferredHeight = 25;
    return p;
}

// Every rectangle of the panel: size and anchored position.
std::vector<float> Snapshot(const PanelParts& p) {
    // Four floats for each rectangle, depth first from the content. A child that is added, removed
    // or reordered therefore shifts the sequence and makes two snapshots differ even where single
    // sizes agree.
    std::vector<float> out;
    // A std::function and not `auto`, since the lambda calls itself by name. An object without a
    // RectTransform adds no numbers, but its children are still visited.
    std::function<void(const Transform*)> visit = [&](const Transform* t) {
        if (auto* r = RectTransform::Of(t->gameObject())) {
            out.insert(out.end(), {r->rect().width, r->rect().height, r->anchoredPosition().x, r->anchoredPosition().y});
        }
        for (const Transform* c : t->children()) visit(c);
    };
    visit(p.content->transform());
    return out;
}

// One way to dirty the layout. `name` becomes the end of the test's name, so it must be unique in
// the list and made of letters, digits or underscores.
struct Change {
    const char* name;
    std::function<void(PanelParts&)> apply;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class LayoutChange : public UiTest, public ::testing::WithParamInterface<Change> {};

// Each case compares three states: the settled panel, the panel one ordinary frame after the
// change, and the panel after a forced pass. A kind of change that fails to mark its branch shows
// up as `next` equal to `before`; one that marks too little shows up as a difference in the last
// check.
TEST_P(LayoutChange, IsLaidOutAtTheNextFrameAsAForcedPassWould) {
    PanelParts p;
    Start([&](Scene&) { p = BuildPanel(); });
    // A change settles in at most two frames; then frames lay nothing out.
    loop.step(2);
    // This extra frame is the one the count refers to. If the panel were still settling here, the
    // frame after the change could pass by laying out leftovers.
    loop.step();
    ASSERT_EQ(LayoutRebuilder::LastPassControllerCount(), 0) << "a frame in which nothing changed";
    const std::vector<float> before = Snapshot(p);

    GetParam().apply(p);
    // Exactly one frame: a second one could hide a change that is picked up late.
    loop.step();
    const std::vector<float> next = Snapshot(p);
    // Keeps the last check from being empty. If the change moved nothing, a frame that missed it
    // would still agree with the forced pass.
    EXPECT_NE(next, before) << "the change moved something";
    // `next` has to be taken before this call, because the forced pass overwrites the rectangles
    // that the frame produced.
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(next, Snapshot(p)) << "the frame's pass saw the whole change";
}

// The last argument names the tests after the changes, so a failing case reads as its input and
// not as an index.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LayoutChange,
    ::testing::Values(
        Change{"TextChanged", [](PanelParts& p) { p.text->text = "Four voices"; }},
        Change{"FontSizeChanged", [](PanelParts& p) { p.text->fontSize = 32; }},
        Change{"TextSettingChanged",
               [](PanelParts& p) { p.text->horizontalOverflow = HorizontalWrapMode::Overflow; }},
        Change{"ElementSizeChanged", [](PanelParts& p) { p.element->preferredHeight = 50; }},
        Change{"ElementIgnoresLayout", [](PanelParts& p) { p.element->ignoreLayout = true; }},
        Change{"ElementDisabled", [](PanelParts& p) { p.element->setEnabled(false); }},
        Change{"GroupSpacingChanged", [](PanelParts& p) { p.group->spacing = 10; }},
        Change{"GroupPaddingChanged", [](PanelParts& p) { p.group->padding.top = 12; }},
        Change{"GroupDisabledAndRowHidden",
               [](PanelParts& p) {
                   p.group->setEnabled(false);
                   p.fitter->verticalFit = ContentSizeFitter::FitMode::MinSize;
               }},
        Change{"FitterModeChanged",
               [](PanelParts& p) { p.fitter->verticalFit = ContentSizeFitter::FitMode::MinSize; }},
        Change{"RectSizeChanged", [](PanelParts& p) { p.content->setSizeDelta({120, 10}); }},
        Change{"AnchorsChanged",
               [](PanelParts& p) {
                   // Stretched across the parent, the width becomes the parent's width plus the
                   // size delta, here 20 less than the canvas. The 10 in the second component is
                   // again replaced by the fitter.
                   p.content->setAnchors({0, 1}, {1, 1});
                   p.content->setSizeDelta({-20, 10});
               }},
        Change{"NestedRectSizeChanged",
               [](PanelParts& p) {
                   // While the group controls heights it would write the cell's height itself and
                   // the 60 below would be lost. With control off, the cell's own size counts and
                   // the strip has to grow from 24 to hold it, a change that starts two levels
                   // below the content.
                   p.strip->gameObject()->GetComponent<HorizontalLayoutGroup>()->childControlHeight = false;
                   RectTransform::Of(p.strip->transform()->GetChild(0)->gameObject())->setSizeDelta({10, 60});
               }},
        Change{"ChildDeactivated", [](PanelParts& p) { p.element->gameObject()->SetActive(false); }},
        Change{"ChildAdded",
               [](PanelParts& p) {
                   Child("New", p.content->transform(), {10, 10})->AddComponent<LayoutElement>()->preferredHeight = 15;
               }},
        Change{"ChildMovedIn", [](PanelParts& p) { p.outside->transform()->SetParent(p.content->transform(), false); }},
        Change{"ChildRemoved", [](PanelParts& p) { DestroyImmediate(p.element->gameObject()); }},
        Change{"ChildReordered", [](PanelParts& p) { p.element->transform()->SetAsFirstSibling(); }},
        Change{"RectAdded", [](PanelParts& p) {
                   // Order matters: the object is already a child of the content, with its layout
                   // element, when AddRect gives it a rectangle. The rectangle's arrival is thus
                   // the last of the changes that the frame has to notice.
                   GameObject* plain = GameObject::Create("Plain", p.content->transform());
                   plain->AddComponent<LayoutElement>()->preferredHeight = 40;
                   AddRect(plain);
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// A frame's pass touches only the canvas that changed.
TEST_F(UiTest, AChangeInOneCanvasLaysOutThatCanvasAlone) {
    // Each BuildPanel call makes its own canvas, so the two panels share no branch of the layout.
    PanelParts a, b;
    Start([&](Scene&) {
        a = BuildPanel();
        b = BuildPanel();
    });
    loop.step(3);
    // Both panels must be at rest first, or controllers of the untouched one could enter the count
    // below.
    ASSERT_EQ(LayoutRebuilder::LastPassControllerCount(), 0);
    b.text->text = "Chords of four different notes, and more";
    loop.step();
    // Content carries two controllers, the vertical group and the fitter, and the strip carries
    // the horizontal group: 2 + 1 = 3. Laying out both panels would give 6.
    EXPECT_EQ(LayoutRebuilder::LastPassControllerCount(), 3) << "the group, the fitter and the strip of one panel";
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// What a text's caches answer: sizes, the layout in its box, the placed glyphs and the
// parsed colours.
struct TextAnswers {
    // Floats are compared exactly throughout, since the same inputs should run through the same
    // arithmetic. `glyphs` shows moves that leave lines and sizes alike, and `colors` shows a new
    // base colour, which moves no glyph.
    float preferredWidth, preferredHeight;
    Vector2 at150;
    TextLayout layout;
    std::vector<float> glyphs;
    std::vector<Color> colors;
    bool operator==(const TextAnswers& o) const {
        return preferredWidth == o.preferredWidth && preferredHeight == o.preferredHeight && at150 == o.at150 &&
               layout.fontSize == o.layout.fontSize && layout.lines == o.layout.lines && layout.size == o.layout.size &&
               glyphs == o.glyphs && colors == o.colors;
    }
};

// Puts every question to the text in a fixed order: the members of a braced list are evaluated
// left to right. The two empty lists are filled afterwards.
TextAnswers Ask(const Text& t) {
    TextAnswers a{t.preferredWidth(), t.preferredHeight(), t.GetPreferredValues(150), t.Layout(), {}, {}};
    // Three floats a glyph, so a different number of glyphs also makes the answers differ.
    for (const RichGlyph& g : t.GlyphLayout().glyphs) a.glyphs.insert(a.glyphs.end(), {g.x, g.baseline, g.size});
    const ParsedRichText& parsed = t.Parse();
    // One colour for each element of the parsed text, not of the source string, so tags that were
    // parsed away have no entry.
    for (std::size_t i = 0; i < parsed.text.size(); ++i) a.colors.push_back(parsed.styleOf(i).color);
    return a;
}

// A text with the same inputs as `from`, asked for the first time.
Text* FreshCopy(const Text& from) {
    // The same parent and size delta give the copy the same box. The copy is the reference for the
    // cached answers, so a Text setting that affects them and is changed by a case must be copied
    // here, or the comparison fails for the wrong reason.
    GameObject* go = Child("Fresh", from.transform()->parent(), RectTransform::Of(&from)->sizeDelta());
    auto* t = go->AddComponent<Text>();
    t->text = from.text;
    t->font = from.font;
    t->fontSize = from.fontSize;
    t->alignment = from.alignment;
    t->lineSpacing = from.lineSpacing;
    t->color = from.color;
    t->horizontalOverflow = from.horizontalOverflow;
    t->verticalOverflow = from.verticalOverflow;
    t->supportRichText = from.supportRichText;
    t->resizeTextForBestFit = from.resizeTextForBestFit;
    t->resizeTextMinSize = from.resizeTextMinSize;
    t->resizeTextMaxSize = from.resizeTextMaxSize;
    return t;
}

struct TextChange {
    const char* name;
    std::function<void(Text&)> apply;
};

void PrintTo(const TextChange& c, std::ostream* os) { *os << c.name; }

class TextCacheChange : public UiTest, public ::testing::WithParamInterface<TextChange> {};

// No frame runs between the change and the next question, so the text itself has to notice that
// its inputs differ; no layout pass can refresh it first.
TEST_P(TextCacheChange, IsSeenByTheNextQuestion) {
    Start(nullptr);
    Panel panel = MakeWorldPanel();
    auto* t = Child("Text", panel.canvas->transform(), {180, 60})->AddComponent<Text>();
    // The tag is needed by the Markup case: with rich text off it turns into visible characters,
    // which changes both the widths and the colours.
    t->text = "Every <color=red>chord</color> that four voices can sing";
    t->fontSize = 18;
    // Also fills the caches. Without this first round the later answers would be computed afresh
    // and stale ones could not show.
    const TextAnswers before = Ask(*t);
    EXPECT_EQ(Ask(*t), before) << "asked twice, the same answers";

    GetParam().apply(*t);
    const TextAnswers after = Ask(*t);
    EXPECT_FALSE(after == before) << "the change shows in some answer";
    EXPECT_EQ(after, Ask(*FreshCopy(*t))) << "the answers of a text that never cached anything";
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TextCacheChange,
    ::testing::Values(
        TextChange{"Text", [](Text& t) { t.text = "Four voices on one note"; }},
        TextChange{"FontSize", [](Text& t) { t.fontSize = 24; }},
        TextChange{"Font",
                   [](Text& t) {
                       // A monospaced face, so letters take other widths than in a proportional
                       // one and the line widths change.
                       t.font = Font::FromFiles({"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}, "Mono");
                   }},
        TextChange{"LineSpacing", [](Text& t) { t.lineSpacing = 1.5f; }},
        TextChange{"Alignment", [](Text& t) { t.alignment = TextAnchor::LowerRight; }},
        TextChange{"Colour", [](Text& t) { t.color = Color(0, 1, 0, 1); }},
        TextChange{"WrapMode", [](Text& t) { t.horizontalOverflow = HorizontalWrapMode::Overflow; }},
        TextChange{"BestFit",
                   [](Text& t) {
                       // The range of 20 to 30 lies wholly above the base size of 18, so whichever
                       // size is chosen differs from the one before.
                       t.resizeTextForBestFit = true;
                       t.resizeTextMinSize = 20;
                       t.resizeTextMaxSize = 30;
                   }},
        TextChange{"Markup", [](Text& t) { t.supportRichText = false; }},
        TextChange{"BoxWidth", [](Text& t) { RectTransform::Of(&t)->setSizeDelta({120, 60}); }}),
    [](const ::testing::TestParamInfo<TextChange>& info) { return std::string(info.param.name); });

// Glyph metrics and kerning pairs are kept per font; what they answer scales with the size
// and differs by pair.
TEST(FontMetrics, KeptAdvancesAndKerningScaleWithTheSizeAndFollowThePair) {
    auto font = Font::Default();
    const float av = font->GetKerning('A', 'V', 10);
    // Must be strictly negative: with a kerning of 0 the scaling check below would hold as 0 = 3 *
    // 0 and prove nothing.
    ASSERT_LT(av, 0) << "DejaVu kerns A and V";
    EXPECT_FLOAT_EQ(font->GetKerning('A', 'V', 10), av) << "asked again";
    EXPECT_FLOAT_EQ(font->GetKerning('A', 'V', 30), 3 * av);
    // The reversed pair and a pair with the same first letter guard the key. Kerning kept by the
    // first glyph alone would answer `av` for A and A too.
    EXPECT_NE(font->GetKerning('V', 'A', 10), 0);
    EXPECT_NE(font->GetKerning('A', 'A', 10), av);
    EXPECT_FLOAT_EQ(font->GetAdvance('W', 20), 2 * font->GetAdvance('W', 10));
    EXPECT_GT(font->GetAdvance('W', 10), font->GetAdvance('i', 10));
    // U+266F is code point 9839, well outside a table of 256 entries.
    EXPECT_FLOAT_EQ(font->GetAdvance(U'\u266F', 20), 2 * font->GetAdvance(U'\u266F', 10)) << "past the first 256";
}

}  // namespace
}  // namespace uitest
