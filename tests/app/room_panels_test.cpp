// Every room's menu can be read on the desktop: at 1280 × 720 (the museum's window), attached to
// the screen's corner as it opens, each of its tab pages, the settings page and the log reader
// are opened in turn; every text of the menu is at least 11 px high (its em on the screen, from
// the laid-out glyphs) and no text or control of it is cut by the window's edge.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/controls.hpp"
#include "frame/panels/widgets.hpp"
#include "support/readable_panels.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

constexpr float kLeastPixels = 11;

struct Room {
    const char* name;
    int scene;
    // Buttons that open a room's panels beside its menu, pressed after the tabs (on the last tab).
    std::vector<const char*> presses = {};
};

std::string CaseName(const ::testing::TestParamInfo<Room>& info) { return info.param.name; }
void PrintTo(const Room& r, std::ostream* os) { *os << r.name; }

bool Press(Transform* t) {
    ui::Button* b = t ? t->gameObject()->GetComponent<ui::Button>() : nullptr;
    if (b) b->onClick.Invoke();
    return b;
}

class RoomPanels : public ::testing::TestWithParam<Room> {
protected:
    void SetUp() override {
        readable::StartScene(loop, data.path.string(), GetParam().scene, 1280, 720);
        menu = GameObject::Find("RoomMenu");
    }
    // What the menu shows now, but for a page that another one covers whole.
    readable::Panel Shown(const Transform* covered) {
        auto mine = [&](const Transform* t) {
            return readable::IsAbove(menu->transform(), t) && !(covered && readable::IsAbove(covered, t));
        };
        readable::Panel all = readable::Gather(), shown;
        for (const auto& l : all.labels)
            if (mine(l.text->transform())) shown.labels.push_back(l);
        for (const auto& c : all.controls)
            if (mine(c.control->transform())) shown.controls.push_back(c);
        return shown;
    }
    void Check(const std::string& page, const Transform* covered = nullptr) {
        loop.step(4);
        const readable::Panel p = Shown(covered);
        ASSERT_FALSE(p.labels.empty()) << page << ": nothing to read";
        const auto faults = readable::Faults(p, kLeastPixels);
        EXPECT_TRUE(faults.empty()) << GetParam().name << ", " << page << ":\n" << readable::Join(faults);
    }
    TempFolder data;
    TestLoop loop;
    GameObject* menu = nullptr;
};

TEST_P(RoomPanels, EveryPageAtTheMuseumsWindow) {
    ASSERT_NE(menu, nullptr);
    std::vector<TabItem*> tabs;
    for (TabItem* t : FindObjectsOfType<TabItem>())
        if (readable::IsAbove(menu->transform(), t->transform())) tabs.push_back(t);
    ASSERT_FALSE(tabs.empty());
    Check("start");
    for (TabItem* t : tabs) {
        if (t->visualsActive()) continue;
        t->Press();
        Check(t->gameObject()->name());
    }
    for (const char* name : GetParam().presses) {
        GameObject* go = GameObject::Find(name);
        ASSERT_TRUE(go && Press(go->transform())) << name;
        Check(name);
    }
    // The frame's own pages: the settings, and the log reader opened from them over them.
    Transform* settings = menu->transform()->Find("AttachContainer/MainGuiMenu/TabPanel/SettingsPage");
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(Press(menu->transform()->Find("AttachContainer/Gui Title Bar/Container/Settings")));
    Check("settings");
    ASSERT_TRUE(Press(settings->Find("OpenLogReader")));
    Check("log reader", settings);
}

INSTANTIATE_TEST_SUITE_P(Museum, RoomPanels,
                         ::testing::Values(Room{"Hub", 0}, Room{"Orbifold", 1}, Room{"Tonnetz", 2},
                                           Room{"ChordGraph", 3}, Room{"Planet4D", 4}, Room{"CubeDance", 5},
                                           Room{"Theater", 6}, Room{"PlanetDraw", 7}, Room{"Moebius", 8},
                                           Room{"PlanetShow", 9}, Room{"Voices", 10}, Room{"Phases4D", 11},
                                           Room{"Ent", 12}, Room{"Pi", 13, {"RecapPanel"}}, Room{"Rubik", 14},
                                           Room{"Compass", 15}, Room{"RizezOvorido", 17}),
                         CaseName);

}  // namespace
