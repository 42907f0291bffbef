#pragma once
// The tiling edition's start and quit sound. Empty entry point for now; the tiling edition
// fills it in.
#include "engine/core/component.hpp"

namespace museum {

class OmbrixBookendSound : public engine::Component {
public:
    static OmbrixBookendSound* Instance();
    // Plays the quit sound; its length in seconds (0 when there is none).
    float PlayForQuit();
};

}  // namespace museum
