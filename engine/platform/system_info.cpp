/*
 * Answers questions about the device from uname, the current screen size, fixed strings and a
 * static record of the graphics device that setGraphicsDevice fills.
 */
#include "engine/platform/system_info.hpp"

#include <sys/utsname.h>

#include "engine/platform/screen.hpp"

namespace engine::SystemInfo {
PlatformKind platformKind() { return PlatformKind::Other; }

std::string operatingSystem() {
    utsname u{};
    // A failed call still yields a usable name.
    if (uname(&u) != 0) return "Linux";
    std::string release = u.release;
    // Without a release the name stands alone, with no trailing space.
    return release.empty() ? std::string(u.sysname) : std::string(u.sysname) + " " + release;
}

std::string deviceModel() { return "Desktop"; }

std::string screenResolution() { return std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()); }

namespace {
struct Graphics {
    // These values are what callers read until setGraphicsDevice is called.
    std::string type = "Null", name, version;
};
Graphics& G() {
    static Graphics g;
    return g;
}
}  // namespace

std::string graphicsDeviceType() { return G().type; }
std::string graphicsDeviceName() { return G().name; }
std::string graphicsDeviceVersion() { return G().version; }
// Colours are written as they are computed, without an sRGB framebuffer.
std::string colorSpace() { return "Gamma"; }
std::string renderPipeline() { return "none"; }
void setGraphicsDevice(std::string type, std::string name, std::string version) {
    // Replaces all three together, so no old name stays beside a new type.
    G() = {std::move(type), std::move(name), std::move(version)};
}
}  // namespace engine::SystemInfo
