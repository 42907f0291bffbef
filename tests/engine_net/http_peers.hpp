#pragma once
// The HTTP client's test peers: cpp-httplib servers on 127.0.0.1 (an ephemeral port, their
// own thread) that record every request reaching them, and a certificate authority with a
// server certificate for 127.0.0.1, made at run time, for the HTTPS peer. Nothing else is
// ever contacted.
//
// Routes of every peer:
//   /code/<n>                  answers code n with "answer <n>"
//   /echo                      200, "<method> <body>"
//   /delay/<ms>                200 "late" after ms milliseconds
//   /chain/<n>                 302 to /chain/<n-1>; /chain/0 answers "end of chain"
//   /redirect?code=<c>&to=<u>  answers c with Location u
//   /reply?code=<c>&text=<t>&ms=<m>  answers c (200 without it) with the text t after m ms
//   /big                       200 with 2 MiB
//   /garbled                   200 with a body that claims gzip and is not
#include <httplib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct SeenRequest {
    std::string method, path, body, contentType, authorization;
    std::multimap<std::string, std::string> params;
};

// A fresh authority and a certificate for 127.0.0.1 signed by it, as PEM files in a folder
// of their own (removed with the object).
struct TestAuthority {
    std::string folder, authorityPem, certificatePath, keyPath;
    TestAuthority();
    ~TestAuthority();
};

class LocalPeer {
public:
    LocalPeer();                                         // http
    explicit LocalPeer(const TestAuthority& authority);  // https
    ~LocalPeer();
    LocalPeer(const LocalPeer&) = delete;
    LocalPeer& operator=(const LocalPeer&) = delete;

    int port() const { return port_; }
    std::string origin() const;          // "http://127.0.0.1:<port>"
    std::string url(const std::string& path) const { return origin() + path; }
    std::vector<SeenRequest> seen() const;
    std::vector<SeenRequest> seen(const std::string& path) const;

private:
    void serve();
    std::unique_ptr<httplib::Server> server_;
    bool tls_ = false;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

// A loopback port on which nothing listens.
int ClosedPort();

}  // namespace nettest
