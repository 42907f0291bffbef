#pragma once
// The platform's hand-offs to other applications: sharing a text through the share sheet,
// and opening an address in the browser or mail program. A desktop has no share sheet, so
// a share is recorded and logged; an address goes to SDL's URL opener (no shell between).
// Headless runs and tests put a recorder in the platform's place, so nothing is launched.
#include <functional>
#include <string>

namespace engine {

struct ShareRequest {
    std::string mimeType;      // "text/plain"
    std::string text;
    std::string chooserTitle;  // the title of the chooser of applications
};

namespace Share {
// Passes the request on; false, with the reason in `error`, when it could not be (never throws).
bool Text(const ShareRequest& request, std::string* error = nullptr);
// The last request passed on (empty before any).
const ShareRequest& Last();
int Count();
// Requests go to `recorder` instead of the platform; an empty function restores it. The
// recorder's false (with a reason) comes back to the caller.
using Recorder = std::function<bool(const ShareRequest&, std::string& error)>;
void SetRecorder(Recorder recorder);
}  // namespace Share

namespace Url {
// Only "http://", "https://" and "mailto:" addresses, with something after the scheme and
// no blanks or control characters, are opened; any other is refused with a warning.
bool IsOpenable(const std::string& url);
bool Open(const std::string& url);
// Addresses go to `recorder` instead of the platform (headless runs, tests); an empty
// function restores it.
using Recorder = std::function<bool(const std::string& url)>;
void SetRecorder(Recorder recorder);
}  // namespace Url

}  // namespace engine
