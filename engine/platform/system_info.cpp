#include "engine/platform/system_info.hpp"

#include <sys/utsname.h>

#include "engine/platform/screen.hpp"

namespace engine::SystemInfo {
PlatformKind platformKind() { return PlatformKind::Other; }

std::string operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    std::string release = u.release;
    return release.empty() ? std::string(u.sysname) : std::string(u.sysname) + " " + release;
}

std::string deviceModel() { return "Desktop"; }

std::string screenResolution() { return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()); }
}  // namespace engine::SystemInfo
