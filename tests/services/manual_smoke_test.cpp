/*
 * Runs the manual's self-check components inside a TestLoop and judges them by their pass and fail
 * counts and their log lines. The scene callbacks hand the component pointers out to the test
 * body, which reads them once the loop has started.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "services/manual/manual_smoke_tests.hpp"

using namespace engine;
using ZelM::Manual::ManualIntegrationSmokeTest;
using ZelM::Manual::RichTextSmokeTest;

TEST(ManualSelfChecks, PassOnTheHubsManualAndFailWhereThereIsNone) {
    LogCapture cap;
    TestLoop loop;
    ManualIntegrationSmokeTest *hub = nullptr, *none = nullptr;
    loop.start({{"Room", [&](Scene&) {
        // The scene number is assigned after AddComponent returns, so the checks must run later
        // than that call, though still within start.
        hub = GameObject::Create("Hub check")->AddComponent<ManualIntegrationSmokeTest>();
        hub->testSceneNumber = 0;
        none = GameObject::Create("Missing check")->AddComponent<ManualIntegrationSmokeTest>();
        none->testSceneNumber = 99;
    }}});
    EXPECT_EQ(hub->Failed(), 0);
    // An exact count, so adding or removing a check in the component means changing this number.
    EXPECT_EQ(hub->Passed(), 14);
    EXPECT_EQ(cap.count("[ManualSmokeTest] ===== Phase 69 Manual Integration Smoke Test (scene 0) ====="), 1);
    EXPECT_EQ(cap.count("[ManualSmokeTest] PASS — HasSection(enjoy) case-insensitive"), 1);
    EXPECT_EQ(cap.count("[ManualSmokeTest]   DEEPEN: "), 1);
    // Both components write to one capture. Two closing lines show that the failing one also runs
    // to its end instead of stopping at the first failure.
    EXPECT_EQ(cap.count("[ManualSmokeTest] ===== Smoke test complete. Check above for any FAIL lines. ====="), 2);
    EXPECT_GT(none->Failed(), 0);
    EXPECT_EQ(cap.count("[ManualSmokeTest] FAIL — ManualReader.LoadScene returns true"), 1);
    // This check passes with no manual loaded as well, hence one line from each component.
    EXPECT_EQ(cap.count("[ManualSmokeTest] PASS — GetSection(UNKNOWN) returns null"), 2);
}

TEST(ManualSelfChecks, RichTextSampleConvertsIntoItsText) {
    LogCapture cap;
    TestLoop loop;
    ui::RichText* text = nullptr;
    loop.start({{"Room", [&](Scene&) {
        GameObject* go = GameObject::Create("Sample");
        text = go->AddComponent<ui::RichText>();
        go->AddComponent<RichTextSmokeTest>()->targetText = text;
    }}});
    // Unlike the test above, this one advances a frame before it looks at the result.
    loop.step();
    EXPECT_EQ(cap.count("[SmokeTest] PASS"), 1);
    EXPECT_EQ(cap.count("[SmokeTest] FAIL"), 0);
    for (const char* part : {"<b>bold</b>", "<i>italic</i>", "<color=green>green by name</color>",
                             "<sup><color=#FFD700>2</color></sup>", "\xE2\x80\xA2 second bullet"})
        EXPECT_NE(text->text.find(part), std::string::npos) << part;
}
