#pragma once
// The tiling edition's help pages and tab memory. Empty entry point for now; the tiling
// edition fills it in.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace museum {

class OmbrixHelpPages : public engine::Component {
public:
    // Whether the help pages look after this help tab (its page on opening).
    static bool Handles(const engine::GameObject* object);
};

}  // namespace museum
