#pragma once
// The Rubik room as the museum builds it (scene 14 among empty ones), driven by scripted mouse
// input, with the facelet model of the solver to check its readings against.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/cube/facelet_cube.hpp"
#include "engine/cube/solver.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/panels/gui_toggler.hpp"
#include "rooms/others/rubik/rubik_scene.hpp"
#include "support/room_scenes.hpp"

namespace rubiktest {

using namespace engine;
using namespace museum;

inline constexpr int kRubikIndex = 14;
inline const std::string kBuiltTables = ZELM_BUILD_DIR "/generated/cube/cube_tables.bin";

// The text the solver's model gives for these moves from solved.
inline std::string ModelAfter(const std::string& moves) {
    cube::FaceletCube c;
    EXPECT_TRUE(c.apply(moves)) << moves;
    return c.text();
}

// The solver's tables as the build made them, linked (not copied: 65 MB) into a cache folder,
// so that no run waits for their build.
inline void LinkBuiltTables(const std::string& cacheFile) {
    namespace fs = std::filesystem;
    fs::create_directories(fs::path(cacheFile).parent_path());
    std::error_code ec;
    fs::remove(cacheFile, ec);
    fs::create_hard_link(kBuiltTables, cacheFile, ec);
    if (ec) fs::copy_file(kBuiltTables, cacheFile, fs::copy_options::overwrite_existing);
}

struct RubikRoom {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zelm-rubik-" + std::to_string(getpid()));
    TestLoop loop{1.0f / 60};

    // With `realSolver` off the solver answers every cube with no moves, at once; with it on,
    // the two-phase solver runs on its tables.
    explicit RubikRoom(bool realSolver = false, int warmFrames = 3) {
        std::filesystem::remove_all(dir);
        Application::setPersistentDataPath(dir.string());
        if (realSolver) {
            LinkBuiltTables(cube::tableCachePath());
            SolveTwoPhase::scriptedSearch = nullptr;
        } else {
            SolveTwoPhase::scriptedSearch = [](const std::string&, std::string& info) {
                info = "scripted";
                return std::string();
            };
        }
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        InstallLaserInput();
        roomtest::InstallRoom(kRubikIndex, "14Rubik", BuildRubikScene);
        loop.start(kRubikIndex);
        loop.step(warmFrames);
    }

    ~RubikRoom() {
        loop.shutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The room's menu closed: on the desktop it covers the cube's front.
    void CloseMenu() {
        if (auto* toggler = FindObjectOfType<SimpleGUIToggler>()) toggler->CloseGUI();
        loop.step(2);
    }

    CubeState* state() const { return FindObjectOfType<CubeState>(); }
    ReadCube* reader() const { return FindObjectOfType<ReadCube>(); }
    Automate* automate() const { return FindObjectOfType<Automate>(); }
    GameObject* cube() const { return GameObject::Find(kRubikCubeName); }
    GameObject* target() const { return GameObject::Find(kRubikTargetName); }
    GameObject* facelet(const std::string& name) const {
        for (Transform* piece : cube()->transform()->children())
            for (Transform* child : piece->children())
                if (child->gameObject()->name() == name) return child->gameObject();
        return nullptr;
    }
    PivotRotation* pivot(const std::string& piece) const {
        Transform* t = cube()->transform()->Find(piece);
        return t ? t->gameObject()->GetComponent<PivotRotation>() : nullptr;
    }
    void setTurnSpeed(float degreesPerSecond) const {
        for (auto* p : FindObjectsOfType<PivotRotation>()) p->speed = degreesPerSecond;
    }

    // A fresh reading of the scene.
    std::string Read() const {
        reader()->ReadState();
        return state()->GetStateString();
    }
    // Steps until no side turns and no named move waits.
    bool Settle(int maxFrames = 20000) {
        return loop.runUntil([] { return !CubeState::Busy() && Automate::moveList.empty(); }, maxFrames);
    }
    std::string Play(const std::vector<std::string>& moves) {
        Automate::moveList = moves;
        EXPECT_TRUE(Settle());
        return Read();
    }

    Vector2 ScreenOf(GameObject* go) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(go->transform()->position());
        return {s.x, s.y};
    }
    // Presses `button` at `from`, moves to `to` in `steps` frames, and lets go.
    void Drag(MouseButton button, Vector2 from, Vector2 to, int steps = 10, bool release = true) {
        ScriptedInput::MouseMove(from);
        loop.step();
        ScriptedInput::MouseDown(button);
        loop.step();
        for (int i = 1; i <= steps; ++i) {
            ScriptedInput::MouseMove(from + (to - from) * (static_cast<float>(i) / steps));
            loop.step();
        }
        if (!release) return;
        ScriptedInput::MouseUp(button);
        loop.step();
    }
};

}  // namespace rubiktest
