#pragma once
// The tiling edition's tests: scenes named as the edition's (or another) with the helpers'
// run-time bootstrap installed, and the whole edition scene as the app builds it, on the
// phone's 450 × 1000 portrait screen, with its own data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editions/tiling/ombrix_quit_dialog.hpp"
#include "editions/tiling/ombrix_scene.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/selectable.hpp"
#include "support/room_scenes.hpp"
#include "support/temp_folder.hpp"

namespace tilingedition {

using namespace engine;
using namespace museum;

inline constexpr const char* kEdition = "OmbrixRizezOvorido";

// Objects of that name in every loaded scene, inactive ones too.
inline int CountNamed(const std::string& name) {
    int n = 0;
    for (GameObject* go : AllGameObjects(true))
        if (go->name() == name) ++n;
    return n;
}

inline ui::Button* ButtonNamed(const std::string& name) {
    for (auto* b : FindObjectsOfType<ui::Button>(true))
        if (b->gameObject()->name() == name) return b;
    return nullptr;
}

class EditionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::setPersistentDataPath(folder / "data");
        Screen::Reset();
        Screen::setSize(450, 1000);
        InputDevices::Install();
        ui::Install();
        OmbrixQuitDialog::ResetStatics();
        InstallTilingEdition();
    }
    // Two small scenes, "Other" (0) and the edition's (1), each built by `build` when given.
    void StartSmall(int first, SceneBuilder edition = nullptr, SceneBuilder other = nullptr) {
        loop.start({{"Other", other ? other : [](Scene&) {}}, {kEdition, edition ? edition : [](Scene&) {}}}, first);
        loop.step();
    }
    // The edition's scene as the app builds it, at its build index 19.
    void StartEdition() {
        roomtest::InstallRoom(19, kEdition, BuildOmbrixRizezOvoridoScene);
        loop.start(19);
        loop.step(3);
    }

    TempFolder folder;
    LogCapture log;
    TestLoop loop{1.0f / 60};
};

}  // namespace tilingedition
