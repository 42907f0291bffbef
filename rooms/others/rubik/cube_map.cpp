/*
 * Paints the flat map from the face lists that `CubeState` holds at the moment of the call. It
 * takes no reading itself, so `Set` shows a turn only after the lists have been refreshed.
 */
#include "rooms/others/rubik/cube_map.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/graphic.hpp"
#include "rooms/others/rubik/cube_state.hpp"

namespace museum {

using namespace engine;

// Case matters: 'F' has a colour, 'f' has none.
std::optional<Color> CubeMap::LetterColour(char letter) {
    switch (letter) {
        case 'F': return Color(1, 0.5f, 0, 1);
        case 'B': return Color(1, 0, 0, 1);
        case 'U': return Color(1, 0.92156863f, 0.015686275f, 1);
        case 'D': return Color(1, 1, 1, 1);
        case 'L': return Color(0, 1, 0, 1);
        case 'R': return Color(0, 0, 1, 1);
        default: return std::nullopt;
    }
}

namespace {

void colourPanel(Transform* panel, const FaceletList& side) {
    if (!panel) return;
    // Stops at the shorter of panel and list: a list of 7 facelets repaints children 0 to 6.
    for (int k = 0; k < panel->childCount() && k < static_cast<int>(side.size()); ++k) {
        GameObject* facelet = side[static_cast<std::size_t>(k)].get();
        // The empty-name test must come before the first letter is read below.
        if (!facelet || facelet->name().empty()) continue;
        auto* image = panel->GetChild(k)->gameObject()->GetComponent<ui::Image>();
        if (!image) continue;
        if (auto c = CubeMap::LetterColour(facelet->name()[0])) image->color = *c;
    }
}

}  // namespace

void CubeMap::Set() {
    CubeState* cubeState = FindObjectOfType<CubeState>();
    if (!cubeState) return;
    colourPanel(front.get(), cubeState->front);
    colourPanel(back.get(), cubeState->back);
    colourPanel(left.get(), cubeState->left);
    colourPanel(right.get(), cubeState->right);
    colourPanel(up.get(), cubeState->up);
    colourPanel(down.get(), cubeState->down);
}

}  // namespace museum
