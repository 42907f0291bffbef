/*
 * Passes pointer events on to subscribers, with the target itself as the argument so that one
 * handler can serve many elements. It also builds the element's label from its kind, number and
 * tile names, and fits its collider to the stored footprint.
 */
#include "rooms/tilings/penrose/tiles/click_target.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"

namespace museum::RizezOvorido {

void RizezOvoridoClickTarget::OnRaycastEnter() { Entered(this); }
void RizezOvoridoClickTarget::OnRaycastExit() { Exited(this); }
void RizezOvoridoClickTarget::OnRaycastClick() { Clicked(this); }

std::string RizezOvoridoClickTarget::DisplayLabel() const {
    std::string label;
    switch (kind) {
        case ElementKind::Fleur: label = engine::Format("fleur {0}", groupNumber); break;
        case ElementKind::CubeBleu: label = engine::Format("cube bleu {0}", groupNumber); break;
        case ElementKind::CubeVert: label = engine::Format("cube vert {0}", groupNumber); break;
        default: label = "?"; break;
    }
    // Without names the label ends here, so no empty brackets appear.
    if (names.empty()) return label;
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) joined += (i ? "/" : "") + names[i];
    return label + " (" + joined + ")";
}

void RizezOvoridoClickTarget::ApplyColliderSettings(float reliefP, float colliderSize, float colliderThickness) {
    // The height follows the relief: an average index of 2 at a relief of 0.1 lies at 0.2. A
    // target without a box collider is still moved; only the sizing, which keeps every side at
    // 0.02 or more, is left out.
    transform()->setLocalPosition({centroidX, avgIndex * reliefP, centroidZ});
    if (auto* box = GetComponent<engine::BoxCollider>())
        box->setSize({std::max(0.02f, baseFootprint.x * colliderSize), std::max(0.02f, colliderThickness),
                      std::max(0.02f, baseFootprint.y * colliderSize)});
}

}  // namespace museum::RizezOvorido
