/*
 * Builds a placeholder room from primitives: a floor, a board with two texts in front of it, and
 * one directional light, all placed at fixed world positions.
 */
#include "rooms/empty/room_to_come.hpp"

#include <memory>

#include "engine/core/game_object.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/doors/room_sign.hpp"

namespace museum {

using namespace engine;

void PlaceRoomToCome(const std::string& sceneName) {
    auto mat = [](const Color& c) {
        auto m = std::make_shared<Material>("Standard");
        m->setColor(c);
        return m;
    };
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->setName("Floor");
    // Half the 0.2 thickness below zero, so the walking surface lies at y = 0.
    floor->transform()->setPosition({0, -0.1f, 0});
    floor->transform()->setLocalScale({30, 0.2f, 30});
    floor->GetComponent<MeshRenderer>()->setSharedMaterial(mat({0.42f, 0.42f, 0.45f, 1}));

    GameObject* board = CreatePrimitive(PrimitiveType::Cube);
    board->setName("Board");
    board->transform()->setPosition({0, 1.8f, 6});
    board->transform()->setLocalScale({4.2f, 1.6f, 0.1f});
    board->GetComponent<MeshRenderer>()->setSharedMaterial(mat({0.1f, 0.11f, 0.14f, 1}));
    auto text = [](const char* name, const std::string& s, float y, float em, const Color& c) {
        GameObject* go = GameObject::Create(name);
        // The board's front face is at z = 5.95 (6 less half of 0.1), so the text floats 2 cm
        // before it and is not hidden inside.
        go->transform()->setPosition({0, y, 5.93f});
        auto* t = go->AddComponent<TextMesh>();
        t->setText(s);
        t->fontSize = 10;
        t->characterSize = em;
        t->color = c;
        // Measured at the wanted size first, then shrunk to fit the 4.2 wide board with a margin:
        // a title 5 wide at size 0.4 drops to 0.4 * 3.8 / 5 = 0.304.
        const float w = t->textSize().x;
        if (w > 3.8f) t->characterSize = em * 3.8f / w;
    };
    text("Title", RoomSignName(sceneName), 2.15f, 0.4f, {1.0f, 0.93f, 0.75f, 1});
    text("Note", "This room is still being built.\nHold Escape (or X) to go back to the hub.", 1.45f, 0.14f,
         {0.8f, 0.84f, 0.9f, 1});

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->setEulerAngles({50, -30, 0});
    auto* l = sun->AddComponent<Light>();
    l->type = LightType::Directional;
}

}  // namespace museum
