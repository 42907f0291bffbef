/*
 * Turns a command line into AppOptions and runs the engine with them. ParseOptions puts the first
 * thing it cannot read into the error field, which the caller checks before RunApplication. The
 * run installs the scene list, settles whether it is headless, adds the systems, starts the scene,
 * loops, then shuts down and picks the exit code. The headless choice can still change when no
 * display is found or the window fails to open, so the steps that depend on it come after that
 * point.
 */
#include "app/app.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <thread>

#include "engine/audio/audio_recorder.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_script.hpp"
#include "engine/input/sdl_input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/platform/share.hpp"
#include "engine/platform/window.hpp"
#include "engine/render/render_system.hpp"
#include "engine/xr/xr.hpp"
#include "app/build_list.hpp"
#include "frame/install.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "rooms/theater/theater_scene.hpp"

namespace museum {

namespace {
// The whole string must be one decimal number: from_chars takes no leading space or plus sign, and
// the end check refuses a rest. "12x" leaves 12 in out yet returns false, so out counts only on
// true. A number too large for long long fails as well.
bool parseInt(const std::string& s, long long& out) {
    auto* b = s.data();
    auto* e = s.data() + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}
// ZELM_SCREENSHOT_FRAME_ONLY=1: a headless run with --screenshot draws no frame but the picture's.
bool ScreenshotFrameOnly() {
    const char* v = std::getenv("ZELM_SCREENSHOT_FRAME_ONLY");
    return v && std::string(v) == "1";
}
}  // namespace

// The result points into a static table, so options may hold it for the whole run. The prefix is
// added here: "pelvo" finds "zelm-pelvo", while "zelm-pelvo" itself finds nothing and gives null.
const Edition* FindEdition(const std::string& name) {
    // The number is the scene's position in BuildList and the name must equal the entry there, as
    // the active scene's name is compared with it later. Moving an entry in that list means
    // changing this table too.
    static const Edition editions[] = {
        {"zelm-pelvo", "PELVOPi", 18, false},
        {"zelm-quastel", "QuastelCompass", 16, true},
        {"zelm-ombrix", "OmbrixRizezOvorido", 19, false},
    };
    for (const Edition& e : editions)
        if (e.program == "zelm-" + name) return &e;
    return nullptr;
}

// The edition's text leaves out --scene, --vr and --videos, which ParseOptions refuses for an
// edition.
std::string UsageText(const Edition* edition) {
    if (edition)
        return "Usage: " + edition->program + " [options]\n"
               "  The phone edition \"" + edition->sceneName + "\" in a portrait window, in flat mode.\n"
               "  --frames N        stop after N frames\n"
               "  --headless        no window and no sound card; frames step at a fixed 1/60 s\n"
               "  --data DIR        keep settings, logs and user files in DIR\n"
               "  --seed N          seed of the run's random choices\n"
               "  --input-script F  replay the timed key, mouse and touch events of file F\n"
               "  --record-audio F  write what the listener hears to the WAV file F when the run ends\n"
               "  --screenshot F    write what the main camera sees after the last frame to the PNG file F\n"
               "  --help            show this text\n";
    return "Usage: zelm [options]\n"
           "  --scene N         start in the scene with build index N (default 0, the hub)\n"
           "  --frames N        stop after N frames\n"
           "  --headless        no window and no sound card; frames step at a fixed 1/60 s\n"
           "  --data DIR        keep settings, logs and user files in DIR\n"
           "  --seed N          seed of the run's random choices\n"
           "  --fullscreen      open the window full screen (Alt+Return toggles)\n"
           "  --vr              try the headset runtime for 15 s in the hub before falling back to flat mode\n"
           "  --input-script F  replay the timed key, mouse and touch events of file F\n"
           "  --screenshot F    write what the main camera sees after the last frame to the PNG file F\n"
           "                    (--frames N sets that frame, default 1; headless runs draw off-screen)\n"
           "  --record-audio F  write what the listener hears to the WAV file F (48 kHz stereo) when the run\n"
           "                    ends; headless runs record the stepped mix, the same for the same seed\n"
           "  --videos DIR      the theater's videos folder (its \"360\" and \"flat\" folders), kept for later\n"
           "                    runs; \"\" goes back to the \"videos\" folder in the data folder\n"
           "  --help            show this text\n";
}

// Reads from left to right and stops at the first error, so the fields set before it stay filled
// and the caller must look at error first. An option given twice keeps its last value. --help does
// not end the reading, so a bad option after it is still an error.
AppOptions ParseOptions(const std::vector<std::string>& args, const Edition* edition) {
    AppOptions o;
    o.edition = edition;
    if (edition) o.scene = edition->scene;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (edition && (a == "--scene" || a == "--vr" || a == "--videos")) {
            o.error = a + " is not an option of " + edition->program;
            break;
        }
        // Takes the next argument and moves i past it, so the loop does not read it as an option:
        // for "--frames 10" i goes from 0 to 1 here and to 2 in the loop. The argument is taken
        // whatever it looks like, so "--data --headless" names a folder. The reference a stays on
        // the option, which keeps the messages right.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                o.error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--vr") o.vr = true;
        else if (a == "--scene" || a == "--frames" || a == "--seed") {
            const std::string* v = value("a number");
            if (!v) break;
            // Zero passes, as "--frames 0" means a run without a frame limit.
            if (!parseInt(*v, n) || n < 0) {
                o.error = a + ": not a number: " + *v;
                break;
            }
            if (a == "--scene") o.scene = static_cast<int>(n);
            else if (a == "--frames") o.frames = static_cast<int>(n);
            else o.seed = static_cast<unsigned>(n);
        } else if (a == "--screenshot") {
            const std::string* v = value("a file");
            if (!v) break;
            o.screenshot = *v;
        } else if (a == "--record-audio") {
            const std::string* v = value("a file");
            if (!v) break;
            o.recordAudio = *v;
        } else if (a == "--input-script") {
            const std::string* v = value("a file");
            if (!v) break;
            o.inputScript = *v;
        } else if (a == "--videos") {
            const std::string* v = value("a folder");
            if (!v) break;
            // Being optional, the field tells a folder that was given from an option that was not
            // used, and only the first is stored by the run.
            o.videosDir = *v;
        } else if (a == "--data") {
            const std::string* v = value("a folder");
            if (!v) break;
            o.dataDir = *v;
        } else {
            o.error = "unknown option: " + a;
            break;
        }
    }
    return o;
}

void InstallAppSystems(bool headless, bool forceVR, bool headsetRuntime) {
    // Without the headset runtime, as for an edition, the hub's setting is left as it was.
    if (headsetRuntime) SetHubForcesVR(forceVR);
    InstallRunSystems(headless, headsetRuntime);
}

// Returns 2 when the run cannot begin (scene index, input script or recording file), 1 when a
// requested picture or recording was not written and the application set no code of its own, and
// otherwise the application's exit code.
int RunApplication(const AppOptions& opt) {
    using namespace engine;
    // Has to come first: the scene count checked below is that of the build list installed here.
    // With its 20 entries, index 19 passes and 20 is turned away.
    Install();
    if (opt.scene >= SceneManager::sceneCountInBuildSettings()) {
        std::fprintf(stderr, "zelm: there is no scene %d (the build list has %d)\n", opt.scene,
                     SceneManager::sceneCountInBuildSettings());
        return 2;
    }
    bool headless = opt.headless;
    if (!headless && !platform::HasDisplay()) {
        Debug::Log("[zelm] No display found: running headless.");
        headless = true;
    }
    Application::setHeadless(headless);
    // The option is tested for presence, so a given seed of 0 is kept. A drawn seed appears in the
    // start message, from where it can be passed to --seed to repeat the run's choices.
    Application::setSeed(opt.seed ? *opt.seed : std::random_device{}());
    if (!opt.dataDir.empty()) Application::setPersistentDataPath(opt.dataDir);
    if (opt.videosDir) StoreTheaterVideosFolder(*opt.videosDir);

    std::optional<InputScript> script;
    // Loaded before any system is added, so a bad script can return at once with no engine to shut
    // down.
    if (!opt.inputScript.empty()) {
        std::string error;
        script = InputScript::Load(opt.inputScript, error);
        if (!script) {
            std::fprintf(stderr, "zelm: input script %s\n", error.c_str());
            return 2;
        }
    }

    Engine& eng = Engine::instance();
    eng.setDeterministicClock(headless);
    // The editions' screen is a phone's: portrait, fitted to the display in a window.
    const Edition* edition = opt.edition;
    // One size serves the Screen, the window and the off-screen renderer; they must agree.
    const int screenW = edition ? 450 : 1280, screenH = edition ? 1000 : 720;
    Screen::setSize(screenW, screenH);
    if (edition) Screen::setOrientation(ScreenOrientation::Portrait);
    // Does not own the window. It stays null in a headless run, and the steps below test it to
    // choose input and renderer.
    platform::WindowSystem* window = nullptr;
    std::unique_ptr<platform::WindowSystem> windowSystem;
    if (!headless) {
        windowSystem = std::make_unique<platform::WindowSystem>(platform::WindowOptions{
            edition ? "ZELM " + edition->sceneName : std::string("ZELM"), screenW, screenH, opt.fullscreen});
        // Opened before the engine takes it over, so a window that failed is never added. The
        // plain pointer is taken before the move, which empties windowSystem.
        if (windowSystem->open()) {
            window = windowSystem.get();
            eng.addSystem(std::move(windowSystem));
        } else {
            Debug::Log("[zelm] The window could not open: running headless.");
            windowSystem.reset();
            // The application and the clock were already told this run has a window, so both are
            // set again along with the local flag.
            headless = true;
            Application::setHeadless(true);
            eng.setDeterministicClock(true);
        }
    }
    InstallAppSystems(headless, opt.vr, !edition);
    if (window) {
        auto input = std::make_unique<SdlInputBackend>(*window);
        // The compass edition's quark input reads touch alone: in its scene, opened by its program
        // or in the museum, the left button is a finger too.
        std::vector<std::string> touchScenes;
        // Keeps the scene names of editions whose mouseAsTouch is set; with the present table that
        // is "QuastelCompass" alone.
        for (const char* name : {"pelvo", "quastel", "ombrix"})
            if (const Edition* e = FindEdition(name); e && e->mouseAsTouch) touchScenes.push_back(e->sceneName);
        // The list is captured by copy because it ends with this block while the input backend
        // lives on. The active scene is asked for at each call, so the answer follows a change of
        // scene.
        input->setMouseAsTouch([touchScenes] {
            const std::string& active = SceneManager::GetActiveScene().name();
            return std::find(touchScenes.begin(), touchScenes.end(), active) != touchScenes.end();
        });
        eng.addSystem(std::move(input));
    }
    // Nothing is launched from headless runs: opened addresses are said.
    if (headless) Url::SetRecorder([](const std::string& url) {
        Debug::Log("[Url] " + url + " (headless: not opened)");
        return true;
    });
    if (script) {
        Debug::Log("[zelm] Replaying " + std::to_string(script->entries.size()) + " input events from " +
                   opt.inputScript);
        eng.addSystem(std::make_unique<InputScriptPlayer>(std::move(*script)));
    }
    // The recording of the sound, when asked for (after the audio system, by its order).
    AudioRecorder* recorder = nullptr;
    if (!opt.recordAudio.empty()) {
        std::string error;
        auto r = AudioRecorder::Open(opt.recordAudio, error);
        if (!r) {
            std::fprintf(stderr, "zelm: cannot record the sound to %s: %s\n", opt.recordAudio.c_str(), error.c_str());
            // Systems have been added by now, so this early return needs the same closing pair as
            // the normal end.
            eng.shutdown();
            xr::Reset();
            return 2;
        }
        recorder = r.get();
        eng.addSystem(std::move(r));
    }

    // Drawing: in the window; off-screen through EGL when a headless run is asked for a
    // screenshot; otherwise the null renderer, which draws nothing.
    int frames = opt.frames;
    std::unique_ptr<RenderSystem> renderer;
    if (window) renderer = RenderSystem::CreateForWindow(window->sdlWindow());
    else if (!opt.screenshot.empty()) renderer = RenderSystem::CreateOffscreen(screenW, screenH);
    else renderer = RenderSystem::CreateNull();
    RenderSystem* render = renderer.get();
    if (!opt.screenshot.empty()) {
        // A count of 0 would run without a last frame to picture, so it becomes 1; with "--frames
        // 120" the picture is asked for at frame 120.
        if (frames <= 0) frames = 1;
        render->requestScreenshot(opt.screenshot, frames);
        // A headless run draws every frame, as a window would (that is how drawing is timed);
        // the tests, which want the picture alone, have it drawn at its frame only.
        if (!window && ScreenshotFrameOnly()) render->setDrawing(false);
    }
    eng.addSystem(std::move(renderer));

    // Comes after every addSystem call above, so the first scene starts with the full set.
    eng.start(opt.scene);
    if (edition)
        Debug::Log("[zelm] " + edition->program + ": the phone edition in flat mode (no headset runtime), " +
                   std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " portrait");
    Debug::Log("[zelm] Started in scene " + std::to_string(opt.scene) + " \"" +
               SceneManager::GetActiveScene().name() + "\" (" + (headless ? "headless" : "window") + ", seed " +
               std::to_string(Application::seed()) + ")");

    // With a window each call sleeps 16 ms, which holds the pace to at most about 62 calls a
    // second (1000 / 16 = 62.5). Headless runs do not wait.
    auto pace = [headless] {
        if (!headless) std::this_thread::sleep_for(std::chrono::milliseconds(16));
    };
    eng.run(frames, pace);
    Debug::Log("[zelm] Quitting after " + std::to_string(engine::Time::frameCount()) + " frames.");
    bool recorded = true;
    // Finished before the shutdown, while the engine still holds the recorder. A failure is only
    // noted, so that the shutdown and the screenshot check still take place.
    if (recorder) {
        std::string error;
        if (!recorder->Finish(error)) {
            std::fprintf(stderr, "zelm: the sound recording %s was not written: %s\n", opt.recordAudio.c_str(),
                         error.c_str());
            recorded = false;
        }
    }
    eng.shutdown();
    xr::Reset();
    // A missing picture fails the run, but a non-zero code from the application goes before the
    // general 1.
    if (!opt.screenshot.empty() && render->screenshotsWritten() == 0) {
        std::fprintf(stderr, "zelm: the screenshot %s was not written\n", opt.screenshot.c_str());
        return Application::exitCode() != 0 ? Application::exitCode() : 1;
    }
    if (!recorded) return Application::exitCode() != 0 ? Application::exitCode() : 1;
    return Application::exitCode();
}

}  // namespace museum
