#pragma once
// A file browser drawn in the scene: the folders and video files of one folder as cards,
// with up, reload, a switch between two roots (the persistent "videos" folder and a local
// folder, by default "ZelM" in the documents folder) and a pick passed to a callback. The
// last listing is kept as diagnostic text, shown in a label and logged line by line.
// Listings follow no symbolic links and stop at a bounded depth below the root.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class VRFileBrowser : public engine::Component {
public:
    // Folders this many levels below the root list no further sub-folders.
    static constexpr int kMaxDepth = 16;
    using Callback = std::function<void(const std::optional<std::string>&)>;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Transform> listContent;
    engine::Ref<engine::GameObject> itemTemplate;
    engine::Ref<engine::ui::TextBase> pathText;
    engine::Ref<engine::ui::Button> reloadButton;
    engine::Ref<engine::ui::Button> backButton;
    engine::Ref<engine::ui::Button> selectFolderButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Toggle> rootToggle;          // off: default root, on: local root
    engine::Ref<engine::ui::TextBase> rootToggleLabel;
    std::string androidRootPath;                         // the local root; "" = documents folder's "ZelM"
    std::vector<std::string> videoExtensions = {".mp4", ".mkv", ".avi", ".mov", ".webm", ".m4v"};
    engine::Ref<engine::ui::TextBase> debugText;

    std::string _rootPath;
    std::string _currentPath;
    Callback _onFileSelected;
    std::vector<engine::Ref<engine::GameObject>> _items;
    std::string _dbg;

    static std::string DefaultLocalRoot();

    void SetFileCallback(Callback cb) { _onFileSelected = std::move(cb); }
    void SetFolderCallback(Callback cb);
    std::string ResolveRoot();
    void NavigateTo(const std::string& path);
    void OnReloadClicked();
    void GoUp();
    void SelectCurrentFolder();
    void Cancel();
    void OnRootToggleChanged();
    void RefreshRootLabel();
    void AddEntry(const std::string& label, const std::string& fullPath, bool isFolder);
    void SelectFile(const std::string& path);
    void ClearItems();
    void D(const std::string& line);
    void FlushDebug();

    void Awake() override;
    void OnEnable() override;

private:
    int DepthBelowRoot(const std::string& path) const;
    std::string _rootError;   // a root that could not be made, for the next listing
};

}  // namespace museum
