/*
 * Sends HTTP requests, for the most part to peers the tests run on the loopback interface, and
 * checks both ends of the exchange: the outcome, code, text and error of the operation, and what
 * the peer recorded as received. An operation moves on as the test loop steps frames, so a test
 * sends, runs frames until the operation is finished, and then reads it. A peer's records tell a
 * request that was refused before sending from one that arrived and failed later. Trusted
 * authorities and the set of requests in flight belong to Http itself, not to one operation, so
 * tests that change them check or restore them.
 */
#include <chrono>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "http_fixture.hpp"

using namespace engine;
using nettest::LocalPeer;

namespace {
// The target is escaped because it travels as a query value: an unescaped & or = in it would be
// read as part of the redirect request's own parameters. A bare path such as /echo keeps the
// redirect within the origin of the peer.
std::string redirectTo(const LocalPeer& from, int code, const std::string& to) {
    return from.url("/redirect?code=" + std::to_string(code) + "&to=" + Http::EscapeQueryValue(to));
}
}  // namespace

TEST_F(HttpClientTest, PostArrivesWithItsBodyAndJsonContentType) {
    auto op = send(HttpRequest::PostJson(peer.url("/echo"), R"({"client_id":"c1","n":3})"));
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(op->outcome(), HttpOutcome::Success);
    EXPECT_EQ(op->code(), 200);
    // The echo answers with the method, a blank and the body, so this one string shows that both
    // came through unchanged.
    EXPECT_EQ(op->text(), R"(POST {"client_id":"c1","n":3})");
    EXPECT_EQ(op->error(), "");
    auto seen = peer.seen("/echo");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].contentType, "application/json");
    EXPECT_EQ(seen[0].body, R"({"client_id":"c1","n":3})");
}

TEST_F(HttpClientTest, CodesComeBackWithTheirAnswersAndOutcomes) {
    struct Case {
        int code;
        HttpOutcome outcome;
        const char* error;
    };
    // 200 and 299 are the two ends of the success range. A code of 400 or above still counts as an
    // answer: the code is kept, and the error is the status line.
    const Case cases[] = {
        {200, HttpOutcome::Success, ""},
        {204, HttpOutcome::Success, ""},
        {299, HttpOutcome::Success, ""},
        {400, HttpOutcome::ProtocolError, "HTTP/1.1 400 Bad Request"},
        {404, HttpOutcome::ProtocolError, "HTTP/1.1 404 Not Found"},
        {500, HttpOutcome::ProtocolError, "HTTP/1.1 500 Internal Server Error"},
        {503, HttpOutcome::ProtocolError, "HTTP/1.1 503 Service Unavailable"},
    };
    for (const auto& c : cases) {
        auto op = send(HttpRequest::PostJson(peer.url("/code/" + std::to_string(c.code)), "{}"));
        ASSERT_TRUE(finish(op)) << c.code;
        EXPECT_EQ(op->code(), c.code);
        // Compared by name so that a failure prints words instead of the enum's number.
        EXPECT_STREQ(HttpOutcomeName(op->outcome()), HttpOutcomeName(c.outcome)) << c.code;
        EXPECT_EQ(op->error(), c.error);
        // A 204 answer has no body by definition, hence the empty text.
        EXPECT_EQ(op->text(), c.code == 204 ? "" : "answer " + std::to_string(c.code));
    }
}

TEST_F(HttpClientTest, ClosedPortGivesCodeZeroAndConnectionError) {
    auto op = send(HttpRequest::PostJson("http://127.0.0.1:" + std::to_string(nettest::ClosedPort()) + "/x", "{}"));
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(op->outcome(), HttpOutcome::ConnectionError);
    // No status line was ever received, so the code stays 0; that separates this from a
    // ProtocolError, which carries the server's code.
    EXPECT_EQ(op->code(), 0);
    EXPECT_EQ(op->text(), "");
    EXPECT_NE(op->error().find("connect"), std::string::npos) << op->error();
}

TEST_F(HttpClientTest, AnswerDelayedPastAShortTimeOutEndsAsConnectionErrorWhileFramesRun) {
    auto r = HttpRequest::Get(peer.url("/delay/3000"));
    r.timeoutSeconds = 0.3;
    auto start = std::chrono::steady_clock::now();
    auto op = send(r);
    ASSERT_TRUE(finish(op));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(op->outcome(), HttpOutcome::ConnectionError);
    EXPECT_EQ(op->code(), 0);
    EXPECT_NE(op->error().find("time-out"), std::string::npos) << op->error();
    // The lower bound lies a little under the 0.3 s limit to leave room for timer granularity. The
    // upper bound is the peer's own delay, so staying below it shows that the time-out ended the
    // request.
    EXPECT_GE(took, 0.28);
    EXPECT_LT(took, 3.0) << "ended before the answer came";
    // Frames must keep going by during the wait; a poll that blocked on the transfer would leave
    // this count near zero.
    EXPECT_GT(framesRun, 5) << "the poll never waited for the transfer";
}

TEST_F(HttpClientTest, AChainOf32RedirectsArrivesAndOneOf33Fails) {
    // The number in the path counts down with each redirect. From /chain/32 the 32nd redirect
    // leads to /chain/0, which answers; from /chain/33 it leads to /chain/1, and the 33rd is not
    // followed.
    auto ok = send(HttpRequest::Get(peer.url("/chain/32")));
    auto tooLong = send(HttpRequest::Get(peer.url("/chain/33")));
    ASSERT_TRUE(finish(ok));
    ASSERT_TRUE(finish(tooLong));
    EXPECT_EQ(ok->outcome(), HttpOutcome::Success);
    EXPECT_EQ(ok->text(), "end of chain");
    EXPECT_EQ(tooLong->outcome(), HttpOutcome::ConnectionError);
    EXPECT_EQ(tooLong->code(), 0);
    EXPECT_NE(tooLong->error().find("too many redirects"), std::string::npos) << tooLong->error();
    EXPECT_TRUE(peer.seen("/chain/0").size() == 1);  // only the first chain reached its end

    auto r = HttpRequest::Get(peer.url("/chain/3"));
    // A request can carry its own limit: /chain/3 needs three redirects, one more than is allowed
    // here.
    r.redirectLimit = 2;
    auto limited = send(r);
    ASSERT_TRUE(finish(limited));
    EXPECT_EQ(limited->outcome(), HttpOutcome::ConnectionError);
}

TEST_F(HttpClientTest, A302ToTheOtherPeerGoesOnAsAGetWithoutItsBodyOrCredentials) {
    LocalPeer other;
    auto r = HttpRequest::PostJson(redirectTo(peer, 302, other.url("/echo")), R"({"row":1})");
    r.headers.push_back({"Authorization", "Bearer token-1"});
    auto op = send(r);
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(op->outcome(), HttpOutcome::Success);
    // The method, the blank and nothing after it: the POST became a GET and its body was dropped.
    EXPECT_EQ(op->text(), "GET ");
    auto seen = other.seen("/echo");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[0].contentType, "");
    EXPECT_EQ(seen[0].authorization, "");

    // Within the origin the credentials go along.
    r.url = redirectTo(peer, 303, "/echo");
    ASSERT_TRUE(finish(send(r)));
    // The first request's /echo went to the other peer, so the single record here is that of the
    // 303.
    ASSERT_EQ(peer.seen("/echo").size(), 1u);
    EXPECT_EQ(peer.seen("/echo")[0].authorization, "Bearer token-1");
}

TEST_F(HttpClientTest, A307ResendsTheBodyOnlyToTheSameOrigin) {
    auto same = send(HttpRequest::PostJson(redirectTo(peer, 307, "/echo"), R"({"row":2})"));
    ASSERT_TRUE(finish(same));
    EXPECT_EQ(same->outcome(), HttpOutcome::Success);
    EXPECT_EQ(same->text(), R"(POST {"row":2})");

    LocalPeer other;
    // 307 and 308 keep the method and body, so following them would hand the body to another
    // origin. The redirect fails instead of going on without the body, as a 302 does.
    for (int code : {307, 308}) {
        auto op = send(HttpRequest::PostJson(redirectTo(peer, code, other.url("/echo")), R"({"row":3})"));
        ASSERT_TRUE(finish(op));
        EXPECT_EQ(op->outcome(), HttpOutcome::ConnectionError) << code;
        EXPECT_EQ(op->code(), 0);
        EXPECT_NE(op->error().find("redirect refused"), std::string::npos) << op->error();
    }
    EXPECT_TRUE(other.seen().empty());
}

TEST_F(HttpClientTest, UrlsOutsideThePolicyAreRefusedWithoutAConnection) {
    struct Case {
        std::string url;
        const char* reason;
    };
    // localhost is refused although the peer listens on that port, because the rule asks for a
    // loopback address and this is a name. The last case starts at an allowed URL, which shows
    // that the policy is applied again to the target of a redirect.
    const Case cases[] = {
        {"http://192.0.2.1/collect?api_secret=hush-1", "plain http is only sent to a loopback address"},
        {"http://localhost:" + std::to_string(peer.port()) + "/echo?api_secret=hush-2", "loopback address"},
        {"http://example.invalid/x", "loopback address"},
        {"ftp://127.0.0.1/file", "only https, or http to a loopback address"},
        {"file:///etc/passwd", "only https, or http to a loopback address"},
        {"not a url", "the URL is not valid"},
        {redirectTo(peer, 302, "http://192.0.2.1/next?api_secret=hush-3"), "redirect refused: plain http"},
    };
    for (const auto& c : cases) {
        int before = Time::frameCount();
        auto op = send(HttpRequest::PostJson(c.url, "{}"));
        ASSERT_TRUE(finish(op, 2)) << c.url;
        EXPECT_EQ(op->outcome(), HttpOutcome::ConnectionError) << c.url;
        EXPECT_EQ(op->code(), 0);
        EXPECT_NE(op->error().find(c.reason), std::string::npos) << c.url << " -> " << op->error();
        // The secrets in the table all begin with "hush", so one search covers them: no message
        // may repeat the query.
        EXPECT_EQ(op->error().find("hush"), std::string::npos) << op->error();
        // The redirect case needs a real exchange before it can be refused, so its frame count is
        // not fixed.
        if (c.url.find("/redirect") == std::string::npos) {
            EXPECT_EQ(Time::frameCount(), before + 1) << c.url;  // refused at the first poll
        }
    }
    EXPECT_TRUE(peer.seen("/echo").empty());
}

TEST_F(HttpClientTest, HttpsSucceedsWithTheTestsAuthorityAndFailsWithoutIt) {
    nettest::TestAuthority authority;
    LocalPeer secure(authority);
    auto refused = send(HttpRequest::PostJson(secure.url("/echo"), R"({"tls":true})"));
    ASSERT_TRUE(finish(refused));
    EXPECT_EQ(refused->outcome(), HttpOutcome::ConnectionError);
    EXPECT_EQ(refused->code(), 0);
    EXPECT_FALSE(refused->error().empty());
    // The handshake failed before any request was sent, so the body did not reach the peer.
    EXPECT_TRUE(secure.seen().empty());

    Http::AddTrustedAuthority(authority.authorityPem);
    auto op = send(HttpRequest::PostJson(secure.url("/echo"), R"({"tls":true})"));
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(op->outcome(), HttpOutcome::Success) << op->error();
    EXPECT_EQ(op->text(), R"(POST {"tls":true})");
    // The list outlives the operation and the peer, so it is emptied to keep later tests from
    // trusting this authority.
    Http::ClearTrustedAuthorities();
}

TEST_F(HttpClientTest, ARoutineResumesOnTheMainThreadInTheFrameAfterItsRequestCompletes) {
    struct Caller : Component {
        std::shared_ptr<HttpOperation> op;
        int resumedFrame = -1;
        std::thread::id resumedOn;
        std::string text;
        // Taken by value so that the coroutine's frame owns the string; a reference to the
        // caller's temporary would dangle after the call expression.
        Routine Ask(std::string url) {
            op = Http::Send(HttpRequest::Get(std::move(url)));
            co_await op;
            resumedFrame = Time::frameCount();
            resumedOn = std::this_thread::get_id();
            text = op->text();
            op->release();
        }
    };
    auto* caller = GameObject::Create("caller")->AddComponent<Caller>();
    caller->StartRoutine(caller->Ask(peer.url("/delay/50")));
    int completedFrame = -1;
    std::thread::id completedOn;
    // This relies on StartRoutine having run the routine up to its co_await, which is where op
    // gets set.
    caller->op->onCompleted([&] {
        completedFrame = Time::frameCount();
        completedOn = std::this_thread::get_id();
    });
    ASSERT_TRUE(finish(caller->op));
    // Completion and resumption are separate steps: the callback has run by now, but the routine
    // waits for the next frame.
    EXPECT_EQ(caller->resumedFrame, -1);
    loop.step();
    EXPECT_EQ(caller->resumedFrame, completedFrame + 1);
    EXPECT_EQ(caller->resumedOn, std::this_thread::get_id());
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    EXPECT_EQ(caller->text, "late");
}

TEST_F(HttpClientTest, AReleasedRequestNeverCompletes) {
    struct Caller : Component {
        std::shared_ptr<HttpOperation> op;
        bool resumed = false;
        Routine Wait() {
            co_await op;
            resumed = true;
        }
    };
    auto* caller = GameObject::Create("caller")->AddComponent<Caller>();
    caller->op = send(HttpRequest::PostJson(peer.url("/delay/100"), R"({"gone":1})"));
    caller->StartRoutine(caller->Wait());
    bool called = false;
    caller->op->onCompleted([&] { called = true; });
    loop.step(2);
    caller->op->release();
    EXPECT_EQ(Http::InFlight(), 0u);
    // Well past the peer's 100 ms delay, so an answer that could still complete the operation
    // would have done so by now.
    runWall(0.4);
    EXPECT_FALSE(caller->op->isDone());
    EXPECT_FALSE(called);
    EXPECT_FALSE(caller->resumed);
    EXPECT_EQ(caller->op->outcome(), HttpOutcome::InProgress);
}

TEST_F(HttpClientTest, AQueryValueWithAmpersandEqualsBlankAndEAcuteArrivesWhole) {
    // \xC3\xA9 is e acute in UTF-8, and each byte gets its own escape, %C3%A9. The ~ after it also
    // ends the hex escape in the literal; a hex digit there would be read as part of it.
    const std::string value = "a&b=c d\xC3\xA9~.-_";
    EXPECT_EQ(Http::EscapeQueryValue(value), "a%26b%3Dc%20d%C3%A9~.-_");
    auto op = send(HttpRequest::PostJson(peer.url("/echo?measurement_id=" + Http::EscapeQueryValue(value) +
                                                  "&api_secret=" + Http::EscapeQueryValue("s3cr=t")),
                                         "{}"));
    ASSERT_TRUE(finish(op));
    auto seen = peer.seen("/echo");
    ASSERT_EQ(seen.size(), 1u);
    // One parameter of this name, holding the full value, shows that the & and = inside it did not
    // split the query.
    ASSERT_EQ(seen[0].params.count("measurement_id"), 1u);
    EXPECT_EQ(seen[0].params.find("measurement_id")->second, value);
    EXPECT_EQ(seen[0].params.find("api_secret")->second, "s3cr=t");
}

TEST_F(HttpClientTest, AnswersThatCannotBeReadAreDataProcessingErrors) {
    const std::pair<const char*, const char*> cases[] = {{"/big", "larger than 1 MiB"}, {"/garbled", "encoding"}};
    for (auto [path, reason] : cases) {
        auto op = send(HttpRequest::Get(peer.url(path)));
        ASSERT_TRUE(finish(op)) << path;
        EXPECT_EQ(op->outcome(), HttpOutcome::DataProcessingError) << path;
        // The status arrived before the body proved unusable, so the code is kept while the text
        // stays empty.
        EXPECT_EQ(op->code(), 200);
        EXPECT_EQ(op->text(), "");
        EXPECT_NE(op->error().find(reason), std::string::npos) << op->error();
    }
}

TEST_F(HttpClientTest, HeadersThatWouldSplitTheRequestAreRefused) {
    auto r = HttpRequest::PostJson(peer.url("/echo"), "{}");
    // Written out as it stands, the line break would end this header and turn the rest into a
    // second one.
    r.headers.push_back({"X-Note", "one\r\nX-Injected: two"});
    auto op = send(r);
    ASSERT_TRUE(finish(op));
    EXPECT_EQ(op->outcome(), HttpOutcome::ConnectionError);
    EXPECT_TRUE(peer.seen().empty());
}

TEST_F(HttpClientTest, ShutdownAbortsWhatIsInFlightWithoutCompleting) {
    auto op = send(HttpRequest::Get(peer.url("/delay/200")));
    loop.step();
    loop.shutdown();
    EXPECT_EQ(Http::InFlight(), 0u);
    // The test's shared pointer keeps the operation alive past the shutdown, which releases it
    // without marking it done.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(op->released());
}

TEST(HttpUrls, MessagesShowNeitherQueryNorUserInformation) {
    // User information, query and fragment are cut, while the port stays, even a default one. An @
    // in the path is not user information, so /a@b is left whole.
    const std::pair<const char*, const char*> cases[] = {
        {"https://script.example/macros/exec?secret=1", "https://script.example/macros/exec"},
        {"https://user:pw@host.example:8443/p#frag", "https://host.example:8443/p"},
        {"http://127.0.0.1:80/a@b?x=1", "http://127.0.0.1:80/a@b"},
        {"https://host.example", "https://host.example"},
    };
    for (auto [url, shown] : cases) EXPECT_EQ(Http::UrlForMessages(url), shown) << url;
}
