#pragma once
// The click target of one clickable element (a flower of ring C, a green cube of ring B, a
// blue cube of ring D), on the object of its clickable tile, reached through a collider of
// that object. It does nothing by itself: it carries the element's identity and raises
// pointer entered, pointer left and clicked, which the tiles controller turns into hover
// labels, flashes and tours. A tap on the phone calls OnRaycastClick directly.
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace museum::RizezOvorido {

enum class ElementKind : std::int32_t { Fleur = 0, CubeBleu = 1, CubeVert = 2 };

class RizezOvoridoClickTarget : public engine::Component {
public:
    ElementKind kind = ElementKind::Fleur;
    int groupNumber = 0;
    int tileIndex = 0;                 // the crop index of its clickable tile
    std::vector<std::string> names;    // the element names of that tile
    std::string elementId;             // empty: never subscribed
    engine::Vector2 baseFootprint{0, 0};
    float centroidX = 0, centroidZ = 0;
    float avgIndex = 0;

    engine::Event<RizezOvoridoClickTarget*> Clicked, Entered, Exited;

    void OnRaycastEnter();
    void OnRaycastExit();
    void OnRaycastClick();
    // "cube bleu 7 (1B7a/1B7b)"
    std::string DisplayLabel() const;
    // The authoring step's call for targets with a box collider of their own.
    void ApplyColliderSettings(float reliefP, float colliderSize, float colliderThickness);
};

}  // namespace museum::RizezOvorido
