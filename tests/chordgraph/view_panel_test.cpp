// The tesseract view panel: necklace presets, solo, and the flash on a change of tesseract.
#include <gtest/gtest.h>

#include "engine/render/renderers.hpp"
#include "engine/ui/text.hpp"
#include "graph_fixture.hpp"

using namespace graphtest;
using Preset = museum::TesseractViewPanel::CubePreset;

namespace {

// Counts the chords of one tesseract whose spheres are active. A chord may stand in several
// tesseracts, so the count for a hidden tesseract need not be 0.
int ShownIn(const Room& r, const std::string& tess) {
    int n = 0;
    for (const auto& node : r.db->Nodes())
        if (node.GetMembership(tess) && r.renderer->GetNodeGO(node.id)->activeSelf()) ++n;
    return n;
}

// Options for a room with the lattice and the view panel, plus a toggle and a label wired to the
// panel by hand. The extra step uses r.panel, so the panel must exist by the time it runs.
RoomOptions Viewed(bool navigator = true) {
    return {.lattice = true, .navigator = navigator, .viewPanel = true, .extra = [](Room& r) {
                engine::GameObject* go = engine::GameObject::Create("Solo");
                r.panel->tglSolo = go->AddComponent<engine::ui::Toggle>();
                r.panel->currentTesseractText = engine::GameObject::Create("Label")->AddComponent<engine::ui::Text>();
            }};
}

}  // namespace

TEST(TesseractViewPanel, PresetT3WritesItsRowsTurnsDisplacementOnAndShowsAllThree) {
    Room room(Viewed());
    // Starting with only T1 visible makes the preset's showing of all three a real change.
    room.renderer->SetVisibleTesseracts({"T1"});
    room.panel->NecklaceT3();
    // The chosen tesseract stays at the origin and the other two are shifted to opposite sides of
    // it.
    EXPECT_EQ(room.projector->offsetT1, engine::Vector4(2));
    EXPECT_EQ(room.projector->offsetT2, engine::Vector4(-2));
    EXPECT_EQ(room.projector->offsetT3, engine::Vector4(0));
    EXPECT_TRUE(room.projector->useDisplacement);
    // A tesseract has 16 corners, so 16 means that every chord of it is shown.
    for (const char* t : {"T1", "T2", "T3"}) EXPECT_EQ(ShownIn(room, t), 16) << t;
    // The renderers were placed again with the shifts.
    const auto* m = room.Node("Fm7b5")->GetMembership("T3");
    // The expected point is computed for T3, so T3 is made current before the spheres are placed.
    room.renderer->SetCurrentTesseract("T3");
    room.renderer->RepositionAll();
    EXPECT_EQ(room.renderer->GetNodeGO("Fm7b5")->transform()->position(),
              room.projector->ProjectTo3DForTesseract(m->coord4D, "T3"));
}

TEST(TesseractViewPanel, ANecklaceButtonDuringSoloTurnsTheToggleOffWithoutItsHandler) {
    Room room(Viewed());
    int fired = 0;
    // Counts the toggle's notifications; the 0 below covers both SetSolo and the preset.
    room.panel->tglSolo->onValueChanged.AddListener([&](bool) { ++fired; });
    room.panel->SetSolo(true);
    EXPECT_TRUE(room.panel->IsSoloActive());
    EXPECT_FALSE(room.projector->useDisplacement);
    EXPECT_EQ(ShownIn(room, "T2"), 1) << "only the hub C#dim7, which stands in T1 too";
    room.panel->NecklaceT1();
    EXPECT_FALSE(room.panel->IsSoloActive());
    EXPECT_FALSE(room.panel->tglSolo->isOn());
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(room.projector->offsetT2, engine::Vector4(-2));
    // The count rises from the hub alone to all 16, so leaving solo also brings the hidden chords
    // back.
    EXPECT_EQ(ShownIn(room, "T2"), 16);
}

TEST(TesseractViewPanel, WithSoloASwitchFlashesTheNewTesseractAndRestrictsBothRenderersInTheSameFrame) {
    Room room(Viewed());
    EXPECT_EQ(room.panel->currentTesseractText->text, "T1") << "the first tesseract only names itself";
    room.panel->SetSolo(true);
    // To the hub C#dim7, which stands in T1 and T2, and across.
    room.nav->GoToNodeDirect("C#dim7", "T1", 0.05f, false);
    // The switch needs a chord that belongs to both tesseracts, so the glide to the hub has to be
    // over first.
    room.Settle();
    room.loop.step();
    // The resting colour is read before the switch. The later check that it is not white shows
    // that the white seen is the flash and not the sphere's usual colour.
    const auto restColour = room.renderer->SphereColors("E7")[0];
    ASSERT_TRUE(room.nav->TesseractSwitch("T2"));
    // Just one step: the label, the flash, the spheres and the edges below must all have changed
    // within this frame.
    room.loop.step();
    EXPECT_EQ(room.panel->currentTesseractText->text, "T2");
    EXPECT_EQ(room.renderer->SphereColors("E7")[0], (engine::Color(1, 1, 1, 1))) << "the flash";
    EXPECT_NE(restColour, (engine::Color(1, 1, 1, 1)));
    EXPECT_EQ(ShownIn(room, "T2"), 16);
    EXPECT_EQ(ShownIn(room, "T1"), 1) << "only the hub, which is also in T2";
    int t1Edges = 0;
    // Each edge adds 1 only if it belongs to T1 and its line is enabled, so the sum is the number
    // of T1 edges still drawn.
    for (const std::string& key : room.lattice->EdgeKeys())
        t1Edges += room.lattice->EdgeDataOf(key)->tesseract == "T1" && room.lattice->EdgeLine(key)->enabled();
    EXPECT_EQ(t1Edges, 0);
}

TEST(TesseractViewPanel, SoloWithoutANavigatorChangesNothingAndAPresetWithoutAProjectorWarns) {
    Room room(Viewed(false));
    room.renderer->SetVisibleTesseracts({"T1", "T2", "T3"});
    // Solo restricts the view to the tesseract the navigator is in; without a navigator there is
    // none to choose, so everything stays visible.
    room.panel->SetSolo(true);
    EXPECT_FALSE(room.projector->useDisplacement);
    EXPECT_EQ(ShownIn(room, "T2"), 16);
    engine::LogCapture log;
    // Destroyed immediately, so the projector is already gone when the preset looks for it, with
    // no frame in between.
    engine::DestroyImmediate(room.projector->gameObject());
    room.panel->NecklaceT2();
    EXPECT_TRUE(log.contains("[TesseractViewPanel] No TetraquarkProjector for cube view."));
}
