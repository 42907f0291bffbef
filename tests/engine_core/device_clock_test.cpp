/*
 * Checks the clock's tick and second arithmetic against the system clock and against a held time,
 * then the facts reported about the machine. The held time, the screen size and the editor flag
 * are process-wide, so the tests put them back before they end.
 */
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <chrono>

#include "engine/core/application.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/system_info.hpp"

using namespace engine;

TEST(UtcClock, TicksAndSecondsFollowTheSystemClockUntilATestHoldsIt) {
    auto system = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // The two clocks are read one after the other, so a second may turn over in between; hence a
    // tolerance and not equality.
    EXPECT_NEAR(static_cast<double>(UtcClock::nowUnixSeconds()), static_cast<double>(system.count()), 2.0);
    EXPECT_NEAR(static_cast<double>(UtcClock::nowTicks() / UtcClock::TicksPerSecond),
                static_cast<double>(system.count()), 2.0);

    UtcClock::setForTests(17'000'000'000'000'001);  // 1,700,000,000 s and 100 ns
    EXPECT_EQ(UtcClock::nowTicks(), 17'000'000'000'000'001);
    EXPECT_EQ(UtcClock::nowUnixSeconds(), 1'700'000'000);
    UtcClock::advanceForTests(1800.1);
    // A tick is 100 ns, so 1800.1 s comes to 18,001,000,000 ticks.
    EXPECT_EQ(UtcClock::nowTicks() - 17'000'000'000'000'001, 18'001'000'000);
    UtcClock::setForTests(-1);  // before the epoch, seconds round down
    // Plain integer division of -1 tick by the ticks in a second would give 0.
    EXPECT_EQ(UtcClock::nowUnixSeconds(), -1);
    UtcClock::useSystemClock();
    EXPECT_NEAR(static_cast<double>(UtcClock::nowUnixSeconds()), static_cast<double>(system.count()), 2.0);
}

TEST(DeviceFacts, ADesktopReportsItsKernelAModelOfDesktopAndTheScreenSize) {
    utsname u{};
    ASSERT_EQ(uname(&u), 0);
    EXPECT_EQ(SystemInfo::operatingSystem(), std::string("Linux ") + u.release);
    EXPECT_EQ(SystemInfo::deviceModel(), "Desktop");
    EXPECT_EQ(SystemInfo::platformKind(), SystemInfo::PlatformKind::Other);
    EXPECT_EQ(SystemInfo::screenResolution(), "1280x720");
    Screen::setSize(1080, 2400);
    EXPECT_EQ(SystemInfo::screenResolution(), "1080x2400");
    Screen::Reset();

    EXPECT_FALSE(Application::isEditor());
    Application::setEditor(true);
    EXPECT_TRUE(Application::isEditor());
    Application::setEditor(false);
    EXPECT_FALSE(Application::version().empty());
}
