// The recorder without a network: when it stays inactive, how it counts foreground time and
// activities, how background stays start new sessions, and how stored records move.
#include <gtest/gtest.h>

#include "frame/records/session_recorders.hpp"
#include "session_fixture.hpp"

using museum::Ombrix_SessionAnalytics;
using museum::SessionActivity;

namespace {

struct InactiveCase {
    const char* name;
    std::function<void(Ombrix_SessionAnalytics&)> configure;
    bool editor;
    const char* line;  // what it logs, "" for nothing
};

class InactiveRecorder : public SessionAnalyticsTest, public ::testing::WithParamInterface<InactiveCase> {};

TEST_P(InactiveRecorder, WritesNoPreferenceAndItsStaticOperationsDoNothing) {
    const InactiveCase& c = GetParam();
    // The flag must be set first: AddRecorder activates the object, and the recorder decides then
    // whether it is active.
    engine::Application::setEditor(c.editor);
    Ombrix_SessionAnalytics* a = AddRecorder(c.configure);
    EXPECT_EQ(Ombrix_SessionAnalytics::Instance(), nullptr);
    EXPECT_EQ(museum::ITilingSessionRecorder::Current, nullptr);
    // Both ways in are tried on each frame, the recorder's static operations and the rooms' seam.
    // At 1/60 s a frame the 240 frames make about four seconds.
    for (int i = 0; i < 240; ++i) {
        Ombrix_SessionAnalytics::ReportActivity(SessionActivity::Hat);
        Ombrix_SessionAnalytics::RecordTabOpened(Ombrix_SessionAnalytics::SessionTab::Penrose);
        Ombrix_SessionAnalytics::RecordDemoStarted();
        Ombrix_SessionAnalytics::RecordDemoCompleted();
        museum::TilingSession::ReportActivity(SessionActivity::PenroseDemo);
        loop.step();
    }
    // An active recorder stores its session on a pause, so these events would show up as
    // preference keys if the inactive one still listened.
    engine::Engine::instance().sendApplicationPause(true);
    engine::Engine::instance().sendApplicationFocus(false);
    engine::Engine::instance().sendApplicationPause(false);
    // Both values are counts that cannot be negative, so a sum of zero means that each of them is
    // zero.
    EXPECT_EQ(Probe::tabs(*a) + Probe::demoStarted(*a), 0);
    EXPECT_EQ(Probe::hat(*a), 0.0f);
    // Removed before the keys are checked, so that a save made while the recorder is torn down
    // would be caught as well.
    Remove(a);
    for (const auto& key : {kKeyClientId, kKeyCurrent, kKeyQueue}) EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
    if (*c.line) {
        EXPECT_EQ(log.count(c.line), 1);
    }
    // Counts every line with the recorder's tag. Together with the check above, the expected line
    // must be the only one, and the silent cases must log nothing at all.
    EXPECT_EQ(log.count("[Ombrix_SessionAnalytics]"), *c.line ? 1 : 0);
}

// The scene cases show that the match is exact: an empty entry does not stand for every scene, an
// empty list allows none, and a name in lower case does not match. These cases stay silent, while
// an empty appId and the editor each explain themselves in the log.
INSTANTIATE_TEST_SUITE_P(
    Reasons, InactiveRecorder,
    ::testing::Values(
        InactiveCase{"SceneNotAllowed", [](Ombrix_SessionAnalytics& a) { a.allowedScenes = {"17RizezOvorido", ""}; },
                     false, ""},
        InactiveCase{"NoAllowedScenes", [](Ombrix_SessionAnalytics& a) { a.allowedScenes.clear(); }, false, ""},
        InactiveCase{"SceneNameInOtherCase", [](Ombrix_SessionAnalytics& a) { a.allowedScenes = {"ombrixrizezovorido"}; },
                     false, ""},
        InactiveCase{"EmptyAppId", [](Ombrix_SessionAnalytics& a) { a.appId.clear(); }, false,
                     "[Ombrix_SessionAnalytics] appId is empty: analytics inactive."},
        InactiveCase{"EditorWithoutSendFromEditor", {}, true,
                     "[Ombrix_SessionAnalytics] Editor: inactive (turn sendFromEditor on to test)."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionAnalyticsTest, ASecondRecorderGoesAndTheFirstStaysTheOneTheRoomsReach) {
    engine::Application::setEditor(true);
    // In the editor a recorder is active only with sendFromEditor on. Without it neither recorder
    // would register, and there would be no first one to keep.
    Ombrix_SessionAnalytics* first = AddRecorder([](Ombrix_SessionAnalytics& a) { a.sendFromEditor = true; });
    Ombrix_SessionAnalytics* second = AddRecorder([](Ombrix_SessionAnalytics& a) { a.sendFromEditor = true; });
    EXPECT_TRUE(second->isDestroying());
    // Lets the second recorder's destruction finish. Its teardown must not clear the registration
    // that belongs to the first.
    loop.step();
    EXPECT_EQ(Ombrix_SessionAnalytics::Instance(), first);
    museum::TilingSession::RecordDemoStarted();
    museum::TilingSession::RecordDemoCompleted();
    EXPECT_EQ(Probe::demoStarted(*first), 1);
    EXPECT_EQ(Probe::demoCompleted(*first), 1);
    // Gone, it leaves the rooms' calls with nobody to reach.
    Remove(first);
    EXPECT_EQ(Ombrix_SessionAnalytics::Instance(), nullptr);
    EXPECT_EQ(museum::ITilingSessionRecorder::Current, nullptr);
    // Nothing is left to check afterwards; the call only has to return without a recorder to
    // reach.
    museum::TilingSession::RecordDemoStarted();
}

TEST_F(SessionAnalyticsTest, ForegroundAndActivitySecondsFollowTheirCapsOverAScriptedRun) {
    Ombrix_SessionAnalytics* a = AddRecorder();
    // Gets the recorder past its first frame. The time counted so far goes into fg0, so the checks
    // below look at differences only.
    loop.step();
    auto& engine = engine::Engine::instance();
    const float fg0 = Probe::foreground(*a);

    // A 2 s frame adds 0.5 s; the second report of a frame is ignored.
    engine.step(2.0f);
    museum::TilingSession::ReportActivity(SessionActivity::PenroseInteractive);
    museum::TilingSession::ReportActivity(SessionActivity::PenroseInteractive);
    Ombrix_SessionAnalytics::ReportActivity(SessionActivity::Hat);
    // The 2 s frame is capped at 0.5 s for the foreground and for the activity alike. A second
    // report that counted would make interactive 1.0, and the Hat report shows that the limit is
    // one report a frame, not one per activity.
    EXPECT_FLOAT_EQ(Probe::foreground(*a) - fg0, 0.5f);
    EXPECT_FLOAT_EQ(Probe::interactive(*a), 0.5f);
    EXPECT_EQ(Probe::hat(*a), 0.0f);

    // A first report of None uses the frame up.
    engine.step(0.25f);
    Ombrix_SessionAnalytics::ReportActivity(SessionActivity::None);
    Ombrix_SessionAnalytics::ReportActivity(SessionActivity::PenroseRandom);
    EXPECT_EQ(Probe::random(*a), 0.0f);

    // Ordinary frames add their own time to one activity each.
    for (int i = 0; i < 60; ++i) {
        engine.step(0.1f);
        // Even steps report Hat and odd ones the demo, so each gets 30 frames of 0.1 s, which is 3
        // s.
        Ombrix_SessionAnalytics::ReportActivity(i % 2 ? SessionActivity::PenroseDemo : SessionActivity::Hat);
    }
    EXPECT_NEAR(Probe::demo(*a), 3.0f, 1e-4);
    EXPECT_NEAR(Probe::hat(*a), 3.0f, 1e-4);
    // The 0.25 s frame is part of this sum although its only accepted report was None: foreground
    // time does not depend on an activity being reported.
    EXPECT_NEAR(Probe::foreground(*a) - fg0, 0.5f + 0.25f + 6.0f, 1e-4);

    // Paused or unfocused frames add nothing, while tabs and demos still count.
    const float fg1 = Probe::foreground(*a);
    engine.sendApplicationPause(true);
    for (int i = 0; i < 10; ++i) {
        engine.step(0.1f);
        Ombrix_SessionAnalytics::ReportActivity(SessionActivity::Hat);
        Ombrix_SessionAnalytics::RecordTabOpened(Ombrix_SessionAnalytics::SessionTab::Main);
    }
    engine.sendApplicationPause(false);
    // The pause is lifted before the focus is lost, so this second loop tests an unfocused but
    // unpaused recorder. Either state alone must stop the clock.
    engine.sendApplicationFocus(false);
    for (int i = 0; i < 10; ++i) {
        engine.step(0.1f);
        Ombrix_SessionAnalytics::ReportActivity(SessionActivity::Hat);
        Ombrix_SessionAnalytics::RecordTabOpened(Ombrix_SessionAnalytics::SessionTab::Hat);
        museum::TilingSession::RecordDemoStarted();
    }
    // A value outside the enum must leave all three tab counters as they are.
    Ombrix_SessionAnalytics::RecordTabOpened(static_cast<Ombrix_SessionAnalytics::SessionTab>(7));
    EXPECT_EQ(Probe::foreground(*a), fg1);
    EXPECT_NEAR(Probe::hat(*a), 3.0f, 1e-4);
    // The probe packs the counters as main * 100 + Penrose * 10 + hat. Ten Main and ten Hat
    // openings give 1000 + 10 = 1010; the ten Hat openings carry into the tens place, although
    // Penrose is 0.
    EXPECT_EQ(Probe::tabs(*a), 10 * 100 + 10);
    EXPECT_EQ(Probe::demoStarted(*a), 10);

    // The stored row truncates the seconds toward zero.
    engine.sendApplicationFocus(true);
    // With the focus back, this pause makes the recorder store its current row, which is then read
    // from the preferences.
    engine.sendApplicationPause(true);
    auto stored = museum::ReadQueuedSession(engine::Prefs::GetString(kKeyCurrent));
    ASSERT_TRUE(stored && stored->row);
    EXPECT_EQ(stored->row->duration_seconds, static_cast<int>(Probe::foreground(*a)));
    // Compared with the truncated probe and not with a literal 3, because thirty additions of 0.1
    // in float may end just below 3 and truncate to 2.
    EXPECT_EQ(stored->row->sec_hat, static_cast<int>(Probe::hat(*a)));
    EXPECT_EQ(stored->row->tab_main, 10);
    // The row is stored with an empty secret, so the sheet's secret never reaches the preferences
    // by this path.
    EXPECT_EQ(stored->row->secret, "");
}

struct StayCase {
    const char* name;
    double awaySeconds;
    bool newSession;
};

class BackgroundStay : public SessionAnalyticsTest, public ::testing::WithParamInterface<StayCase> {};

TEST_P(BackgroundStay, AStayOfMoreThanHalfAnHourQueuesTheOldSessionAndStartsANewOne) {
    const StayCase& c = GetParam();
    Ombrix_SessionAnalytics* a = AddRecorder();
    loop.step(30);
    // Gives the old session a counter that is not zero, so the checks below can tell a kept
    // session (tabs 10) from a fresh one (tabs 0).
    Ombrix_SessionAnalytics::RecordTabOpened(Ombrix_SessionAnalytics::SessionTab::Penrose);
    const std::string before = Probe::sessionId(*a);
    const float fg = Probe::foreground(*a);
    auto& engine = engine::Engine::instance();

    // The stay begins at the pause; a focus loss during it does not move its start.
    engine.sendApplicationPause(true);
    // The stay is split in two around the focus loss. With 1800.1 s each half is 900.05 s, so a
    // start moved by the focus loss would measure only the second half and wrongly keep the
    // session.
    engine::UtcClock::advanceForTests(c.awaySeconds / 2);
    engine.sendApplicationFocus(false);
    engine::UtcClock::advanceForTests(c.awaySeconds / 2);
    engine.sendApplicationFocus(true);
    engine.sendApplicationPause(false);
    engine.step(5.0f);  // the first frame back: capped

    // A new session counts from zero, so the capped 5 s frame leaves exactly 0.5 s. A kept session
    // adds the same 0.5 s to what it had before the pause.
    EXPECT_FLOAT_EQ(Probe::foreground(*a), c.newSession ? 0.5f : fg + 0.5f);
    EXPECT_EQ(Probe::sessionId(*a) != before, c.newSession);
    const auto stored = museum::ReadQueuedSession(engine::Prefs::GetString(kKeyCurrent));
    ASSERT_TRUE(stored);
    // The current key must already hold the session now running. If it still held the old one, the
    // next start would find a session there that is also in the queue.
    EXPECT_EQ(stored->id, Probe::sessionId(*a));
    if (c.newSession) {
        EXPECT_EQ(QueuedIds(), std::vector<std::string>{before});
        EXPECT_EQ(Probe::tabs(*a), 0);
        EXPECT_TRUE(log.contains("[Ombrix_SessionAnalytics] back after 30 min in the background: previous session "
                                 "queued, new session started."));
    } else {
        EXPECT_TRUE(QueuedIds().empty());
        EXPECT_EQ(Probe::tabs(*a), 10);
        EXPECT_FALSE(log.contains("back after"));
    }
}

// The two stays lie on either side of the limit: 1800 s is exactly 30 minutes and keeps the
// session, so only a longer stay starts a new one.
INSTANTIATE_TEST_SUITE_P(Stays, BackgroundStay,
                         ::testing::Values(StayCase{"ExactlyHalfAnHourKeepsTheSession", 1800.0, false},
                                           StayCase{"ATenthOfASecondMoreStartsANewOne", 1800.1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SessionAnalyticsTest, TheQueueStaysWithinItsBoundOldestFirstWithoutDuplicates) {
    // Twenty queued, and the previous run's snapshot: the oldest leaves.
    std::vector<museum::QueuedSession> twenty;
    // The ids run from q100 to q119 in queue order, so the position of each id tells its age.
    for (int i = 0; i < 20; ++i) twenty.push_back(Queued("q" + std::to_string(100 + i)));
    StoreQueue(twenty);
    engine::Prefs::SetString(kKeyCurrent, engine::Json::ToJson(Queued("previous"), false));
    Ombrix_SessionAnalytics* a = AddRecorder();
    loop.step();
    std::vector<std::string> ids = QueuedIds();
    ASSERT_EQ(ids.size(), 20u);
    // Adding the previous snapshot makes 21 items. q100 is dropped from the front and the snapshot
    // goes to the back, which leaves q101 to q119 and "previous".
    EXPECT_EQ(ids.front(), "q101");
    EXPECT_EQ(ids.back(), "previous");
    // The running session is stored at once, and every 30 s.
    auto current = museum::ReadQueuedSession(engine::Prefs::GetString(kKeyCurrent));
    ASSERT_TRUE(current);
    EXPECT_EQ(current->id, Probe::sessionId(*a));
    // Recorded after the first save. Recording a demo does not store anything by itself, so the
    // stored row keeps 0 until the next periodic save.
    Ombrix_SessionAnalytics::RecordDemoStarted();
    // The two runs bracket the 30 s mark: at 29.5 s the stored row is still the old one, and one
    // second later the save has happened.
    loop.runFor(29.5);
    EXPECT_EQ(museum::ReadQueuedSession(engine::Prefs::GetString(kKeyCurrent))->row->demo_started, 0);
    loop.runFor(1.0);
    EXPECT_EQ(museum::ReadQueuedSession(engine::Prefs::GetString(kKeyCurrent))->row->demo_started, 1);
    Remove(a);

    // A snapshot whose id is already queued keeps the queued item as it was.
    engine::Prefs::SetString(kKeyCurrent, engine::Json::ToJson(Queued("q110", 9), false));
    a = AddRecorder();
    loop.step();
    // The same ids in the same order: the duplicate is neither appended nor moved to the back, and
    // it pushes nothing out of the full queue.
    EXPECT_EQ(QueuedIds(), ids);
    // The snapshot carried demo_started 9 and the queued q110 had 0, so a 9 here would mean that
    // the queued item had been overwritten.
    for (const auto& item : museum::ReadSessionQueue(engine::Prefs::GetString(kKeyQueue)).items)
        EXPECT_EQ(item->row->demo_started, 0) << item->id;
}

TEST_F(SessionAnalyticsTest, UnreadableStoredRecordsAreDroppedAndTheRestKept) {
    const std::string good = engine::Json::ToJson(Queued("kept"), false);
    // Of the four items, the null, the one without a row and the one with an empty id are dropped
    // one by one, and the good one between them is kept.
    engine::Prefs::SetString(kKeyQueue, "{\"items\":[null," + good + ",{\"id\":\"norow\"},{\"id\":\"\",\"row\":{}}]}");
    engine::Prefs::SetString(kKeyCurrent, "{\"id\": \"broken\", \"row\": ");
    AddRecorder();
    loop.step();
    EXPECT_EQ(QueuedIds(), std::vector<std::string>{"kept"});
    // The unreadable snapshot went; the running session took its key.
    EXPECT_NE(museum::ReadQueuedSession(engine::Prefs::GetString(kKeyCurrent))->id, "broken");

    // A queue that cannot be read is empty, and the next save overwrites it.
    for (const char* text : {"[1,2", "{\"items\": 5}", "{\"items\":[{\"id\":\"x\",\"row\":{\"tab_main\":\"many\"}}]}"}) {
        // In the last text a single field of the wrong type empties the whole queue, unlike the
        // null or incomplete items above, which only cost themselves.
        engine::Prefs::SetString(kKeyQueue, text);
        EXPECT_TRUE(museum::ReadSessionQueue(engine::Prefs::GetString(kKeyQueue)).items.empty()) << text;
    }
    // Removed before the current key is set below, since the running recorder stores its own
    // session under that key.
    Remove(Ombrix_SessionAnalytics::Instance());
    // The queue key still holds the last unreadable text. The next start must treat it as empty,
    // move this record in and store a readable queue with just that one item.
    engine::Prefs::SetString(kKeyCurrent, good);
    AddRecorder();
    loop.step();
    EXPECT_EQ(QueuedIds(), (std::vector<std::string>{"kept"}));
}

TEST(SessionIds, SanitisingKeepsLettersDigitsAndHyphensUpToSixtyFour) {
    const std::string made = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(Ombrix_SessionAnalytics::SanitizeSessionId(made), made);
    EXPECT_EQ(Ombrix_SessionAnalytics::SanitizeSessionId(""), "");
    // The space, slash, quote, angle brackets and underscore go, and so do both bytes of the UTF-8
    // letter before the final g. Only ASCII letters and digits and the hyphen remain.
    EXPECT_EQ(Ombrix_SessionAnalytics::SanitizeSessionId("a b/c\"d<e>-F_\xC3\xA9g"), "abcde-Fg");
    EXPECT_EQ(Ombrix_SessionAnalytics::SanitizeSessionId(std::string(70, 'x') + "yz"), std::string(64, 'x'));
    // The limit counts the characters kept, not those read. The dots and the slash take no room,
    // so the 63 k's and the first z make 64 and the second z is cut.
    EXPECT_EQ(Ombrix_SessionAnalytics::SanitizeSessionId("..." + std::string(63, 'k') + "/zz"), std::string(63, 'k') + "z");
}

TEST(SessionAnswers, OkTrueIsFoundAnywhereWithOrWithoutWhiteSpace) {
    struct Case {
        const char* answer;
        bool ok;
    } cases[] = {
        {R"({"ok":true})", true},
        {R"({"result": "stored", "ok" :	true, "row": 12})", true},
        {"[{\"ok\"\n:\n  true}]", true},
        {R"("ok"ok": true)", true},
        {R"({"ok": false})", false},
        {R"({"OK": true})", false},
        {R"({"ok": True})", false},
        {R"({ok: true})", false},
        {"", false},
        {R"({"ok": "true"})", false},
    };
    // The answer is searched as text and not parsed, so broken JSON can still count. In "ok"ok":
    // true the first match is not followed by a colon, and the quote that closes it opens the
    // second, so the search has to resume inside the failed match. The case of both words matters,
    // and a quoted "true" does not count.
    for (const Case& c : cases) EXPECT_EQ(Ombrix_SessionAnalytics::OkTrue(c.answer), c.ok) << c.answer;
    // A long run of white space is read in one pass.
    EXPECT_FALSE(Ombrix_SessionAnalytics::OkTrue("\"ok\":" + std::string(1 << 20, ' ') + "false"));
    // About a million spaces may stand between the colon and the value, and the true after them
    // must still be found: white space has no length limit.
    EXPECT_TRUE(Ombrix_SessionAnalytics::OkTrue("\"ok\":" + std::string(1 << 20, ' ') + "true"));
}

}  // namespace
