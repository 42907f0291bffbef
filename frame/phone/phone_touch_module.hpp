#pragma once
// The phone editions' panels answer fingers: their scene's event system runs the touch and
// mouse module in place of the museum's laser module, which reads no touch.
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"

namespace museum::phone {

// Switches every other enabled module of the event system's object off and the touch and mouse
// module on (added when missing).
void UseTouchAndMouseModule(engine::GameObject& eventSystem);

// Does that at start for the scene's event system (after the museum's own has been put in place).
class TouchModuleAtStart : public engine::Component {
public:
    void Start() override;
};

}  // namespace museum::phone
