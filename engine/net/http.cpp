// The parts of the HTTP client that need no transfer: outcome names, request helpers,
// query escaping and the message form of a URL.
#include "engine/net/http.hpp"

namespace engine {

const char* HttpOutcomeName(HttpOutcome o) {
    switch (o) {
        case HttpOutcome::InProgress: return "InProgress";
        case HttpOutcome::Success: return "Success";
        case HttpOutcome::ConnectionError: return "ConnectionError";
        case HttpOutcome::ProtocolError: return "ProtocolError";
        case HttpOutcome::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

HttpRequest HttpRequest::PostJson(std::string url, std::string json) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.headers.push_back({"Content-Type", "application/json"});
    r.body = std::move(json);
    return r;
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    // The method stays at the struct's default, "GET".
    r.url = std::move(url);
    return r;
}

namespace Http {

std::string EscapeQueryValue(std::string_view value) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    for (char ch : value) {
        // Where char is signed, a byte of 0x80 or more would be negative, and the shift below
        // would index before the table.
        auto c = static_cast<unsigned char>(ch);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // High four bits first, then low: a space (0x20) gives %20, and the two bytes of "é"
            // give %C3%A9.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string UrlForMessages(std::string_view url) {
    // Cutting here first keeps a "/" or "@" inside the query or fragment from misleading the
    // search below.
    std::size_t cut = url.find_first_of("?#");
    if (cut != std::string_view::npos) url = url.substr(0, cut);
    std::string out(url);
    // User information sits between "//" and the first "@" of the authority.
    std::size_t start = out.find("//");
    if (start != std::string::npos) {
        start += 2;
        std::size_t end = out.find('/', start);
        std::size_t at = out.rfind('@', end == std::string::npos ? std::string::npos : end);
        if (at != std::string::npos && at >= start && (end == std::string::npos || at < end))
            out.erase(start, at + 1 - start);
    }
    return out;
}

}  // namespace Http
}  // namespace engine
