/*
 * Turns the input state held in the static Vodavi records into a block of text and shows it on a
 * TextMesh. PlaceDebugOVRInputs builds the object and links text and component; from then on
 * Update asks Compose for fresh text in each frame that Vodavi::showDebugOVR is set. Nothing is
 * kept between frames except the text on the mesh itself.
 */
#include "frame/rig/debug_ovr_inputs.hpp"

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

std::string DebugOVRInputs::Compose() {
    std::string t;
    auto line = [&t](const std::string& s) {
        t += s;
        t += '\n';
    };
    line("**Debug OVR ** : ->Small Menu to Exit");
    line("");
    line("Last Button: " + Vodavi::lastButtonName);
    line("OVR Inputs:");
    line(Vodavi::whoIsDownABXY);
    line(Vodavi::whoIsDown1234);
    line("");
    line(Vodavi::joyValues[0] + " - " + Vodavi::joyValues[1]);
    line(Vodavi::joyValues[2] + " - " + Vodavi::joyValues[3]);
    line(Vodavi::joyValues[4]);
    // Root and eye may be unset; their line is then left out and the text gets shorter.
    if (Transform* root = Vodavi::root.get())
        line(Format("Root: {0} - {1}", root->position(), root->eulerAngles()));
    if (Transform* eye = Vodavi::centerEye.get())
        line(Format("cEye: {0} - {1}", eye->position(), eye->eulerAngles()));
    return t;
}

void DebugOVRInputs::Update() {
    TextMesh* text = OVRText.get();
    if (!text) return;
    // With the flag off, the mesh is written once to empty it and then left alone.
    if (Vodavi::showDebugOVR) text->setText(Compose());
    else if (!text->text().empty()) text->setText("");
}

DebugOVRInputs* PlaceDebugOVRInputs(Transform* camera) {
    GameObject* go = GameObject::Create("DebugOVRInputs", camera);
    // Local to the camera, so the text moves with the view; from this corner it grows right and
    // down.
    go->transform()->setLocalPosition({-0.62f, 0.33f, 1.0f});
    auto* text = go->AddComponent<TextMesh>();
    text->fontSize = 10;
    text->characterSize = 0.022f;
    text->anchor = TextAnchor::UpperLeft;
    text->alignment = TextAlignment::Left;
    text->color = {0.85f, 1.0f, 0.85f, 1};
    auto* diag = go->AddComponent<DebugOVRInputs>();
    diag->OVRText = text;
    return diag;
}

}  // namespace museum
