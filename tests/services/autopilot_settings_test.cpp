/*
 * Checks how AutopilotManager reads, limits, saves and announces its settings, and that a scene
 * keeps a single manager. Some tests load a free-standing manager by hand, while others take the
 * one a running loop provides through Instance. Both kinds use the same JSON file in a temporary
 * folder, which has to be in place before a manager loads it. The rate rules at the end are static
 * and need neither file nor loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using museum::AutopilotManager;
using Mode = AutopilotManager::SelectionMode;
using Rate = AutopilotManager::AutopilotRate;

namespace {

struct Fixture : ::testing::Test {
    TempFolder dir;
    TestLoop loop;
    void SetUp() override { Application::setPersistentDataPath(dir.path.string()); }
    std::string settingsFile() const { return dir / "AutopilotSettings.json"; }
    // Null means that no settings file exists at the start. Any text is written before Instance is
    // called, because the manager reads the file at creation.
    AutopilotManager* startWith(const std::string* fileText) {
        if (fileText) WriteText(settingsFile(), *fileText);
        loop.start({{"Room", [](Scene&) {}}});
        return AutopilotManager::Instance();
    }
};

}  // namespace

using AutopilotSettings = Fixture;

TEST_F(AutopilotSettings, StoredValuesAreReadBackWithinTheirRanges) {
    // Numbers out of range move to the nearest limit without a warning: mode 5 becomes 1, interval
    // 0 becomes 0.1 and rate 7 becomes 3. Missing fields keep their defaults. A field of the wrong
    // type rejects the whole file, so the last case gives Random although its selectionMode of 1
    // is valid.
    struct Case { const char* text; Mode mode; float interval; Rate rate; bool warns; };
    const std::vector<Case> cases = {
        {R"({"selectionMode": 5, "interval": 0, "rate": 7})", Mode::Alternate, 0.1f, Rate::ThreePerLoop, false},
        {R"({"selectionMode": -1, "interval": 45.5, "rate": -2})", Mode::Random, 30.0f, Rate::OncePerLoop, false},
        {R"({"selectionMode": 1, "interval": 2.5, "rate": 2})", Mode::Alternate, 2.5f, Rate::TwicePerBar, false},
        {R"({"rate": 1})", Mode::Random, 2.0f, Rate::OncePerBar, false},
        {"not json at all", Mode::Random, 2.0f, Rate::OncePerLoop, true},
        {R"({"selectionMode": 1, "rate": "fast"})", Mode::Random, 2.0f, Rate::OncePerLoop, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Created anew for each case, so that a warning from an earlier case is not counted again.
        LogCapture cap;
        WriteText(settingsFile(), c.text);
        AutopilotManager m;  // a free-standing record, loaded by hand
        m.Load();
        EXPECT_EQ(m.ActiveSelectionMode(), c.mode);
        EXPECT_FLOAT_EQ(m.Interval(), c.interval);
        EXPECT_EQ(m.ActiveRate(), c.rate);
        EXPECT_EQ(cap.count("[AutopilotManager] Load failed: "), c.warns ? 1 : 0);
    }
}

TEST_F(AutopilotSettings, EveryWriteSavesRaisesTheEventsAndLogs) {
    LogCapture cap;
    AutopilotManager* m = startWith(nullptr);
    ASSERT_NE(m, nullptr);
    // The scene holds no manager, so Instance made one itself, under this name.
    EXPECT_EQ(m->gameObject()->name(), "AutopilotManager (auto)");
    EXPECT_EQ(m->ActiveRate(), Rate::OncePerLoop);
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));  // loading never writes

    std::vector<std::string> heard;
    std::vector<int> rateLinesBefore;  // listeners run before the log line
    m->OnSettingsChanged.add([&] { heard.push_back("settings"); });
    // Counts the rate lines logged so far from inside the listener, which shows whether the log
    // line comes before or after the notification.
    m->OnRateChanged.add([&](Rate r) {
        heard.push_back("rate " + AutopilotManager::Name(r));
        rateLinesBefore.push_back(cap.count("[AutopilotManager] Rate"));
    });

    m->SetRate(Rate::OncePerLoop);  // the same value still saves and notifies
    EXPECT_EQ(heard, (std::vector<std::string>{"settings", "rate OncePerLoop"}));
    EXPECT_TRUE(cap.contains("[AutopilotManager] Rate \u2192 OncePerLoop"));
    EXPECT_TRUE(std::filesystem::exists(settingsFile()));

    // The limit is applied before logging, so the line shows 30 and not the requested 100.
    m->SetInterval(100);
    EXPECT_EQ(m->Interval(), 30.0f);
    EXPECT_TRUE(cap.contains("[AutopilotManager] Interval \u2192 30"));
    // 0.25 has an exact binary form, so the saved text and the value read back can be compared
    // without a tolerance.
    m->SetInterval(0.25f);
    EXPECT_TRUE(cap.contains("[AutopilotManager] Interval \u2192 0.25"));
    m->SetSelectionMode(Mode::Alternate);
    EXPECT_TRUE(cap.contains("[AutopilotManager] SelectionMode \u2192 Alternate"));
    m->SetRate(Rate::TwicePerBar);
    // The first SetRate found no rate line yet and the second found only the first one's. Logging
    // before notifying would give 1 and 2.
    EXPECT_EQ(rateLinesBefore, (std::vector<int>{0, 1}));

    // Fixes the file format to the character: field order, four-space indent, enums as numbers and
    // no newline at the end.
    EXPECT_EQ(ReadText(settingsFile()),
              "{\n    \"selectionMode\": 1,\n    \"interval\": 0.25,\n    \"rate\": 2\n}");
    // Written through a temporary file that is renamed into place: nothing else is left.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    // The next scene's manager reads what this one wrote.
    AutopilotManager other;
    other.Load();
    EXPECT_EQ(other.ActiveSelectionMode(), Mode::Alternate);
    EXPECT_EQ(other.Interval(), 0.25f);
    EXPECT_EQ(other.ActiveRate(), Rate::TwicePerBar);
}

TEST_F(AutopilotSettings, UnwritableFileWarnsAndKeepsTheValues) {
    AutopilotManager* m = startWith(nullptr);
    // A directory at the file's path makes the save fail, while the new rate must still hold in
    // memory.
    std::filesystem::create_directories(settingsFile());  // a folder where the file should be
    // Starts after the manager has loaded, so only messages from the save are counted.
    LogCapture cap;
    m->SetRate(Rate::OncePerBar);
    EXPECT_EQ(m->ActiveRate(), Rate::OncePerBar);
    EXPECT_EQ(cap.count("[AutopilotManager] Save failed: "), 1);
}

TEST_F(AutopilotSettings, OneManagerPerSceneReadingTheFileAtCreation) {
    WriteText(settingsFile(), R"({"rate": 3})");
    loop.start({{"Room", [](Scene&) {
        GameObject::Create("A")->AddComponent<AutopilotManager>();
        GameObject::Create("B")->AddComponent<AutopilotManager>();
    }}});
    // The duplicate has left its object by the end of this step, so the checks below must come
    // after it.
    loop.step();
    AutopilotManager* m = AutopilotManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "A");
    EXPECT_EQ(m->ActiveRate(), Rate::ThreePerLoop);
    // Only the second component is removed. Its object stays, since it may carry other components.
    EXPECT_EQ(GameObject::Find("B")->GetComponent<AutopilotManager>(), nullptr);
    EXPECT_NE(GameObject::Find("B"), nullptr);
}

TEST(AutopilotRules, StepsAndArpeggioFit) {
    struct Case { Rate rate; int step; int notes; bool fits; };
    // The rows that fit have step times notes of at least 768, and those that fail fall below it:
    // 96 x 8 is 768, but 96 x 6 is 576 and 64 x 11 is 704. An unknown rate such as 9 is treated
    // like OncePerLoop.
    for (Case c : {Case{Rate::OncePerLoop, 192, 4, true}, Case{Rate::OncePerBar, 96, 8, true},
                   Case{Rate::OncePerBar, 96, 6, false}, Case{Rate::TwicePerBar, 48, 16, true},
                   Case{Rate::TwicePerBar, 48, 12, false}, Case{Rate::ThreePerLoop, 64, 12, true},
                   Case{Rate::ThreePerLoop, 64, 11, false}, Case{static_cast<Rate>(9), 192, 4, true}}) {
        SCOPED_TRACE(AutopilotManager::Name(c.rate));
        EXPECT_EQ(AutopilotManager::RateSubdivisions(c.rate), c.step);
        EXPECT_EQ(AutopilotManager::ValidateArpeggioConstraint(c.rate, c.notes), c.fits);
    }
    // The arpeggio speeds the panels offer fit every rate.
    for (int notes : {16, 32, 64})
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(AutopilotManager::ValidateArpeggioConstraint(static_cast<Rate>(r), notes));
    // A rate without a name is shown as its number.
    EXPECT_EQ(AutopilotManager::Name(static_cast<Rate>(9)), "9");
}
