// Rectangles, layout groups, size fitting and text layout.
#include "ui_fixture.hpp"

using namespace uitest;

namespace {
// Compares by distance, not by component, because positions that pass through rotation and scale
// pick up rounding errors.
bool near(Vector3 a, Vector3 b, float eps = 1e-3f) { return glm::length(a - b) < eps; }
}  // namespace

// Follows one parent and two children through a chain of edits. Later expectations build on the
// earlier ones, so a step that is inserted or moved changes the numbers after it.
TEST_F(UiTest, RectTransformsPlaceChildrenByAnchorsAndFollowTheirParent) {
    Start(nullptr);
    GameObject* parent = CreateUIObject("Parent");
    auto* p = RectTransform::Of(parent);
    p->setSizeDelta({400, 300});
    // Stretched with a 10-unit margin all round.
    auto* fill = RectTransform::Of(Child("Fill", parent->transform(), {-20, -20}));
    // Between stretched anchors the size delta is added to the parent's size: 400 - 20 = 380 wide
    // and 300 - 20 = 280 high.
    fill->setAnchors({0, 0}, {1, 1});
    fill->setAnchoredPosition({0, 0});
    // Pinned to the top right corner, 10 units in.
    auto* corner = RectTransform::Of(Child("Corner", parent->transform(), {50, 20}));
    corner->setAnchors({1, 1}, {1, 1});
    // With the pivot in its own top right corner, the anchored position measures directly from
    // corner to corner.
    corner->setPivot({1, 1});
    corner->setAnchoredPosition({-10, -10});

    // The rect is relative to the child's central pivot, so it starts at minus half the size: -380
    // / 2 = -190 and -280 / 2 = -140.
    EXPECT_EQ(fill->rect(), (Rect{-190, -140, 380, 280}));
    // The parent's top right corner lies at (200, 150) from its centre; 10 units in gives (190,
    // 140).
    EXPECT_TRUE(near(corner->transform()->localPosition(), {190, 140, 0}));
    EXPECT_EQ(fill->offsetMin(), Vector2(10, 10));
    EXPECT_EQ(fill->offsetMax(), Vector2(-10, -10));

    // A wider parent: the stretched child widens, the pinned one follows its corner.
    p->setSizeDelta({600, 300});
    // 600 - 20 = 580, while the pinned child's x becomes 300 - 10 = 290. Neither child was
    // touched.
    EXPECT_FLOAT_EQ(fill->width(), 580);
    EXPECT_TRUE(near(corner->transform()->localPosition(), {290, 140, 0}));
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));

    // Offsets move single edges; a pivot change keeps the anchored position.
    fill->setOffsetMin({30, 10});
    EXPECT_EQ(fill->rect().width, 560);
    EXPECT_EQ(fill->offsetMax(), Vector2(-10, -10));
    // The anchored position stays and the pivot is now the bottom left corner, so the rectangle
    // itself shifts: it spans (290, 140) to (340, 160) in the parent. The world corner checks
    // below rely on this.
    corner->setPivot({0, 0});
    EXPECT_EQ(corner->anchoredPosition(), Vector2(-10, -10));

    // World corners go through the object's scale, rotation and depth.
    parent->transform()->setPosition({1, 2, 3});
    parent->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
    parent->transform()->setRotation(Euler(0, 90, 0));
    corner->setAnchoredPosition3D({-10, -10, 5});
    auto c = corner->GetWorldCorners();
    // Corner 0 is the bottom left and corner 2 the top right, one size of 50 by 20 apart, both at
    // depth 5.
    EXPECT_TRUE(near(c[0], parent->transform()->TransformPoint({290, 140, 5})));
    EXPECT_TRUE(near(c[2], parent->transform()->TransformPoint({340, 160, 5})));

    // Edge insets anchor to one side of the parent.
    corner->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 15, 40);
    // The parent's left edge is at -600 / 2 = -300. The pivot is on the child's left edge by now,
    // so its position is the inset edge itself, -285.
    EXPECT_FLOAT_EQ(corner->transform()->localPosition().x, -300 + 15);
    EXPECT_FLOAT_EQ(corner->width(), 40);
}

TEST_F(UiTest, VerticalGroupStacksChildrenAndFitterSizesTheContent) {
    Start(nullptr);
    GameObject* content = CreateUIObject("Content");
    auto* cr = RectTransform::Of(content);
    cr->setSizeDelta({200, 10});
    // Keeps the top edge in place while the fitter changes the height.
    cr->setPivot({0.5f, 1});
    auto* group = content->AddComponent<VerticalLayoutGroup>();
    // Left, right, top, bottom: the sides leave 200 - 5 - 5 = 190 for the rows.
    group->padding = {5, 5, 10, 10};
    group->spacing = 4;
    group->childForceExpandHeight = false;
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        GameObject* row = Child("Row" + std::to_string(i), content->transform(), {50, 50});
        // Preferred heights of 20, 30 and 40, all different from the starting 50, so the checks
        // can only pass if the group wrote the sizes.
        row->AddComponent<LayoutElement>()->preferredHeight = 20.0f + 10.0f * i;
        rows.push_back(RectTransform::Of(row));
    }
    GameObject* free = Child("Free", content->transform(), {30, 30}, {70, 0});
    free->AddComponent<LayoutElement>()->ignoreLayout = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(cr);

    // 10 + 20 + 4 + 30 + 4 + 40 + 10.
    EXPECT_FLOAT_EQ(cr->height(), 118);
    float top = cr->rect().yMax();
    // Local corner 1 is the top left; adding the row's position gives its upper edge in the
    // content's space.
    EXPECT_FLOAT_EQ(rows[0]->GetLocalCorners()[1].y + rows[0]->transform()->localPosition().y, top - 10);
    // The row's pivot is its centre, hence the last 15, half of its height of 30.
    EXPECT_FLOAT_EQ(rows[1]->transform()->localPosition().y, top - 10 - 20 - 4 - 15);
    EXPECT_FLOAT_EQ(rows[2]->height(), 40);
    EXPECT_FLOAT_EQ(rows[1]->width(), 190) << "children fill the width inside the padding";
    EXPECT_EQ(RectTransform::Of(free)->anchoredPosition(), Vector2(70, 0)) << "ignored by the layout";

    // A switched-off group leaves its children where they are; on again, it closes the gap.
    group->setEnabled(false);
    rows[0]->gameObject()->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(rows[1]->transform()->localPosition().y, top - 10 - 20 - 4 - 15);
    group->setEnabled(true);
    Canvas::ForceUpdateCanvases();
    // Read again because the content has shrunk to 94 and the earlier `top` belongs to the old
    // rectangle.
    float newTop = cr->rect().yMax();
    EXPECT_FLOAT_EQ(cr->height(), 10 + 30 + 4 + 40 + 10);
    EXPECT_FLOAT_EQ(rows[1]->transform()->localPosition().y, newTop - 10 - 15);

    // The horizontal group shares the surplus among flexible children.
    GameObject* strip = CreateUIObject("Strip");
    RectTransform::Of(strip)->setSizeDelta({300, 40});
    auto* h = strip->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    auto* a = RectTransform::Of(Child("A", strip->transform(), {10, 10}));
    auto* b = RectTransform::Of(Child("B", strip->transform(), {10, 10}));
    a->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 100;
    b->gameObject()->AddComponent<LayoutElement>()->preferredWidth = 50;
    LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform::Of(strip));
    // 300 less the spacing of 10 leaves 290. The preferred widths take 150 and the surplus of 140
    // is split evenly: 170 and 120, which keeps the difference of 50.
    EXPECT_FLOAT_EQ(a->width() + b->width(), 290);
    EXPECT_FLOAT_EQ(a->width() - b->width(), 50);
    // Left edge of `b` minus right edge of `a`, each worked out from a central pivot.
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x - b->width() / 2 - (a->transform()->localPosition().x + a->width() / 2), 10);
}

TEST_F(UiTest, TextWrapsFitsAndShortens) {
    Start(nullptr);
    auto* rich = Child("Rich", nullptr, {0, 0})->AddComponent<RichText>();
    rich->fontSize = 20;
    rich->text = "alpha beta gamma delta";
    // Widths are measured, not written as numbers, so the test holds whatever the font's metrics
    // are.
    float wAlphaBeta = TextMetrics::LineWidth(nullptr, U"alpha beta", 20);
    float wAlphaBetaGamma = TextMetrics::LineWidth(nullptr, U"alpha beta gamma", 20);
    float lh = TextMetrics::LineHeight(nullptr, 20);
    ASSERT_GT(wAlphaBeta, 0);

    // Wrapping at a width that takes two words a line.
    auto* rr = rich->rectTransform();
    // Halfway between the two widths, "alpha beta" fits and "alpha beta gamma" does not, so the
    // break falls after the second word. The height of 1000 keeps the box from cutting lines.
    rr->setSizeDelta({(wAlphaBeta + wAlphaBetaGamma) / 2, 1000});
    TextLayout l = rich->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_EQ(l.lines[0], U"alpha beta");
    // The preferred height counts the lines as wrapped at the present width, while the preferred
    // width is that of the whole text on one line.
    EXPECT_FLOAT_EQ(rich->preferredHeight(), 2 * lh);
    EXPECT_NEAR(rich->preferredWidth(), TextMetrics::LineWidth(nullptr, U"alpha beta gamma delta", 20), 1e-3f);

    // Markup takes no room.
    rich->text = "<b>alpha</b> <color=#FF8000>beta</color> gamma delta";
    EXPECT_EQ(rich->Layout().lines[0], U"alpha beta");
    // Switched off, the tags are ordinary characters and so become part of the first line.
    rich->richText = false;
    EXPECT_NE(rich->Layout().lines[0], U"alpha beta");
    rich->richText = true;

    // Ellipsis: one line of room keeps the first line and ends it in "…".
    rr->setSizeDelta({rr->sizeDelta().x, lh * 1.5f});
    rich->overflowMode = TextOverflowModes::Ellipsis;
    l = rich->Layout();
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.lines[0].back(), U'\u2026');
    EXPECT_TRUE(l.truncated);
    EXPECT_LE(l.size.x, rr->width() + 1e-3f);

    // Auto-size: the largest size at which everything fits, within the bounds.
    rich->overflowMode = TextOverflowModes::Overflow;
    rich->enableAutoSizing = true;
    rich->fontSizeMin = 4;
    rich->fontSizeMax = 40;
    l = rich->Layout();
    // The box is still 1.5 lines high for size 20, at which the text needs two lines, so the
    // fitted size has to be smaller.
    EXPECT_LT(l.fontSize, 20);
    EXPECT_GT(l.fontSize, 4);
    EXPECT_LE(l.size.y, rr->height() + 1e-3f);
    rich->enableAutoSizing = false;
    // Auto-sizing is off here so that the slightly larger size is used as given. It counts as not
    // fitting if the lines get too high or a word has to be broken.
    rich->fontSize = l.fontSize + 0.1f;
    TextLayout above = rich->LayoutIn(rr->width(), -1);
    EXPECT_TRUE(above.size.y > rr->height() || above.wordsBroken) << "a size just above does not fit";
    rich->fontSize = 20;
    rich->enableAutoSizing = true;
    // The size that fits is below 20, so a minimum of 30 overrules the fit and the text may leave
    // its box.
    rich->fontSizeMin = 30;
    EXPECT_FLOAT_EQ(rich->Layout().fontSize, 30) << "never below the minimum";

    // The plain kind fits whole sizes, and truncates what does not fit.
    auto* plain = Child("Plain", nullptr, {200, 40})->AddComponent<Text>();
    plain->text = "one\ntwo\nthree";
    plain->fontSize = 30;
    EXPECT_EQ(plain->Layout().lines.size(), 1u) << "lines below the box are dropped";
    plain->resizeTextForBestFit = true;
    plain->resizeTextMinSize = 2;
    plain->resizeTextMaxSize = 30;
    l = plain->Layout();
    EXPECT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.fontSize, std::floor(l.fontSize));
    // One whole size more would make the three lines higher than the box of 40, so the chosen size
    // is the largest that fits.
    EXPECT_GT(3 * TextMetrics::LineHeight(nullptr, l.fontSize + 1) * plain->lineSpacing, 40);

    // A text under a content size fitter takes its preferred size.
    plain->resizeTextForBestFit = false;
    plain->horizontalOverflow = HorizontalWrapMode::Overflow;
    auto* fit = plain->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(plain->rectTransform()->width(), TextMetrics::LineWidth(nullptr, U"three", 30), 1e-3f);
    EXPECT_NEAR(plain->rectTransform()->height(), 3 * TextMetrics::LineHeight(nullptr, 30), 1e-3f);
}
