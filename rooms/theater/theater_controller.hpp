#pragma once
// The theater's video player. In 360 mode the sky shows the video all around and the flat
// screen is hidden; in flat mode the ordinary sky comes back and the video plays on the
// screen, which the visitor can zoom. Videos come from the library's two lists, from a
// file picked in the file browser, from built-in clips or from two default addresses.
// HEVC files are refused with a message on screen, and only known extensions are played.
//
// Right controller: A menu, B mode, trigger play/pause. Keyboard: Space play/pause,
// arrows seek (Shift: faster), H or M mode, U source, A or F1 menu, plus/minus zoom.
// Its presence tells the room menu's toggler to leave A and F1 to it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_player.hpp"
#include "frame/panels/gui_toggler.hpp"
#include "services/video/vr_file_browser.hpp"

namespace museum {

class TheaterControllerV3 : public engine::Component, public TheaterPlayerPresence {
public:
    enum class Mode { Mode360 = 0, Mode2D = 1 };
    enum class Source { Local = 0, URL = 1 };

    // Mode & Source
    Mode currentMode = Mode::Mode2D;
    Source currentSource = Source::Local;
    // Skybox Materials
    std::shared_ptr<engine::Material> skybox360Video;
    std::shared_ptr<engine::Material> skyboxDefault;
    // Screen Object
    engine::Ref<engine::GameObject> screenObject;
    // GUI Settings
    engine::Ref<engine::GameObject> mainGui;
    engine::Ref<engine::GameObject> dummyGuiPosition;
    std::vector<engine::Ref<engine::GameObject>> laserVisuals;
    // Render Texture
    std::shared_ptr<engine::RenderTexture> texSoa1;
    // Video Player
    engine::Ref<engine::VideoPlayer> videoPlayer;
    // Test URLs (none ship)
    std::string url360;
    std::string url2D;
    // Video Roots
    engine::Ref<engine::ui::TextBase> tmpVideoRootsLabel;
    engine::Ref<VRFileBrowser> vrFileBrowser;
    // Error Display
    engine::Ref<engine::ui::TextBase> tmpErrorLabel;

    std::string _videoRootsPath;
    static constexpr const char* k_VideoRootsKey = "TheaterVideoRoots";

    // Seek Settings
    float seekAmount = 10;
    float fastSeekMultiplier = 4;
    // Flat Screen Zoom
    float flatScreenScale = 1;
    float flatScreenSizeIncrement = 1.05f;
    float minFlatScreenScale = 0.5f;
    float maxFlatScreenScale = 2;
    engine::Vector3 defaultScreenScale{10, 5, 0.1f};
    engine::Vector3 originalScreenScale{1, 1, 1};
    bool _screenFlippedX = false;

    std::vector<std::string> local360Videos;
    std::vector<std::string> local2DVideos;
    int currentVideoIndex = 0;
    bool wasTriggerPressed = false;

    static const std::vector<std::string> _videoExtensions;

    static const char* ModeName(Mode m) { return m == Mode::Mode360 ? "Mode360" : "Mode2D"; }
    static const char* SourceName(Source s) { return s == Source::Local ? "Local" : "URL"; }

    void PlayVideo(const std::string& videoPath, bool is360);
    void PlayVideoClip(const std::shared_ptr<engine::VideoClip>& clip, bool is360);
    void SetVideoLists(const std::vector<std::string>& videos360, const std::vector<std::string>& videosFlat);
    void TogglePlayPause();
    void Seek(float seconds);
    void ToggleMode();
    void SetMode(Mode newMode);
    void ToggleSource();
    void LoadCurrentVideo();
    void ToggleGUI();
    void IncreaseFlatScreenSize();
    void DecreaseFlatScreenSize();
    void ApplyMode();
    void ApplyScreenFlip();
    void StopVideo();
    void RescanVideoRoots();
    void OnVideoRootsClicked();
    void OnLoadVideoClicked();
    void ScanFolders();
    void OnVideoError(engine::VideoPlayer* player, const std::string& message);
    void ClearErrorLabel();
    void FaceUserYawOnly();
    // The browser's file callback.
    void OnFileSelected(const std::optional<std::string>& selected);

    static bool IsHevcFile(const std::string& filePath);
    void RejectHevcFile(const std::string& filePath);
    static bool IsVideoFile(const std::string& path);
    static bool Detect360(const std::string& filePath);
    static bool CheckSphericalMetadata(const std::string& filePath);

    bool menuOpen() const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void headsetInput();
    void keyboardInput();
    void writeDebugLines();
    void setScreenActive(bool on);
    void showError(const std::string& message, float seconds);
    // The menu page that holds the error label comes forward, so the message is seen from
    // whichever tab the visitor was on.
    void bringErrorForward();
    void applyZoom();
    std::uint64_t _clearInvoke = 0;
    bool _primaryWasDown = false, _secondaryWasDown = false;
    engine::ListenerId _errorListener = 0;
};

// The theater's web panel, switched off in this build: it opens, closes and says so.
class TheaterWebBrowser : public engine::Component {
public:
    // Panel
    engine::Ref<engine::GameObject> panelRoot;
    // URL Bar
    engine::Ref<engine::ui::InputField> urlInputField;
    std::string defaultUrl;   // none ships
    // Navigation Buttons
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::ui::Button> btnForward;
    engine::Ref<engine::ui::Button> btnReload;
    // PC
    engine::Ref<engine::ui::TextBase> txtPcHint;

    void ToggleBrowserPanel();
    void SetPanelVisible(bool visible);
    void OnUrlSubmit();
    static std::optional<std::string> ValidateUrl(const std::string& input);
    void OnBackPressed() {}
    void OnForwardPressed() {}
    void OnReloadPressed() {}
    void OnClosePressed() { SetPanelVisible(false); }

    void Start() override;
};

}  // namespace museum
