// The panel's view: automatic rotation of the cube, the ring's turning, layout switching with
// the per-layout slider settings, the L key and the neighbour-count sliders.
#include <gtest/gtest.h>

#include "engine/input/input_script.hpp"
#include "tests/orbifold/gui_fixture.hpp"

using namespace orbifold_test;
using museum::LayoutManager;

namespace {

LayoutManager* Manager() { return LayoutManager::Instance; }
// Gives null if the ring layout is of another type; callers dereference it directly.
museum::RingRadialLayout* Ring() { return dynamic_cast<museum::RingRadialLayout*>(Manager()->ringLayout.get()); }

// Presses and waits until the transition has ended.
void SwitchAndSettle(GuiRoom& g, engine::ui::Button* b) {
    b->Press();
    // A failed ASSERT leaves only this helper, not the calling test, which is why callers assert
    // the resulting layout themselves.
    ASSERT_TRUE(Manager()->IsTransitioning());
    // The limit of 400 frames keeps a transition that never ends from hanging the test. The
    // further step below gives the panel a frame to update its buttons after the end.
    for (int i = 0; i < 400 && Manager()->IsTransitioning(); ++i) g.loop().step();
    g.loop().step();
}

}  // namespace

TEST(OrbifoldGuiView, RotationButtonsAccelerateTheCubeUpToTheCap) {
    GuiRoom g;
    auto* gui = g.gui;
    std::vector<float> speeds;
    for (int i = 0; i < 3; ++i) {
        gui->btnRotXWP->Press();
        speeds.push_back(gui->_autoRotXSpeed);
    }
    // The first press starts at 1 and each further press in the same direction multiplies by 1.2:
    // 1, 1.2, 1.44.
    EXPECT_FLOAT_EQ(speeds[0], 1);
    EXPECT_FLOAT_EQ(speeds[1], 1.2f);
    EXPECT_FLOAT_EQ(speeds[2], 1.44f);
    gui->btnRotXWM->Press();
    // The opposite button does not slow the rotation down step by step: from 1.44 it goes straight
    // to -1 and builds up again from there.
    EXPECT_FLOAT_EQ(gui->_autoRotXSpeed, -1);
    gui->btnRotXWM->Press();
    EXPECT_FLOAT_EQ(gui->_autoRotXSpeed, -1.2f);
    // Sixteen presses would give 1.2 to the power 15, about 15.4. That is the first value above
    // the cap of 15; fifteen presses reach only about 12.8.
    for (int i = 0; i < 16; ++i) gui->btnRotYWP->Press();
    EXPECT_FLOAT_EQ(gui->_autoRotYSpeed, 15);
    // The z–w buttons only turn the ring.
    gui->btnRotZWP->Press();
    EXPECT_EQ(museum::OrbifoldProjector::Instance->angleZW, 0);
}

TEST(OrbifoldGuiView, AutomaticAngleWrapsAndPauseZeroesIt) {
    GuiRoom g;
    auto* p = museum::OrbifoldProjector::Instance;
    // Half a degree before the wrap: one second at speed 1 leads to 180.5, which is stored as
    // -179.5.
    p->angleXW = 179.5f;
    g.gui->btnRotXWP->Press();
    g.loop().runFor(1.0f);
    EXPECT_NEAR(p->angleXW, -179.5f, 0.05f);
    EXPECT_EQ(g.Text(g.gui->txtAngleXW), "-179.5°");
    EXPECT_EQ(g.gui->sldAngleXW->value(), 0);  // the slider is not moved

    g.gui->btnRotYWM->Press();
    g.loop().step(10);
    g.gui->btnRotPause->Press();
    EXPECT_TRUE(g.gui->_autoRotPaused);
    EXPECT_EQ(g.gui->_autoRotXSpeed, 0);
    EXPECT_EQ(g.gui->_autoRotYSpeed, 0);
    EXPECT_EQ(p->angleXW, 0);
    EXPECT_EQ(p->angleYW, 0);
    EXPECT_EQ(g.Text(g.gui->txtAngleXW), "0°");
    // Pausing cleared the speeds instead of saving them, so releasing the pause leaves the cube
    // still until a rotation button is pressed.
    g.gui->btnRotPause->Press();
    EXPECT_FALSE(g.gui->_autoRotPaused);
    EXPECT_EQ(g.gui->_autoRotXSpeed, 0);
}

TEST(OrbifoldGuiView, EachLayoutKeepsItsProjectionSliderAndAngles) {
    GuiRoom g;
    auto* gui = g.gui;
    auto* p = museum::OrbifoldProjector::Instance;
    EXPECT_EQ(g.Text(gui->txtLayoutToggle), "Switch to Ring");
    EXPECT_FALSE(gui->btnLayoutCube->interactable());
    // Values away from the defaults, so the return to the cube can show that they were restored
    // and not merely reset.
    gui->sldProjectionFactor->setValue(7);
    gui->sldAngleZW->setValue(30);
    EXPECT_EQ(p->projectionFactor, 7);
    EXPECT_EQ(p->angleZW, 30);

    SwitchAndSettle(g, gui->btnLayoutRing.get());
    ASSERT_TRUE(Manager()->IsRing());
    EXPECT_EQ(g.Text(gui->txtLayoutToggle), "Switch to Cube");
    EXPECT_FALSE(gui->btnLayoutRing->interactable());
    EXPECT_TRUE(gui->btnLayoutCube->interactable());
    // In the ring this slider is a fraction of a full turn, so its range becomes 0 to 1. A value
    // of 0.25 gives a quarter turn, about 1.571 radians.
    EXPECT_EQ(gui->sldProjectionFactor->minValue(), 0);
    EXPECT_EQ(gui->sldProjectionFactor->maxValue(), 1);
    EXPECT_EQ(gui->sldProjectionFactor->value(), 0);
    EXPECT_EQ(gui->sldAngleZW->value(), 0);
    EXPECT_EQ(p->angleZW, 30);  // the cube's angles stay with the projector

    // In the ring the sliders turn and spin the ring.
    gui->sldProjectionFactor->setValue(0.25f);
    EXPECT_NEAR(Ring()->InternalSpinRadians(), 0.25f * 2 * 3.14159265f, 1e-4f);
    gui->btnRotYWP->Press();
    EXPECT_FLOAT_EQ(Ring()->WorldRotationVelocity().y, Ring()->worldRotationStartSpeed);
    g.loop().runFor(0.5f);
    gui->btnRotPause->Press();  // in the ring: stops its turning
    // Kept for the second visit to the ring, where both the ring and its slider must show this
    // angle again. The check on y makes sure it differs from the zero set in between.
    const engine::Vector3 left = Ring()->WorldRotation();
    EXPECT_GT(left.y, 1.0f);
    EXPECT_EQ(Ring()->WorldRotationVelocity().y, 0);

    SwitchAndSettle(g, gui->btnLayoutToggle.get());
    ASSERT_FALSE(Manager()->IsRing());
    // The range has to go back to the cube's 2 to 30 along with the value: 7 would not fit in the
    // ring's 0 to 1.
    EXPECT_EQ(gui->sldProjectionFactor->minValue(), 2);
    EXPECT_EQ(gui->sldProjectionFactor->maxValue(), 30);
    EXPECT_EQ(gui->sldProjectionFactor->value(), 7);
    EXPECT_EQ(p->projectionFactor, 7);
    EXPECT_EQ(gui->sldAngleZW->value(), 30);
    EXPECT_EQ(p->angleZW, 30);

    // Whatever turned the hidden ring, coming back puts it where it was left.
    Ring()->SetWorldRotation({0, 0, 0});
    SwitchAndSettle(g, gui->btnLayoutRing.get());
    EXPECT_NEAR(gui->sldProjectionFactor->value(), 0.25f, 1e-6f);
    EXPECT_NEAR(Ring()->WorldRotation().y, left.y, 1e-4f);
    EXPECT_NEAR(gui->sldAngleYW->value(), left.y, 1e-4f);
    // Reset in the ring goes to 0.
    gui->btnResetProjectionFactor->Press();
    EXPECT_EQ(gui->sldProjectionFactor->value(), 0);
}

TEST(OrbifoldGuiView, RequestsWhileTheToggleIsDimmedDoNothing) {
    GuiRoom g;
    auto* gui = g.gui;
    engine::ScriptedInput::KeyDown(engine::Key::L);
    g.loop().step();
    // Released after a single frame, so the later KeyDown counts as a new press and not as the
    // same key still held.
    engine::ScriptedInput::KeyUp(engine::Key::L);
    ASSERT_TRUE(Manager()->IsTransitioning());
    g.loop().step();
    EXPECT_TRUE(gui->_layoutBtnDimmed);
    EXPECT_FALSE(gui->btnLayoutToggle->interactable());
    EXPECT_FLOAT_EQ(gui->btnLayoutToggle->GetComponent<engine::ui::Image>()->color.r, 0.45f);
    // The handlers are called directly, so it is their own check that refuses and not the button's
    // disabled state. Had the toggle, the cube request or the L key been accepted, the room might
    // not end up at rest in the ring.
    gui->OnLayoutToggleClicked();
    gui->OnLayoutCubeClicked();
    engine::ScriptedInput::KeyDown(engine::Key::L);
    g.loop().step();
    engine::ScriptedInput::KeyUp(engine::Key::L);
    for (int i = 0; i < 400 && Manager()->IsTransitioning(); ++i) g.loop().step();
    g.loop().step();
    EXPECT_TRUE(Manager()->IsRing());
    EXPECT_FALSE(Manager()->IsTransitioning());
    EXPECT_FALSE(gui->_layoutBtnDimmed);
    EXPECT_TRUE(gui->btnLayoutToggle->interactable());
}

TEST(OrbifoldGuiView, NeighbourCountSlidersKeepEachOtherInOrder) {
    GuiRoom g;
    auto* gui = g.gui;
    EXPECT_EQ(gui->sldNCNTetra->value(), 30);
    EXPECT_EQ(gui->sldNCNTetra->maxValue(), 120);
    // The pyra value is the upper limit of the tetra slider. Lowering it to 20 brings that
    // slider's maximum to 20 and pulls its value down from 30.
    gui->sldNCNPyra->setValue(20);
    EXPECT_EQ(gui->sldNCNTetra->value(), 20);
    EXPECT_EQ(gui->sldNCNTetra->maxValue(), 20);
    EXPECT_EQ(g.Text(gui->txtNCNTetra), "20");
    EXPECT_EQ(g.Text(gui->txtNCNPyra), "20");
    // A count below the label step's value pulls the label slider down with it.
    gui->sldNCNTetra->setValue(3);
    EXPECT_EQ(gui->sldNCNLabel->value(), 3);
    // Raising the pyra count lifts the limit again, so the tetra maximum can grow past the 120 it
    // started with.
    gui->sldNCNPyra->setValue(200);
    EXPECT_EQ(gui->sldNCNTetra->maxValue(), 200);
}
