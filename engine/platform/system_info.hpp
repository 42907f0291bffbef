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

// What draws: the graphics interface and the device as the driver names them (set by the
// renderer when it starts; "Null" and "" without one), the colour space the pictures are
// written in, and the render pipeline ("none": the engine's own forward renderer).
std::string graphicsDeviceType();    // "OpenGLCore"
std::string graphicsDeviceName();    // "llvmpipe (LLVM 15.0.6, 256 bits)"
std::string graphicsDeviceVersion(); // "4.5 (Core Profile) Mesa 22.3.6"
std::string colorSpace();            // "Gamma"
std::string renderPipeline();        // "none"
void setGraphicsDevice(std::string type, std::string name, std::string version);
}  // namespace engine::SystemInfo
