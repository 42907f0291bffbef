// The boards of the middle gallery as the visitor first sees them at 1280 x 720: every line of
// the status board (the mode's caption, the rain, the digit and its note) and the interval
// board's countdown are read on the screen, above and beside the menu.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_scene.hpp"
#include "support/visitor_room.hpp"
#include "support/world_labels.hpp"

using namespace engine;

TEST(PiBoards, EveryLineIsReadClearOfTheMenuOnceADigitHasFallen) {
    roomtest::VisitorRoom visit(13, "13Pi", museum::BuildPiScene);
    visit.loop.step(5);
    auto* gm = FindObjectOfType<museum::GameManagerPI>();
    ASSERT_TRUE(gm && gm->statusText && gm->statusTextMode && gm->texttogo);
    // The status head grows to its three lines with the first digit.
    ASSERT_TRUE(visit.loop.runUntil([&] { return gm->statusText->lines().size() >= 3; }, 60 * 30));
    const Camera* cam = Camera::main();
    const testsupport::ScreenBox menu = testsupport::MenuBox(*cam);
    ASSERT_FALSE(menu.empty());
    for (TextMesh* t : {gm->statusTextMode.get(), gm->statusText.get(), gm->texttogo.get()}) {
        const testsupport::ScreenBox box = testsupport::GlyphBox(*cam, *t);
        EXPECT_TRUE(box.inside(1280, 720)) << t->text();
        EXPECT_EQ(box.overlap(menu), 0) << t->text() << " behind the menu";
        EXPECT_GE(testsupport::EmPixels(*cam, *t), 11) << t->text();
    }
}
