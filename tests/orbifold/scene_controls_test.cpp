// The finished room's filter, scale, piano, rotation and layout controls as the scene wires them.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/orbifold/orbifold_scene.hpp"
#include "support/room_scenes.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "rooms/orbifold/orbifold_panel_buttons.hpp"
#include "rooms/orbifold/ostrel_raycast_bridge.hpp"

using namespace museum;

TEST(OrbifoldSceneControls, EveryFilterScalePianoAndViewControlIsInPlace) {
    engine::TestLoop loop;
    roomtest::InstallRoom(1, "1Orbifold", museum::BuildOrbifoldScene);
    loop.start(1);
    loop.step(2);
    OrbifoldGUI* gui = engine::FindObjectOfType<OrbifoldGUI>(true);
    ASSERT_NE(gui, nullptr);

    // One item per chord type under one group, nine scale-type buttons, one of each type.
    auto items = engine::FindObjectsOfType<Orbifold::ChordFilterItem>(true);
    std::set<ChordType> types;
    for (auto* i : items) types.insert(i->chordType);
    EXPECT_EQ(items.size(), static_cast<std::size_t>(kChordTypeCount));
    EXPECT_EQ(types.size(), static_cast<std::size_t>(kChordTypeCount));
    auto* group = engine::FindObjectOfType<Orbifold::ChordFilterGroup>(true);
    ASSERT_NE(group, nullptr);
    for (auto* i : items) EXPECT_TRUE(i->transform()->IsChildOf(group->transform()));
    std::set<ScaleType> scales;
    for (auto* b : engine::FindObjectsOfType<Orbifold::ScaleTypeButton>(true)) scales.insert(b->scaleType);
    EXPECT_EQ(scales.size(), 9u);

    // Piano buttons: a down and an up button under each of "Voice1" to "Voice4".
    std::multiset<std::string> parents;
    for (auto* p : engine::FindObjectsOfType<Orbifold::PianoVoiceButton>(true))
        parents.insert(p->transform()->parent()->gameObject()->name());
    EXPECT_EQ(parents, (std::multiset<std::string>{"Voice1", "Voice1", "Voice2", "Voice2", "Voice3", "Voice3",
                                                    "Voice4", "Voice4"}));

    // The switch calls the mode change; the scale ring is the one the ball bridge clicks.
    ASSERT_TRUE(gui->tglChordScaleMode);
    const auto& changed = gui->tglChordScaleMode->onValueChanged;
    ASSERT_EQ(changed.GetPersistentEventCount(), 1);
    EXPECT_EQ(changed.GetPersistentTarget(0), gui);
    EXPECT_EQ(changed.GetPersistentMethodName(0), "SetMode_ChordVsScale");
    ASSERT_TRUE(gui->miniOstrel);
    EXPECT_NE(gui->miniOstrel.get(), gui->miniOstrelState.get());
    auto* bridge = engine::FindObjectOfType<Orbifold::OstrelRaycastBridge>(true);
    ASSERT_NE(bridge, nullptr);
    EXPECT_EQ(bridge->miniOstrel.get(), gui->miniOstrel.get());

    std::set<std::string> bound;
    for (auto* b : engine::FindObjectsOfType<engine::ui::Button>(true))
        for (int k = 0; k < b->onClick.GetPersistentEventCount(); ++k) bound.insert(b->onClick.GetPersistentMethodName(k));
    for (const char* m : {"ExitCustomMode", "ClearChordFilter", "SelectAll", "SelectNone"}) EXPECT_TRUE(bound.count(m)) << m;
    for (const auto* b : {&gui->btnRotXWP, &gui->btnRotXWM, &gui->btnRotYWP, &gui->btnRotYWM, &gui->btnRotZWP,
                          &gui->btnRotZWM, &gui->btnRotPause, &gui->btnLayoutToggle, &gui->btnLayoutCube, &gui->btnLayoutRing})
        EXPECT_TRUE(*b);
    EXPECT_EQ(gui->txtLayoutToggle->text, "Switch to Ring");

    // Turning the switch on from the scene's binding enters chord mode.
    gui->tglChordScaleMode->SetOn(true, true);
    EXPECT_TRUE(gui->IsChordFilterActive());
}
