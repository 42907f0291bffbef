// The circle's orientation: in a headset a smooth move between the upright and the flat
// anchor; in flat mode the spin gag, which ignores further presses and ends upright.
#include <gtest/gtest.h>

#include "compass_fixture.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "engine/xr/xr.hpp"
#include "frame/records/session_recorders.hpp"

using namespace museum;
using namespace compass_test;
using Orientation = CompassController::Orientation;

namespace {

struct GagCounter : ICompassSessionRecorder {
    int gags = 0;
    void RecordModeUsed(const std::string&) override {}
    void RecordGISChain() override {}
    void RecordWFScale() override {}
    void RecordOrientationGag() override { ++gags; }
};

float AngleTo(const engine::Transform* t, const engine::Quaternion& q) { return engine::Angle(t->rotation(), q); }

}  // namespace

TEST(CompassOrientation, InFlatModeAPressPlaysTheSpinGagIgnoresPressesAndEndsUpright) {
    GagCounter rec;
    ICompassSessionRecorder::Current = &rec;
    Circle c;
    CompassController* ctl = c.controller();
    ASSERT_TRUE(CompassController::IsFlatBuild());
    engine::Transform* ring = c.room.ring;
    // The ring stands somewhere else before the gag; the gag ends at the upright anchor.
    ring->setPosition(ring->position() + engine::Vector3(1, 2, 3));
    const engine::Quaternion r0 = ring->rotation();

    ctl->SetOrientation(Orientation::Horizontal);
    ASSERT_TRUE(ctl->SpinGagRunning());
    EXPECT_EQ(rec.gags, 1);
    c.loop.runFor(1.6);
    EXPECT_NEAR(AngleTo(ring, r0), 45, 2);   // the tilt is eased: half-way at half the phase
    ctl->SetOrientation(Orientation::Vertical);
    ctl->SetOrientation(Orientation::Horizontal);
    EXPECT_EQ(rec.gags, 1);
    c.loop.runFor(1.6);
    EXPECT_NEAR(AngleTo(ring, r0), 90, 1);
    c.loop.runFor(1.6);   // half the spin about the vertical
    EXPECT_NEAR(AngleTo(ring, engine::AngleAxis(180, engine::Vec3::up) * engine::AngleAxis(90, engine::Vec3::right) * r0),
                0, 6);
    EXPECT_EQ(ctl->orientation(), Orientation::Vertical);
    c.loop.runFor(4.6);
    EXPECT_TRUE(ctl->SpinGagRunning());
    c.loop.runFor(0.4);
    EXPECT_FALSE(ctl->SpinGagRunning());
    EXPECT_FALSE(ctl->OrientationRoutineHeld());
    EXPECT_LT(engine::Distance(ring->position(), c.room.verticalAnchor->position()), 1e-5f);
    EXPECT_LT(AngleTo(ring, c.room.verticalAnchor->rotation()), 0.01f);
    EXPECT_EQ(ctl->orientation(), Orientation::Vertical);
    // A new press plays it again.
    ctl->SetOrientation(Orientation::Horizontal);
    EXPECT_TRUE(ctl->SpinGagRunning());
    EXPECT_EQ(rec.gags, 2);
    ICompassSessionRecorder::Current = nullptr;
}

TEST(CompassOrientation, InAHeadsetAMoveEndsExactlyAtTheFlatAnchorAfterItsDuration) {
    engine::xr::ScriptedXR::SetDisplayRunning(true);
    Circle c;
    CompassController* ctl = c.controller();
    ASSERT_FALSE(CompassController::IsFlatBuild());
    engine::Transform* ring = c.room.ring;
    const engine::Transform* flat = c.room.horizontalAnchor;
    ctl->SetOrientation(Orientation::Horizontal);
    EXPECT_EQ(ctl->orientation(), Orientation::Horizontal);
    EXPECT_FALSE(ctl->SpinGagRunning());
    c.loop.runFor(1.0);
    // Half-way in time is half-way in place (the easing is symmetric).
    const engine::Vector3 mid = (c.room.verticalAnchor->position() + flat->position()) * 0.5f;
    EXPECT_LT(engine::Distance(ring->position(), mid), 0.2f);
    c.loop.runFor(0.9);
    EXPECT_GT(engine::Distance(ring->position(), flat->position()), 1e-4f);
    c.loop.runFor(0.12);
    EXPECT_EQ(ring->position(), flat->position());
    EXPECT_LT(AngleTo(ring, flat->rotation()), 1e-3f);
    // The labels took the flat offsets: every one straight up from its quark.
    for (int pc = 0; pc < 12; ++pc) {
        const engine::Vector3 p = c.quark(pc)->labelRoot->transform()->localPosition();
        EXPECT_NEAR(p.x, 0, 1e-5f);
        EXPECT_NEAR(p.y, 4, 1e-5f);
    }

    // And back up, a new request stopping the one under way.
    ctl->SetOrientation(Orientation::Vertical);
    c.loop.runFor(0.5);
    ctl->SetOrientation(Orientation::Horizontal);
    ctl->SetOrientation(Orientation::Vertical);
    c.loop.runFor(2.1);
    EXPECT_EQ(ring->position(), c.room.verticalAnchor->position());

    // Without the flat anchor the orientation is recorded but nothing moves.
    ctl->circleHorizontalAnchor = nullptr;
    ctl->SetOrientation(Orientation::Horizontal);
    c.loop.runFor(2.5);
    EXPECT_EQ(ctl->orientation(), Orientation::Horizontal);
    EXPECT_EQ(ring->position(), c.room.verticalAnchor->position());
    engine::xr::ScriptedXR::SetDisplayRunning(false);
    engine::xr::Reset();
}
