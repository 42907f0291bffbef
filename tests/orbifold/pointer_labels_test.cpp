// The interaction manager driving the real renderer: what a click, a long press, a hover
// and its linger do to the chord labels.
#include <gtest/gtest.h>

#include "engine/render/text_mesh.hpp"
#include "room_fixture.hpp"
#include "rooms/orbifold/chord_interaction_manager.hpp"

using namespace museum;
using orbifold_test::Room;
using orbifold_test::RoomOptions;

namespace {

struct PointedRoom {
    ChordInteractionManager* m = nullptr;
    Room room{RoomOptions{.extra = [this](Room& r) {
        m = engine::GameObject::Create("ChordInteractionManager")->AddComponent<ChordInteractionManager>();
        m->orbifoldRenderer = r.renderer;
    }}};
    OrbifoldRenderer& r() { return *room.renderer; }

    bool Shown(int id) { return r().Label(id)->gameObject()->activeSelf(); }
    float Scale(int id) { return r().Label(id)->transform()->localScale().x; }
    engine::Color Colour(int id) { return r().Label(id)->color; }
    void Press(int id, double seconds) {
        m->OnPointerPress(id);
        room.loop.runFor(seconds);
        m->OnPointerRelease(id);
    }
};

}  // namespace

TEST(OrbifoldPointerLabels, ClicksAndLongPressesShowOnTheLabels) {
    PointedRoom p;
    ASSERT_TRUE(p.r().IsBuilt());
    EXPECT_EQ(p.r().interaction.get(), p.m);  // the manager hands itself to its renderer
    const int doubled = p.room.Id({0, 0, 4, 7});
    ASSERT_GE(doubled, 0);
    ASSERT_FALSE(p.Shown(doubled));

    // A click pins and selects: enlarged; a second click leaves it pinned at the normal size.
    p.Press(doubled, 0.2);
    EXPECT_TRUE(p.Shown(doubled));
    EXPECT_EQ(p.Scale(doubled), 2.0f);
    p.Press(doubled, 0.2);
    EXPECT_TRUE(p.Shown(doubled));
    EXPECT_EQ(p.Scale(doubled), 1.0f);

    // Hidden by a filter, the pinned chord keeps a grey label; unpinned by a long press, none.
    p.r().SetRedundancyFilter(0);
    ASSERT_EQ(p.r().GetCachedTier(doubled), 4);
    EXPECT_TRUE(p.Shown(doubled));
    EXPECT_EQ(p.Colour(doubled), engine::Color(0.5f, 0.5f, 0.5f, 1));
    p.Press(doubled, 0.6);
    EXPECT_FALSE(p.m->IsPinned(doubled));
    EXPECT_FALSE(p.Shown(doubled));
}

TEST(OrbifoldPointerLabels, HoverEnlargesOnlyWithHoverLabelsOnAndLingersASecond) {
    PointedRoom p;
    const int far = p.room.Id({1, 3, 6, 8});
    ASSERT_FALSE(p.Shown(far));

    p.r().HoverLabelEnabled = false;
    p.m->OnPointerEnter(far);
    EXPECT_FALSE(p.Shown(far));
    p.m->OnPointerExit(far);
    p.room.loop.runFor(1.2);

    p.r().HoverLabelEnabled = true;
    p.m->OnPointerEnter(far);
    EXPECT_TRUE(p.Shown(far));
    EXPECT_EQ(p.Scale(far), 2.0f);
    // Away and back within the second: enlarged throughout, also past the first end time.
    p.m->OnPointerExit(far);
    p.room.loop.runFor(0.6);
    EXPECT_EQ(p.Scale(far), 2.0f);
    p.m->OnPointerEnter(far);
    p.room.loop.runFor(0.6);
    EXPECT_TRUE(p.Shown(far));
    EXPECT_EQ(p.Scale(far), 2.0f);
    // A full redraw during the linger keeps it too; at its end the label goes.
    p.m->OnPointerExit(far);
    p.room.loop.runFor(0.5);
    p.r().RefreshAllNodeLabels();
    EXPECT_TRUE(p.Shown(far));
    p.room.loop.runFor(0.6);
    EXPECT_FALSE(p.Shown(far));
    EXPECT_EQ(p.Scale(far), 1.0f);
}
