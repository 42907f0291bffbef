// The recorder against the loopback peers: which answers confirm a row, the secret's way from
// the user's settings file into the posted body and nowhere else, the flush's bound, a
// session queued while a queue pass runs, and the launch event's URL and body.
#include <gtest/gtest.h>

#include "editions/analytics/analytics_settings.hpp"
#include "engine/platform/system_info.hpp"
#include "session_fixture.hpp"

using museum::Ombrix_SessionAnalytics;

namespace {

// Exactly 11 characters, which is the "answer length=11" that the server error case below expects.
constexpr const char* kOk = R"({"ok":true})";

// One answer of a server and what the recorder must make of it. The endpoint is a function and not
// a string because the peers' URLs are known only inside a running test, while the table is built
// when the tests are registered.
struct AnswerCase {
    const char* name;
    std::function<std::string(const SessionAnalyticsTest&)> endpoint;
    bool confirmed;
    const char* line;  // the end of the log line the post gives
};

// The lambdas of the case table are not members, so they reach the peers and Reply through these
// public forwards. Their static_cast down from SessionAnalyticsTest holds because the test body
// below passes its own *this, which is a ServerAnswer.
class ServerAnswer : public SessionAnalyticsTest, public ::testing::WithParamInterface<AnswerCase> {
public:
    const nettest::LocalPeer& first() const { return peer; }
    const nettest::LocalPeer& second() const { return secondPeer; }
    // Answers with the given text and status code after ms milliseconds; the TimeOut case asks for
    // 12000.
    std::string reply(const std::string& text, int code = 200, int ms = 0) const { return Reply(text, code, ms); }
};

// Each case stores one row, lets the recorder post it and then looks at the queue: a confirmed row
// is gone, and after any other answer the row is still there for a later pass.
TEST_P(ServerAnswer, ConfirmsARowOnlyWithATwoHundredCodeAndOkTrue) {
    const AnswerCase& c = GetParam();
    // Stored before the recorder is added, so that its first queue pass finds exactly this one
    // row.
    StoreQueue({Queued("saved-one")});
    const std::string endpoint = c.endpoint(*this);
    AddRecorder([&](Ombrix_SessionAnalytics& a) {
        a.sheetEndpointUrl = endpoint;
        a.sheetSecret = "sheet-secret-1";
    });
    secrets.push_back("sheet-secret-1");
    // The text stops right after "session ", so it matches both "session sent" and "session NOT
    // confirmed", but not the earlier "sending 1 saved session(s)." The wait therefore ends on
    // either outcome and not before the post has one.
    ASSERT_TRUE(RunUntilLogged("[Ombrix_SessionAnalytics] session ", 30));
    EXPECT_TRUE(log.contains("[Ombrix_SessionAnalytics] sending 1 saved session(s)."));
    // Matched as a substring, so a case may leave out the start of the line and give only its end.
    EXPECT_TRUE(log.contains(c.line)) << log.messages().back();
    EXPECT_EQ(QueuedIds().empty(), c.confirmed);
    // The URL of the endpoint, with or without its query, is in no line.
    for (const auto& line : log.messages())
        for (const char* host : {"127.0.0.1", "192.0.2.7"}) EXPECT_EQ(line.find(host), std::string::npos) << line;
}

// The target is a URL with a query of its own and must travel as one value of "to". Its text
// parameter is thus escaped twice: the first peer undoes the outer layer, the second peer the
// inner one. Without the outer layer the redirect would carry raw JSON.
std::string Redirect(const nettest::LocalPeer& from, int code, const std::string& to) {
    return from.url("/redirect?code=" + std::to_string(code) + "&to=" + engine::Http::EscapeQueryValue(to));
}

// Code and body must both agree. OkTrueWithAServerError sends the same 11 characters as OkTrue but
// with 500, and the row stays; EmptyAnswer and PlainText come with 200, and the row stays too. A
// result of ConnectionError with HTTP=0 stands for refused, disallowed and timed-out posts alike,
// and none of them may lose the row.
INSTANTIATE_TEST_SUITE_P(
    Answers, ServerAnswer,
    ::testing::Values(
        AnswerCase{"OkTrue", [](auto& t) { return static_cast<const ServerAnswer&>(t).reply(kOk); }, true,
                   "session sent (saved), HTTP 200."},
        AnswerCase{"OkTrueAmongOtherKeysWithSpaces",
                   [](auto& t) { return static_cast<const ServerAnswer&>(t).reply("{\"row\": 4, \"ok\" :\n true}", 201); },
                   true, "session sent (saved), HTTP 201."},
        AnswerCase{"OkFalse", [](auto& t) { return static_cast<const ServerAnswer&>(t).reply(R"({"ok":false})"); }, false,
                   "session NOT confirmed (saved), kept: result=Success HTTP=200 answer length=12."},
        AnswerCase{"EmptyAnswer", [](auto& t) { return static_cast<const ServerAnswer&>(t).reply(""); }, false,
                   "kept: result=Success HTTP=200 answer length=0."},
        AnswerCase{"PlainText", [](auto& t) { return static_cast<const ServerAnswer&>(t).first().url("/code/200"); },
                   false, "kept: result=Success HTTP=200 answer length=10."},
        AnswerCase{"OkTrueWithAServerError", [](auto& t) { return static_cast<const ServerAnswer&>(t).reply(kOk, 500); },
                   false, "kept: result=ProtocolError HTTP=500 answer length=11."},
        AnswerCase{"RedirectToTheSecondPeer",
                   [](auto& t) {
                       // A 302 is followed, and it is the second peer's answer that confirms the
                       // row. The log then shows the final code 200, not 302.
                       auto& s = static_cast<const ServerAnswer&>(t);
                       return Redirect(s.first(), 302, s.second().url("/reply?text=" + engine::Http::EscapeQueryValue(kOk)));
                   },
                   true, "session sent (saved), HTTP 200."},
        AnswerCase{"RedirectKeepingTheBodyToAnotherOrigin",
                   [](auto& t) {
                       // A 307 demands that the same method and body be sent again, which would
                       // carry the sheet's secret to another origin. The port differs between the
                       // peers, so this hop has to end as a connection error with the row kept,
                       // although the target would answer ok.
                       auto& s = static_cast<const ServerAnswer&>(t);
                       return Redirect(s.first(), 307, s.second().url("/reply?text=" + engine::Http::EscapeQueryValue(kOk)));
                   },
                   false, "kept: result=ConnectionError HTTP=0 answer length=0."},
        AnswerCase{"RefusedConnection",
                   [](auto&) { return "http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/rows"; }, false,
                   "kept: result=ConnectionError HTTP=0 answer length=0."},
        AnswerCase{"AddressThePolicyRefuses", [](auto&) { return std::string("http://192.0.2.7/rows?key=abc"); }, false,
                   "kept: result=ConnectionError HTTP=0 answer length=0."},
        AnswerCase{"TimeOut", [](auto& t) { return static_cast<const ServerAnswer&>(t).reply(kOk, 200, 12000); }, false,
                   "kept: result=ConnectionError HTTP=0 answer length=0."}),
    [](const auto& info) { return std::string(info.param.name); });

// Follows both secrets from the settings file through the launch event and the flush, then checks
// that a confirmed session is neither saved nor posted again.
TEST_F(SessionAnalyticsTest, ASecretFromTheUserFileReachesOnlyThePostedBody) {
    // Quotes, spaces and a three-byte UTF-8 character make the value pass through JSON escaping
    // twice, once into the settings file and once into the posted row.
    const std::string sheetSecret = "my own \"sheet\" secret \xE2\x98\x83";
    const std::string apiSecret = "api-secret-of-mine";
    // Only the plain start of the sheet's secret is listed: JSON turns its quotes into \", so a
    // search for the whole text would miss an escaped copy, while "my own" is found in both forms.
    secrets = {"my own", apiSecret};
    WriteUserSettings(engine::Json::Dump(engine::Json::Value{{"sheetEndpointUrl", Reply(kOk)},
                                                             {"sheetSecret", sheetSecret},
                                                             {"ga4MeasurementId", "G-FILE"},
                                                             {"ga4ApiSecret", apiSecret},
                                                             {"ga4Endpoint", peer.url("/echo?from=file")},
                                                             {"appId", "FromTheFile"}}));
    // The scene's values stand; the file fills only the empty ones.
    Ombrix_SessionAnalytics* a = AddRecorder([&](Ombrix_SessionAnalytics& r) { r.ga4Endpoint = peer.url("/echo?from=scene"); });
    // The file says "FromTheFile" here, so this shows that a value set in the scene is not
    // overwritten.
    EXPECT_EQ(a->appId, kScene);
    EXPECT_EQ(a->sheetSecret, sheetSecret);
    // RecordDemoStarted is static and names no recorder, so the recorder gets its first frame
    // before the call. The posted row must later show demo_started as 1.
    loop.step();
    Ombrix_SessionAnalytics::RecordDemoStarted();
    ASSERT_TRUE(RunUntilLogged("apk_launch: result="));
    EXPECT_TRUE(log.contains("[Ombrix_SessionAnalytics] apk_launch: result=Success HTTP=200."));
    ASSERT_EQ(peer.seen("/echo").size(), 1u);
    // Both candidate URLs lead to /echo on the same peer, and only "from" tells them apart. The
    // scene's endpoint wins while the API secret still comes from the file, so filling is decided
    // field by field.
    EXPECT_EQ(peer.seen("/echo")[0].params.find("from")->second, "scene");
    EXPECT_EQ(peer.seen("/echo")[0].params.find("api_secret")->second, apiSecret);

    RunToEnd(a, a->FlushSessionRoutine());
    EXPECT_TRUE(log.contains("[Ombrix_SessionAnalytics] session sent (current), HTTP 200."));
    auto posted = peer.seen("/reply");
    // Has to stop the test on failure, since the lines below read posted[0].
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].contentType, "application/json");
    auto row = engine::Json::FromJson<museum::SessionRow>(posted[0].body);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->secret, sheetSecret);
    EXPECT_EQ(row->demo_started, 1);
    EXPECT_EQ(row->session_id, Probe::sessionId(*a));
    // rfind with position 0 can match only at the very start, so this is a prefix test. A space
    // after the colon or another key in front would fail it.
    EXPECT_EQ(posted[0].body.rfind("{\"secret\":", 0), 0u) << "keys in their order, compact";
    // Confirmed: the session is closed and its key gone.
    EXPECT_TRUE(Probe::closed(*a));
    EXPECT_FALSE(engine::Prefs::HasKey(kKeyCurrent));
    // RunToEnd gives the time the routine took. At 60 frames a second one frame is about 0.017 s
    // and passes, two are 0.033 s and do not.
    EXPECT_LT(RunToEnd(a, a->FlushSessionRoutine()), 0.02) << "a closed session's flush ends at once";
    // Removing the recorder must not write the current session back or post it a second time,
    // which the next two lines check.
    Remove(a);
    EXPECT_FALSE(engine::Prefs::HasKey(kKeyCurrent));
    EXPECT_EQ(peer.seen("/reply").size(), 1u);
}

TEST_F(SessionAnalyticsTest, AFlushEndsWithinItsBoundAndALaterPassConfirmsTheSession) {
    Ombrix_SessionAnalytics* a = AddRecorder([&](Ombrix_SessionAnalytics& r) {
        // The answer takes 20 s, far beyond the flush's 3 s, so the flush can end only by its own
        // bound.
        r.sheetEndpointUrl = Reply(kOk, 200, 20000);
        r.sheetSecret = "s";
    });
    loop.step();
    const std::string session = Probe::sessionId(*a);
    const double took = RunToEnd(a, a->FlushSessionRoutine());
    EXPECT_GE(took, Ombrix_SessionAnalytics::FlushMaxWait);
    // Time moves in whole frames, so the routine may notice the bound a little late; two frames
    // are allowed for that.
    EXPECT_LE(took, Ombrix_SessionAnalytics::FlushMaxWait + 2 * loop.delta());
    EXPECT_TRUE(log.contains("[Ombrix_SessionAnalytics] flush: no answer within 3 s, the session stays saved for "
                             "the next launch."));
    // Giving up must leave the unfinished session under the current key, as this is what the next
    // recorder picks up.
    EXPECT_EQ(museum::ReadQueuedSession(engine::Prefs::GetString(kKeyCurrent))->id, session);
    // Ends the first launch; the recorder added below stands for the second one.
    Remove(a);

    // The next launch queues it and its pass confirms it.
    log.clear();
    // This recorder posts to the second peer, so the request the first peer still holds cannot be
    // mistaken for the new one in the count below.
    a = AddRecorder([&](Ombrix_SessionAnalytics& r) {
        r.sheetEndpointUrl = secondPeer.url("/reply?text=" + engine::Http::EscapeQueryValue(kOk));
        r.sheetSecret = "s";
    });
    loop.step();
    // One frame is enough to move the saved session from the current key into the queue, before
    // any answer has come.
    EXPECT_EQ(QueuedIds(), std::vector<std::string>{session});
    ASSERT_TRUE(RunUntilLogged("session sent (saved), HTTP 200."));
    EXPECT_TRUE(QueuedIds().empty());
    ASSERT_EQ(secondPeer.seen("/reply").size(), 1u);
    EXPECT_EQ(engine::Json::FromJson<museum::SessionRow>(secondPeer.seen("/reply")[0].body)->session_id, session);
}

// Guards against a pass that writes back the queue as it was when the pass began, which would drop
// a session added in the meantime.
TEST_F(SessionAnalyticsTest, ASessionQueuedDuringAQueuePassSurvivesThatPass) {
    StoreQueue({Queued("first-saved")});
    Ombrix_SessionAnalytics* a = AddRecorder([&](Ombrix_SessionAnalytics& r) {
        // The four-second delay keeps the first pass open while the session below is queued.
        r.sheetEndpointUrl = Reply(kOk, 200, 4000);
        r.sheetSecret = "s";
    });
    ASSERT_TRUE(RunUntilLogged("sending 1 saved session(s)."));
    // While the pass waits for its answer, a long background stay queues the running session.
    const std::string running = Probe::sessionId(*a);
    // The UTC clock is moved an hour between pause and resume to stand for the long stay. No frame
    // runs in between, so the answer to the first post is still outstanding when the queue is
    // read.
    engine::Engine::instance().sendApplicationPause(true);
    engine::UtcClock::advanceForTests(3600);
    engine::Engine::instance().sendApplicationPause(false);
    EXPECT_EQ(QueuedIds(), (std::vector<std::string>{"first-saved", running}));
    ASSERT_TRUE(RunUntilLogged("session sent (saved), HTTP 200."));
    // Only the row that was sent has left the queue.
    EXPECT_EQ(QueuedIds(), std::vector<std::string>{running});
    // The new session's own pass started while the first ran, and ended at once.
    EXPECT_EQ(log.count("saved session(s)."), 1);
    EXPECT_EQ(peer.seen("/reply").size(), 1u);
}

TEST_F(SessionAnalyticsTest, AQueuedIdIsSanitisedBeforeItIsSent) {
    // 89 characters in all, 29 mixed ones and 60 times z, so the id has both characters to
    // sanitise and a length above the limit of 64.
    const std::string id = "id with <spaces>/and\"quotes\"-" + std::string(60, 'z');
    StoreQueue({Queued(id)});
    AddRecorder([&](Ombrix_SessionAnalytics& r) {
        r.sheetEndpointUrl = Reply(kOk);
        r.sheetSecret = "s";
    });
    ASSERT_TRUE(RunUntilLogged("session sent (saved)"));
    auto row = engine::Json::FromJson<museum::SessionRow>(peer.seen("/reply").at(0).body);
    EXPECT_EQ(row->session_id, Ombrix_SessionAnalytics::SanitizeSessionId(id));
    EXPECT_EQ(row->session_id.size(), 64u);
    // The id sent differs from the id stored, yet the confirmed row must still be found and
    // removed.
    EXPECT_TRUE(QueuedIds().empty());
}

TEST_F(SessionAnalyticsTest, WithoutTheSheetsSecretNothingIsPostedAndTheRecordsStay) {
    StoreQueue({Queued("a"), Queued("b")});
    // The URL alone is set. Half a configuration counts as none, for the saved rows as well as for
    // the flush.
    Ombrix_SessionAnalytics* a = AddRecorder([&](Ombrix_SessionAnalytics& r) { r.sheetEndpointUrl = Reply(kOk); });
    loop.runFor(3.5);
    RunToEnd(a, a->FlushSessionRoutine());
    EXPECT_EQ(log.count("[Ombrix_SessionAnalytics] sheetEndpointUrl / sheetSecret not assigned: session not sent "
                        "(kept)."),
              3);
    EXPECT_TRUE(log.contains("[Ombrix_SessionAnalytics] ga4MeasurementId / ga4ApiSecret / ga4Endpoint not assigned: "
                             "launch event skipped."));
    // Called without a path, seen covers requests to every path of the peer, the launch event's
    // included.
    EXPECT_TRUE(peer.seen().empty());
    EXPECT_EQ(QueuedIds(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(engine::Prefs::HasKey(kKeyCurrent));
}

// Only whether ownQuery is empty steers the test; the query itself is already part of path.
struct LaunchCase {
    const char* name;
    const char* path;        // of the collect endpoint
    const char* ownQuery;    // what it carries of its own, "" for nothing
};

class LaunchEvent : public SessionAnalyticsTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchEvent, ItsUrlAndBodyFollowTheEndpointWithEscapedValues) {
    const LaunchCase& c = GetParam();
    // Pasted in raw, the & and = would make a further parameter C with the value D and cut the id
    // short. The peer must read back the exact text.
    const std::string measurement = "G-A B&C=D";
    const std::string apiSecret = "s3cr/t?+%";
    // Escaping changes the secret from its first slash on, so "s3cr" is listed as well: it is the
    // part that looks the same in both forms.
    secrets = {apiSecret, "s3cr"};
    Ombrix_SessionAnalytics* a = AddRecorder([&](Ombrix_SessionAnalytics& r) {
        r.ga4Endpoint = peer.url(c.path);
        r.ga4MeasurementId = measurement;
        r.ga4ApiSecret = apiSecret;
    });
    ASSERT_TRUE(RunUntilLogged("apk_launch: result="));
    EXPECT_TRUE(log.contains("[Ombrix_SessionAnalytics] apk_launch: result=Success HTTP=200."));
    auto seen = peer.seen("/echo");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].params.count("measurement_id"), 1u);
    EXPECT_EQ(seen[0].params.find("measurement_id")->second, measurement);
    EXPECT_EQ(seen[0].params.find("api_secret")->second, apiSecret);
    // An empty ownQuery starts with the null character and counts as false. The two added
    // parameters must follow a query of the endpoint's own with &: after a second ? the value of v
    // would no longer be just "2".
    EXPECT_EQ(seen[0].params.size(), *c.ownQuery ? 3u : 2u);
    if (*c.ownQuery) {
        EXPECT_EQ(seen[0].params.find("v")->second, "2");
    }

    const std::string clientId = engine::Prefs::GetString(kKeyClientId);
    // 36 is the length of a UUID in text form, 32 hex digits and 4 dashes.
    EXPECT_EQ(clientId.size(), 36u);
    // Compared character by character, so key order, the missing spaces and session_id as a bare
    // number are all fixed. The time is read again here, so the engine's clock must still give the
    // second in which the event was built.
    const std::string expected =
        "{\"client_id\":\"" + clientId + "\",\"events\":[{\"name\":\"apk_launch\",\"params\":{\"app_version\":\"" +
        a->AppVersion() + "\",\"android_version\":\"" + engine::SystemInfo::operatingSystem() +
        "\",\"device_model\":\"" + engine::SystemInfo::deviceModel() + "\",\"screen_resolution\":\"" +
        engine::SystemInfo::screenResolution() + "\",\"session_id\":" +
        std::to_string(engine::UtcClock::nowUnixSeconds()) + ",\"engagement_time_msec\":1000}}]}";
    EXPECT_EQ(seen[0].body, expected);
    EXPECT_EQ(a->AppVersion(), std::string(kScene) + "-v" + engine::Application::version());
}

INSTANTIATE_TEST_SUITE_P(Endpoints, LaunchEvent,
                         ::testing::Values(LaunchCase{"WithoutAQuery", "/echo", ""},
                                           LaunchCase{"WithAQueryOfItsOwn", "/echo?v=2", "v=2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// userFile chooses whether the user's file or the default one is the bad one; reason is the part
// of the warning that explains it.
struct BadFileCase {
    const char* name;
    bool userFile;
    const char* text;
    const char* reason;
};

class BadSettingsFile : public SessionAnalyticsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadSettingsFile, WarnsOnceNamingTheFileAndFillsNothing) {
    const BadFileCase& c = GetParam();
    // These values are planted in the bad files of the table below, where a message that quoted
    // the file's content would repeat them.
    secrets = {"9876543210", "hidden-word"};
    TempFolder streaming;
    if (c.userFile) {
        WriteText(data / museum::AnalyticsSettings::UserFileName, c.text);
    } else {
        WriteText(streaming / museum::AnalyticsSettings::DefaultFileName, c.text);
        engine::Paths::setStreamingAssetsPath(streaming.path.string());
    }
    // A good user file beside a bad default one is not used either.
    if (!c.userFile) WriteUserSettings(R"({"sheetSecret": "x", "sheetEndpointUrl": "https://127.0.0.1:9/rows"})");
    // The second round reads the same bad file through a new recorder, and the counts after the
    // loop must still be one.
    for (int run = 0; run < 2; ++run) {
        Ombrix_SessionAnalytics* a = AddRecorder();
        // Checked before the first frame: the settings are filled in while the recorder is being
        // added.
        EXPECT_EQ(a->sheetSecret, "");
        EXPECT_EQ(a->sheetEndpointUrl, "");
        EXPECT_EQ(a->ga4ApiSecret, "");
        loop.step();
        Remove(a);
    }
    const std::string path = c.userFile ? data / museum::AnalyticsSettings::UserFileName
                                        : streaming / museum::AnalyticsSettings::DefaultFileName;
    EXPECT_EQ(log.count("[Ombrix_SessionAnalytics] settings file not used"), 1);
    EXPECT_EQ(log.count(path), 1);
    EXPECT_TRUE(log.contains(c.reason)) << log.messages().front();
    // Covers warnings of every kind, so a rejected file must not cause a second one under another
    // wording.
    EXPECT_EQ(log.messages(engine::LogType::Warning).size(), 1u);
}

// The reasons name the key and the type expected, never the value found. One wrong key spoils the
// whole file: in the last case only sendFromEditor is bad.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSettingsFile,
    ::testing::Values(
        BadFileCase{"UserFileNotJson", true, "{\"Ombrix_SessionAnalytics\": {\"sheetSecret\": hidden-word", "not valid JSON"},
        BadFileCase{"UserFileWrongType", true, R"({"Ombrix_SessionAnalytics": {"sheetSecret": 9876543210}})",
                    "sheetSecret: expected a string"},
        BadFileCase{"UserFileListOfScenesAsText", true, R"({"Ombrix_SessionAnalytics": {"allowedScenes": "hidden-word"}})",
                    "allowedScenes: expected a list"},
        BadFileCase{"UserFileNotAnObject", true, R"(["hidden-word"])", "not a JSON object"},
        BadFileCase{"SectionNotAnObject", true, R"({"Ombrix_SessionAnalytics": "hidden-word"})",
                    "Ombrix_SessionAnalytics is not an object"},
        BadFileCase{"DefaultFileWrongType", false, R"({"Ombrix_SessionAnalytics": {"sendFromEditor": "yes"}})",
                    "sendFromEditor: expected true or false"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
