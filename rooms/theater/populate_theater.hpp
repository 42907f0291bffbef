#pragma once
// The theater's video library: two tabs of video cards (360 and flat), filled at start
// with the clips that ship with the museum and then with the files of an external folder
// ("<root>/360/" and "<root>/flat/"), each optionally described by "<name>.thumbnail.jpg"
// and "<name>.info" beside it. A click on a card asks the theater player to play it.
//
// Entries are "resources://<folder>/<clip>" for a built-in clip and "file://<full path>"
// for a file; entry i of a tab's lists belongs to card i of that tab.
//
// The external folders are read at their top level only, symbolic links are not
// followed, and side files above a sane size (or pictures above 4096×4096) are skipped
// with a warning.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/resources.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_clip.hpp"

namespace museum {

class TheaterControllerV3;

class PopulateTheater : public engine::Component {
public:
    static constexpr std::uintmax_t kMaxThumbnailBytes = 8u * 1024 * 1024;
    static constexpr std::uintmax_t kMaxInfoBytes = 64u * 1024;
    static constexpr int kMaxThumbnailSide = 4096;

    // References
    engine::Ref<TheaterControllerV3> theaterController;
    engine::Ref<engine::ui::kit::CardList> cardListManager360;
    engine::Ref<engine::ui::kit::CardList> cardListManagerFlat;
    // UI Text Elements
    engine::Ref<engine::ui::TextBase> textSongDetails360;
    engine::Ref<engine::ui::TextBase> textSongDetailsFlat;
    // Default Assets
    std::shared_ptr<engine::Texture2D> defaultThumbnail;
    std::string defaultInfo = "No information available";
    // Folder Paths
    std::string path360 = "360";
    std::string pathFlat = "flat";
    std::string searchPattern = "*.mp4";
    // Empty: the device default, DefaultExternalRoot().
    std::string externalVideosRoot;
    // AutoHide
    bool autoHide = false;
    engine::Ref<engine::GameObject> theaterMenuCanvas;
    // Debug
    bool logToConsole = true;

    std::vector<std::string> videoPaths360;
    std::vector<bool> videoModes360;
    std::vector<std::string> videoPathsFlat;
    std::vector<bool> videoModesFlat;
    std::shared_ptr<engine::ui::kit::Card> currentHoveredCard;
    bool _flatTabActive = false;

    // The desktop's default external root: the folder "videos" in the persistent data folder.
    static std::string DefaultExternalRoot();

    void ScanAndPopulate();
    void OnCardClicked360();
    void OnCardClickedFlat();
    void TheaterCardClicked();
    void SetTab360() { _flatTabActive = false; }
    void SetTabFlat() { _flatTabActive = true; }
    void OnCardClicked();
    void OnCardHoverEnter();
    void OnCardHoverExit();
    void UpdateTextSongDetails(const std::shared_ptr<engine::ui::kit::Card>& card);
    void ClearTextSongDetails();
    void ShowMenu();
    void HideMenuIfAuto();
    void SetAutoHide(bool value) { autoHide = value; }
    void LoadVideosFromFolder(const std::string& folder, bool is360, engine::ui::kit::CardList* targetManager,
                              std::vector<std::string>& pathsList, std::vector<bool>& modesList);

    static std::string ResolveCaseInsensitivePath(const std::string& path);
    static std::map<std::string, std::string> ParseVideoInfoFile(const std::string& infoPath);
    // The lines of an info side file as keys and values.
    static std::map<std::string, std::string> ParseVideoInfoText(const std::string& text);
    static std::shared_ptr<engine::Texture2D> LoadThumbnailTexture(const std::string& thumbnailPath);
    // The card description of an info side file's keys; `fallback` when they do not say enough.
    static std::string DescribeVideo(const std::map<std::string, std::string>& info, const std::string& fallback);

    void Start() override;
    void Update() override;

private:
    void AutoLoadStartupVideo();
    void play(const std::string& entry, bool is360, const char* missingPrefix);
};

struct MovieEntry {
    std::shared_ptr<engine::VideoClip> video;
    std::shared_ptr<engine::Texture2D> thumbnail;
    std::shared_ptr<engine::TextAsset> infoText;
    bool is360 = false;
};

// A fixed tab of up to six built-in movies, one button each.
class MoviesTabController : public engine::Component {
public:
    std::vector<std::shared_ptr<MovieEntry>> movies = std::vector<std::shared_ptr<MovieEntry>>(6);
    std::vector<engine::Ref<engine::ui::Button>> buttons = std::vector<engine::Ref<engine::ui::Button>>(6);
    engine::Ref<TheaterControllerV3> theater;
    engine::Ref<engine::ui::TextBase> infoLabel;

    void OnMovieClicked(int idx);
    void Start() override;
};

}  // namespace museum
