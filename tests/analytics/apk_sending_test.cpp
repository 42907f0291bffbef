// The compass and pi recorders' sends over a sequence of runs against the loopback peer: one
// sheet send per run with its tag, the oldest unsent record first, nothing lost, the running
// session's snapshot kept, the quit flush's answer and the pending key, and the secrets.
#include "apk_fixture.hpp"

#include "engine/base/format.hpp"

using museum::Apk_Analytics;
using museum::Apk_PiAnalytics;

namespace {
// Holds the running session's snapshot. When the next run starts, a record still here moves to the
// end of the unsent list.
const char* kPending = Apk_Analytics::PREF_PENDING_SESSION;
const char* kUnsent = Apk_Analytics::PREF_UNSENT_SESSIONS;
}  // namespace

TEST_F(ApkRecorderTest, RunsSendOneRecordEachTheOldestUnsentFirstAndLoseNone) {
    // Run 1, the first: no "previous"; its quit flush posts its own record.
    auto* a = Begin<Apk_Analytics>();
    ASSERT_TRUE(Launched(1));
    EXPECT_EQ(LinesWith("sending session (previous)"), 0);
    Apk_Analytics::RecordGISChain();
    RunToEnd(a, a->FlushSessionRoutine());
    // Sheets() keeps growing over the whole test, as the peer outlives each recorder. The counts
    // 1, 2, 3 and 4 below therefore show which run sent something, and the last index is the
    // newest send.
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_EQ(Sheets()[0]["gis_chains_completed"], 1);
    EXPECT_TRUE(log.contains("[Apk_Analytics] session sent OK (quit) (HTTP 200); pending cleared. body=stored, ***"));
    EXPECT_FALSE(engine::Prefs::HasKey(kPending));
    Kill(a);

    // Run 2 is killed after two chains; run 3's "previous" is refused and its quit skipped.
    a = Begin<Apk_Analytics>();
    ASSERT_TRUE(Launched(2));
    EXPECT_EQ(Sheets().size(), 1u);
    // These chains are only in the pending snapshot when the run is killed, with no quit flush.
    // Run 3 has to find them there.
    for (int i = 0; i < 2; ++i) Apk_Analytics::RecordGISChain();
    Kill(a);
    // The peer now answers 500, so run 2's record is sent but must stay in the unsent list.
    a = Begin<Apk_Analytics>(500);
    ASSERT_TRUE(Launched(3));
    ASSERT_EQ(Sheets().size(), 2u);
    EXPECT_EQ(Sheets()[1]["gis_chains_completed"], 2);
    EXPECT_TRUE(log.contains("[Apk_Analytics] session send FAILED (previous) (kept for retry): result=ProtocolError "
                             "HTTP=500 error="));
    for (int i = 0; i < 3; ++i) Apk_Analytics::RecordGISChain();
    // The refused "previous" send has already used this run's one send. The flush therefore posts
    // nothing, and the record with three chains stays pending for run 4.
    RunToEnd(a, a->FlushSessionRoutine());
    EXPECT_TRUE(log.contains("[Apk_Analytics] session send (quit) skipped — already sent this run."));
    EXPECT_EQ(Sheets().size(), 2u);
    Kill(a);

    // Run 4, accepted: the oldest (run 2) goes; run 3 waits; run 4's snapshot survives.
    a = Begin<Apk_Analytics>();
    // One frame lets the recorder move run 3's record out of the pending key before the next call
    // writes run 4's snapshot there. The unsent list is then run 2 followed by run 3.
    loop.step();
    Apk_Analytics::RecordWFScale();
    ASSERT_TRUE(Launched(4));
    ASSERT_EQ(Sheets().size(), 3u);
    EXPECT_EQ(Sheets()[2]["gis_chains_completed"], 2);
    EXPECT_EQ(Stored(kUnsent).size(), 1u);
    EXPECT_EQ(Stored(kUnsent)[0]["gis_chains_completed"], 3);
    // An accepted "previous" send may remove only the list item it sent. Clearing the pending key
    // as the quit send does would lose the running session.
    EXPECT_EQ(Stored(kPending)["mode_used"], "WF");
    Kill(a);

    // Run 5 sends run 3; run 4 is the one left.
    a = Begin<Apk_Analytics>();
    ASSERT_TRUE(Launched(5));
    ASSERT_EQ(Sheets().size(), 4u);
    EXPECT_EQ(Sheets()[3]["gis_chains_completed"], 3);
    EXPECT_EQ(Stored(kUnsent)[0]["mode_used"], "WF");
    // Runs 3, 4 and 5 each sent a previous record. Only run 1 got as far as a quit send, since run
    // 3's was skipped and the others were killed without a flush.
    EXPECT_EQ(LinesWith("sending session (previous)"), 3);
    EXPECT_EQ(LinesWith("sending session (quit)"), 1);
}

TEST_F(ApkRecorderTest, ARefusedQuitKeepsThePendingRecordAndAnAcceptedOneDeletesIt) {
    for (int code : {503, 204}) {
        SCOPED_TRACE(code);
        auto* a = Begin<Apk_Analytics>(code);
        // Waits for the snapshot to exist, so that its absence after the flush means it was
        // deleted and not that it was never written.
        ASSERT_TRUE(RunUntil([&] { return engine::Prefs::HasKey(kPending); }));
        RunToEnd(a, a->FlushSessionRoutine());
        EXPECT_EQ(engine::Prefs::HasKey(kPending), code == 503);
        Kill(a);
        // Without this the 503 pass would leave its record behind, and the 204 pass would start
        // with a "previous" send that uses up the send its quit needs.
        engine::Prefs::DeleteAll();
    }
    EXPECT_EQ(Sheets().size(), 2u);
}

TEST_F(ApkRecorderTest, AnUnreadablePendingTextIsDroppedAndThatRunSendsNoPreviousButItsQuit) {
    engine::Prefs::SetString(kUnsent, R"([{"client_id":"old","duration_seconds":5,"mode_used":"GIS",)"
                                      R"("gis_chains_completed":7,"wf_scales_completed":0,"orientation_gag":false,)"
                                      R"("sky_toggled":false}])");
    // A readable record waits in the list while the pending text is broken. The broken text alone
    // keeps this run from sending a "previous", which leaves its one send free for the quit.
    engine::Prefs::SetString(kPending, "{not json");
    auto* a = Begin<Apk_Analytics>();
    ASSERT_TRUE(Launched(1));
    EXPECT_EQ(LinesWith("[Apk_Analytics] the pending session of the last run could not be read; dropped."), 1);
    EXPECT_TRUE(Sheets().empty());
    RunToEnd(a, a->FlushSessionRoutine());
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_TRUE(log.contains("session sent OK (quit)"));
    // The earlier record waits for the next launch, which sends it.
    EXPECT_EQ(Stored(kUnsent)[0]["gis_chains_completed"], 7);
    Kill(a);
    a = Begin<Apk_Analytics>();
    ASSERT_TRUE(Launched(2));
    ASSERT_EQ(Sheets().size(), 2u);
    EXPECT_EQ(Sheets()[1]["gis_chains_completed"], 7);
    // The quit of the run before was accepted and left nothing pending, so the old record was the
    // only one in the list. Once it is sent, the key is removed and not kept as an empty list.
    EXPECT_FALSE(engine::Prefs::HasKey(kUnsent));
}

TEST_F(ApkRecorderTest, TheUnsentListHoldsTwentyDropsTheOldestAndAddsNoEqualRecordTwice) {
    engine::Json::Value list = engine::Json::Value::array();
    // The duration doubles as a serial number: 0 marks the oldest record and 19 the newest.
    for (int i = 0; i < 20; ++i)
        list.push_back({{"client_id", "c"}, {"duration_seconds", i}, {"mode_used", "none"}, {"gis_chains_completed", 0},
                        {"wf_scales_completed", 0}, {"orientation_gag", false}, {"sky_toggled", false}});
    engine::Prefs::SetString(kUnsent, engine::Json::Dump(list, -1));
    engine::Prefs::SetString(kPending, engine::Json::Dump(list[19], -1));  // equal to the newest: not added
    auto* a = Begin<Apk_Analytics>(500);
    // One frame is enough for the pending record to be compared with the list and moved. The 500
    // answer makes sure no accepted send shortens the list.
    loop.step();
    EXPECT_EQ(Stored(kUnsent).size(), 20u);
    Kill(a);
    // Replaces whatever the killed run left pending. This record differs from the twenty stored,
    // so it is added as the twenty-first; the one with duration 0 drops out, leaving 1 to 19 and
    // then 99.
    engine::Prefs::SetString(kPending, R"({"client_id":"c","duration_seconds":99})");
    a = Begin<Apk_Analytics>(500);
    loop.step();
    const engine::Json::Value stored = Stored(kUnsent);
    ASSERT_EQ(stored.size(), 20u);
    EXPECT_EQ(stored[0]["duration_seconds"], 1);
    EXPECT_EQ(stored[19]["duration_seconds"], 99);
}

TEST_F(ApkRecorderTest, MissingSheetSettingsWarnOnceAndUseUpTheRunsOneSend) {
    auto* a = Begin<Apk_Analytics>(200, [](Apk_Analytics& x) { x.sheetSecret.clear(); });
    secrets = {"api-s3cret"};
    ASSERT_TRUE(Launched(1));
    RunToEnd(a, a->FlushSessionRoutine());
    // The first flush gives the warning and uses up the run's send, so the second one reports
    // "already sent". That is why each line is expected exactly once.
    RunToEnd(a, a->FlushSessionRoutine());
    EXPECT_EQ(LinesWith("[Apk_Analytics] sheetEndpointUrl / sheetSecret not assigned — session send skipped."), 1);
    EXPECT_EQ(LinesWith("[Apk_Analytics] session send (quit) skipped — already sent this run."), 1);
    EXPECT_TRUE(Sheets().empty());
}

TEST_F(ApkRecorderTest, SecretsGoIntoTheBodyAndTheLaunchUrlOnlyMaskedInEveryLine) {
    auto* a = Begin<Apk_Analytics>();
    ASSERT_TRUE(Launched(1));
    RunToEnd(a, a->FlushSessionRoutine());
    ASSERT_EQ(Sheets().size(), 1u);
    const engine::Json::Value sheet = Sheets()[0];
    std::vector<std::string> keys;
    for (auto it = sheet.begin(); it != sheet.end(); ++it) keys.push_back(it.key());
    // Comparing whole vectors fixes the order of the fields as well as their names. A field added
    // to the sheet body has to be added here in its place.
    EXPECT_EQ(keys, (std::vector<std::string>{"secret", "client_id", "duration_seconds", "mode_used",
                                              "gis_chains_completed", "wf_scales_completed", "orientation_gag",
                                              "sky_toggled", "app_version", "android_version", "device_model",
                                              "screen_resolution"}));
    EXPECT_EQ(sheet["secret"], "sheet-s3cret");
    EXPECT_EQ(sheet["app_version"], "QuastelCompass-v" + engine::Application::version());
    const auto ping = peer.seen("/code/204").at(0);
    EXPECT_EQ(ping.params.find("api_secret")->second, "api-s3cret");
    EXPECT_EQ(ping.params.find("measurement_id")->second, "G-TEST1");
    const engine::Json::Value body = engine::Json::Parse(ping.body).value_or(nullptr);
    EXPECT_EQ(body["client_id"], engine::Prefs::GetString(Apk_Analytics::PREF_CLIENT_ID));
    // The length of a GUID in its hyphenated form: 32 hexadecimal digits and 4 hyphens.
    EXPECT_EQ(body["client_id"].get<std::string>().size(), 36u);
    EXPECT_EQ(body["events"][0]["name"], "apk_launch");
    EXPECT_EQ(body["events"][0]["params"].size(), 4u);
    EXPECT_TRUE(log.contains("[Apk_Analytics] sending ping"));
    EXPECT_TRUE(log.contains("[Apk_Analytics] apk_launch sent OK (HTTP 204). body="));
    // The API secret travels in the query of the launch URL. A line without a question mark cannot
    // hold that query, so this covers the whole query and not just the secret's text.
    for (const auto& line : log.messages()) EXPECT_EQ(line.find('?'), std::string::npos) << line;
}

TEST_F(ApkRecorderTest, AnEndpointTheClientRefusesGivesTheFailureLines) {
    Enter("PELVOPi");
    auto* a = Begin<Apk_PiAnalytics>(200, [](Apk_PiAnalytics& x) {
        // Neither setting is an HTTP address, so both failures come from the client itself and the
        // lines end in a result without a status being expected. The launch ping is given up,
        // while the session record stays pending.
        x.endpoint = "";
        x.sheetEndpointUrl = "file:///etc/passwd";
    });
    ASSERT_TRUE(RunUntil([&] { return log.contains("[Apk_PiAnalytics] apk_launch ping FAILED (ignored): result="); }));
    RunToEnd(a, a->FlushSessionRoutine());
    EXPECT_TRUE(log.contains("[Apk_PiAnalytics] session send FAILED (quit) (kept for retry): result="));
    EXPECT_TRUE(engine::Prefs::HasKey(Apk_PiAnalytics::PREF_PENDING_SESSION));
}

TEST_F(ApkRecorderTest, InTheEditorWithoutSendFromEditorNothingIsSentAtLaunch) {
    // Set before the recorder begins, because it decides at launch whether to send.
    engine::Application::setEditor(true);
    auto* a = Begin<Apk_Analytics>();
    loop.step(400);
    EXPECT_TRUE(log.contains(
        "[Apk_Analytics] Editor play — analytics suppressed (set sendFromEditor=true to test)."));
    EXPECT_TRUE(peer.seen().empty());
    // Only the sends at launch are held back in the editor. Recording still writes snapshots, and
    // a flush run by hand still posts the session.
    Apk_Analytics::RecordSkyToggle();
    EXPECT_EQ(Stored(kPending)["sky_toggled"], true);
    RunToEnd(a, a->FlushSessionRoutine());
    EXPECT_EQ(Sheets().size(), 1u);
}

TEST_F(ApkRecorderTest, ThePiRecorderSendsItsFourteenFieldsAndItsLaunchCount) {
    Enter("PELVOPi");
    auto* a = Begin<Apk_PiAnalytics>();
    ASSERT_TRUE(Launched(1));
    // The compass recorder logs this line before its launch ping; the pi recorder goes straight to
    // the result.
    EXPECT_FALSE(log.contains("sending ping"));
    EXPECT_TRUE(log.contains("[Apk_PiAnalytics] apk_launch sent OK (HTTP 204)."));
    const engine::Json::Value ping = engine::Json::Parse(peer.seen("/code/204").at(0).body).value_or(nullptr);
    EXPECT_EQ(ping["events"][0]["params"]["launch_count"], 1);
    RunToEnd(a, a->FlushSessionRoutine());
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_EQ(Sheets()[0].size(), 14u);
    EXPECT_EQ(Sheets()[0]["app_version"], "PELVOPi-v" + engine::Application::version());
    EXPECT_FALSE(engine::Prefs::HasKey(Apk_PiAnalytics::PREF_PENDING_SESSION));
}

TEST_F(ApkRecorderTest, TheUsersSettingsFileFillsTheEmptySettings) {
    // The file has to exist before the component is added, or there would be nothing to fill the
    // settings from.
    WriteText((data.path / "AnalyticsSettings_user.json").string(),
              "{\"Apk_Analytics\": {\"sheetEndpointUrl\": \"" + Reply("ok") +
                  "\", \"sheetSecret\": \"user-s3cret\", \"measurementId\": \"G-U\", \"apiSecret\": \"user-api\", "
                  "\"endpoint\": \"" + peer.url("/code/204") + "\"}}");
    // The object is built directly here so that the recorder's settings stay empty. Values set in
    // code would leave nothing for the file to fill.
    auto* go = engine::GameObject::Create("Analytics");
    auto* a = go->AddComponent<Apk_Analytics>();
    secrets = {"user-s3cret", "user-api"};
    ASSERT_TRUE(Launched(1));
    EXPECT_EQ(peer.seen("/code/204").at(0).params.find("api_secret")->second, "user-api");
    RunToEnd(a, a->FlushSessionRoutine());
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_EQ(Sheets()[0]["secret"], "user-s3cret");
}
