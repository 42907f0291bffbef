// The node renderer: spheres by pitch class, placement, visibility by tesseract and level,
// the grey of other tesseracts, the highlight and the flash.
#include <gtest/gtest.h>

#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "graph_fixture.hpp"

using namespace graphtest;
using engine::Color;
using museum::TetraquarkRenderer;

namespace {

// A hub in T1 and T3, a chord of T1 above every axis, a chord of T2, and odd pitch classes.
std::string SmallGraph() {
    // Six chords go in and four are built: "Lost" stands in no tesseract and "Flat" has three
    // coordinates instead of four. "Odd" has three pitch classes, two of them out of range, which
    // leaves its fourth sphere without a value.
    return DataSet({
        NodeJson("Hub", {0, 4, 7, 10}, {{"T1", {-1, -1, -1, -1}}, {"T3", {1, 1, 1, 1}}}, true, {"T1", "T3"}),
        NodeJson("Top", {1, 2, 3, 4}, {{"T1", {1, 1, 1, 1}}}),
        NodeJson("Two", {5, 6, 7, 8}, {{"T2", {1, -1, 1, -1}}}),
        NodeJson("Odd", {14, -2, 3}, {{"T3", {-1, 1, -1, 1}}}),
        NodeJson("Lost", {0, 0, 0, 0}, {}),
        NodeJson("Flat", {0, 0, 0, 0}, {{"T1", {1, 1, 1}}}),
    });
}

// Also checks that a chord and its label are shown or hidden together, so each visibility test
// covers the label as well.
bool Shown(const Room& r, const std::string& id) {
    engine::GameObject* go = r.renderer->GetNodeGO(id);
    engine::TextMesh* label = r.renderer->Label(id);
    EXPECT_EQ(go->activeSelf(), label->gameObject()->activeSelf()) << id;
    return go->activeSelf();
}

// A sphere carries the name of the template it was made from, which tells its pitch class. A
// missing sphere gives an empty name, so the comparison fails without a null being followed.
std::string TemplateOf(const Room& r, const std::string& id, int slot) {
    engine::GameObject* s = r.renderer->Sphere(id, slot);
    return s ? s->name() : "";
}

}  // namespace

TEST(TetraquarkRenderer, BuildsOneTetraquarkPerChordWithSpheresByPitchClassLabelAndHubHalo) {
    engine::LogCapture log;
    Room room({.dataSet = SmallGraph()});
    ASSERT_TRUE(room.renderer->IsBuilt());
    EXPECT_TRUE(log.contains("[TetraquarkRenderer] Built 4 node objects."));
    EXPECT_TRUE(log.contains("[TetraquarkRenderer] Node 'Lost' has no memberships — skipped."));
    EXPECT_TRUE(log.contains("[TetraquarkRenderer] Node 'Flat' has invalid coord4D — skipped."));

    EXPECT_EQ(TemplateOf(room, "Hub", 0), "PitchClassSphere_0");
    EXPECT_EQ(TemplateOf(room, "Hub", 3), "PitchClassSphere_10");
    // Out of range pitch classes are clamped, a missing one takes template 0.
    EXPECT_EQ(TemplateOf(room, "Odd", 0), "PitchClassSphere_11");
    EXPECT_EQ(TemplateOf(room, "Odd", 1), "PitchClassSphere_0");
    EXPECT_EQ(TemplateOf(room, "Odd", 3), "PitchClassSphere_0");

    engine::Transform* top = room.renderer->Sphere("Hub", 0)->transform();
    // Slot 0 sits straight above the centre at the tetra radius, 0.25. The scale is a diameter, so
    // 0.8 stands for a sphere radius of 0.4.
    EXPECT_NEAR(top->localPosition().y, 0.25f, 1e-6f);
    EXPECT_NEAR(top->localScale().x, 0.8f, 1e-6f);
    ASSERT_NE(room.renderer->Halo("Hub"), nullptr);
    EXPECT_NEAR(room.renderer->Halo("Hub")->transform()->localScale().x, 1.2f, 1e-6f);
    EXPECT_EQ(room.renderer->Halo("Top"), nullptr);

    // At its corner of its first tesseract, the label 1.25 above it.
    const engine::Vector3 at = room.renderer->GetNodeGO("Top")->transform()->position();
    // "Top" is at (1, 1, 1, 1), which the default projection multiplies by 4.
    EXPECT_NEAR(at.x, 4, 1e-4f);
    EXPECT_NEAR(room.renderer->Label("Top")->transform()->position().y, at.y + 1.25f, 1e-4f);
    EXPECT_EQ(room.renderer->Label("Top")->text(), "Top");
    EXPECT_FLOAT_EQ(room.renderer->Label("Top")->fontSize, 3);
    // Changing the mode after the build rewrites the existing labels at once, with no frame in
    // between.
    room.renderer->SetLabelMode(TetraquarkRenderer::LabelMode::Full);
    EXPECT_EQ(room.renderer->Label("Top")->text(), "full Top");
    room.renderer->SetLabelMode(TetraquarkRenderer::LabelMode::None);
    EXPECT_EQ(room.renderer->Label("Top")->text(), "");
}

TEST(TetraquarkRenderer, ShowsChordsByTesseractSetAndByLevel) {
    Room room({.dataSet = SmallGraph()});
    ASSERT_TRUE(room.renderer->IsBuilt());
    room.renderer->SetVisibleTesseracts({});
    for (const char* id : {"Hub", "Top", "Two", "Odd"}) EXPECT_FALSE(Shown(room, id)) << id;
    room.renderer->SetVisibleTesseracts({"T1", "T3"});
    // Standing in one visible tesseract is enough: the hub belongs to T1 and T3, while "Two"
    // belongs to T2 alone and stays hidden.
    EXPECT_TRUE(Shown(room, "Hub"));
    EXPECT_TRUE(Shown(room, "Top"));
    EXPECT_FALSE(Shown(room, "Two"));
    EXPECT_TRUE(Shown(room, "Odd"));

    // Level 4: every coordinate positive in the current tesseract (T1).
    room.renderer->SetVisibleTesseracts({"T1", "T2", "T3"});
    // A chord's level is its count of positive coordinates. The hub has none in T1 but four in T3,
    // so the same chord would be hidden here if T3 were current.
    room.renderer->SetLevelQuarkVisible(4, false);
    EXPECT_FALSE(Shown(room, "Top"));
    EXPECT_TRUE(Shown(room, "Hub")) << "the hub is at level 0 in T1";
    room.renderer->SetLevelQuarkVisible(4, true);
    room.renderer->SetLevelQuarkVisible(0, false);
    EXPECT_FALSE(Shown(room, "Hub"));
    EXPECT_TRUE(Shown(room, "Top"));
}

TEST(TetraquarkRenderer, GreysOtherTesseractsEnlargesTheCurrentChordAndFollowsItsTesseract) {
    Room room({.dataSet = SmallGraph()});
    // Read before a current tesseract is set by the test, when the chord still has its full
    // colour. The grey is worked out from it.
    const Color rest = room.renderer->SphereColors("Two")[0];
    room.renderer->SetCurrentTesseract("T1");
    const Color grey = room.renderer->SphereColors("Two")[0];
    // The weighted brightness of the resting colour. The grey takes it for its channels and keeps
    // 0.35 of the alpha, so other tesseracts fade as well as lose their hue.
    const float l = 0.299f * rest.r + 0.587f * rest.g + 0.114f * rest.b;
    EXPECT_NEAR(grey.r, l, 1e-5f);
    EXPECT_NEAR(grey.b, l, 1e-5f);
    EXPECT_NEAR(grey.a, 0.35f * rest.a, 1e-5f);
    // The hub also stands in T3, but its place in T1 keeps it in full colour. Slot 0 is pitch
    // class 0, hence template 0.
    EXPECT_EQ(room.renderer->SphereColors("Hub")[0], room.templates.pitchClassSpheres[0]
                                                         ->GetComponent<engine::MeshRenderer>()
                                                         ->sharedMaterial()
                                                         ->color());
    room.renderer->SetCurrentTesseract("T2");
    EXPECT_EQ(room.renderer->SphereColors("Two")[0], rest);

    room.renderer->HighlightNode("Hub");
    // Highlighting a second chord must first return the earlier one to scale 1, so that no more
    // than one is enlarged.
    room.renderer->HighlightNode("Top");
    EXPECT_FLOAT_EQ(room.renderer->GetNodeGO("Hub")->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(room.renderer->GetNodeGO("Top")->transform()->localScale().x, 1.3f);

    // A hub stands where it is in the current tesseract after a reposition.
    room.renderer->SetCurrentTesseract("T3");
    room.renderer->RepositionAll();
    // In T1 the hub is at (-1, -1, -1, -1), whose x projects to -4/3. In T3 it is at (1, 1, 1, 1),
    // whose x projects to 4, so the check tells the two places apart.
    EXPECT_NEAR(room.renderer->GetNodeGO("Hub")->transform()->position().x, 4, 1e-4f);
}

TEST(TetraquarkRenderer, FlashLastsAtLeastAFiftiethAndASecondFlashFirstRestoresTheFirst) {
    Room room({.dataSet = SmallGraph()});
    const Color white(1, 1, 1, 1), red(1, 0, 0, 1);
    room.renderer->SetCurrentTesseract("T1");
    const Color twoGrey = room.renderer->SphereColors("Two")[0];
    const Color topRest = room.renderer->SphereColors("Top")[0];

    room.renderer->FlashTesseractNodes("T2", white, 0.01f);
    EXPECT_EQ(room.renderer->SphereColors("Two")[0], white);
    room.loop.step(2);  // 0.033 s: still on its way back
    EXPECT_NE(room.renderer->SphereColors("Two")[0], white);
    // Started while the first flash is still fading. If that one were dropped without a restore,
    // "Two" would stay at a colour between white and its own.
    room.renderer->FlashTesseractNodes("T1", red, 1);
    // The first flash's chords are back at their rest colours (full colour, not grey).
    const Color twoRest = room.renderer->SphereColors("Two")[0];
    EXPECT_NE(twoRest, twoGrey);
    EXPECT_EQ(room.renderer->SphereColors("Top")[0], red);
    room.loop.step(30);
    const Color half = room.renderer->SphereColors("Top")[0];
    // Thirty frames at 60 a second are half of the one-second flash, so the colour is midway
    // between red and rest. The tolerance allows for a frame more or less. Forty more frames pass
    // the end.
    EXPECT_NEAR(half.g, red.g + (topRest.g - red.g) * 0.5f, 0.05f);
    room.loop.step(40);
    EXPECT_EQ(room.renderer->SphereColors("Top")[0], topRest);

    // 0.01 s lasts 0.05 s: three frames at 60 a second.
    room.renderer->FlashTesseractNodes("T2", white, 0.01f);
    room.loop.step(2);
    EXPECT_NE(room.renderer->SphereColors("Two")[0], twoRest);
    // The third frame completes 0.05 s, and "Two" is back at the full colour read after the second
    // flash.
    room.loop.step(1);
    EXPECT_EQ(room.renderer->SphereColors("Two")[0], twoRest);
}

TEST(TetraquarkRenderer, SettersBeforeTheBuildOnlyStoreTheirValues) {
    Room room({.dataSet = SmallGraph(), .extra = [](Room& r) {
                   r.renderer->SetSphereRadius(0.1f);
                   r.renderer->SetTetraRadius(0.5f);
                   r.renderer->SetLabelSize(1);
                   r.renderer->SetLabelDistance(2);
                   r.renderer->SetLabelMode(TetraquarkRenderer::LabelMode::ChordName);
               }});
    ASSERT_TRUE(room.renderer->IsBuilt());
    // The radius of 0.1 gives a scale of 0.2, and the tetra radius of 0.5 puts slot 0 at that
    // height: the build takes the stored values, not the defaults.
    EXPECT_NEAR(room.renderer->Sphere("Top", 0)->transform()->localScale().x, 0.2f, 1e-6f);
    EXPECT_NEAR(room.renderer->Sphere("Top", 0)->transform()->localPosition().y, 0.5f, 1e-6f);
    // The font size is ten times the label size, so 1 becomes 10.
    EXPECT_FLOAT_EQ(room.renderer->Label("Top")->fontSize, 10);
    EXPECT_EQ(room.renderer->Label("Top")->text(), "name Top");
    EXPECT_NEAR(room.renderer->Label("Top")->transform()->position().y,
                room.renderer->GetNodeGO("Top")->transform()->position().y + 2, 1e-4f);
}
