/*
 * Lists one folder at a time as clickable entries and reports a pick, or its absence, through a
 * single callback. ResolveRoot chooses and stores the root, and NavigateTo rebuilds the list from
 * it; enabling, switching root, reloading, going up and clicking a folder all end in NavigateTo.
 * _rootPath has to be set first, because the depth limit and the back button are measured against
 * it. Diagnostic lines gather in _dbg and reach the label only when flushed.
 */
#include "services/video/vr_file_browser.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/kit/kit_widgets.hpp"

namespace fs = std::filesystem;

namespace museum {

using namespace engine;

std::string VRFileBrowser::DefaultLocalRoot() { return Paths::Combine(Paths::documentsPath(), "ZelM"); }

void VRFileBrowser::Awake() {
    // The template is only a pattern to copy; AddEntry activates each copy.
    if (itemTemplate) itemTemplate->SetActive(false);
    if (reloadButton) reloadButton->onClick.AddListener([this] { OnReloadClicked(); });
    if (backButton) backButton->onClick.AddListener([this] { GoUp(); });
    if (selectFolderButton) selectFolderButton->onClick.AddListener([this] { SelectCurrentFolder(); });
    if (closeButton) closeButton->onClick.AddListener([this] { Cancel(); });
    if (rootToggle) rootToggle->onValueChanged.AddListener([this](bool) { OnRootToggleChanged(); });
}

// Enabling always returns to the root, whatever folder was listed before.
void VRFileBrowser::OnEnable() {
    RefreshRootLabel();
    NavigateTo(ResolveRoot());
}

// Files and folders share one callback, so a clicked video is reported here as well.
void VRFileBrowser::SetFolderCallback(Callback cb) {
    _onFileSelected = std::move(cb);
    if (selectFolderButton) selectFolderButton->gameObject()->SetActive(true);
}

void VRFileBrowser::RefreshRootLabel() {
    if (rootToggleLabel) rootToggleLabel->text = rootToggle && rootToggle->isOn() ? "Local" : "Default";
}

std::string VRFileBrowser::ResolveRoot() {
    // A missing toggle counts as off and gives the persistent "videos" folder.
    if (rootToggle && rootToggle->isOn())
        _rootPath = androidRootPath.empty() ? DefaultLocalRoot() : androidRootPath;
    else
        _rootPath = Paths::Combine(Paths::persistentDataPath(), "videos");
    if (!Directory::Exists(_rootPath)) {
        std::string error;
        // Kept for the listing that follows, which starts a fresh diagnostic text.
        if (!Directory::CreateDirectory(_rootPath, &error)) _rootError = "[ERR] Cannot create root: " + error;
    }
    return _rootPath;
}

// Compares the paths as text without touching the disk: with root /r, /r/a/b gives "a/b" and depth
// 2. The root itself gives "." and 0, and a path outside the root also counts as 0.
int VRFileBrowser::DepthBelowRoot(const std::string& path) const {
    if (_rootPath.empty()) return 0;
    std::error_code ec;
    fs::path rel = fs::path(path).lexically_relative(fs::path(_rootPath));
    if (rel.empty() || *rel.begin() == "..") return 0;
    int depth = 0;
    for (const auto& part : rel)
        if (part != ".") ++depth;
    return depth;
}

void VRFileBrowser::NavigateTo(const std::string& path) {
    _dbg.clear();
    _currentPath = path;
    if (pathText) pathText->text = path;

    D("persistentDataPath:\n  " + Paths::persistentDataPath());
    D("root:    " + _rootPath);
    D("current: " + path);
    std::error_code ec;
    // Only reported. A missing folder still runs through the listing, where the error codes turn
    // the failure into diagnostic lines instead of exceptions.
    bool exists = fs::is_directory(path, ec);
    D(Format("dirExists: {0}", exists));
    // The exchange empties the stored error, so it shows in one listing only.
    if (!_rootError.empty()) D(std::exchange(_rootError, {}));

    ClearItems();

    int folders = 0, videos = 0, skipped = 0;
    // A folder at depth 15 still lists its sub-folders; one at depth 16 lists only files.
    const bool deepest = DepthBelowRoot(path) >= kMaxDepth;
    // Folders first, then files, each in the file system's order; links are not followed.
    {
        std::error_code err;
        fs::directory_iterator it(path, err), end;
        // An error ends the loop but keeps the entries added so far; it is reported below.
        for (; !err && it != end; it.increment(err)) {
            const fs::directory_entry& e = *it;
            // Separate from err, so an entry whose type cannot be read is passed over without
            // ending the listing.
            std::error_code s;
            if (e.is_symlink(s) || !e.is_directory(s)) continue;
            if (deepest) continue;
            std::string name = e.path().filename().string();
            AddEntry(name + "/", e.path().string(), true);
            ++folders;
        }
        if (err) D("[ERR] folders: " + err.message());
        if (deepest) D(Format("[depth] sub-folders below {0} levels are not listed", kMaxDepth));
    }
    {
        std::error_code err;
        // Collected first so that the total can be logged ahead of the line for each file.
        std::vector<fs::directory_entry> files;
        fs::directory_iterator it(path, err), end;
        for (; !err && it != end; it.increment(err)) {
            std::error_code s;
            if (it->is_symlink(s)) {
                // A link is listed as skipped and never picked: it may lead anywhere.
                if (!fs::is_directory(it->path(), s)) files.push_back(*it);
                continue;
            }
            if (it->is_regular_file(s)) files.push_back(*it);
        }
        D(Format("raw files found: {0}", static_cast<int>(files.size())));
        for (const auto& f : files) {
            std::string name = f.path().filename().string();
            std::string ext = f.path().extension().string();
            // Lets ".MP4" match ".mp4", so the entries of videoExtensions must be lower case and
            // include the dot. Taking unsigned char matters because tolower is undefined for
            // negative values.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            std::error_code s;
            bool link = f.is_symlink(s);
            if (!link && std::find(videoExtensions.begin(), videoExtensions.end(), ext) != videoExtensions.end()) {
                AddEntry(name, f.path().string(), false);
                D("  [VIDEO] " + name);
                ++videos;
            } else {
                D("  [skip]  " + name + "  (" + (link ? std::string("link") : ext) + ")");
                ++skipped;
            }
        }
        if (err) D("[ERR] files: " + err.message());
    }

    D("---");
    D(Format("folders:{0}  videos:{1}  skipped:{2}", folders, videos, skipped));
    if (folders == 0 && videos == 0) D("(empty or no video files)");
    FlushDebug();

    // Going up stops at the root. The test is an exact text comparison, the same one GoUp makes.
    if (backButton) backButton->setInteractable(!_rootPath.empty() && path != _rootPath);
}

void VRFileBrowser::AddEntry(const std::string& label, const std::string& fullPath, bool isFolder) {
    // Without a template nothing is drawn, yet the caller's counts and log lines are still
    // produced.
    if (!itemTemplate) return;
    GameObject* item = Instantiate(itemTemplate.get(), listContent.get());
    item->SetActive(true);
    _items.emplace_back(item);
    for (auto* t : item->GetComponentsInChildren<ui::TextBase>(true)) t->text = label;
    // The path is captured by value because the listener outlives this call and its reference
    // arguments.
    auto click = [this, fullPath, isFolder] {
        if (isFolder) NavigateTo(fullPath);
        else SelectFile(fullPath);
    };
    // A card takes the click itself, and returning here keeps a button inside it from being wired
    // as well. An item with neither card nor button is shown but cannot be picked.
    if (auto* card = item->GetComponent<ui::kit::CardItem>()) {
        auto c = std::make_shared<ui::kit::Card>();
        c->title = label;
        card->SetCard(c);
        card->onCardClicked.AddListener(click);
        return;
    }
    ui::Button* button = item->GetComponent<ui::Button>();
    if (!button) button = item->GetComponentInChildren<ui::Button>(true);
    if (button) button->onClick.AddListener(click);
}

void VRFileBrowser::SelectFile(const std::string& path) {
    Debug::Log("[VRFileBrowser] Selected: " + path, this);
    D("Selected: " + Paths::FileName(path));
    FlushDebug();
    // The panel stays open after a pick; only Cancel hides it.
    if (_onFileSelected) _onFileSelected(path);
}

void VRFileBrowser::SelectCurrentFolder() {
    Debug::Log("[VRFileBrowser] Folder selected: " + _currentPath, this);
    D("Folder selected: " + _currentPath);
    FlushDebug();
    // Passes the folder being listed, which may be the root itself.
    if (_onFileSelected) _onFileSelected(_currentPath);
}

void VRFileBrowser::GoUp() {
    if (_currentPath.empty() || _currentPath == _rootPath) return;
    std::string parent = Paths::DirectoryName(_currentPath);
    // At the top of a file system the parent can be empty or the same path, and then nothing
    // happens.
    if (!parent.empty() && parent != _currentPath) NavigateTo(parent);
}

void VRFileBrowser::Cancel() {
    if (panel) panel->SetActive(false);
    // An empty optional tells the receiver that nothing was picked.
    if (_onFileSelected) _onFileSelected(std::nullopt);
}

// Reloading stays in the current folder; the root is resolved only if nothing has been listed yet.
void VRFileBrowser::OnReloadClicked() { NavigateTo(_currentPath.empty() ? ResolveRoot() : _currentPath); }

void VRFileBrowser::OnRootToggleChanged() {
    RefreshRootLabel();
    NavigateTo(ResolveRoot());
}

void VRFileBrowser::ClearItems() {
    for (auto& item : _items)
        if (item) Destroy(item.get());
    _items.clear();
}

void VRFileBrowser::D(const std::string& line) {
    _dbg += line;
    _dbg += '\n';
    Debug::Log("[VRFileBrowser] " + line, this);
}

void VRFileBrowser::FlushDebug() {
    if (debugText) debugText->text = _dbg;
}

}  // namespace museum
