// The pi edition's view anchors: flights, the double tap's cycle and the next and previous
// anchor by height.
#include "edition_pi_fixture.hpp"
#include "engine/ui/selectable.hpp"

using namespace pieditiontest;

namespace {

class PiAnchorFlyTest : public PiCameraTest {
protected:
    // Anchors at heights 0, 20, an empty slot, and 10, each looking along +z from x = 0, z = -20.
    void StartWithAnchors() {
        Start({0, 5, -10}, {0, 5, 0}, [this] {
            fly = input->gameObject()->AddComponent<Apk_PiAnchorFly>();
            for (float y : {0.0f, 20.0f, -1.0f, 10.0f}) {
                if (y < 0) {
                    fly->anchors.push_back(nullptr);
                    continue;
                }
                Transform* a = GameObject::Create("Anchor")->transform();
                a->setPosition({0, y, -20});
                fly->anchors.push_back(a);
            }
            GameObject* b = GameObject::Create("Button");
            fly->anchorButtons = {nullptr, b->AddComponent<ui::Button>()};
        });
    }
    float height() const { return camera()->position().y; }
    void Arrive() { loop.runFor(1.1); }
    Apk_PiAnchorFly* fly = nullptr;
};

}  // namespace

TEST_F(PiAnchorFlyTest, ADoubleTapCyclesTheAnchorsFromTheFirstAndSkipsEmptySlots) {
    StartWithAnchors();
    EXPECT_EQ(fly->orbitController.get(), input) << "found on its own";
    const float expected[] = {0, 20, 10, 0};
    for (float y : expected) {
        Tap({300, 300});
        Tap({300, 300});
        Arrive();
        EXPECT_NEAR(height(), y, 1e-3f);
    }
    EXPECT_EQ(fly->_presetCycleIndex, 0);
    // An anchor button flies without moving the cycle.
    fly->anchorButtons[1]->onClick.Invoke();
    Arrive();
    EXPECT_NEAR(height(), 20, 1e-3f);
    EXPECT_EQ(fly->_presetCycleIndex, 0);
    // Out of range and empty slots do nothing.
    fly->FlyTo(2);
    fly->FlyTo(7);
    fly->FlyTo(-1);
    EXPECT_FALSE(fly->_flying.running());
}

TEST_F(PiAnchorFlyTest, NextAndPreviousGoByHeightAndWrapAtBothEnds) {
    StartWithAnchors();
    struct Case { float from; bool next; float to; };
    const Case cases[] = {
        {5, true, 10},    {10.3f, true, 20}, {25, true, 0},   // above the highest: the lowest
        {15, false, 10},  {9.7f, false, 0},  {-3, false, 20}, // below the lowest: the highest
    };
    for (const Case& c : cases) {
        camera()->setPosition({0, c.from, -15});
        c.next ? fly->FlyNext() : fly->FlyPrev();
        Arrive();
        EXPECT_NEAR(height(), c.to, 1e-3f) << "from " << c.from << (c.next ? " next" : " previous");
    }
}

TEST_F(PiAnchorFlyTest, AFlightEasesStopsAtATouchAndLeavesThePivotAtTheAnchorsHeight) {
    StartWithAnchors();
    fly->FlyTo(1);   // from (0, 5, -10) to (0, 20, -20)
    loop.runFor(0.5);
    const float mid = height();
    EXPECT_GT(mid, 5.5f);
    EXPECT_LT(mid, 19.5f);
    SI::TouchDown(1, {300, 300});
    loop.step();
    EXPECT_FALSE(fly->_flying.running()) << "stopped where it was";
    const Vector3 stoppedAt = camera()->position();
    loop.step(5);
    EXPECT_LT(Distance(camera()->position(), stoppedAt), 1e-4f) << "the still finger holds the camera";
    EXPECT_EQ(input->Pivot(), Vector3(0, 20, 0));
    EXPECT_NEAR(input->_distance, Magnitude(stoppedAt - Vector3(0, 20, 0)), 1e-3f);
    // The next drag turns about the anchor's height from where the flight stopped.
    SI::TouchMove(1, {340, 300});
    loop.step();
    EXPECT_NEAR(Magnitude(camera()->position() - Vector3(0, 20, 0)), input->_distance, 1e-3f);
    EXPECT_NEAR(camera()->position().y, stoppedAt.y, 1e-3f);
    SI::TouchUp(1);
    loop.step();

    // With no duration the flight arrives at once; a new flight replaces the running one.
    fly->flyDuration = 0;
    fly->FlyTo(3);
    EXPECT_NEAR(height(), 10, 1e-3f);
    EXPECT_EQ(input->Pivot(), Vector3(0, 10, 0));
    fly->flyDuration = 1;
    fly->FlyTo(0);
    loop.step(3);
    fly->FlyTo(1);
    Arrive();
    EXPECT_NEAR(height(), 20, 1e-3f);
    EXPECT_LT(Angle(camera()->rotation(), fly->anchors[1]->rotation()), 0.01f);
}
