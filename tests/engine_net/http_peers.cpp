/*
 * Makes a throwaway certificate authority and server certificate with OpenSSL, and runs an httplib
 * server on a loopback port that answers fixed routes and records what it receives. A
 * TestAuthority writes the PEM files that the HTTPS LocalPeer loads in its constructor. Both
 * LocalPeer constructors end in serve(), which registers the routes, binds, and starts the
 * listening thread. Server threads append to seen_ under mutex_, while tests read copies of it.
 * The stopping_ flag lets slow routes end early when the peer is destroyed.
 */
#include "http_peers.hpp"

#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace nettest {

namespace {

// The memory BIO owns the bytes and they carry no terminator, so they are copied by length before
// the BIO is freed.
std::string pemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return out;
}

// With no cipher and no passphrase the key is written unencrypted, so the server can load it
// without a password callback.
std::string pemOf(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    long n = BIO_get_mem_data(bio, &data);
    std::string out(data, static_cast<std::size_t>(n));
    BIO_free(bio);
    return out;
}

// The context gives OpenSSL both certificates, since values such as "hash" and "keyid" are
// computed from their keys. The certificate therefore needs its public key set before this is
// called.
void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("test certificate: bad extension");
    // Adds a copy at the end of the list (-1), so the local extension is still ours to free.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A null issuer makes a self-signed authority, and issuerKey must then be the certificate's own
// key. Otherwise the result is a server certificate signed by the issuer. The caller frees the
// returned certificate.
X509* makeCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, long serial) {
    X509* cert = X509_new();
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago until a day from now, so a small clock difference does not make it
    // "not yet valid".
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("ZELM tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // When self-signed, the issuer name is copied from this certificate's own subject, which is
    // why the subject is filled in first.
    X509* signer = issuer ? issuer : cert;
    X509_set_issuer_name(cert, X509_get_subject_name(signer));
    addExtension(cert, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        // Copied from the signer's subject key identifier; "always" makes it an error if the
        // signer has none.
        addExtension(cert, signer, NID_authority_key_identifier, "keyid:always");
        addExtension(cert, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(cert, signer, NID_key_usage, "critical,digitalSignature,keyEncipherment");
        addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
        // Clients that connect by address check this IP entry, not the common name.
        addExtension(cert, signer, NID_subject_alt_name, "IP:127.0.0.1");
    }
    // Signing comes last because the signature covers every field set above. The return value is
    // the signature's size, with 0 for failure.
    if (X509_sign(cert, issuerKey, EVP_sha256()) == 0) throw std::runtime_error("test certificate: signing failed");
    return cert;
}

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

TestAuthority::TestAuthority() {
    // mkdtemp overwrites the X's in place, so this must be a writable array and not a string
    // literal.
    char tmpl[] = "/tmp/zelm-net-XXXXXX";
    folder = mkdtemp(tmpl);
    EVP_PKEY* caKey = EVP_EC_gen("P-256");
    EVP_PKEY* serverKey = EVP_EC_gen("P-256");
    if (!caKey || !serverKey) throw std::runtime_error("test certificate: no key");
    X509* ca = makeCertificate(caKey, "ZELM test authority", nullptr, caKey, 1);
    X509* server = makeCertificate(serverKey, "127.0.0.1", ca, caKey, 2);
    // The authority's certificate stays in memory; only the server's certificate and key are
    // written to the folder.
    authorityPem = pemOf(ca);
    certificatePath = folder + "/server.pem";
    keyPath = folder + "/server.key";
    writeFile(certificatePath, pemOf(server));
    writeFile(keyPath, pemOf(serverKey));
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
}

TestAuthority::~TestAuthority() {
    // The error_code overload reports a failed removal without throwing, which matters inside a
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

LocalPeer::LocalPeer() : server_(std::make_unique<httplib::Server>()) { serve(); }

LocalPeer::LocalPeer(const TestAuthority& authority)
    : server_(std::make_unique<httplib::SSLServer>(authority.certificatePath.c_str(), authority.keyPath.c_str())),
      tls_(true) {
    // Checked before serve(), so no thread has been started when this throws.
    if (!server_->is_valid()) throw std::runtime_error("test peer: the TLS server could not load its certificate");
    serve();
}

LocalPeer::~LocalPeer() {
    // Set before stop() so handlers waiting in /delay or /reply leave their loops; otherwise the
    // join below would last as long as their remaining delay.
    stopping_ = true;
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LocalPeer::origin() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

std::vector<SeenRequest> LocalPeer::seen() const {
    // Returns a copy taken under the lock, because server threads may append while the test reads.
    std::lock_guard lock(mutex_);
    return seen_;
}

std::vector<SeenRequest> LocalPeer::seen(const std::string& path) const {
    std::vector<SeenRequest> out;
    // Filters the copy from seen(). Taking mutex_ here as well would deadlock, as it is not
    // recursive.
    for (auto& r : seen())
        if (r.path == path) out.push_back(r);
    return out;
}

// Handlers are registered before the listening thread starts, so no request can meet a half-filled
// route table.
void LocalPeer::serve() {
    auto& s = *server_;
    // Sixteen workers let other requests proceed while some sit in a delaying route.
    s.new_task_queue = [] { return new httplib::ThreadPool(16); };
    s.set_keep_alive_timeout(1);  // a stop waits for idle connections this long
    // Recorded before the route answers, so a test sees it once its request completes.
    auto any = [this, &s](const char* pattern, httplib::Server::Handler h) {
        // The handler h is captured by value because the wrapper outlives this call and runs on
        // server threads.
        auto recorded = [this, h](const httplib::Request& req, httplib::Response& res) {
            SeenRequest r{req.method, req.path, req.body, req.get_header_value("Content-Type"),
                          req.get_header_value("Authorization"), {}};
            for (auto& [k, v] : req.params) r.params.emplace(k, v);
            {
                // The inner scope releases the lock before the route runs, so a slow route blocks
                // neither seen() nor other requests.
                std::lock_guard lock(mutex_);
                seen_.push_back(std::move(r));
            }
            h(req, res);
        };
        s.Get(pattern, recorded);
        s.Post(pattern, recorded);
        s.Put(pattern, recorded);
    };
    any(R"(/code/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        // A 204 response carries no body, so /code/204 gets none, while /code/404 answers "answer
        // 404".
        if (res.status != 204) res.set_content("answer " + std::string(req.matches[1]), "text/plain");
    });
    any("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + " " + req.body, "text/plain");
    });
    any(R"(/delay/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(req.matches[1]));
        // Sleeps in 5 ms slices so that a long delay notices stopping_ soon after it is set.
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.set_content("late", "text/plain");
    });
    // Each hop lowers the number by one: a client following /chain/2 visits /chain/1 and /chain/0,
    // which makes two redirects and three recorded requests.
    any(R"(/chain/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        int n = std::stoi(req.matches[1]);
        if (n == 0) return res.set_content("end of chain", "text/plain");
        res.status = 302;
        res.set_header("Location", "/chain/" + std::to_string(n - 1));
    });
    any("/redirect", [](const httplib::Request& req, httplib::Response& res) {
        // The code parameter is required here, since std::stoi throws on an empty string.
        res.status = std::stoi(req.get_param_value("code"));
        res.set_header("Location", req.get_param_value("to"));
    });
    any("/reply", [this](const httplib::Request& req, httplib::Response& res) {
        auto until = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(req.has_param("ms") ? std::stoi(req.get_param_value("ms")) : 0);
        while (!stopping_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        res.status = req.has_param("code") ? std::stoi(req.get_param_value("code")) : 200;
        res.set_content(req.get_param_value("text"), "application/json");
    });
    any("/big", [](const httplib::Request&, httplib::Response& res) {
        // 2u << 20 is 2,097,152 bytes.
        res.set_content(std::string(2u << 20, 'x'), "text/plain");
    });
    any("/garbled", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content("this is not gzip", "application/octet-stream");
    });
    // Binding on the calling thread sets port_ before the constructor returns, so origin() is
    // usable straight away.
    port_ = s.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test peer: no port");
    // The socket listens from the bind on; connections wait in its queue until the loop runs.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port; getsockname then reads back which one it chose.
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);  // bound but never listening: the port is free and refuses connections
    return ntohs(a.sin_port);
}

}  // namespace nettest
