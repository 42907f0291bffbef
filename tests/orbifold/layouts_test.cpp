/*
 * Checks where chords are placed: the ring formula with its speed and change rules, then the
 * manager that picks the cube or the ring and glides between them. The ring tests build states
 * from known basis components, so the expected points can be worked out by hand. Two manager tests
 * run 0.25 s frames with a projector in the scene, because changed fields are noticed and glides
 * advance in the frame loop. Counters on the change events show which layout is being relayed, so
 * the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "orbifold_fixture.hpp"
#include "rooms/orbifold/chord_layout.hpp"
#include "rooms/orbifold/layout_manager.hpp"

using namespace museum;
using engine::Vector3;
using orbifold_test::MakeState;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A point with the given basis components s, u1, u2, u3.
OrbifoldState OnBasis(float s, float u1 = 0, float u2 = 0, float u3 = 0) {
    // The basis is orthonormal, so each component can be set here without disturbing the other
    // three. The notes stay 0,0,0,0 throughout, which leaves the coordinates as the one thing that
    // moves the point.
    std::vector<float> c(4);
    for (int k = 0; k < 4; ++k)
        c[k] = s * RingRadialLayout::BasisESum[k] + u1 * RingRadialLayout::BasisH1[k] +
               u2 * RingRadialLayout::BasisH2[k] + u3 * RingRadialLayout::BasisH3[k];
    return MakeState({0, 0, 0, 0}, c);
}

Vector3 OnCircle(float radius, float degrees) {
    // Degrees run from +x towards +z in the horizontal plane: 0 gives (radius, 0, 0) and 90 gives
    // (0, 0, radius).
    float a = degrees * 3.14159265f / 180;
    return {radius * std::cos(a), 0, radius * std::sin(a)};
}
}  // namespace

TEST(RingRadialLayout, TheSumGivesTheAngleAndTheCrossSectionTheOffsets) {
    RingRadialLayout ring;
    // One turn is 24 units of s, so a unit is 360 / 24 = 15 degrees; s = 5.5 lands at 82.5.
    for (float s : {0.0f, 1.0f, 5.5f, 13.0f, 23.5f}) {
        OrbifoldState st = OnBasis(s);
        ExpectNear(ring.GetPosition(&st), OnCircle(10, s * 15));
    }
    OrbifoldState s0 = OnBasis(0), s24 = OnBasis(24), sm1 = OnBasis(-1), s48 = OnBasis(48);
    ExpectNear(ring.GetPosition(&s24), ring.GetPosition(&s0));
    ExpectNear(ring.GetPosition(&s48), ring.GetPosition(&s0));
    // Negative sums wrap as well: -1 gives -15 degrees, the same place as 345.
    ExpectNear(ring.GetPosition(&sm1), OnCircle(10, 345));

    // u1 pushes outwards, u2 up, u3 (weighted) along the tangent; spin pi/2 turns the section.
    OrbifoldState st = OnBasis(6, 0.5f, 0.25f, 2);  // angle 90: radial +z, tangent -x
    ring.shapeScale = 2;
    ring.h3Weight = 0.5f;
    // Radially 10 + 2 * 0.5 = 11, upwards 2 * 0.25 = 0.5, along the tangent 0.5 * 2 = 1. The
    // tangent part takes h3Weight but not shapeScale, or x would be -2.
    ExpectNear(ring.GetPosition(&st), {-0.5f * 2, 2 * 0.25f, 10 + 2 * 0.5f});
    // The slider counts whole turns, so 0.25 is pi/2. The u1 offset now points up (y = 1) and the
    // u2 offset inwards (z = 10 - 0.5 = 9.5), while the tangent part stays at -1.
    ring.SetInternalSpinFromSlider(0.25f);
    EXPECT_NEAR(ring.InternalSpinRadians(), 3.14159265f / 2, 1e-6f);
    ExpectNear(ring.GetPosition(&st), {-1, 2 * 0.5f, 10 - 2 * 0.25f});

    // World rotation comes last and turns the finished point about the origin, radius included.
    ring.SetWorldRotation({0, 90, 0});
    ExpectNear(ring.GetPosition(&st), engine::Euler(0, 90, 0) * Vector3(-1, 1, 9.5f));

    // A state with fewer than four coordinates falls back to exactly the origin, as does a null
    // state.
    OrbifoldState shortCoords = MakeState({0, 0, 0, 0}, {1, 2, 3});
    EXPECT_EQ(ring.GetPosition(&shortCoords), Vector3(0, 0, 0));
    EXPECT_EQ(ring.GetPosition(nullptr), Vector3(0, 0, 0));
}

TEST(RingRadialLayout, WorldRotationSpeedsUpByAFifthToItsCapAndTurnsTheRing) {
    // The capture has to exist before the loop starts, since the basis check and the ready line
    // are logged while the ring starts up.
    engine::LogCapture log;
    engine::TestLoop loop(0.25f);
    RingRadialLayout* ring = nullptr;
    loop.start({{"S", [&](engine::Scene&) { ring = engine::GameObject::Create("ring")->AddComponent<RingRadialLayout>(); }}});
    loop.step(1);
    EXPECT_TRUE(log.contains("[RingRadialLayout] Basis orthonormality check passed (all norms 1, all cross-dots 0)."));
    EXPECT_TRUE(log.contains("[RingRadialLayout] Ready. Period P=24, R=10, shapeScale=1, h3Weight=0."));
    EXPECT_EQ(log.messages(engine::LogType::Warning).size(), 0u);

    int events = 0;
    ring->OnLayoutParamChanged.add([&] { ++events; });
    // The first press gives 5 and each further one multiplies by 1.2. After 25.798902 the next
    // would be about 30.96, so it is held at 30.
    const float expected[] = {5, 6, 7.2f, 8.64f, 10.368f, 12.4416f, 14.92992f, 17.915904f, 21.499085f, 25.798902f, 30, 30};
    for (float v : expected) {
        ring->AccelWorldRotationY(+1);
        EXPECT_NEAR(ring->WorldRotationVelocity().y, v, 1e-3f);
    }
    // Pressing the other way drops the 30 built up and begins again at 5 in the new direction.
    ring->AccelWorldRotationY(-1);
    EXPECT_FLOAT_EQ(ring->WorldRotationVelocity().y, -5);
    // AccelSpeed only works out the next speed; the velocity is still -5 for the frames below.
    EXPECT_FLOAT_EQ(ring->AccelSpeed(-5, -1), -6);
    EXPECT_EQ(events, 0);  // pressing changes the speed, turning happens per frame

    loop.step(4);  // -5 degrees a second for one second, one event a frame
    EXPECT_NEAR(ring->WorldRotation().y, -5, 1e-4f);
    EXPECT_EQ(events, 4);
    // Stopping clears the speed but keeps the angle reached, and a ring at rest raises no events.
    ring->StopAllWorldRotations();
    loop.step(2);
    EXPECT_EQ(events, 4);
    EXPECT_NEAR(ring->WorldRotation().y, -5, 1e-4f);

    // Neither a turn of a millionth of a degree nor setting the spin to the 0 it already has
    // counts as a change. The reset from -5 does.
    ring->SetWorldRotation(ring->WorldRotation() + Vector3(1e-6f, 0, 0));
    ring->SetInternalSpinFromSlider(0);
    EXPECT_EQ(events, 4);
    ring->ResetWorldRotation();
    EXPECT_EQ(events, 5);

    // The parameter watch: once per changed frame.
    ring->ringRadius = 12;
    ring->h3Weight = 0.3f;
    // Plain field writes raise nothing by themselves; the next frame compares the values and
    // reports both edits as one event.
    loop.step(1);
    EXPECT_EQ(events, 6);
    loop.step(1);
    EXPECT_EQ(events, 6);
}

namespace {
struct ManagerScene {
    engine::TestLoop loop{0.25f};
    OrbifoldProjector* projector = nullptr;
    LayoutManager* manager = nullptr;
    ManagerScene() {
        loop.start({{"S", [this](engine::Scene&) {
                         projector = engine::GameObject::Create("OrbifoldProjector")->AddComponent<OrbifoldProjector>();
                     }}});
        // Called once the scene with the projector is running, then stepped once so the new
        // manager can start.
        manager = LayoutManager::GetOrCreate();
        loop.step(1);
    }
    // The cast is unchecked, so it holds only while the ring slot contains a RingRadialLayout, as
    // it does in the manager made here.
    RingRadialLayout* ring() const { return static_cast<RingRadialLayout*>(manager->ringLayout.get()); }
};
}  // namespace

TEST(LayoutManager, GetOrCreateMakesTheAutoManagerWithTheCubeActive) {
    ManagerScene scene;
    LayoutManager* m = scene.manager;
    EXPECT_EQ(m->gameObject()->name(), "LayoutManager (auto)");
    EXPECT_EQ(LayoutManager::GetOrCreate(), m);
    EXPECT_EQ(LayoutManager::Instance, m);
    EXPECT_EQ(LayoutManager::LayoutNameOf(m->Active()), "Cube");
    EXPECT_EQ(LayoutManager::LayoutNameOf(m->ringLayout.get()), "RingRadial");
    EXPECT_EQ(LayoutManager::LayoutNameOf(nullptr), "(none)");
    EXPECT_FALSE(m->IsRing());
    EXPECT_EQ(m->ActiveType(), LayoutManager::LayoutType::Cube);

    OrbifoldState st = MakeState({0, 4, 7, 11}, {1, 2, 3, 0});
    ExpectNear(m->GetPosition(&st), scene.projector->ProjectTo3D(st.coord4D));
    OrbifoldState shortCoords = MakeState({0, 0, 0, 0}, {1, 2, 3});
    engine::LogCapture log;
    EXPECT_EQ(m->GetPosition(&shortCoords), Vector3(0, 0, 0));
    EXPECT_TRUE(log.contains("[OrbifoldProjector] Invalid coord4D"));

    // Exactly one relay on the active layout: one projector change, one layout change.
    int changed = 0;
    m->OnLayoutChanged.add([&] { ++changed; });
    // The projector notices the new angle on the next frame. A doubled subscription would show up
    // here as a count of 2.
    scene.projector->angleZW = 30;
    scene.loop.step(1);
    EXPECT_EQ(changed, 1);
    // The inactive ring raises nothing.
    scene.ring()->ringRadius = 3;
    scene.ring()->SetWorldRotation({10, 0, 0});
    scene.loop.step(1);
    EXPECT_EQ(changed, 1);

    // Switching to the active layout does nothing and says nothing.
    log.clear();
    m->SwitchTo(LayoutManager::LayoutType::Cube);
    EXPECT_FALSE(m->IsTransitioning());
    EXPECT_TRUE(log.entries().empty());
}

TEST(LayoutManager, ATransitionGlidesEveryChordAndRefusesASecondSwitch) {
    ManagerScene scene;
    LayoutManager* m = scene.manager;
    // Without easing, t is simply elapsed time over duration, so 0.25 s frames give 0.25, 0.5,
    // 0.75 and 1.
    m->useEaseInOut = false;
    m->transitionDuration = 1;
    std::vector<float> ts;
    m->OnLayoutTransitioning.add([&](ChordLayout* from, ChordLayout* to, float t) {
        EXPECT_EQ(from, m->cubeLayout.get());
        EXPECT_EQ(to, m->ringLayout.get());
        ts.push_back(t);
    });
    int changed = 0;
    m->OnLayoutChanged.add([&] { ++changed; });
    OrbifoldState st = MakeState({0, 4, 7, 11}, {-2.2f, -0.4f, 0.4f, 2.2f});
    // Both end points are taken from the layouts themselves, because the manager returns a blend
    // of the two once the glide begins.
    const Vector3 cubeAt = m->cubeLayout->GetPosition(&st), ringAt = m->ringLayout->GetPosition(&st);

    engine::LogCapture log;
    m->ToggleLayout();
    // The cube stays active until the glide ends, so the second toggle asks for the ring again and
    // is turned down.
    m->ToggleLayout();
    EXPECT_TRUE(log.contains("[LayoutManager] Transition Cube→RingRadial started, duration=1s, ease=False."));
    EXPECT_EQ(log.count("[LayoutManager] SwitchTo(RingRadial) ignored — transition already in progress."), 1);
    EXPECT_EQ(log.count("started"), 1);
    EXPECT_TRUE(m->IsTransitioning());
    // The first slice runs inside ToggleLayout, before any frame is stepped.
    ASSERT_EQ(ts.size(), 1u);
    EXPECT_FLOAT_EQ(ts[0], 0.25f);
    ExpectNear(m->GetPosition(&st), cubeAt + (ringAt - cubeAt) * 0.25f);

    scene.loop.step(1);
    ExpectNear(m->GetPosition(&st), cubeAt + (ringAt - cubeAt) * 0.5f);
    // A projector change during the transition still reaches the manager through the cube.
    scene.projector->worldScale = 5;
    // Two of these four frames finish the glide; the other two show that no further t values
    // follow.
    scene.loop.step(4);
    EXPECT_EQ(ts, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(m->IsTransitioning());
    EXPECT_TRUE(m->IsRing());
    EXPECT_EQ(m->ActiveType(), LayoutManager::LayoutType::RingRadial);
    EXPECT_TRUE(log.contains("[LayoutManager] Transition complete."));
    EXPECT_EQ(changed, 2);  // the projector change, then the finished transition
    ExpectNear(m->GetPosition(&st), ringAt);

    // Now only the ring is relayed.
    scene.projector->angleXW = 20;
    scene.loop.step(1);
    // The ring ignores the projector and the cube is no longer listened to, so the count stays
    // put. Turning the ring below is reported at once, without a frame.
    EXPECT_EQ(changed, 2);
    scene.ring()->SetWorldRotation({0, 45, 0});
    EXPECT_EQ(changed, 3);

    // The eased curve: a = 0.25 gives 0.15625, a = 0.5 gives 0.5.
    m->useEaseInOut = true;
    m->transitionDuration = 2;
    ts.clear();
    // The earlier listener expects cube to ring and would fail on the way back.
    m->OnLayoutTransitioning.clear();
    m->OnLayoutTransitioning.add([&](ChordLayout*, ChordLayout*, float t) { ts.push_back(t); });
    m->ToggleLayout();
    scene.loop.step(8);
    ASSERT_EQ(ts.size(), 8u);
    // With 2 s each frame adds 0.125, so ts[1] is a = 0.25: 3a² - 2a³ = 0.1875 - 0.03125 =
    // 0.15625.
    EXPECT_FLOAT_EQ(ts[1], 0.15625f);
    EXPECT_FLOAT_EQ(ts[3], 0.5f);
    EXPECT_FLOAT_EQ(ts.back(), 1.0f);
    EXPECT_FALSE(m->IsRing());
}

TEST(LayoutManager, AnEmptySlotIsWarnedAndTheActiveLayoutStays) {
    engine::TestLoop loop;
    LayoutManager* m = nullptr;
    CubeLayout* cube = nullptr;
    loop.start({{"S", [&](engine::Scene&) {
                     auto* go = engine::GameObject::Create("Layouts");
                     m = go->AddComponent<LayoutManager>();
                     cube = go->AddComponent<CubeLayout>();
                     // Only the cube slot is wired; the ring slot is left empty on purpose.
                     m->cubeLayout = cube;
                     m->activeLayout = cube;
                 }}});
    loop.step(1);
    // Opened after startup, so the single warning counted below belongs to the switch.
    engine::LogCapture log;
    m->SwitchTo(LayoutManager::LayoutType::RingRadial);
    EXPECT_TRUE(log.contains("[LayoutManager] Cannot switch to RingRadial — layout slot unwired."));
    EXPECT_EQ(log.messages(engine::LogType::Warning).size(), 1u);
    EXPECT_FALSE(m->IsTransitioning());
    EXPECT_EQ(m->Active(), cube);
    // No projector: the cube places every chord at the origin.
    OrbifoldState st = MakeState({0, 4, 7, 11}, {1, 2, 3, 0});
    EXPECT_EQ(m->GetPosition(&st), Vector3(0, 0, 0));
}
