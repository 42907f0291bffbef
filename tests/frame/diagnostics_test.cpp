/*
 * Steps the input read-out once with its flag off and once with it on, comparing the whole text
 * each time, then once with its text element gone.
 */
#include "engine/core/test_loop.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/rig/debug_ovr_inputs.hpp"
#include <gtest/gtest.h>

using namespace engine;
using namespace museum;

TEST(DebugOVRInputs, ShowsTheInputRecordsWhileAskedAndIsEmptyOtherwise) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* cam = GameObject::Create("Main Camera");
    DebugOVRInputs* diag = PlaceDebugOVRInputs(cam->transform());
    TextMesh* text = diag->OVRText.get();
    // Put in by hand, so the empty string after the step shows that the component clears old text.
    text->setText("stale");
    Vodavi::showDebugOVR = false;
    loop.step();
    EXPECT_EQ(text->text(), "");

    auto* player = GameObject::Create("Player");
    player->transform()->setPosition({1, 2, 3});
    player->transform()->setEulerAngles({0, 270, 0});
    Vodavi::root = player->transform();
    Vodavi::lastButtonName = "Card 7";
    Vodavi::whoIsDownABXY = "A";
    Vodavi::whoIsDown1234 = "1";
    // Six values go in, but the expected text ends at j4: the sixth is not shown.
    Vodavi::joyValues = {"j0", "j1", "j2", "j3", "j4", "j5"};
    Vodavi::showDebugOVR = true;
    loop.step();
    EXPECT_EQ(text->text(),
              "**Debug OVR ** : ->Small Menu to Exit\n\nLast Button: Card 7\nOVR Inputs:\nA\n1\n\nj0 - j1\nj2 - j3\nj4\n"
              "Root: (1.00, 2.00, 3.00) - (0.00, 270.00, 0.00)\n");

    // Without its text element it writes nothing and does not fail.
    diag->OVRText = nullptr;
    loop.step();
}
