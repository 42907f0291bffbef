// The compass edition's fingers on the quarks, and its quit: the spin, the goodbye word, the
// flush of the session record and the end of the application.
#include <gtest/gtest.h>

#include <cmath>

#include "edition_compass_fixture.hpp"
#include "engine/core/time.hpp"
#include "rooms/compass/christoffel_word_display.hpp"

using namespace quasteltest;

namespace {

// Clicks of each quark, counted through the selector's state changes would mix the two pilots:
// the interval-system slots say which quarks were chosen, in order.
std::vector<int> Chosen() {
    std::vector<int> pcs;
    for (CompassQuark* q : {Edition::gis()->QuarkA.get(), Edition::gis()->QuarkB.get(), Edition::gis()->QuarkC.get()})
        if (q) pcs.push_back(q->pitchClass);
    return pcs;
}

// Frames until the application is asked to quit, at most `limit`.
int FramesToQuit(TestLoop& loop, int limit) {
    for (int i = 1; i <= limit; ++i) {
        loop.step();
        if (Application::quitRequested()) return i;
    }
    return -1;
}

}  // namespace

TEST(QuastelTouch, HoverFollowsTheFingerAndEachTouchClicksAtMostTheFirstQuarkItMeets) {
    Edition e;
    auto* touch = Camera::main()->gameObject()->GetComponent<Apk_CompassTouchInput>();
    ASSERT_NE(touch, nullptr);
    const Vector2 empty = (Edition::at(Edition::quark(0)) + Edition::at(Edition::quark(6))) / 2.0f;   // the middle

    // Landing on empty space and sliding onto C clicks C once; sliding on to D clicks nothing.
    SI::TouchDown(1, empty);
    e.loop.step(2);
    EXPECT_EQ(touch->hovered(), nullptr);
    SI::TouchMove(1, Edition::at(Edition::quark(0)));
    e.loop.step(2);
    EXPECT_EQ(touch->hovered(), Edition::quark(0));
    EXPECT_TRUE(Edition::quark(0)->IsHovered());
    EXPECT_EQ(Chosen(), std::vector<int>{0});
    SI::TouchMove(1, Edition::at(Edition::quark(2)));
    e.loop.step(2);
    EXPECT_EQ(touch->hovered(), Edition::quark(2));
    EXPECT_FALSE(Edition::quark(0)->IsHovered());
    EXPECT_EQ(Chosen(), std::vector<int>{0}) << "one click per touch";
    SI::TouchUp(1);
    e.loop.step(2);
    EXPECT_EQ(touch->hovered(), nullptr);
    EXPECT_FALSE(touch->clickHeld());

    // Taps build the system; a touch that began on the panel clicks nothing it slides onto.
    e.tap(Edition::at(Edition::quark(4)));
    EXPECT_EQ(Chosen(), (std::vector<int>{0, 4}));
    SI::TouchDown(1, Edition::at(Edition::button("TabPilot")));
    e.loop.step(2);
    EXPECT_TRUE(touch->clickHeld());
    SI::TouchMove(1, Edition::at(Edition::quark(7)));
    e.loop.step(3);
    EXPECT_EQ(Chosen(), (std::vector<int>{0, 4})) << "a touch that has been over the panel";
    SI::TouchUp(1);
    e.loop.step(2);
    e.tap(Edition::at(Edition::quark(7)));
    EXPECT_EQ(Chosen(), (std::vector<int>{0, 4, 7}));
}

TEST(QuastelQuit, WithoutAnalyticsTheRingSpinsAboutTheLineOfSightSaysByeAndTheAppEndsAfterOneAndAHalfSeconds) {
    Edition e([] {
        if (auto* a = FindObjectOfType<Apk_Analytics>()) DestroyImmediate(a->gameObject());
    });
    ASSERT_EQ(Apk_Analytics::Instance(), nullptr);
    e.press("TabHelp");
    Apk_HelpTabButtons* help = Edition::help();
    Transform* ring = help->quarkRing.get();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(help->christoffelDisplay.get(), FindObjectOfType<ChristoffelWordDisplay>());
    const float before = ring->eulerAngles().z;
    const double pressedAt = Time::timeAsDouble();
    e.press("Quit");
    EXPECT_TRUE(help->quitSpinning());
    EXPECT_EQ(FindObjectOfType<ChristoffelWordDisplay>()->wordText->text(), "Bye...");
    e.loop.runFor(0.5);
    const float turned = std::fmod(ring->eulerAngles().z - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 45, 3) << "90 degrees a second about the camera's forward axis";
    EXPECT_NEAR(ring->eulerAngles().x, 0, 0.01f);
    EXPECT_FALSE(Application::quitRequested());
    ASSERT_GT(FramesToQuit(e.loop, 200), 0);
    EXPECT_NEAR(Time::timeAsDouble() - pressedAt, 1.5, 0.05);
}

TEST(QuastelQuit, WithTheCompassAnalyticsTheAppEndsAsSoonAsTheirFlushHasEnded) {
    Edition e;
    ASSERT_NE(Apk_Analytics::Instance(), nullptr);
    e.press("TabHelp");
    const double pressedAt = Time::timeAsDouble();
    e.press("Quit");
    // No endpoint is set: the flush ends at once with its warning, and so does the application.
    ASSERT_GT(FramesToQuit(e.loop, 200), 0);
    EXPECT_LT(Time::timeAsDouble() - pressedAt, 0.2);
}
