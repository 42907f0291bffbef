#pragma once
// The museum's build list started in the hub, with a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "app/build_list.hpp"
#include "engine/core/game_object.hpp"
#include "engine/input/input_script.hpp"
#include "frame/rig/player_rig.hpp"
#include "engine/ui/text.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "services/favorites/explore_tab.hpp"
#include "support/menu_fixture.hpp"

namespace hubtest {

struct DataFolder {
    std::filesystem::path path;
    DataFolder() {
        char tmpl[] = "/tmp/zelm-hub-XXXXXX";
        path = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(path.string());
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

class HubFixture : public ::testing::Test {
protected:
    void startMuseum(int scene = 0) { loop.start(museum::BuildList(), scene); }
    // Walks the visitor's rig through the hub's door of `scene` until that room is shown.
    void WalkThroughDoor(int scene) {
        using namespace engine;
        Transform* door = GameObject::Find(museum::HubDoorName(scene))->transform()->Find("DoorTrigger");
        GameObject* rig = GameObject::Find(museum::kRigName);
        rig->transform()->setPosition(door->position() + Vector3{0, -1.0f, 0} - door->forward() * 1.2f);
        loop.step();
        rig->transform()->setPosition(door->position() + Vector3{0, -1.0f, 0});
        ASSERT_TRUE(loop.runUntil([scene] { return SceneManager::GetActiveScene().buildIndex() == scene; }, 30));
    }
    // A click of the left button on a control of a menu, where its camera shows it, and
    // `after` frames more.
    void Click(engine::GameObject* go, int after = 2) {
        namespace si = engine::ScriptedInput;
        ASSERT_TRUE(go);
        const engine::Vector2 at = paneltest::ScreenCenter(go);
        si::MouseMove(at);
        loop.step(2);
        si::MouseDown(engine::MouseButton::Left);
        loop.step();
        si::MouseUp(engine::MouseButton::Left);
        loop.step(after);
    }
    void Click(const std::string& name, int after = 2) {
        engine::GameObject* go = engine::GameObject::Find(name);
        ASSERT_TRUE(go) << name;
        Click(go, after);
    }
    // Clicks the card of the favourite with that title on the hub's "Explore" tab.
    void ChooseFavourite(const std::string& title) {
        Click("Explore");
        loop.step(2);
        auto* explore = engine::FindObjectOfType<museum::ExploreTabController>();
        ASSERT_TRUE(explore);
        engine::GameObject* card = nullptr;
        for (const auto& go : explore->cards())
            for (engine::ui::TextBase* t : go->GetComponentsInChildren<engine::ui::TextBase>(true))
                if (t->text == title) card = go.get();
        ASSERT_TRUE(card) << title;
        Click(card, 1);
    }
    DataFolder data;
    engine::TestLoop loop;
};

}  // namespace hubtest
