#pragma once
// Facts about the device that records sent off the device carry. A desktop reports them
// coarsely: the kernel's name and release, and "Desktop" as the model.
#include <string>

namespace engine::SystemInfo {
enum class PlatformKind { Android, Other };
PlatformKind platformKind();         // Other on this engine's desktop builds
std::string operatingSystem();       // "Linux 6.1.0-18-amd64"
std::string deviceModel();           // "Desktop"
std::string screenResolution();      // the screen's current size, "1280x720"
}  // namespace engine::SystemInfo
