#pragma once
// The museum application: its options and its run.
#include <optional>
#include <string>
#include <vector>

namespace museum {

// A phone edition run as a desktop program: its start scene, in phone form (a portrait
// window, flat mode at once, no headset runtime).
struct Edition {
    std::string program;        // "zelm-quastel"
    std::string sceneName;      // "QuastelCompass"
    int scene = 0;              // its build index
    bool mouseAsTouch = false;  // the left mouse button is also one finger there
};
// The editions: "pelvo", "quastel", "ombrix"; none for another name.
const Edition* FindEdition(const std::string& name);

struct AppOptions {
    int scene = 0;
    int frames = 0;          // 0: until the window closes or a quit
    bool headless = false;
    std::string dataDir;     // persistent data folder
    std::optional<unsigned> seed;
    bool fullscreen = false;
    bool vr = false;         // the hub tries the headset runtime before flat mode
    std::string inputScript; // file of timed input events to replay
    std::string screenshot;  // PNG file of the main camera's view after the last frame
    std::string recordAudio; // WAV file of what the listener hears, written when the run ends
    std::optional<std::string> videosDir;   // the theater's videos folder, kept for later runs
    bool help = false;
    std::string error;       // set when the command line could not be read
    const Edition* edition = nullptr;   // a phone edition's program: its scene, phone form
};

// The museum's options; an edition's program takes them but for the scene, the headset and
// the theater's folder.
AppOptions ParseOptions(const std::vector<std::string>& args, const Edition* edition = nullptr);
std::string UsageText(const Edition* edition = nullptr);

// Every system of the engine that a run has, but the window, its input and the drawing
// (InstallRunSystems), with the hub told whether it forces the headset.
void InstallAppSystems(bool headless, bool forceVR = false, bool headsetRuntime = true);

// Runs the museum; returns the process exit code.
int RunApplication(const AppOptions& options);

}  // namespace museum
