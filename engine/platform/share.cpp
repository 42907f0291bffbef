/*
 * Hands texts and addresses to whatever should receive them: a recorder if one is installed,
 * otherwise the desktop's own handling. Both namespaces share one static record, which holds the
 * two recorders and the last successful share with its count.
 */
#include "engine/platform/share.hpp"

#include <SDL.h>

#include <cctype>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
struct HandOffs {
    Share::Recorder shareRecorder;
    Url::Recorder urlRecorder;
    ShareRequest last;
    int count = 0;
};
HandOffs& H() {
    static HandOffs h;
    return h;
}
}  // namespace

namespace Share {
bool Text(const ShareRequest& request, std::string* error) {
    // Filled by the recorder alone; the desktop path cannot fail.
    std::string reason;
    bool ok = true;
    if (H().shareRecorder) {
        ok = H().shareRecorder(request, reason);
    } else {
        // The desktop's stand-in for the share sheet: the request is kept and said.
        Debug::Log("[Share] " + request.mimeType + " (" + std::to_string(request.text.size()) + " bytes) with the chooser \"" +
                   request.chooserTitle + "\": no share sheet on this desktop; kept.");
    }
    // A refused request leaves the last request and the count untouched, and a successful one
    // leaves the caller's error string untouched.
    if (ok) {
        H().last = request;
        ++H().count;
    } else if (error) {
        *error = reason;
    }
    return ok;
}
const ShareRequest& Last() { return H().last; }
int Count() { return H().count; }
void SetRecorder(Recorder recorder) { H().shareRecorder = std::move(recorder); }
}  // namespace Share

namespace Url {
bool IsOpenable(const std::string& url) {
    auto starts = [&](const char* scheme) {
        const std::size_t n = std::char_traits<char>::length(scheme);
        if (url.size() <= n) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://") && !starts("mailto:")) return false;
    // Unsigned, so that bytes from 0x80 up, as in UTF-8 text, compare above 0x20 and pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Debug::LogWarning("[Url] Not opened (only http, https and mailto addresses are): \"" + url + "\"");
        return false;
    }
    // Asked before the headless test, so a recorder sees addresses in headless runs too, but only
    // those that passed IsOpenable.
    if (H().urlRecorder) return H().urlRecorder(url);
    if (Application::isHeadless()) {
        Debug::Log("[Url] " + url + " (headless: not opened)");
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Debug::LogWarning(std::string("[Url] ") + url + " could not be opened: " + SDL_GetError());
        return false;
    }
    return true;
}
void SetRecorder(Recorder recorder) { H().urlRecorder = std::move(recorder); }
}  // namespace Url

}  // namespace engine
