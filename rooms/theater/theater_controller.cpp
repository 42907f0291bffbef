/*
 * Plays one video at a time, flat on a screen object or as a 360 picture in the sky, and opens and
 * closes the room's menu. Each frame Update turns controller or keyboard input into mode, source,
 * seek, zoom and menu calls, while the library component hands in the two lists and calls
 * PlayVideo or PlayVideoClip itself. ApplyMode must follow each change of currentMode, since it
 * alone selects the 360 sky. Playback errors return through a listener that stops the player and
 * shows a timed message. A small class at the end manages the web panel, which is inactive here.
 */
#include "rooms/theater/theater_controller.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/prefs.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/panels/gui_text_reader.hpp"
#include "frame/panels/settings_panel.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/panels/title_bar.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/theater/populate_theater.hpp"

namespace fs = std::filesystem;

namespace museum {

using namespace engine;
using ZELMInputSystem::ZELMInput;

// Entries are lower case and keep their dot, because IsVideoFile compares them with the result of
// lowerExtension.
const std::vector<std::string> TheaterControllerV3::_videoExtensions = {".mp4", ".avi", ".mov",  ".mkv", ".webm",
                                                                         ".m4v", ".wmv", ".mpg", ".mpeg"};

namespace {

constexpr const char* kResourcesPrefix = "resources://";
// Must equal the length of the prefix above, because LoadCurrentVideo cuts this many characters to
// get the resource path.
constexpr std::size_t kResourcesPrefixLength = 12;
// Limits how much of a file is read to look for a codec mark, so a check doesn't load a whole
// video into memory.
constexpr std::size_t kHevcScanBytes = 512 * 1024;
constexpr std::size_t kSphericalScanBytes = 64 * 1024;

std::string lowerExtension(const std::string& path) { return Str::ToLower(Paths::Extension(path)); }

bool oneOf(const std::string& s, std::initializer_list<const char*> set) {
    for (const char* e : set)
        if (s == e) return true;
    return false;
}

std::string stripFileScheme(const std::string& path) {
    return Str::StartsWith(path, "file://") ? path.substr(7) : path;
}

// A control read that fails in any way counts as "not pressed".
bool pressed(xr::InputDevice* d, const char* name) {
    try {
        xr::InputControl* c = d->TryGetControl(name);
        return c && c->isPressed();
    } catch (...) {
        return false;
    }
}

// A missing or failing control reads 0, which headsetInput takes as a released trigger.
float axis(xr::InputDevice* d, const char* name) {
    try {
        xr::InputControl* c = d->TryGetControl(name);
        return c ? c->ReadAxis() : 0.0f;
    } catch (...) {
        return 0.0f;
    }
}

}  // namespace

// ---- start and per frame ----

void TheaterControllerV3::Start() {
    Debug::Log("TheaterController starting.", this);
    // The lasers belong to the open menu: ToggleGUI switches them together with it.
    for (auto& v : laserVisuals)
        if (v) v->SetActive(false);
    if (screenObject) {
        screenObject->transform()->setLocalScale(defaultScreenScale);
        // Read back after the default is set. It is the fixed base that applyZoom multiplies, so
        // it must be taken before any zoom or mirroring.
        originalScreenScale = screenObject->transform()->localScale();
    }
    _videoRootsPath = Prefs::GetString(k_VideoRootsKey, "");
    if (tmpVideoRootsLabel) tmpVideoRootsLabel->text = _videoRootsPath.empty() ? "Not set" : _videoRootsPath;
    ScanFolders();
    if (VideoPlayer* vp = videoPlayer.get()) {
        vp->renderMode = VideoRenderMode::RenderTexture;
        vp->targetTexture = texSoa1;
        vp->isLooping = true;
        vp->playOnAwake = false;
        vp->skipOnDrop = true;
        vp->waitForFirstFrame = true;
        // The listener holds this object's pointer, so its id is kept for OnDestroy to remove it.
        _errorListener = vp->errorReceived.add(
            [this](VideoPlayer* p, const std::string& message) { OnVideoError(p, message); });
    }
    // Follows whatever currentMode holds by now, so a mode set before this Start is kept.
    ApplyMode();
    if (vrFileBrowser)
        vrFileBrowser->_onFileSelected = [this](const std::optional<std::string>& s) { OnFileSelected(s); };
}

void TheaterControllerV3::OnDestroy() {
    // Without this, a player that outlives the controller would call into a destroyed object. The
    // player is tested too, as it may be gone first.
    if (videoPlayer && _errorListener) videoPlayer->errorReceived.remove(_errorListener);
    _errorListener = 0;
}

void TheaterControllerV3::Update() {
    if (ZELMInput::IsXRHardwarePresent()) headsetInput();
    else keyboardInput();
    writeDebugLines();
    // In PC mode the open menu turns toward the camera again each frame, so it follows a visitor
    // who walks around it.
    if (ZELMInput::ForcePC() && menuOpen()) FaceUserYawOnly();
}

void TheaterControllerV3::headsetInput() {
    xr::InputDevice* right = xr::Devices::rightController();
    if (!right) return;
    const bool primary = pressed(right, "primaryButton");
    const bool secondary = pressed(right, "secondaryButton");
    const float trigger = axis(right, "trigger");
    // A button counts only in the frame it goes down; otherwise a held button would toggle the
    // menu or the mode every frame.
    const bool primaryDown = primary && !_primaryWasDown, secondaryDown = secondary && !_secondaryWasDown;
    _primaryWasDown = primary;
    _secondaryWasDown = secondary;
    if (primaryDown) {
        Debug::Log("A button pressed - ToggleGUI", this);
        ToggleGUI();
    }
    if (secondaryDown) {
        Debug::Log("B button pressed", this);
        ToggleMode();
    }
    // Two thresholds keep an unsteady finger from toggling twice. A pull to 0.6 toggles; easing to
    // 0.3 and pulling to 0.7 does nothing, because the trigger must first fall below 0.1.
    if (trigger > 0.5f && !wasTriggerPressed) {
        wasTriggerPressed = true;
        Debug::Log("Trigger pressed", this);
        TogglePlayPause();
    } else if (trigger < 0.1f) {
        wasTriggerPressed = false;
    }
}

void TheaterControllerV3::keyboardInput() {
    Keyboard* kb = Keyboard::current();
    if (!kb) return;
    if (kb->wasPressedThisFrame(Key::Space)) TogglePlayPause();
    // Seeking is scaled by frame time, so its speed doesn't depend on the frame rate. With a
    // seekAmount of 10, a multiplier of 3 and a frame of 0.02 s, Shift and an arrow move 0.6 s per
    // frame, or 30 s for each second held.
    const float m = kb->isPressed(Key::LeftShift) ? fastSeekMultiplier : 1.0f;
    if (kb->isPressed(Key::RightArrow)) Seek(seekAmount * Time::deltaTime() * m);
    if (kb->isPressed(Key::LeftArrow)) Seek(-seekAmount * Time::deltaTime() * m);
    if (kb->wasPressedThisFrame(Key::H) || kb->wasPressedThisFrame(Key::M)) ToggleMode();
    if (kb->wasPressedThisFrame(Key::U)) ToggleSource();
    if (kb->wasPressedThisFrame(Key::A)) ToggleGUI();
    if (kb->wasPressedThisFrame(Key::F1)) ToggleGUI();
    if (kb->wasPressedThisFrame(Key::NumpadPlus) || kb->wasPressedThisFrame(Key::Equals)) IncreaseFlatScreenSize();
    if (kb->wasPressedThisFrame(Key::NumpadMinus) || kb->wasPressedThisFrame(Key::Minus)) DecreaseFlatScreenSize();
}

void TheaterControllerV3::writeDebugLines() {
    if (!Vodavi::showDebug) return;
    auto& slots = Vodavi::debAddTxt;
    VideoPlayer* vp = videoPlayer.get();
    const bool playing = vp && vp->isPlaying() && !vp->isPaused();
    const double length = vp && vp->length() > 0 ? vp->length() : 0.0;
    slots[24] = Format("Video: {0} {1:F1}/{2:F1}s", playing ? "Playing" : "Paused", vp ? vp->time() : 0.0, length);
    slots[25] = Format("Mode: {0} | Source: {1}", ModeName(currentMode), SourceName(currentSource));
    const auto& list = currentMode == Mode::Mode2D ? local2DVideos : local360Videos;
    slots[26] = currentSource == Source::URL
                    ? std::string("Video: URL")
                    : Format("Video: {0}/{1}", currentVideoIndex + 1, static_cast<int>(list.size()));
    // The index is clamped before the list is read, so an index past the end still gives a valid
    // name; the empty list is handled first because it has nothing to clamp to.
    if (currentSource == Source::URL)
        slots[27] = currentMode == Mode::Mode2D ? "YouTube 2D" : "YouTube 360";
    else if (list.empty())
        slots[27] = "No video";
    else
        slots[27] = Paths::FileName(list[std::clamp(currentVideoIndex, 0, static_cast<int>(list.size()) - 1)]);
    slots[28] = Format("Seek: {0}s (x{1})", seekAmount, fastSeekMultiplier);
    slots[29] = std::string("GUI: ") + (menuOpen() ? "Visible" : "Hidden");
    slots[30] = currentMode == Mode::Mode2D ? Format("Zoom: {0:F2}x", flatScreenScale) : std::string("Zoom: N/A (360 mode)");
}

// ---- modes, sources and playing ----

void TheaterControllerV3::setScreenActive(bool on) {
    if (screenObject) screenObject->SetActive(on);
}

// Sky and screen exclude each other: 360 shows the video sky and hides the screen, flat does the
// reverse. It neither starts nor stops a video, so callers do that themselves.
void TheaterControllerV3::ApplyMode() {
    if (currentMode == Mode::Mode360) {
        RenderSettings::setSkybox(skybox360Video);
        setScreenActive(false);
    } else {
        RenderSettings::setSkybox(skyboxDefault);
        setScreenActive(true);
    }
    if (screenObject)
        Debug::Log(Format("ApplyMode: Mode={0}, Screen active={1}", ModeName(currentMode), screenObject->activeSelf()), this);
    else
        Debug::Log(std::string("ApplyMode: Mode=") + ModeName(currentMode) + ", Screen object is null", this);
}

void TheaterControllerV3::ToggleMode() {
    currentMode = currentMode == Mode::Mode360 ? Mode::Mode2D : Mode::Mode360;
    ApplyMode();
    // The index belonged to the other mode's list, so it starts over before the new list is read.
    currentVideoIndex = 0;
    LoadCurrentVideo();
    Debug::Log(std::string("Mode now: ") + ModeName(currentMode), this);
}

void TheaterControllerV3::SetMode(Mode newMode) {
    // A repeated request for the current mode must not restart the video from the first entry.
    if (newMode == currentMode) return;
    currentMode = newMode;
    ApplyMode();
    currentVideoIndex = 0;
    LoadCurrentVideo();
}

// The mode stays as it is; only where its video comes from changes.
void TheaterControllerV3::ToggleSource() {
    currentVideoIndex = 0;
    currentSource = currentSource == Source::Local ? Source::URL : Source::Local;
    LoadCurrentVideo();
}

// Starts the video that mode, source and index point to. An empty local list only logs a warning,
// so whatever was playing goes on.
void TheaterControllerV3::LoadCurrentVideo() {
    VideoPlayer* vp = videoPlayer.get();
    const bool is360 = currentMode == Mode::Mode360;
    if (currentSource == Source::URL) {
        if (!vp) return;
        vp->setUrl(is360 ? url360 : url2D);
        vp->Play();
        return;
    }
    const auto& list = is360 ? local360Videos : local2DVideos;
    if (list.empty()) {
        Debug::LogWarning("[TheaterControllerV3] No local videos found for current mode.", this);
        return;
    }
    // An index outside the list falls back to the first entry, which keeps the read below in
    // range.
    if (currentVideoIndex < 0 || currentVideoIndex >= static_cast<int>(list.size())) currentVideoIndex = 0;
    const std::string entry = list[currentVideoIndex];
    if (Str::StartsWith(entry, kResourcesPrefix)) {
        const std::string resourcePath = entry.substr(kResourcesPrefixLength);
        // A built-in clip goes through PlayVideoClip, which also renews the mode and the
        // mirroring; a file entry is handed to the player as it is.
        if (auto clip = VideoClip::LoadResource(resourcePath)) PlayVideoClip(clip, is360);
        else Debug::LogError("[TheaterControllerV3] Resources clip not found: " + resourcePath, this);
        return;
    }
    if (!vp) return;
    vp->setUrl(entry);
    vp->Play();
}

// The old video is stopped and the mode applied before the path is checked, so a refused file
// doesn't bring the old one back. The mode is set directly, because SetMode would also start an
// entry of the local list.
void TheaterControllerV3::PlayVideo(const std::string& videoPath, bool is360) {
    VideoPlayer* vp = videoPlayer.get();
    if (vp && vp->isPlaying()) vp->Stop();
    currentMode = is360 ? Mode::Mode360 : Mode::Mode2D;
    ApplyMode();
    if (!is360 && screenObject && !screenObject->activeSelf()) {
        screenObject->SetActive(true);
        Debug::Log("Screen manually activated", this);
    }
    const std::string filePath = stripFileScheme(videoPath);
    // Tested before playing so that the visitor gets a message naming the file. An empty path
    // passes as "not HEVC" and is caught just below.
    if (IsHevcFile(filePath)) {
        RejectHevcFile(filePath);
        return;
    }
    if (filePath.empty()) {
        Debug::Log("[TheaterControllerV3] PlayVideo skipped: path is null or empty.", this);
        return;
    }
    std::error_code ec;
    // A missing path also gives false here, without an exception; it is left to the player to
    // report.
    if (fs::is_directory(filePath, ec)) {
        Debug::Log("[TheaterControllerV3] PlayVideo skipped: path is a directory, not a file \xE2\x80\x94 " + filePath, this);
        return;
    }
    const std::string ext = lowerExtension(filePath);
    if (!oneOf(ext, {".mp4", ".mov", ".avi", ".mkv", ".webm", ".ogv"})) {
        Debug::Log("[TheaterControllerV3] PlayVideo skipped: unsupported extension '" + ext + "' \xE2\x80\x94 " + filePath,
                   this);
        return;
    }
    if (vp) {
        vp->setUrl(videoPath);
        vp->Play();
    }
    // Mirroring is decided anew for each video from its path, ignoring case, so a mirrored video
    // doesn't leave the next one mirrored.
    _screenFlippedX = Str::ContainsIgnoreCase(videoPath, "domenedio");
    ApplyScreenFlip();
    Debug::Log("Playing video: " + videoPath + " in " + (is360 ? "360" : "2D") + " mode", this);
}

// The counterpart of PlayVideo for clips already loaded: there is no path, so the file checks fall
// away. A null clip is logged with an empty name.
void TheaterControllerV3::PlayVideoClip(const std::shared_ptr<VideoClip>& clip, bool is360) {
    VideoPlayer* vp = videoPlayer.get();
    if (vp && vp->isPlaying()) vp->Stop();
    currentMode = is360 ? Mode::Mode360 : Mode::Mode2D;
    ApplyMode();
    if (!is360 && screenObject && !screenObject->activeSelf()) screenObject->SetActive(true);
    if (vp) {
        vp->setUrl("");
        vp->setClip(clip);
        vp->Play();
    }
    const std::string name = clip ? clip->name() : std::string();
    _screenFlippedX = Str::ContainsIgnoreCase(name, "domenedio");
    ApplyScreenFlip();
    Debug::Log("[TheaterControllerV3] Playing clip: " + name + " in " + (is360 ? "360" : "2D") + " mode", this);
}

void TheaterControllerV3::TogglePlayPause() {
    VideoPlayer* vp = videoPlayer.get();
    if (!vp) return;
    if (vp->isPlaying() && !vp->isPaused()) vp->Pause();
    else vp->Play();
    // Play also starts a stopped video, so the state is read back from the player for the log
    // instead of being assumed.
    Debug::Log(vp->isPlaying() && !vp->isPaused() ? "Playing" : "Paused", this);
}

void TheaterControllerV3::Seek(float seconds) {
    VideoPlayer* vp = videoPlayer.get();
    if (!vp || !vp->canSetTime() || !vp->isPrepared()) return;
    // Keeps the target inside the video: at 3 s, seeking by -5 goes to 0, and a step past the end
    // stops at the length. A length that isn't positive gives 0, which keeps the clamp's bounds in
    // order.
    vp->setTime(std::clamp(vp->time() + seconds, 0.0, std::max(0.0, vp->length())));
}

void TheaterControllerV3::StopVideo() {
    VideoPlayer* vp = videoPlayer.get();
    if (vp && vp->isPlaying()) {
        vp->Stop();
        Debug::Log("Video stopped by tab switch", this);
    }
    // Sky and screen are reset even when nothing was playing. currentMode is left alone, so the
    // next ApplyMode brings its picture back.
    RenderSettings::setSkybox(skyboxDefault);
    setScreenActive(false);
}

// Copies both lists and returns to the first entry, since the old index means nothing in new
// lists. It doesn't start a video.
void TheaterControllerV3::SetVideoLists(const std::vector<std::string>& videos360, const std::vector<std::string>& videosFlat) {
    local360Videos = videos360;
    local2DVideos = videosFlat;
    currentVideoIndex = 0;
    Debug::Log(Format("[TheaterControllerV3] Lists updated \xE2\x80\x94 360: {0}, Flat: {1}", static_cast<int>(videos360.size()),
                      static_cast<int>(videosFlat.size())),
               this);
}

// Rebuilds both lists from the "360" and "flat" folders under the saved root. A missing folder
// gives an empty list, which replaces the earlier one.
void TheaterControllerV3::RescanVideoRoots() {
    auto scan = [](const std::string& folder) {
        std::vector<std::string> out;
        if (!Directory::Exists(folder)) return out;
        // The walk goes a bounded depth down and through no links, nor lists linked files.
        for (const std::string& f : Directory::GetFiles(folder, "*", true, VRFileBrowser::kMaxDepth)) {
            std::error_code ec;
            if (fs::is_symlink(f, ec) || !IsVideoFile(f)) continue;
            // Made absolute, so the entry doesn't depend on the working directory.
            out.push_back("file://" + fs::absolute(f, ec).string());
        }
        return out;
    };
    std::vector<std::string> v360 = scan(Paths::Combine(_videoRootsPath, "360"));
    std::vector<std::string> vFlat = scan(Paths::Combine(_videoRootsPath, "flat"));
    SetVideoLists(v360, vFlat);
    currentVideoIndex = 0;
    Debug::Log(Format("[TheaterControllerV3] videoroots rescanned \xE2\x80\x94 360: {0}, flat: {1}", static_cast<int>(v360.size()),
                      static_cast<int>(vFlat.size())),
               this);
}

void TheaterControllerV3::OnVideoRootsClicked() {
    Debug::LogWarning("[TheaterControllerV3] Folder browser not supported on this platform.", this);
}

void TheaterControllerV3::OnLoadVideoClicked() {
    Debug::LogWarning("[TheaterControllerV3] File browser not supported on this platform.", this);
}

void TheaterControllerV3::ScanFolders() {
    Debug::Log("[TheaterControllerV3] ScanFolders() stubbed \xE2\x80\x94 lists set by PopulateTheater", this);
}

void TheaterControllerV3::OnFileSelected(const std::optional<std::string>& selected) {
    // No value or an empty one means nothing was picked, so the current video goes on.
    if (!selected || selected->empty()) return;
    const bool is360 = Detect360(*selected);
    // The scheme is added only when it isn't there yet, which avoids doubling it.
    const std::string url = Str::StartsWith(*selected, "file://") ? *selected : "file://" + *selected;
    Debug::Log("[TheaterControllerV3] VRFileBrowser selected: " + Paths::FileName(*selected) + " \xE2\x86\x92 " +
                   (is360 ? "360" : "flat"),
               this);
    PlayVideo(url, is360);
}

// ---- refusals and errors ----

bool TheaterControllerV3::IsHevcFile(const std::string& filePath) {
    if (filePath.empty()) return false;
    if (!oneOf(lowerExtension(filePath), {".mp4", ".mov", ".m4v", ".mkv"})) return false;
    // A file that can't be read counts as not HEVC, so it goes on to the next checks and then to
    // the player.
    auto head = File::ReadPrefix(filePath, kHevcScanBytes);
    if (!head) return false;
    // These are the two sample entry codes that MP4 files use for HEVC video.
    return head->find("hvc1") != std::string::npos || head->find("hev1") != std::string::npos;
}

void TheaterControllerV3::RejectHevcFile(const std::string& filePath) {
    const std::string message =
        "HEVC not supported: " + Paths::FileName(filePath) + "\nInstall HEVC Video Extensions or convert to H.264.";
    Debug::LogWarning("[TheaterControllerV3] " + message, this);
    showError(message, 8);
    // ToggleGUI would close an open menu, so it is called only when the menu is closed. The order
    // matters: bringErrorForward tests whether the tab is active in the hierarchy, which is false
    // for everything in a closed menu.
    if (mainGui && !menuOpen()) ToggleGUI();
    bringErrorForward();
}

// Ends the failed playback and returns to the default sky with the screen hidden, so no stale
// picture stays up. The menu is then opened to show why.
void TheaterControllerV3::OnVideoError(VideoPlayer* player, const std::string& message) {
    const std::string url = player ? player->url() : std::string();
    Debug::LogWarning("[TheaterControllerV3] Video error (skipping): " + message + "\nURL: " + url, this);
    // Only the first line fits the label; the full text goes to the log. Without a line break,
    // find returns npos and substr keeps the whole message.
    const std::string first = message.substr(0, message.find('\n'));
    showError("Skipped: " + std::string(Str::Trim(first)), 6);
    if (player) player->Stop();
    RenderSettings::setSkybox(skyboxDefault);
    setScreenActive(false);
    if (mainGui && !menuOpen()) ToggleGUI();
    bringErrorForward();
}

// Searches the tab strips for the tab whose content holds the error label, and selects it if its
// content is hidden. The search ends at the first match; a label outside every tab needs no
// switch.
void TheaterControllerV3::bringErrorForward() {
    ui::TextBase* label = tmpErrorLabel.get();
    if (!label) return;
    for (ListSelectionHelper* tabs : FindObjectsOfType<ListSelectionHelper>(true))
        for (auto& ref : tabs->items) {
            TabItem* item = ref.get();
            if (!item || !item->content || !label->transform()->IsChildOf(item->content->transform())) continue;
            if (!item->content->activeInHierarchy()) tabs->SelectionHelper(item);
            return;
        }
}

void TheaterControllerV3::showError(const std::string& message, float seconds) {
    if (!tmpErrorLabel) return;
    tmpErrorLabel->text = message;
    // Cancels the clearing planned for the previous message. Otherwise a message shown for 8 s and
    // replaced after 5 would wipe its successor 3 s later.
    if (_clearInvoke) CancelInvoke(_clearInvoke);
    _clearInvoke = Invoke([this] { ClearErrorLabel(); }, seconds);
}

void TheaterControllerV3::ClearErrorLabel() {
    // The timer has fired, so its id is dropped and showError won't try to cancel it.
    _clearInvoke = 0;
    if (tmpErrorLabel) tmpErrorLabel->text.clear();
}

bool TheaterControllerV3::IsVideoFile(const std::string& path) {
    const std::string ext = lowerExtension(path);
    return std::find(_videoExtensions.begin(), _videoExtensions.end(), ext) != _videoExtensions.end();
}

// The folder outranks the name, and the name outranks the content: "/flat/tour_360.mp4" is flat,
// while "/clips/tour_360.mp4" is 360. The file is opened only when neither decides.
bool TheaterControllerV3::Detect360(const std::string& filePath) {
    const std::string p = Str::ToLower(Str::Replace(filePath, "\\", "/"));
    if (Str::Contains(p, "/360/")) return true;
    if (Str::Contains(p, "/flat/")) return false;
    const std::string n = Str::ToLower(Paths::FileNameWithoutExtension(Str::Replace(filePath, "\\", "/")));
    for (const char* token : {"360", "_vr", "vr_", "spherical", "equirect", "180vr", "360vr"})
        if (Str::Contains(n, token)) return true;
    return CheckSphericalMetadata(filePath);
}

// Searches the start of the file for text marks that spherical video metadata uses. An unreadable
// file counts as flat.
bool TheaterControllerV3::CheckSphericalMetadata(const std::string& filePath) {
    auto head = File::ReadPrefix(filePath, kSphericalScanBytes);
    if (!head) return false;
    std::string text = *head;
    // Bytes above 127 become question marks, leaving plain ASCII text to search; the marks are
    // ASCII, so none is lost.
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 127) c = '?';
    return Str::Contains(text, "GSpherical:Spherical") || Str::Contains(text, "sv3d") ||
           Str::Contains(text, "equirectangular");
}

// ---- the screen ----

void TheaterControllerV3::ApplyScreenFlip() {
    if (!screenObject) return;
    Transform* t = screenObject->transform();
    Vector3 s = t->localScale();
    // Takes the absolute value first, so repeated calls don't flip back and forth: a width of 3
    // becomes -3 and stays -3 until the flag is cleared. The current zoom is kept.
    s.x = _screenFlippedX ? -std::fabs(s.x) : std::fabs(s.x);
    t->setLocalScale(s);
}

void TheaterControllerV3::IncreaseFlatScreenSize() {
    if (currentMode != Mode::Mode2D || !screenObject) return;
    // Each step multiplies, so it feels equal at any size, and the clamp holds the limits. With an
    // increment of 1.1 and a maximum of 3, a zoom of 2.9 goes to 3.19 and is held at 3.
    flatScreenScale = std::clamp(flatScreenScale * flatScreenSizeIncrement, minFlatScreenScale, maxFlatScreenScale);
    applyZoom();
}

void TheaterControllerV3::DecreaseFlatScreenSize() {
    if (currentMode != Mode::Mode2D || !screenObject) return;
    flatScreenScale = std::clamp(flatScreenScale / flatScreenSizeIncrement, minFlatScreenScale, maxFlatScreenScale);
    applyZoom();
}

// Scales the size taken at Start, not the current one, so steps don't pile up: a width of 4 at
// zoom 1.5 is 6, or -6 when mirrored. Depth is left as it is. Callers have already checked
// screenObject.
void TheaterControllerV3::applyZoom() {
    Transform* t = screenObject->transform();
    const float x = originalScreenScale.x * flatScreenScale;
    t->setLocalScale({_screenFlippedX ? -std::fabs(x) : x, originalScreenScale.y * flatScreenScale, t->localScale().z});
}

// ---- the menu ----

bool TheaterControllerV3::menuOpen() const { return mainGui && mainGui->activeSelf(); }

// Moves everything tied to the menu in one go: lasers, the shared flag, locomotion and the
// library's canvas. The wanted state is worked out once at the top, so all of them get the same
// value even though the menu's own state changes midway.
void TheaterControllerV3::ToggleGUI() {
    if (!mainGui) return;
    const bool open = !menuOpen();
    // A menu attached to the screen keeps its place there.
    const bool attached = TitleBar::AttachedIn(mainGui.get()) != nullptr;
    if (open && !attached) {
        // Placed before it is activated, so the menu doesn't show for a moment at its old
        // position.
        if (dummyGuiPosition) {
            mainGui->transform()->setPosition(dummyGuiPosition->transform()->position());
            mainGui->transform()->setRotation(dummyGuiPosition->transform()->rotation());
        }
        if (ZELMInput::ForcePC()) FaceUserYawOnly();
    }
    mainGui->SetActive(open);
    for (auto& v : laserVisuals)
        if (v) v->SetActive(open);
    Vodavi::guiON = open;
    if (auto* loco = FindObjectOfType<BaseVRLocomotion>()) {
        loco->SetMenuState(open);
        Debug::Log(Format("TheaterControllerV3: Notified locomotion of menu state: {0}", open), this);
    } else {
        Debug::LogWarning("TheaterControllerV3: No BaseVRLocomotion found!", this);
    }
    Debug::Log(Format("GUI toggled: {0}", menuOpen()), this);
    if (open) {
        if (auto* reader = mainGui->GetComponentInChildren<GuiTextReader>(true)) reader->EnsureAtLeastIntroVisible();
        if (auto* settings = mainGui->GetComponentInChildren<SettingsPanel>(true)) settings->RestoreFromPersistedState();
    }
    if (auto* library = FindObjectOfType<PopulateTheater>(true)) {
        GameObject* canvas = library->theaterMenuCanvas.get();
        // The library's canvas may be the same object as the main menu, which has already been
        // switched above.
        if (canvas && canvas != mainGui.get()) {
            canvas->SetActive(open);
            Debug::Log(Format("TheaterControllerV3: Also toggled PopulateTheater.theaterMenuCanvas to {0}", open), this);
        }
    }
}

void TheaterControllerV3::FaceUserYawOnly() {
    Camera* cam = Camera::main();
    if (!mainGui || !cam) return;
    // An attached menu keeps the rotation its attachment gives it.
    if (TitleBar::AttachedIn(mainGui.get())) return;
    Transform* t = mainGui->transform();
    Vector3 target = cam->transform()->position();
    // Aiming at the camera's position but at the menu's own height leaves only a turn about the
    // vertical, so the menu never tilts.
    target.y = t->position().y;
    const Vector3 look = target - t->position();
    // A camera straight above or below leaves no direction to face, and normalizing a zero vector
    // would give invalid numbers.
    if (glm::length(look) < 1e-6f) return;
    // LookRotation points the forward axis at the camera; the half turn about up then points it
    // away, so the opposite side faces the visitor.
    t->setRotation(LookRotation(glm::normalize(look), Vec3::up) * glm::angleAxis(Mathf::PI, Vec3::up));
}

// ---- the web panel ----

void TheaterWebBrowser::Start() {
    SetPanelVisible(false);
    // The buttons are disabled because there is no page to steer; the hint text tells the visitor
    // why.
    for (ui::Button* b : {btnBack.get(), btnForward.get(), btnReload.get()})
        if (b) b->setInteractable(false);
    if (txtPcHint) {
        txtPcHint->gameObject()->SetActive(true);
        txtPcHint->text = "Web browser not available in this build.";
    }
}

void TheaterWebBrowser::ToggleBrowserPanel() {
    // The new state comes from the panel itself, so it stays right even if something else has
    // shown or hidden it.
    if (panelRoot) SetPanelVisible(!panelRoot->activeSelf());
}

void TheaterWebBrowser::SetPanelVisible(bool visible) {
    if (panelRoot) panelRoot->SetActive(visible);
}

void TheaterWebBrowser::OnUrlSubmit() {
    const std::string text = urlInputField ? std::string(Str::Trim(urlInputField->text())) : std::string();
    // Blank input gives no address and is ignored; anything else only leads to a log line.
    if (ValidateUrl(text)) Debug::Log("[TheaterWebBrowser] Web browsing disabled in this build.", this);
}

// Gives the text an https scheme unless it already has http or https; blank text gives no value.
// The test ignores case, so an upper-case scheme is kept as typed.
std::optional<std::string> TheaterWebBrowser::ValidateUrl(const std::string& input) {
    if (input.empty()) return std::nullopt;
    std::string url(Str::Trim(input));
    if (url.empty()) return std::nullopt;
    if (Str::StartsWithIgnoreCase(url, "https://") || Str::StartsWithIgnoreCase(url, "http://")) return url;
    return "https://" + url;
}

}  // namespace museum
