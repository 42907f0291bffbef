#pragma once
// The engine's HTTP client. A request is sent with Http::Send and comes back as an
// HttpOperation, an AsyncOperation that a routine can `co_await`. Transfers run on one
// multi handle that the engine polls once per frame at the end of the frame (it never
// waits on the network), so a completion happens on the main thread and a routine
// waiting for it goes on in the next frame. Time-outs run on the wall clock.
//
//   auto op = Http::Send(HttpRequest::PostJson(url, Json::ToJson(row, false)));
//   co_await op;
//   if (op->outcome() == HttpOutcome::Success) ...
//   op->release();
//
// The client is careful about where it talks to: https to any host, plain http only to a
// loopback address (127.0.0.0/8, ::1) for tests and a local receiver; any other URL is
// refused before a connection is made. Certificates are always verified. Redirects are
// followed by the client itself, so that each hop passes the same rule: on 301, 302 and
// 303 the request goes on as a GET without its body; on 307 and 308 a body is re-sent
// only to the same origin. Answers are capped at 1 MiB and no cookies are kept. Error
// texts never carry a URL's query, and the client writes no log line at all.
//
// Main thread only: Send, release and the poll.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/routine.hpp"

namespace engine {

// How a request ended; log lines print the name (HttpOutcomeName).
enum class HttpOutcome {
    InProgress,           // not yet complete
    Success,              // an answer with a code below 400
    ConnectionError,      // no answer: refused, unreachable, TLS failure, time-out, redirects
    ProtocolError,        // an answer with a code of 400 or more
    DataProcessingError,  // an answer that could not be read (too large, bad encoding)
};
const char* HttpOutcomeName(HttpOutcome o);  // "InProgress", "Success", ...

struct HttpHeader {
    std::string name;
    std::string value;
};

struct HttpRequest {
    static constexpr double DefaultTimeoutSeconds = 10.0;
    static constexpr int DefaultRedirectLimit = 32;

    std::string method = "GET";
    std::string url;
    std::vector<HttpHeader> headers;
    std::string body;                              // raw bytes, UTF-8 text for JSON
    double timeoutSeconds = DefaultTimeoutSeconds; // the whole request, redirects included; 0: none
    int redirectLimit = DefaultRedirectLimit;      // redirects followed; one more fails

    // A POST of a JSON text with "Content-Type: application/json".
    static HttpRequest PostJson(std::string url, std::string json);
    static HttpRequest Get(std::string url);
};

struct HttpResponse {
    long code = 0;                    // the last answer's status code; 0 when there was none
    std::string text;                 // the answer's body
    std::string error;                // why it failed; empty on success
    HttpOutcome outcome = HttpOutcome::InProgress;
};

class HttpOperation final : public AsyncOperation {
public:
    const HttpResponse& response() const { return response_; }
    HttpOutcome outcome() const { return response_.outcome; }
    long code() const { return response_.code; }
    const std::string& text() const { return response_.text; }
    const std::string& error() const { return response_.error; }
    // Ends the request: one still in flight is aborted and never completes (a routine
    // waiting for it stays waiting until its owner goes). After completion it only
    // frees the answer. Safe to call more than once.
    void release();
    bool released() const { return released_; }

private:
    friend struct HttpOperationAccess;
    HttpResponse response_;
    bool released_ = false;
};

namespace Http {
// Starts a request; it completes at a later poll, also when it is refused at once.
std::shared_ptr<HttpOperation> Send(HttpRequest request);

// A query value escaped for a URL: unreserved characters (A-Z a-z 0-9 - . _ ~) stay, every
// other byte of the UTF-8 text becomes %XX.
std::string EscapeQueryValue(std::string_view value);
// The URL as messages may show it: without user information, query or fragment.
std::string UrlForMessages(std::string_view url);

// One poll of the transfers: what the engine runs at the end of every frame. Completions
// (and their listeners) happen inside it.
void Poll();
// Requests started and neither complete nor released.
std::size_t InFlight();
// Aborts every request in flight without completing it, as the engine's shutdown does.
void AbortAll();

// An extra certificate authority (PEM text) trusted beside the system's, for a test's
// own server. Verification itself can never be turned off.
void AddTrustedAuthority(std::string pem);
void ClearTrustedAuthorities();
}  // namespace Http

}  // namespace engine
