// The panel of the room's keys as the visitor first sees it at 1280 x 720: every key's name,
// dim or lit, is large enough to read, on the screen and clear of the menu.
#include <gtest/gtest.h>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"
#include "rooms/voices/voices_scene.hpp"
#include "support/visitor_room.hpp"
#include "support/world_labels.hpp"

using namespace engine;

TEST(VoicesKeyPanel, EveryKeysNameIsReadOnTheScreenBesideTheMenu) {
    roomtest::VisitorRoom visit(10, "10Voices", museum::BuildVoicesScene);
    visit.loop.step(10);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    GameObject* panel = GameObject::Find("canvasHotkeys");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    const testsupport::ScreenBox menu = testsupport::MenuBox(*cam);
    ASSERT_FALSE(menu.empty());
    int names = 0;
    for (ui::Text* t : panel->GetComponentsInChildren<ui::Text>(true)) {
        ++names;
        const testsupport::ScreenBox box = testsupport::RectBox(*cam, t->gameObject());
        EXPECT_GE(testsupport::EmPixels(*cam, *t), 11) << t->gameObject()->name();
        EXPECT_TRUE(box.inside(1280, 720)) << t->gameObject()->name();
        EXPECT_EQ(box.overlap(menu), 0) << t->gameObject()->name() << " behind the menu";
    }
    EXPECT_EQ(names, 56) << "a dim and a lit name for each of the 28 keys";
}
