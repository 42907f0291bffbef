/*
 * Runs a folder browser against real folders and links on disk, laid out in a temporary place for
 * each test. The fixture writes the files, then start() builds the browser's object tree inside a
 * scene and steps the loop once. From there a test acts through card clicks, the root toggle or
 * direct calls, and reads the outcome from the browser's paths, its card titles and the diagnostic
 * text. The pointers to the browser and its labels are null until start() has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "services/video/vr_file_browser.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;
namespace fs = std::filesystem;

namespace {

// A browser over a temporary persistent folder and documents folder, with a card template,
// back button, root toggle and labels.
struct FileBrowser : ::testing::Test {
    TempFolder tmp;
    TestLoop loop;
    VRFileBrowser* browser = nullptr;
    ui::Text* debug = nullptr;
    ui::Text* rootLabel = nullptr;
    std::string videos;

    void SetUp() override {
        Paths::setPersistentDataPath(tmp / "data");
        Paths::setDocumentsPath(tmp / "docs");
        videos = tmp / "data/videos";
        // The folders in these paths do not exist yet; WriteText brings them into being along with
        // the files. LOUD.MP4 is there to show that a file's extension matches whatever its case.
        WriteText(videos + "/intro.mp4", "v");
        WriteText(videos + "/LOUD.MP4", "v");
        WriteText(videos + "/notes.txt", "t");
        WriteText(videos + "/Concerts/live.webm", "v");
        WriteText(videos + "/Concerts/Old/a.mkv", "v");
        fs::create_directories(videos + "/Empty");
        fs::create_directories(tmp / "elsewhere");
        WriteText(tmp / "elsewhere/secret.mp4", "v");
        // Both links sit inside the browsed folder but lead out of it.
        fs::create_directory_symlink(tmp / "elsewhere", videos + "/linked");
        fs::create_symlink(tmp / "elsewhere/secret.mp4", videos + "/linked.mp4");
    }
    void start(bool enabledAtStart = true) {
        loop.start({{"6.Theater", [this, enabledAtStart](Scene&) {
                         auto* go = GameObject::Create("Browser");
                         // Stays inactive while it is wired, so the browser becomes active only
                         // when its template, buttons and texts are assigned. With enabledAtStart
                         // false it remains so, and a test can still change fields before
                         // activating it.
                         go->SetActive(false);
                         browser = go->AddComponent<VRFileBrowser>();
                         auto* content = GameObject::Create("Content", go->transform());
                         auto* card = GameObject::Create("Card", content->transform());
                         auto* item = card->AddComponent<ui::kit::CardItem>();
                         item->titleText = GameObject::Create("Title", card->transform())->AddComponent<ui::Text>();
                         browser->itemTemplate = card;
                         browser->listContent = content->transform();
                         browser->backButton = GameObject::Create("Back", go->transform())->AddComponent<ui::Button>();
                         browser->rootToggle = GameObject::Create("Root", go->transform())->AddComponent<ui::Toggle>();
                         browser->rootToggle->SetIsOnWithoutNotify(false);
                         rootLabel = GameObject::Create("RootLabel", go->transform())->AddComponent<ui::Text>();
                         browser->rootToggleLabel = rootLabel;
                         debug = GameObject::Create("Debug", go->transform())->AddComponent<ui::Text>();
                         browser->debugText = debug;
                         browser->pathText = GameObject::Create("Path", go->transform())->AddComponent<ui::Text>();
                         if (enabledAtStart) go->SetActive(true);
                     }}});
        loop.step();
    }
    // Cuts the count line out of the diagnostics, from "folders:" to the line break, or gives an
    // empty string if there is none. Without a line break, npos minus at exceeds what is left, and
    // substr stops at the end of the text.
    std::string summary() const {
        auto at = debug->text.find("folders:");
        return at == std::string::npos ? "" : debug->text.substr(at, debug->text.find('\n', at) - at);
    }
    // Passes over empty handles in _items. Sorting removes any dependence on listing order and
    // goes by byte value, so "LOUD.MP4" comes before "intro.mp4".
    std::vector<std::string> titles() const {
        std::vector<std::string> out;
        for (auto& item : browser->_items)
            if (item) out.push_back(item->GetComponent<ui::kit::CardItem>()->card()->title);
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(FileBrowser, ListsFoldersAndVideosSkipsTheRestAndFollowsNoLinks) {
    start();
    EXPECT_EQ(browser->_rootPath, videos);
    EXPECT_EQ(rootLabel->text, "Default");
    // Of seven entries six are counted: Concerts and Empty as folders, intro.mp4 and LOUD.MP4 as
    // videos, notes.txt and linked.mp4 as skipped. The folder link "linked" appears in none of the
    // counts.
    EXPECT_EQ(summary(), "folders:2  videos:2  skipped:2");
    EXPECT_EQ(titles(), (std::vector<std::string>{"Concerts/", "Empty/", "LOUD.MP4", "intro.mp4"}));
    EXPECT_NE(debug->text.find("dirExists: True"), std::string::npos);
    EXPECT_NE(debug->text.find("  [skip]  notes.txt  (.txt)"), std::string::npos);
    EXPECT_NE(debug->text.find("  [skip]  linked.mp4  (link)"), std::string::npos);
    EXPECT_EQ(debug->text.find("(empty or no video files)"), std::string::npos);
    EXPECT_FALSE(browser->backButton->interactable());
}

TEST_F(FileBrowser, FolderCardsOpenFilesArePickedAndUpStopsAtTheRoot) {
    start();
    std::vector<std::optional<std::string>> picks;
    browser->SetFileCallback([&](const std::optional<std::string>& p) { picks.push_back(p); });
    for (auto& item : browser->_items)
        if (item->GetComponent<ui::kit::CardItem>()->card()->title == "Concerts/") {
            // The click opens the folder and refills _items, the very list this loop walks, so the
            // loop has to end here.
            item->GetComponent<ui::kit::CardItem>()->onCardClicked.Invoke();
            break;
        }
    EXPECT_EQ(browser->_currentPath, videos + "/Concerts");
    EXPECT_EQ(summary(), "folders:1  videos:1  skipped:0");
    EXPECT_TRUE(browser->backButton->interactable());
    for (auto& item : browser->_items)
        if (item->GetComponent<ui::kit::CardItem>()->card()->title == "live.webm")
            item->GetComponent<ui::kit::CardItem>()->onCardClicked.Invoke();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0], videos + "/Concerts/live.webm");

    browser->GoUp();
    EXPECT_EQ(browser->_currentPath, videos);
    // A second step up from the root changes nothing.
    browser->GoUp();
    EXPECT_EQ(browser->_currentPath, videos);
    browser->Cancel();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[1], std::nullopt);
}

TEST_F(FileBrowser, RootToggleSwitchesToTheLocalRootAndCreatesIt) {
    start();
    // The folder must be missing beforehand, or the check below would not prove that the switch
    // created it.
    ASSERT_FALSE(fs::exists(tmp / "docs/ZelM"));
    browser->rootToggle->setIsOn(true);
    EXPECT_EQ(rootLabel->text, "Local");
    EXPECT_EQ(browser->_rootPath, tmp / "docs/ZelM");
    EXPECT_TRUE(fs::is_directory(tmp / "docs/ZelM"));
    EXPECT_EQ(summary(), "folders:0  videos:0  skipped:0");
    EXPECT_NE(debug->text.find("(empty or no video files)"), std::string::npos);
    EXPECT_TRUE(browser->_items.empty() || !browser->_items[0]);

    // A root that cannot be made shows up in the diagnostics only.
    WriteText(tmp / "blocker", "x");
    // blocker is a regular file, so no folder can be made beneath it. Assigning the path does not
    // switch roots by itself: the reload stays in docs/ZelM, and the toggle handler is what takes
    // up the new value.
    browser->androidRootPath = tmp / "blocker/ZelM";
    browser->OnReloadClicked();   // lists the current folder again
    EXPECT_EQ(browser->_currentPath, tmp / "docs/ZelM");
    browser->OnRootToggleChanged();
    EXPECT_NE(debug->text.find("[ERR] Cannot create root: "), std::string::npos);
    EXPECT_NE(debug->text.find("dirExists: False"), std::string::npos);

    browser->rootToggle->setIsOn(false);
    EXPECT_EQ(browser->_rootPath, videos);
    EXPECT_EQ(rootLabel->text, "Default");
}

TEST_F(FileBrowser, CapitalExtensionsInTheListNeverMatchAndDeepFoldersStop) {
    start(false);
    browser->videoExtensions = {".MP4", ".webm"};
    browser->gameObject()->SetActive(true);
    // A file's extension is compared in lower case while the list entries are taken as they stand,
    // so ".MP4" matches neither intro.mp4 nor LOUD.MP4. Those two join notes.txt and linked.mp4 to
    // make four skipped.
    EXPECT_EQ(summary(), "folders:2  videos:0  skipped:4");

    std::string deep = videos;
    // One level more than the limit, so that the folder at the limit does have a child that could
    // be listed.
    for (int i = 0; i < VRFileBrowser::kMaxDepth + 1; ++i) deep += "/d";
    fs::create_directories(deep);
    std::string atLimit = videos;
    for (int i = 0; i < VRFileBrowser::kMaxDepth; ++i) atLimit += "/d";
    browser->NavigateTo(atLimit);
    // At kMaxDepth levels below the root the child is left out altogether, not even counted as
    // skipped. One level higher, such a child is listed as a folder.
    EXPECT_EQ(summary(), "folders:0  videos:0  skipped:0");
    browser->NavigateTo(fs::path(atLimit).parent_path().string());
    EXPECT_EQ(summary(), "folders:1  videos:0  skipped:0");
}

}  // namespace
