// The rooms' guides (docs/rooms/NN-room.md) against the built museum: every key a guide's
// "## Keys" table names is pressed in its room through the scripted input, and some part of
// the room must ask about it while it is down, beyond what the hub asks about the same key
// (the keys every room shares: the menu, walking, the long press). And Escape, which the
// README gives to every room, brings the hub back from each room.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/build_list.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/records/vodavi.hpp"
#include "hub_fixture.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Guide {
    int scene = -1;
    std::string file;
    bool edition = false;
    std::vector<Key> keys;         // in the order the table names them, each once
    std::vector<std::string> bad;  // backticked words of the key column that are no key names
};

// The first column of each row of the "## Keys" table: every `word` in it is a key.
void ReadKeys(std::istream& in, Guide& g) {
    std::string line;
    bool inKeys = false;
    int row = 0;
    while (std::getline(in, line)) {
        if (line.rfind("## ", 0) == 0) {
            inKeys = line == "## Keys";
            row = 0;
            continue;
        }
        if (!inKeys || line.empty() || line[0] != '|') continue;
        if (++row <= 2) continue;  // the head and the rule under it
        const std::string first = line.substr(1, line.find('|', 1) - 1);
        static const std::regex word("`([^`]+)`");
        for (std::sregex_iterator m(first.begin(), first.end(), word), end; m != end; ++m) {
            const std::string name = (*m)[1];
            if (auto k = KeyFromName(name)) {
                if (std::find(g.keys.begin(), g.keys.end(), *k) == g.keys.end()) g.keys.push_back(*k);
            } else {
                g.bad.push_back(name);
            }
        }
    }
}

std::vector<Guide> Guides() {
    std::vector<Guide> guides;
    static const std::regex name(R"((\d\d)-[a-z0-9-]+\.md)");
    for (const auto& e : fs::directory_iterator(fs::path(ZELM_SOURCE_DIR) / "docs" / "rooms")) {
        const std::string file = e.path().filename().string();
        std::smatch m;
        if (!std::regex_match(file, m, name)) continue;
        Guide g;
        g.scene = std::stoi(m[1]);
        g.file = file;
        g.edition = file.find("-edition.md") != std::string::npos;
        std::ifstream in(e.path());
        ReadKeys(in, g);
        guides.push_back(g);
    }
    std::sort(guides.begin(), guides.end(), [](const Guide& a, const Guide& b) { return a.scene < b.scene; });
    return guides;
}

class GuideKeys : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        museum::Install();
        loop.start(museum::BuildList(), 0);
        loop.step(10);
    }
    void Enter(int scene) {
        if (SceneManager::GetActiveScene().buildIndex() == scene) return;
        SceneManager::LoadScene(scene);
        ASSERT_TRUE(loop.runUntil([scene] { return SceneManager::GetActiveScene().buildIndex() == scene; }, 30));
        loop.step(15);
    }
    // Presses `k` for one frame in `scene` and returns who asked about it meanwhile.
    std::set<std::string> Press(int scene, Key k) {
        Enter(scene);
        ScriptedInput::KeyDown(k);
        loop.step(2);
        ScriptedInput::KeyUp(k);
        loop.step(2);
        const auto readers = Keyboard::current()->readersOf(k);
        return {readers.begin(), readers.end()};
    }
    hubtest::DataFolder data;
    // Half a second in 15 frames: the rooms keep to game time, and a key still shows for one frame.
    TestLoop loop{1.0f / 30};
};

}  // namespace

TEST(GuideFiles, OneGuidePerSceneOfTheBuildListEachOpeningWithItsPicture) {
    const auto guides = Guides();
    const auto list = museum::BuildList();
    ASSERT_EQ(guides.size(), list.size());
    for (std::size_t i = 0; i < guides.size(); ++i) {
        const Guide& g = guides[i];
        EXPECT_EQ(g.scene, static_cast<int>(i)) << g.file;
        EXPECT_TRUE(g.bad.empty()) << g.file << ": not a key name in the key table: " << g.bad.front();
        std::ifstream in(fs::path(ZELM_SOURCE_DIR) / "docs" / "rooms" / g.file);
        std::string title, blank, picture;
        std::getline(in, title);
        std::getline(in, blank);
        std::getline(in, picture);
        const std::string png = g.file.substr(0, g.file.size() - 3) + ".png";
        EXPECT_TRUE(picture.rfind("![", 0) == 0 && picture.find("](" + png + ")") != std::string::npos)
            << g.file << " opens with " << picture;
        std::error_code ec;
        const auto size = fs::file_size(fs::path(ZELM_SOURCE_DIR) / "docs" / "rooms" / png, ec);
        EXPECT_FALSE(ec) << png;
        EXPECT_LE(size, 160u * 1024) << png;
    }
}

TEST_F(GuideKeys, EveryKeyAGuideNamesIsAnsweredInItsRoomBeyondWhatTheHubAnswers) {
    const auto guides = Guides();
    std::map<Key, std::set<std::string>> inHub;
    for (const Guide& g : guides)
        for (Key k : g.keys)
            if (!inHub.count(k)) inHub[k] = Press(0, k);
    int pressed = 0;
    for (const Guide& g : guides) {
        for (Key k : g.keys) {
            const std::set<std::string> readers = Press(g.scene, k);
            std::vector<std::string> own;
            std::set_difference(readers.begin(), readers.end(), inHub[k].begin(), inHub[k].end(),
                                std::back_inserter(own));
            EXPECT_FALSE(own.empty()) << g.file << ": nothing in the room answers " << KeyName(k);
            ++pressed;
        }
    }
    EXPECT_GT(pressed, 30);
}

TEST_F(GuideKeys, EscapeBringsTheHubBackFromEveryRoom) {
    for (const Guide& g : Guides()) {
        if (g.edition || g.scene == 0) continue;
        Enter(g.scene);
        ScriptedInput::KeyDown(Key::Escape);
        loop.step();
        ScriptedInput::KeyUp(Key::Escape);
        // Two seconds, and a few frames to load the hub.
        EXPECT_TRUE(loop.runUntil([] { return Vodavi::InHub(); }, 70)) << g.file;
    }
}
