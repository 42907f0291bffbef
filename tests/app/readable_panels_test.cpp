// The phone scenes' panels can be read at the windows they open in: the editions' 364 × 810 (their
// window on a 900-px display) and 450 × 1000, and the museum's 1280 × 720, where they are drawn in
// the portrait screen between bars. Each page is opened in turn; every text shown is at least 11 px
// high (its em on the screen, from the laid-out glyphs), and no text or control is cut by the
// screen's edge, runs out of its control, or is covered by another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/selectable.hpp"
#include "support/readable_panels.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

constexpr float kLeastPixels = 11;

struct Screenful {
    const char* name;
    int scene;
    int width, height;
    // The buttons pressed one after another, the panels checked after each (and at the start).
    std::vector<const char*> presses;
};

std::string CaseName(const ::testing::TestParamInfo<Screenful>& info) { return info.param.name; }
void PrintTo(const Screenful& s, std::ostream* os) { *os << s.name; }

// The first button of that name, pressed as a tap would.
bool Press(const std::string& name) {
    for (ui::Button* b : FindObjectsOfType<ui::Button>())
        if (b->gameObject()->name() == name) {
            b->onClick.Invoke();
            return true;
        }
    return false;
}

class ReadablePanels : public ::testing::TestWithParam<Screenful> {
protected:
    void SetUp() override { readable::StartScene(loop, data.path.string(), GetParam().scene, GetParam().width, GetParam().height); }
    // The faults of what is shown now, named after the page.
    void Check(const std::string& page) {
        loop.step(4);
        const readable::Panel p = readable::Gather();
        ASSERT_FALSE(p.labels.empty()) << page << ": nothing to read";
        const auto faults = readable::Faults(p, kLeastPixels);
        EXPECT_TRUE(faults.empty()) << GetParam().name << ", " << page << " (" << Screen::width() << "x"
                                    << Screen::height() << "):\n"
                                    << readable::Join(faults);
    }
    TempFolder data;
    TestLoop loop;
};

TEST_P(ReadablePanels, EveryPageAtTheWindowItOpensIn) {
    Check("start");
    for (const char* button : GetParam().presses) {
        ASSERT_TRUE(Press(button)) << button;
        Check(button);
    }
}

const std::vector<const char*> kCompassPages = {"TabPilot", "ModeWF", "TabHelp"};
const std::vector<const char*> kPiPages = {"HelpTab", "HelpTab", "RecapPanel"};
// The help opens on the hat's page; About is the last, and < turns back through every page.
const std::vector<const char*> kTilingPages = {"ItemPenrose", "ItemHat",    "ItemHelp",   "ButtonAbout",
                                               "ButtonPrev",  "ButtonPrev", "ButtonPrev", "ButtonPrev",
                                               "ButtonPrev",  "ButtonPrev", "ButtonPrev", "ButtonPrev",
                                               "ButtonPrev"};

INSTANTIATE_TEST_SUITE_P(
    PhoneScenes, ReadablePanels,
    ::testing::Values(Screenful{"Quastel364x810", 16, 364, 810, kCompassPages},
                      Screenful{"Quastel450x1000", 16, 450, 1000, kCompassPages},
                      Screenful{"QuastelInTheMuseum", 16, 1280, 720, kCompassPages},
                      Screenful{"Pelvo364x810", 18, 364, 810, kPiPages},
                      Screenful{"Pelvo450x1000", 18, 450, 1000, kPiPages},
                      Screenful{"PelvoInTheMuseum", 18, 1280, 720, kPiPages},
                      Screenful{"Ombrix364x810", 19, 364, 810, kTilingPages},
                      Screenful{"Ombrix450x1000", 19, 450, 1000, kTilingPages},
                      Screenful{"OmbrixInTheMuseum", 19, 1280, 720, kTilingPages}),
    CaseName);

}  // namespace
