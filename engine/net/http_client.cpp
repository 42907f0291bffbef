// The HTTP client's transfers on libcurl's multi interface: the only file that sees curl.
// Each request is a flight of one or more hops (one easy handle per hop); redirects are
// followed here rather than by curl, so that every hop passes the same address rule and
// the method and body rules of the status code. The engine's "Http" system polls the
// multi handle at the end of each frame; completions are delivered after the poll.
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/net/http.hpp"

namespace engine {

// Lets the client write into an operation: poll() stores the answer through it just before
// complete(), and abortAll() sets the released flag without going back through
// HttpOperation::release.
struct HttpOperationAccess {
    static HttpResponse& response(HttpOperation& op) { return op.response_; }
    static void markReleased(HttpOperation& op) { op.released_ = true; }
};

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t MaxAnswerBytes = 1u << 20;

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// ---------------------------------------------------------------- addresses

struct Target {
    std::string url;  // as curl will use it
    std::string scheme, host;
    long port = 0;
    bool sameOrigin(const Target& o) const {
        return scheme == o.scheme && equalsNoCase(host, o.host) && port == o.port;
    }
};

std::string urlPart(CURLU* u, CURLUPart part, unsigned flags = 0) {
    char* s = nullptr;
    std::string out;
    if (curl_url_get(u, part, &s, flags) == CURLUE_OK && s) out = s;
    curl_free(s);
    return out;
}

bool isLoopbackHost(std::string host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
        in6_addr a6{};
        return inet_pton(AF_INET6, host.c_str(), &a6) == 1 && std::memcmp(&a6, &in6addr_loopback, sizeof a6) == 0;
    }
    in_addr a4{};
    return inet_pton(AF_INET, host.c_str(), &a4) == 1 && (ntohl(a4.s_addr) >> 24) == 127;
}

// The target of a URL, or the reason it is refused.
bool resolveTarget(const std::string& url, Target& out, std::string& why) {
    CURLU* u = curl_url();
    // The flag lets schemes that curl does not know parse as well, so they are refused below with
    // the reason about the scheme rather than as an invalid URL.
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    if (ok) {
        out.url = urlPart(u, CURLUPART_URL);
        out.scheme = urlPart(u, CURLUPART_SCHEME);
        out.host = urlPart(u, CURLUPART_HOST);
        out.port = std::atol(urlPart(u, CURLUPART_PORT, CURLU_DEFAULT_PORT).c_str());
    }
    curl_url_cleanup(u);
    std::string shown = Http::UrlForMessages(url);
    if (!ok || out.url.empty()) {
        why = "the URL is not valid (" + shown + ")";
        return false;
    }
    if (equalsNoCase(out.scheme, "https")) return true;
    if (equalsNoCase(out.scheme, "http")) {
        if (isLoopbackHost(out.host)) return true;
        why = "plain http is only sent to a loopback address (" + shown + ")";
        return false;
    }
    why = "only https, or http to a loopback address, is sent (" + shown + ")";
    return false;
}

// Applied to the method and to header names. Spaces, control characters, separators and non-ASCII
// bytes are refused, so neither can break out of its place in the request line or header.
bool isToken(std::string_view s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (c <= 32 || c >= 127 || std::strchr("()<>@,;:\\\"/[]?={}", c)) return false;
    return true;
}

// ---------------------------------------------------------------- flights

struct Flight {
    std::shared_ptr<HttpOperation> op;
    HttpRequest request;  // the current hop's method, headers and body
    Target target;
    // Kept apart because a redirect overwrites request.url; curlText needs it to take the first
    // URL's query out of messages.
    std::string firstUrl;
    int redirects = 0;
    bool hasDeadline = false;
    Clock::time_point deadline;

    // Null whenever no hop is running. It is set by startHop and cleared by endHop, the only place
    // that frees it.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string answer;
    std::string statusLine;
    // Tells our own stop in onBody from other write errors, as curl reports both with the same
    // code.
    bool overflow = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Set by fail() or finishWith(); the flight stays in the list until the next sweep in poll()
    // collects it.
    bool finished = false;
    HttpResponse result;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* f = static_cast<Flight*>(user);
    std::size_t n = size * count;
    // Curl hands over the body after decoding it, so the limit counts decoded bytes: a small
    // compressed answer that expands beyond 1 MiB is stopped here too.
    if (f->answer.size() + n > MaxAnswerBytes) {
        f->overflow = true;
        return 0;  // ends the transfer with a write error
    }
    f->answer.append(data, n);
    return n;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* f = static_cast<Flight*>(user);
    std::size_t n = size * count;
    std::string_view line(data, n);
    // One hop can bring several status lines, for instance an interim 100 before the final one.
    // Each replaces the one before, so the last is kept; "HTTP/1.1 404 Not Found\r\n" is stored
    // without its line end.
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.remove_suffix(1);
        f->statusLine = std::string(line);
    }
    return n;
}

class Client {
public:
    Client() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~Client() {
        abortAll();
        curl_multi_cleanup(multi_);
    }

    // Never completes the operation itself. A request that is refused at once is still queued,
    // already marked finished, and is delivered by a later poll(), so the caller has the operation
    // in hand before any listener runs.
    std::shared_ptr<HttpOperation> send(HttpRequest request) {
        auto f = std::make_unique<Flight>();
        f->op = std::make_shared<HttpOperation>();
        f->firstUrl = request.url;
        f->request = std::move(request);
        f->request.redirectLimit = std::max(0, f->request.redirectLimit);
        if (f->request.timeoutSeconds > 0) {
            f->hasDeadline = true;
            double seconds = std::min(f->request.timeoutSeconds, 86400.0 * 365);  // no clock overflow
            // One deadline covers the whole request, redirects included; startHop gives each hop
            // only what is left of it.
            f->deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        }
        std::string why;
        if (!checkRequest(f->request, why) || !resolveTarget(f->request.url, f->target, why)) fail(*f, why);
        else startHop(*f);
        auto op = f->op;
        flights_.push_back(std::move(f));
        return op;
    }

    void poll() {
        if (flights_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            Flight* f = nullptr;
            // The private pointer set in startHop leads from curl's handle back to its flight.
            curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&f));
            // The result is passed by value because finishHop removes the handle from the multi,
            // after which the message m may no longer be read. A redirect may add a new handle at
            // this point; it is driven by the next poll().
            if (f && f->easy == m->easy_handle) finishHop(*f, m->data.result);
        }
        // Complete outside the loop: a listener may send or release requests.
        std::vector<std::pair<std::shared_ptr<HttpOperation>, HttpResponse>> done;
        std::erase_if(flights_, [&](std::unique_ptr<Flight>& f) {
            if (!f->finished) return false;
            // The operation and its result are moved out before the flight is erased, so delivery
            // below does not touch flights_ and listeners are free to change it.
            done.emplace_back(std::move(f->op), std::move(f->result));
            return true;
        });
        for (auto& [op, result] : done) {
            // A listener called earlier in this loop may have released an operation further on;
            // its flight is already gone, so this flag is what stops the delivery.
            if (op->released()) continue;
            HttpOperationAccess::response(*op) = std::move(result);
            op->complete();
        }
    }

    void release(HttpOperation* op) {
        auto it = std::find_if(flights_.begin(), flights_.end(), [&](auto& f) { return f->op.get() == op; });
        if (it == flights_.end()) return;
        endHop(**it);
        flights_.erase(it);
    }

    // No listener is called: the operations are only marked released. Flights that had finished
    // but were not yet delivered are dropped as well.
    void abortAll() {
        auto flights = std::move(flights_);
        flights_.clear();
        for (auto& f : flights) {
            endHop(*f);
            HttpOperationAccess::markReleased(*f->op);
        }
    }

    // Aborts everything and closes the connections kept for reuse.
    void shutdown() {
        abortAll();
        curl_multi_cleanup(multi_);
        // A fresh multi handle keeps the client usable after the shutdown, and gives the
        // destructor one to clean up.
        multi_ = curl_multi_init();
    }

    std::size_t inFlight() const { return flights_.size(); }

    void addAuthority(std::string pem) {
        extraAuthorities_ += pem;
        if (!extraAuthorities_.empty() && extraAuthorities_.back() != '\n') extraAuthorities_ += '\n';
        // Drops the cached bundle so that the next hop rebuilds it. Transfers already running keep
        // the copy they were given.
        authorityBundle_.clear();
    }
    void clearAuthorities() {
        extraAuthorities_.clear();
        authorityBundle_.clear();
    }

private:
    static bool checkRequest(const HttpRequest& r, std::string& why) {
        if (!isToken(r.method)) {
            why = "the method is not valid";
            return false;
        }
        for (const auto& h : r.headers) {
            // A line break in a value would start a further header, and a zero byte would cut the
            // line short where it is passed on as a C string. The explicit length 3 is needed for
            // the zero to be part of the searched set.
            if (!isToken(h.name) || h.value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
                why = "the header \"" + (isToken(h.name) ? h.name : std::string("?")) + "\" is not valid";
                return false;
            }
        }
        return true;
    }

    // The system's authorities followed by the extra ones; built when first needed.
    const std::string& authorityBundle(CURL* easy) {
        if (authorityBundle_.empty()) {
            char* path = nullptr;
            curl_easy_getinfo(easy, CURLINFO_CAINFO, &path);
            if (path) {
                std::ifstream in(path, std::ios::binary);
                std::ostringstream s;
                s << in.rdbuf();
                authorityBundle_ = s.str();
                // Without the line end, the last certificate of the system's file could run into
                // the first extra one and spoil both.
                if (!authorityBundle_.empty() && authorityBundle_.back() != '\n') authorityBundle_ += '\n';
            }
            authorityBundle_ += extraAuthorities_;
        }
        return authorityBundle_;
    }

    // Does not free the hop: a caller with a running handle must call endHop first. The outcome is
    // ConnectionError in each case, refused requests and time-outs included.
    void fail(Flight& f, std::string why, long code = 0) {
        f.finished = true;
        f.result.outcome = HttpOutcome::ConnectionError;
        f.result.code = code;
        f.result.text.clear();
        f.result.error = std::move(why);
    }

    void startHop(Flight& f) {
        long timeoutMs = 0;
        if (f.hasDeadline) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(f.deadline - Clock::now()).count();
            // Whole milliseconds are counted, so less than one left fails here. It must not reach
            // curl as 0, which curl takes to mean no limit. With a time-out of 10 s and 3 s spent
            // on the first hop, the second gets about 7000 ms.
            if (left <= 0) return fail(f, timeoutText(f));
            timeoutMs = static_cast<long>(left);
        }
        CURL* e = curl_easy_init();
        if (!e) return fail(f, "the transfer could not be set up");
        f.easy = e;
        f.answer.clear();
        f.statusLine.clear();
        f.overflow = false;
        f.errorBuffer[0] = 0;
        const HttpRequest& r = f.request;

        curl_easy_setopt(e, CURLOPT_URL, f.target.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, &f);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, f.errorBuffer);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &f);
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &f);
        // Stops an answer whose announced length is already too large; onBody covers those that
        // announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxAnswerBytes));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        // The blob takes the place of curl's default authority file instead of adding to it, so
        // the bundle has to repeat the system's authorities. Without extra ones curl's default is
        // left alone.
        if (!extraAuthorities_.empty()) {
            const std::string& bundle = authorityBundle(e);
            // Curl must copy the data, since authorityBundle_ may be cleared or rebuilt while this
            // transfer is running.
            curl_blob blob{const_cast<char*>(bundle.data()), bundle.size(), CURL_BLOB_COPY};
            curl_easy_setopt(e, CURLOPT_CAINFO_BLOB, &blob);
        }
        if (timeoutMs > 0) {
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
        }
        // A loopback address is never reached through a proxy.
        if (f.target.scheme == "http") curl_easy_setopt(e, CURLOPT_PROXY, "");

        // The comparison is case-sensitive, so "get" goes out as a custom method. A body given
        // with GET or HEAD is not sent.
        if (r.method == "GET") {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        } else if (r.method == "HEAD") {
            curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
        } else {
            if (r.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r.method.c_str());
            // POST sets the fields even with an empty body, so that curl sends a length of 0
            // rather than looking for data elsewhere. Other methods without a body send only their
            // name and headers.
            if (r.method == "POST" || !r.body.empty()) {
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                // Curl does not copy the body: f.request.body must stay unchanged until endHop.
                // The explicit size above lets it contain zero bytes.
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
            }
        }
        for (const auto& h : r.headers) f.headerList = curl_slist_append(f.headerList, (h.name + ": " + h.value).c_str());
        // A name with nothing after the colon removes curl's own header. Otherwise curl may
        // announce a larger body with Expect: 100-continue and wait for the server before sending
        // it.
        f.headerList = curl_slist_append(f.headerList, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, f.headerList);

        if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
            endHop(f);
            fail(f, "the transfer could not be started");
        }
    }

    // May be called with no hop running. The order matters: the handle leaves the multi before it
    // is cleaned up, and the header list is freed last because the handle refers to it.
    void endHop(Flight& f) {
        if (f.easy) {
            curl_multi_remove_handle(multi_, f.easy);
            curl_easy_cleanup(f.easy);
            f.easy = nullptr;
        }
        curl_slist_free_all(f.headerList);
        f.headerList = nullptr;
    }

    static std::string timeoutText(const Flight& f) {
        std::ostringstream s;
        s << "no answer within " << f.request.timeoutSeconds << " s (time-out)";
        return s.str();
    }

    // Curl's own text, with any query of the request's URLs taken out.
    static std::string curlText(const Flight& f, CURLcode rc) {
        std::string text = curl_easy_strerror(rc);
        if (f.errorBuffer[0]) text += std::string(": ") + f.errorBuffer;
        for (const std::string* url : {&f.firstUrl, &f.target.url}) {
            std::size_t q = url->find('?');
            if (q == std::string::npos) continue;
            std::string query = url->substr(q + 1, url->find('#', q) - q - 1);
            if (query.empty()) continue;
            for (std::size_t at; (at = text.find(query)) != std::string::npos;) text.replace(at, query.size(), "...");
        }
        return text;
    }

    // Ends the current hop in every case, then either finishes the flight or starts its next hop.
    void finishHop(Flight& f, CURLcode rc) {
        long code = 0;
        curl_easy_getinfo(f.easy, CURLINFO_RESPONSE_CODE, &code);
        char* location = nullptr;
        curl_easy_getinfo(f.easy, CURLINFO_REDIRECT_URL, &location);
        // The string belongs to the easy handle and goes away with it, so it is copied before
        // endHop. Curl has already made a relative Location absolute.
        std::string next = location ? location : "";

        if (rc != CURLE_OK) {
            if ((rc == CURLE_WRITE_ERROR && f.overflow) || rc == CURLE_FILESIZE_EXCEEDED) {
                finishWith(f, HttpOutcome::DataProcessingError, code, "the answer is larger than 1 MiB");
            } else if (rc == CURLE_BAD_CONTENT_ENCODING) {
                finishWith(f, HttpOutcome::DataProcessingError, code, "the answer's encoding could not be read");
            } else if (rc == CURLE_OPERATION_TIMEDOUT) {
                endHop(f);
                // Reported as a connection error with code 0, even if a status had already
                // arrived.
                fail(f, timeoutText(f));
            } else {
                std::string why = curlText(f, rc);
                endHop(f);
                fail(f, why);
            }
            return;
        }

        bool redirect = code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
        if (redirect && !next.empty()) {
            endHop(f);
            // With a limit of 2, redirects is 0 and then 1 for the two that are followed; the
            // third finds 2 >= 2 and fails. A limit of 0 refuses the first.
            if (f.redirects >= f.request.redirectLimit)
                return fail(f, "too many redirects (more than " + std::to_string(f.request.redirectLimit) + ")");
            Target to;
            std::string why;
            if (!resolveTarget(next, to, why)) return fail(f, "redirect refused: " + why);
            // Compared with the hop just answered, not the first URL, and so worked out before
            // f.target is replaced. Headers removed for a foreign origin stay removed, even if a
            // later hop leads back.
            bool crossOrigin = !to.sameOrigin(f.target);
            HttpRequest& r = f.request;
            // 307 and 308 repeat the method and the body unchanged; with an empty body they may
            // also go to another origin.
            if (code == 307 || code == 308) {
                if (!r.body.empty() && crossOrigin)
                    return fail(f, "redirect refused: the body is only re-sent to the same origin (" +
                                       Http::UrlForMessages(next) + ")");
            } else {
                // After 301, 302 and 303 any method but HEAD goes on as GET without a body, and
                // the headers that described the body go with it.
                if (r.method != "HEAD") r.method = "GET";
                r.body.clear();
                std::erase_if(r.headers, [](const HttpHeader& h) {
                    return equalsNoCase(h.name, "Content-Type") || equalsNoCase(h.name, "Content-Length") ||
                           equalsNoCase(h.name, "Content-Encoding");
                });
            }
            // Credentials stay with the origin they were meant for.
            if (crossOrigin)
                std::erase_if(r.headers, [](const HttpHeader& h) {
                    return equalsNoCase(h.name, "Authorization") || equalsNoCase(h.name, "Cookie");
                });
            ++f.redirects;
            f.target = std::move(to);
            r.url = f.target.url;
            return startHop(f);
        }
        if (code >= 400) {
            std::string status = f.statusLine.empty() ? "HTTP " + std::to_string(code) : f.statusLine;
            // The server's answer is kept as text, since error pages often carry details the
            // caller wants.
            return finishWith(f, HttpOutcome::ProtocolError, code, status, true);
        }
        // Everything below 400 ends here, including a redirect status that came without a usable
        // Location.
        finishWith(f, HttpOutcome::Success, code, "", true);
    }

    void finishWith(Flight& f, HttpOutcome outcome, long code, std::string error, bool keepAnswer = false) {
        endHop(f);
        f.finished = true;
        f.result.outcome = outcome;
        f.result.code = code;
        f.result.error = std::move(error);
        f.result.text = keepAnswer ? std::move(f.answer) : std::string();
        f.answer.clear();
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Flight>> flights_;
    std::string extraAuthorities_;
    std::string authorityBundle_;
};

// Created on first use, which is also when curl is initialised.
Client& client() {
    static Client c;
    return c;
}

// Polls at the end of every frame, after drawing: a routine waiting for a request goes on in
// the frame after the one in which it completed.
class HttpSystem final : public System {
public:
    const char* systemName() const override { return "Http"; }
    void onEndOfFrame() override { client().poll(); }
    void onShutdown() override { client().shutdown(); }
};

void ensureSystem() {
    Engine& e = Engine::instance();
    // Added by the first Send, so a program that makes no requests never polls.
    if (!e.system<HttpSystem>()) e.addSystem(std::make_unique<HttpSystem>());
}

}  // namespace

// The flag is set first, so an operation poll() has already taken off the list is not delivered
// any more. For one still in flight, the client drops its reference here; the caller must hold its
// own for the lines that follow.
void HttpOperation::release() {
    released_ = true;
    if (!isDone()) client().release(this);
    response_.text.clear();
    response_.text.shrink_to_fit();
}

namespace Http {
std::shared_ptr<HttpOperation> Send(HttpRequest request) {
    ensureSystem();
    return client().send(std::move(request));
}
void Poll() { client().poll(); }
std::size_t InFlight() { return client().inFlight(); }
void AbortAll() { client().abortAll(); }
void AddTrustedAuthority(std::string pem) { client().addAuthority(std::move(pem)); }
void ClearTrustedAuthorities() { client().clearAuthorities(); }
}  // namespace Http

}  // namespace engine
