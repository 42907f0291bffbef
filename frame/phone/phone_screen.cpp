/*
 * Adds the components that keep a phone scene portrait and scale its canvases.
 */
#include "frame/phone/phone_screen.hpp"

#include "engine/ui/canvas.hpp"

namespace museum::phone {

void AskForPortraitScreen(engine::GameObject& camera) { camera.AddComponent<engine::PortraitScreen>(); }

void AddPhoneScaler(engine::GameObject& canvas) {
    auto* scaler = canvas.AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {kCanvasWidth, kCanvasHeight};
    // Matches width only: a screen 500 px wide gives a scale of 0.5.
    scaler->matchWidthOrHeight = 0;
}

}  // namespace museum::phone
