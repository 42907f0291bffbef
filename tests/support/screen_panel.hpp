#pragma once
// An event system and a screen-space canvas holding one panel image stretched over the anchor
// rectangle given (fractions of the screen from its lower-left corner): the interface that
// touches and clicks over it must leave alone.
#include "engine/core/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"

inline engine::GameObject* AddScreenPanel(engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    engine::GameObject* es = engine::GameObject::Create("EventSystem");
    es->AddComponent<engine::ui::EventSystem>();
    es->AddComponent<engine::ui::StandaloneInputModule>();
    engine::GameObject* canvas = engine::ui::CreateUIObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    canvas->AddComponent<engine::ui::GraphicRaycaster>();
    engine::GameObject* panel = engine::ui::CreateUIObject("Panel", canvas->transform());
    auto* rect = engine::ui::RectTransform::Of(panel);
    rect->setAnchors(anchorMin, anchorMax);
    rect->setOffsetMin({0, 0});
    rect->setOffsetMax({0, 0});
    panel->AddComponent<engine::ui::Image>();
    return panel;
}
