/*
 * Fills two tabs with video cards and turns a click on a card into a play request to the theater
 * controller. Start scans built-in clips and then an external folder for each tab, passes both
 * path lists to the controller and starts a first video. Cards, paths and modes are appended
 * together, so the index of the selected card finds the rest. Clicks arrive directly or through a
 * shared flag that Update consumes. A second, simpler class wires a fixed row of buttons to
 * built-in movies.
 */
#include "rooms/theater/populate_theater.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/xr/xr.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/theater/theater_controller.hpp"

namespace fs = std::filesystem;

namespace museum {

using namespace engine;
using engine::ui::kit::Card;
using engine::ui::kit::CardList;

namespace {

// Marks an entry as a built-in clip; play removes it again to get the resource path.
constexpr const char* kResourcesPrefix = "resources://";
// Must equal the length of the prefix above: nine letters plus "://" make 12.
constexpr std::size_t kResourcesPrefixLength = 12;

const std::vector<std::string>& clipExtensions() {
    static const std::vector<std::string> ext = {".mp4", ".m4v", ".mov", ".webm", ".mkv", ".avi", ".ogv"};
    return ext;
}

// Both kinds of slash are removed, however many there are: "/media//" becomes "/media". A lone "/"
// becomes empty, and the slash that callers append restores it.
std::string stripTrailingSeparators(std::string s) {
    while (!s.empty() && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return s;
}

// The files of one folder (top level) whose names match the pattern, by name; links are
// not followed, so a link to anywhere else on the device is never listed.
std::vector<fs::path> matchingFiles(const std::string& folder, const std::string& pattern) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error_code forms don't report errors by throwing. A folder that can't be opened gives an
    // empty list, and an error midway ends the walk with the files found so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code s;
        if (it->is_symlink(s) || !it->is_regular_file(s)) continue;
        const std::string name = it->path().filename().string();
        // FNM_CASEFOLD lets "*.mp4" match "A.MP4", and FNM_PERIOD keeps it from matching ".a.mp4".
        // An empty pattern or "*" bypasses fnmatch, so names with a leading dot are listed too.
        if (pattern.empty() || pattern == "*" || fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD | FNM_CASEFOLD) == 0)
            out.push_back(it->path());
    }
    // Directory order is unspecified. Sorting fixes the card order, and with it the first entry,
    // which AutoLoadStartupVideo may play.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

std::string PopulateTheater::DefaultExternalRoot() { return Paths::Combine(Paths::persistentDataPath(), "videos"); }

void PopulateTheater::Start() {
    // Without a controller nothing is scanned, so the tabs keep whatever the scene put in them.
    if (!theaterController) {
        Debug::LogError("[PopulateTheater] theaterController not wired in Inspector!", this);
        return;
    }
    ScanAndPopulate();
}

void PopulateTheater::Update() {
    if (Vodavi::HorizontalMovieCardClicked) {
        // Cleared before the click is handled, so one click is handled once.
        Vodavi::HorizontalMovieCardClicked = false;
        OnCardClicked();
    }
}

// Can be called again for a rescan. Each tab's cards, paths and modes are emptied together before
// they are refilled, because leftovers in one of them would shift the shared index. A tab without
// a card list is skipped and its vectors stay unchanged.
void PopulateTheater::ScanAndPopulate() {
    if (CardList* list = cardListManager360.get()) {
        list->RemoveAllCards();
        videoPaths360.clear();
        videoModes360.clear();
        LoadVideosFromFolder(path360, true, list, videoPaths360, videoModes360);
    }
    if (CardList* list = cardListManagerFlat.get()) {
        list->RemoveAllCards();
        videoPathsFlat.clear();
        videoModesFlat.clear();
        LoadVideosFromFolder(pathFlat, false, list, videoPathsFlat, videoModesFlat);
    }
    Debug::Log(Format("[PopulateTheater] Scan complete \xE2\x80\x94 360: {0} videos, Flat: {1} videos",
                      static_cast<int>(videoPaths360.size()), static_cast<int>(videoPathsFlat.size())),
               this);
    // The controller receives the lists before the startup video is chosen, and SetVideoLists puts
    // its index back to 0. The per-entry modes stay here.
    if (theaterController) theaterController->SetVideoLists(videoPaths360, videoPathsFlat);
    AutoLoadStartupVideo();
}

void PopulateTheater::LoadVideosFromFolder(const std::string& folder, bool is360, CardList* targetManager,
                                           std::vector<std::string>& pathsList, std::vector<bool>& modesList) {
    // One sprite is made from the default picture and shared by the cards that have no thumbnail
    // of their own; it is null when no default is set.
    std::shared_ptr<Sprite> fallbackImage = defaultThumbnail ? Sprite::Create(defaultThumbnail) : nullptr;
    auto addCard = [&](const std::string& title, const std::string& description, std::shared_ptr<Sprite> image) {
        if (targetManager) targetManager->AddCard(title, "", description, std::move(image));
    };

    // Built-in clips first, in the resource store's order.
    for (const std::string& resourcePath : Resources::List(folder)) {
        // The store may list other resources in the folder; only those found under one of the clip
        // extensions get a card.
        if (!Resources::Find(resourcePath, clipExtensions())) continue;
        const std::string name = Paths::FileName(resourcePath);
        addCard(name, defaultInfo, fallbackImage);
        pathsList.push_back(kResourcesPrefix + folder + "/" + name);
        modesList.push_back(is360);
        if (logToConsole)
            Debug::Log("[PopulateTheater] Added bundled clip: " + name + " to " + (is360 ? "360" : "Flat") + " tab", this);
    }

    // Then the files of the external folder.
    const std::string path = externalVideosRoot.empty()
                                 ? ResolveCaseInsensitivePath(Paths::Combine(DefaultExternalRoot(), folder))
                                 : stripTrailingSeparators(externalVideosRoot) + "/" + folder + "/";
    // A missing external folder is a normal case: the built-in cards added above stay, and the tab
    // is complete without it.
    if (!Directory::Exists(path)) {
        if (logToConsole) Debug::Log("[PopulateTheater] External folder not found (skipping): " + path, this);
        return;
    }
    for (const fs::path& file : matchingFiles(path, searchPattern)) {
        const std::string name = file.filename().string();
        // The path ends in a slash in both cases, so names are appended directly. The video's
        // extension is kept: "a.mp4" looks for "a.mp4.thumbnail.jpg" and "a.mp4.info".
        const std::string thumbnailPath = path + name + ".thumbnail.jpg";
        const std::string infoPath = path + name + ".info";
        std::string description = defaultInfo;
        bool mode = is360;
        if (File::Exists(infoPath)) {
            const auto info = ParseVideoInfoFile(infoPath);
            // Only the exact value "360" selects 360 playback; another value means flat, and a
            // missing key keeps the tab's default. This changes how the file plays, not the tab it
            // is listed in.
            if (auto t = info.find("Type"); t != info.end()) mode = t->second == "360";
            description = DescribeVideo(info, defaultInfo);
        }
        std::shared_ptr<Texture2D> thumbnail = File::Exists(thumbnailPath) ? LoadThumbnailTexture(thumbnailPath) : nullptr;
        addCard(name, description, thumbnail ? Sprite::Create(thumbnail) : fallbackImage);
        pathsList.push_back("file://" + file.string());
        modesList.push_back(mode);
        if (logToConsole)
            Debug::Log("[PopulateTheater] Added external file: " + name + " to " + (mode ? "360" : "Flat") + " tab", this);
    }
}

// Resolution and Duration must both be present, otherwise the fallback is used whole. Codec is
// optional: 1920x1080, 2:30 and h264 give "Resolution: 1920x1080 | Duration: 2:30 | Codec: h264".
std::string PopulateTheater::DescribeVideo(const std::map<std::string, std::string>& info, const std::string& fallback) {
    auto res = info.find("Resolution"), dur = info.find("Duration");
    if (res == info.end() || dur == info.end()) return fallback;
    std::string d = "Resolution: " + res->second + " | Duration: " + dur->second;
    if (auto codec = info.find("Codec"); codec != info.end() && !codec->second.empty()) d += " | Codec: " + codec->second;
    return d;
}

// Walks the path from its root and replaces each piece by the name found on disk that equals it
// when case is ignored. With a folder "Videos" on disk, "/data/videos" comes back as
// "/data/Videos/". If a folder on the way is missing or unreadable, the given spelling is
// returned. The result ends in a slash either way.
std::string PopulateTheater::ResolveCaseInsensitivePath(const std::string& path) {
    const std::string trimmed = stripTrailingSeparators(path);
    const std::string given = trimmed + "/";
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : trimmed) {
        if (c == '/' || c == '\\') {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    pieces.push_back(piece);

    // The first piece is taken as given. For an absolute path it is empty, so the first folder
    // searched is "/".
    std::string current = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        // Doubled slashes produce empty pieces, which name no folder.
        if (pieces[i].empty()) continue;
        const std::string folder = current + "/";
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) return given;
        std::string found;
        fs::directory_iterator it(folder, ec), end;
        if (ec) return given;
        for (; it != end; it.increment(ec)) {
            if (ec) return given;
            const std::string name = it->path().filename().string();
            if (Str::CompareOrdinalIgnoreCase(name, pieces[i]) == 0) {
                found = name;
                break;
            }
        }
        // A failed step can also end the loop through its condition, before the test inside runs,
        // so the error is checked once more.
        if (ec) return given;
        // A piece that isn't found keeps its given spelling. If more pieces follow, the folder
        // test of the next round fails and the given path is returned.
        current = folder + (found.empty() ? pieces[i] : found);
    }
    return current + "/";
}

// Splits each line at its first colon, so "Duration: 0:02:30" gives the value "0:02:30". Lines
// with no colon, or with one at the very start, are ignored, and a repeated key keeps its last
// value.
std::map<std::string, std::string> PopulateTheater::ParseVideoInfoText(const std::string& text) {
    std::map<std::string, std::string> out;
    for (const std::string& raw : Str::Split(text, '\n')) {
        std::string_view line = raw;
        // Files with Windows line ends leave a carriage return after the split at the newline.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) continue;
        out[std::string(Str::Trim(line.substr(0, colon)))] = std::string(Str::Trim(line.substr(colon + 1)));
    }
    return out;
}

// Each failure gives an empty map, which DescribeVideo answers with its fallback text, so a bad
// info file never costs the video its card.
std::map<std::string, std::string> PopulateTheater::ParseVideoInfoFile(const std::string& infoPath) {
    if (!File::Exists(infoPath)) return {};
    // A description is a few lines: a large file is not one, and is not read whole.
    if (auto size = File::Size(infoPath); size && *size > kMaxInfoBytes) {
        Debug::LogWarning(Format("[PopulateTheater] Info file skipped, {0} bytes is more than {1}: {2}",
                                 static_cast<long long>(*size), static_cast<long long>(kMaxInfoBytes), infoPath));
        return {};
    }
    std::string error;
    auto text = File::ReadAllText(infoPath, &error);
    if (!text) {
        Debug::LogWarning("Failed to parse info file " + infoPath + ": " + error);
        return {};
    }
    return ParseVideoInfoText(*text);
}

// Returns null on each failure, and the caller then uses the default picture. The byte size is
// checked before reading and the picture's side lengths at decoding, because a compressed file's
// size says little about the memory its pixels need.
std::shared_ptr<Texture2D> PopulateTheater::LoadThumbnailTexture(const std::string& thumbnailPath) {
    if (!File::Exists(thumbnailPath)) return nullptr;
    if (auto size = File::Size(thumbnailPath); size && *size > kMaxThumbnailBytes) {
        Debug::LogWarning(Format("[PopulateTheater] Thumbnail skipped, {0} bytes is more than {1}: {2}",
                                 static_cast<long long>(*size), static_cast<long long>(kMaxThumbnailBytes), thumbnailPath));
        return nullptr;
    }
    std::string error;
    auto bytes = File::ReadAllBytes(thumbnailPath, &error);
    if (!bytes) {
        Debug::LogWarning("Failed to load thumbnail " + thumbnailPath + ": " + error);
        return nullptr;
    }
    // The picture's header is checked before it is decoded: a small file may claim a huge picture.
    Bitmap img = Bitmap::DecodeWithin(bytes->data(), bytes->size(), kMaxThumbnailSide, kMaxThumbnailSide, &error);
    if (img.empty()) {
        // Only a refusal over the claimed picture size is logged here; other decoding failures
        // return null quietly.
        if (error.find("claims") != std::string::npos)
            Debug::LogWarning("[PopulateTheater] Thumbnail skipped, " + error + ": " + thumbnailPath);
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(2, 2);
    tex->setName(Paths::FileName(thumbnailPath));
    tex->setImage(std::move(img));
    return tex;
}

void PopulateTheater::AutoLoadStartupVideo() {
    // An active headset starts the first entry of the 360 tab, otherwise the flat tab's first
    // entry is used. An empty list starts nothing.
    const bool is360 = xr::XRSettings::isDeviceActive();
    const std::vector<std::string>& list = is360 ? videoPaths360 : videoPathsFlat;
    if (list.empty() || list.front().empty()) return;
    // Keeps the active tab in step with the video, because OnCardClicked picks its card list by
    // this flag.
    _flatTabActive = !is360;
    const std::string& entry = list.front();
    Debug::Log("[PopulateTheater] Auto-loading startup video (" + std::string(is360 ? "VR/360" : "PC/flat") + "): " + entry,
               this);
    if (!theaterController) return;
    play(entry, is360, "[PopulateTheater] Startup clip not found: ");
    HideMenuIfAuto();
}

void PopulateTheater::play(const std::string& entry, bool is360, const char* missingPrefix) {
    if (Str::StartsWith(entry, kResourcesPrefix)) {
        const std::string resourcePath = entry.substr(kResourcesPrefixLength);
        if (auto clip = VideoClip::LoadResource(resourcePath))
            theaterController->PlayVideoClip(clip, is360);
        else
            Debug::LogError(missingPrefix + resourcePath, this);
    } else {
        theaterController->PlayVideo(entry, is360);
    }
}

void PopulateTheater::OnCardClicked360() {
    // The tab must be set before OnCardClicked, which reads it to choose the list, paths and
    // modes.
    _flatTabActive = false;
    OnCardClicked();
}

void PopulateTheater::OnCardClickedFlat() {
    _flatTabActive = true;
    OnCardClicked();
}

// Only raises the flag; the click is handled in a later Update, using the tab and the selected
// card of that moment.
void PopulateTheater::TheaterCardClicked() { Vodavi::HorizontalMovieCardClicked = true; }

void PopulateTheater::OnCardClicked() {
    CardList* list = _flatTabActive ? cardListManagerFlat.get() : cardListManager360.get();
    const auto& paths = _flatTabActive ? videoPathsFlat : videoPaths360;
    const auto& modes = _flatTabActive ? videoModesFlat : videoModes360;
    if (!list || !list->selectedCard()) {
        Debug::LogWarning("[PopulateTheater] No card selected!", this);
        return;
    }
    const int index = list->IndexOf(list->selectedCard());
    // Covers a card that isn't in the list (a negative index) as well as a list with more cards
    // than paths.
    if (index < 0 || index >= static_cast<int>(paths.size())) {
        Debug::LogWarning("[PopulateTheater] Invalid card index!", this);
        return;
    }
    const std::string entry = paths[index];
    // If no mode was recorded for this index, the tab decides.
    const bool is360 = index < static_cast<int>(modes.size()) ? modes[index] : !_flatTabActive;
    if (!theaterController) return;
    play(entry, is360, "[PopulateTheater] Resources clip not found: ");
    Debug::Log("[PopulateTheater] Playing: " + entry + " (" + (is360 ? "360" : "2D") + ")", this);
    HideMenuIfAuto();
}

// The card comes from the event system's selected object. If that object carries no card, the
// details shown before stay.
void PopulateTheater::OnCardHoverEnter() {
    ui::EventSystem* es = ui::EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    if (!selected) return;
    auto* item = selected->GetComponent<ui::kit::CardItem>();
    if (!item || !item->card()) return;
    currentHoveredCard = item->card();
    UpdateTextSongDetails(currentHoveredCard);
}

void PopulateTheater::OnCardHoverExit() {
    currentHoveredCard.reset();
    ClearTextSongDetails();
}

void PopulateTheater::UpdateTextSongDetails(const std::shared_ptr<Card>& card) {
    if (!card) return;
    // The tab is found by asking the 360 list whether it holds the card, so this works whichever
    // tab is active; a card it doesn't hold goes to the flat label.
    const bool in360 = cardListManager360 && cardListManager360->IndexOf(card) >= 0;
    ui::TextBase* label = in360 ? textSongDetails360.get() : textSongDetailsFlat.get();
    if (label) label->text = card->title + "\n" + card->description;
}

// Clears both labels, so the caller needn't know which one was filled.
void PopulateTheater::ClearTextSongDetails() {
    if (textSongDetails360) textSongDetails360->text.clear();
    if (textSongDetailsFlat) textSongDetailsFlat->text.clear();
}

void PopulateTheater::ShowMenu() {
    if (theaterMenuCanvas) theaterMenuCanvas->SetActive(true);
}

void PopulateTheater::HideMenuIfAuto() {
    if (autoHide && theaterMenuCanvas) theaterMenuCanvas->SetActive(false);
}

// ---- the fixed movies tab ----

void MoviesTabController::Start() {
    // Movies and buttons pair up by position, and the shorter list sets the limit. Empty slots are
    // skipped without shifting the others.
    for (std::size_t i = 0; i < buttons.size() && i < movies.size(); ++i) {
        const auto& movie = movies[i];
        ui::Button* button = buttons[i].get();
        if (!movie || !button) continue;
        if (movie->thumbnail) {
            // The picture may sit on the button itself or on one of its children; the button is
            // tried first.
            ui::RawImage* raw = button->GetComponent<ui::RawImage>();
            if (!raw) raw = button->GetComponentInChildren<ui::RawImage>(true);
            if (raw) raw->texture = movie->thumbnail;
        }
        // Captured by value, so each button keeps its own number after the loop has moved on.
        const int idx = static_cast<int>(i);
        button->onClick.AddListener([this, idx] { OnMovieClicked(idx); });
    }
}

void MoviesTabController::OnMovieClicked(int idx) {
    if (idx < 0 || idx >= static_cast<int>(movies.size())) return;
    const auto& movie = movies[idx];
    // A slot without a clip does nothing at all, so the info label keeps its earlier text.
    if (!movie || !movie->video) return;
    if (infoLabel && movie->infoText) infoLabel->text = movie->infoText->text;
    if (theater) theater->PlayVideoClip(movie->video, movie->is360);
}

}  // namespace museum
