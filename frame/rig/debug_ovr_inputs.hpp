#pragma once
// A developer text of the input state kept in the global records: the last button, the
// controller lines and where the player's root and eye are. Written every frame while the
// records ask for it, emptied otherwise.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/text_mesh.hpp"

namespace museum {

class DebugOVRInputs : public engine::Component {
public:
    engine::Ref<engine::TextMesh> OVRText;

    // The text for the present records.
    static std::string Compose();

    void Update() override;
};

// A diagnostics text at the upper left of the view of `camera`, with its DebugOVRInputs.
DebugOVRInputs* PlaceDebugOVRInputs(engine::Transform* camera);

}  // namespace museum
