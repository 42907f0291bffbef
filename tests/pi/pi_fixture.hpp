#pragma once
// The pi room for its tests: the museum's "13Pi" at build index 13 (or the edition's scene
// name at its index, for the edition's differences), in a data folder of the test's own.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/base/format.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/text.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_scene.hpp"
#include "support/room_scenes.hpp"

namespace pitest {

// A fresh folder for the test's files, removed afterwards.
struct DataFolder {
    std::filesystem::path path;
    explicit DataFolder(const std::string& name) {
        path = std::filesystem::temp_directory_path() / ("zelm-pi-" + name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::Application::setPersistentDataPath((path / "data").string());
        engine::Paths::setDocumentsPath((path / "documents").string());
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// The room's whole scene, started and stepped `warm` frames.
struct PiRoom {
    DataFolder folder;
    engine::TestLoop loop{1.0f / 60};
    museum::GameManagerPI* gm = nullptr;

    explicit PiRoom(const std::string& name, int warm = 2, const std::string& sceneName = "13Pi",
                    int buildIndex = 13)
        : folder(name) {
        roomtest::InstallRoom(buildIndex, sceneName, museum::BuildPiScene);
        loop.start(buildIndex);
        loop.step(warm);
        gm = engine::FindObjectOfType<museum::GameManagerPI>();
    }
};

}  // namespace pitest

namespace pitest {

// A small stage for the manager alone: the twelve note objects "C00".."C11" with their
// labels, the templates, the texts, four anchors, the jam breaker and a player with a
// character controller. Nothing falls (the templates carry no body), so every ball stays
// until a test removes it.
struct Stage {
    engine::GameObject* notes = nullptr;
    engine::GameObject* first = nullptr;
    engine::GameObject* black = nullptr;
    engine::GameObject* player = nullptr;
    engine::GameObject* breaker = nullptr;
    std::array<engine::GameObject*, 4> anchors{};
    engine::GameObject* structure = nullptr;
};

inline engine::GameObject* LabelledBall(const std::string& name, engine::Transform* parent, const engine::Color& c,
                                        std::initializer_list<const char*> labels = {"PName"}) {
    using namespace engine;
    GameObject* go = GameObject::Create(name, parent);
    auto m = std::make_shared<Material>("Standard");
    m->setColor(c);
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Sphere));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(m);
    for (const char* l : labels) GameObject::Create(l, go->transform())->AddComponent<TextMesh>()->setText("?");
    return go;
}

struct StageOptions {
    bool notes = true;
    int missingNote = -1;   // a note object left out
    bool breaker = true;
    std::function<void(museum::GameManagerPI&, Stage&)> extra;
};

inline engine::SceneBuilder StageBuilder(Stage& s, StageOptions o = {}) {
    return [&s, o](engine::Scene&) {
        using namespace engine;
        auto* gm = GameObject::Create("GameManagerPI")->AddComponent<museum::GameManagerPI>();
        if (o.notes) {
            s.notes = GameObject::Create("12ChroNotes");
            for (int pc = 0; pc < 12; ++pc)
                if (pc != o.missingNote)
                    LabelledBall(Format("C{0:00}", pc), s.notes->transform(), Color(pc / 12.0f, 0.5f, 0.2f, 1));
            gm->allPlanetObjects = s.notes;
        }
        GameObject* holder = GameObject::Create("Templates");
        holder->SetActive(false);
        s.first = LabelledBall("First", holder->transform(), Color(1, 1, 1, 1), {"PName", "PNameB"});
        s.black = LabelledBall("Black", holder->transform(), Color(0, 0, 0, 1));
        gm->firstNote = s.first;
        gm->blackNote = s.black;
        gm->modeColors = {Color(1, 0, 0, 1), Color(0, 1, 0, 1), Color(0, 0, 1, 1), Color(1, 1, 0, 1), Color(0, 1, 1, 1)};
        gm->statusText = GameObject::Create("Status")->AddComponent<TextMesh>();
        gm->statusTextMode = GameObject::Create("Caption")->AddComponent<TextMesh>();
        gm->texttogo = GameObject::Create("ToGo")->AddComponent<TextMesh>();
        gm->speedcude = GameObject::Create("SpeedCube")->transform();
        gm->endMessagePanel = GameObject::Create("EndPanel");
        gm->endMessagePanel->SetActive(false);
        gm->endMessageText = GameObject::Create("EndText")->AddComponent<ui::Text>();
        const float heights[4] = {0, 27, 70, 104};
        for (int k = 0; k < 4; ++k) {
            s.anchors[k] = GameObject::Create("Anchor" + std::to_string(k));
            s.anchors[k]->transform()->setPosition({0, heights[k], -30});
        }
        // Given out of order: the manager sorts them by height.
        gm->downAnchor = s.anchors[2]->transform();
        gm->middleAnchor = s.anchors[0]->transform();
        gm->topAnchor = s.anchors[3]->transform();
        gm->skyAnchor = s.anchors[1]->transform();
        s.player = GameObject::Create("Player");
        s.player->AddComponent<CharacterController>();
        gm->playerRoot = s.player->transform();
        if (o.breaker) {
            s.breaker = GameObject::Create("JamBreaker");
            gm->verticalOscillator = s.breaker->AddComponent<Orbifold::VerticalOscillator>();
        }
        s.structure = GameObject::Create("Structure");
        gm->structureToHide = {s.structure, nullptr};
        if (o.extra) o.extra(*gm, s);
    };
}

// The stage as the museum's room (scene "13Pi") or as the edition's ("PELVOPi").
struct StageRoom {
    DataFolder folder;
    engine::TestLoop loop{1.0f / 60};
    Stage stage;
    museum::GameManagerPI* gm = nullptr;

    explicit StageRoom(const std::string& name, bool edition = false, StageOptions o = {}) : folder(name) {
        loop.start({{edition ? "PELVOPi" : "13Pi", StageBuilder(stage, std::move(o))}});
        loop.step();
        gm = engine::FindObjectOfType<museum::GameManagerPI>();
    }
    // The balls dropped so far, in order (the first ball of the run included).
    std::vector<engine::GameObject*> Balls() const {
        std::vector<engine::GameObject*> out;
        for (const auto& b : gm->_spawnedBalls)
            if (b) out.push_back(b.get());
        return out;
    }
    // The label of a ball ("PName"), or "" when it has none.
    static std::string Label(engine::GameObject* ball, const char* name = "PName") {
        engine::Transform* t = ball ? ball->transform()->Find(name) : nullptr;
        auto* text = t ? t->gameObject()->GetComponent<engine::TextMesh>() : nullptr;
        return text ? text->text() : "";
    }
};

}  // namespace pitest
