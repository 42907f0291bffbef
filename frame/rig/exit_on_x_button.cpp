/*
 * Times how long one control is held and runs one of two actions from it. Update chooses the
 * headset path or the keyboard path in each frame, and both keep their progress in _holding and
 * _holdStart. While a hold lasts, showFeedback displays the countdown made by FeedbackText; the
 * second action fires at its threshold without waiting for a release. The object survives scene
 * loads, so the hold state has to be cleared before an action loads a scene.
 */
#include "frame/rig/exit_on_x_button.hpp"

#include <memory>
#include <vector>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;
using ZELMInputSystem::Button;
using ZELMInputSystem::ZELMInput;

namespace {
// The static pointer stays set until OnDestroy runs, so an instance already marked for destruction
// must not count as alive.
bool instanceAlive() { return ExitOnXButton::_instance && !ExitOnXButton::_instance->isDestroying(); }
}  // namespace

// Counts down to the next threshold: at 0.4 s it says "Hold 0.6s", at 1.2 s "Keep holding 1.8s".
// At exactly 1.0 s the second wording applies, matching the >= tests of the handlers.
std::string ExitOnXButton::FeedbackText(float elapsed, bool hub) {
    if (elapsed < k_Thresh1)
        return Format(hub ? "Hold {0:F1}s → Recenter" : "Hold {0:F1}s → Reload", k_Thresh1 - elapsed);
    return Format(hub ? "Keep holding {0:F1}s → Restart" : "Keep holding {0:F1}s → Home", k_Thresh2 - elapsed);
}

void ExitOnXButton::Awake() {
    // A second copy removes only its own component and returns before it can take over _instance.
    if (_instance && _instance != this) {
        Destroy(this);
        return;
    }
    _instance = this;
    // Both actions can load a scene, which would otherwise take this object with it.
    DontDestroyOnLoad(gameObject());
}

void ExitOnXButton::OnDestroy() {
    // A rejected duplicate also gets here and must not clear the pointer of the instance that
    // stays.
    if (_instance == this) {
        _instance = nullptr;
        s_isLongHolding = false;
    }
}

void ExitOnXButton::Update() {
    if (ZELMInput::IsXRHardwarePresent()) vrHandling();
    else flatHandling();
}

void ExitOnXButton::vrHandling() {
    const float now = Time::time();
    const bool down = ZELMInput::GetDown(Button::Three);
    const bool held = ZELMInput::Get(Button::Three);
    const bool up = ZELMInput::GetUp(Button::Three);
    // The clock starts only on the press itself, so a button that was already down when polling
    // began is ignored until it is pressed anew.
    if (down) {
        _holdStart = now;
        _holding = true;
        _fired2 = false;
    }
    // Pressed at 10.0 s: at 11.2 s the elapsed 1.2 s sets the long-hold flag, and at 13.0 s the
    // second action fires with the button still down.
    if (_holding && held) {
        const float elapsed = now - _holdStart;
        s_isLongHolding = elapsed >= k_Thresh1;
        if (elapsed >= k_Thresh2) {
            // Ends the hold before acting: the next held frame cannot fire again, and the later
            // release fails the _holding test, so firstAction does not follow.
            _holding = false;
            _fired2 = true;
            s_isLongHolding = false;
            hideFeedback();
            Vodavi::debAddTxt[1] = "";
            secondAction();
        } else {
            showFeedback(elapsed);
        }
    } else if (_holding && up) {
        _holding = false;
        s_isLongHolding = false;
        hideFeedback();
        // Cleared before firstAction, which in the hub writes its own message to the same slot. A
        // release after 0.6 s stops here and does nothing more.
        Vodavi::debAddTxt[1] = "";
        if (now - _holdStart >= k_Thresh1) firstAction();
    } else if (!held) {
        // Ends a hold whose release was never reported. It also runs in idle frames, where
        // hideFeedback finds the text inactive and changes nothing.
        _holding = false;
        s_isLongHolding = false;
        hideFeedback();
    }
}

void ExitOnXButton::flatHandling() {
    Keyboard* kb = Keyboard::current();
    if (!kb) return;
    // Q needs no holding and takes precedence over Escape in the same frame.
    if (kb->wasPressedThisFrame(Key::Q)) {
        firstAction();
        return;
    }
    if (!kb->isPressed(Key::Escape)) {
        if (_holding) {
            _holding = false;
            hideFeedback();
        }
        return;
    }
    const float now = Time::time();
    // The start is taken from the key's level, not its press, so the clock runs from the first
    // frame in which Escape is seen down.
    if (!_holding) {
        _holding = true;
        _holdStart = now;
        _fired2 = false;
    }
    const float elapsed = now - _holdStart;
    if (elapsed >= k_Thresh2) {
        _holding = false;
        _fired2 = true;
        hideFeedback();
        secondAction();
    } else {
        showFeedback(elapsed);
    }
}

void ExitOnXButton::showFeedback(float elapsed) {
    const std::string text = FeedbackText(elapsed, Vodavi::InHub());
    if (TextMesh* t = exitText.get()) {
        t->setText(text);
        if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
    }
    // Written even without a text object, so the countdown is also in the records.
    Vodavi::debAddTxt[1] = text;
}

void ExitOnXButton::hideFeedback() {
    if (TextMesh* t = exitText.get())
        if (t->gameObject()->activeSelf()) t->gameObject()->SetActive(false);
}

void ExitOnXButton::firstAction() {
    // In the hub only running input subsystems are recentred and no scene is loaded; elsewhere the
    // active scene is loaded again by its build index.
    if (Vodavi::InHub()) {
        std::vector<xr::InputSubsystem*> inputs;
        xr::Subsystems::GetInputSubsystems(inputs);
        for (xr::InputSubsystem* s : inputs)
            if (s->running()) s->TryRecenter();
        Debug::Log("[ExitOnXButton] Recentered VR view");
        Vodavi::debAddTxt[1] = "View recentered";
    } else {
        SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    }
}

void ExitOnXButton::secondAction() {
    // Set before the load, so the record is in place when scene 0 starts.
    VodaviPersistent::SetHubSafeSpawn();
    SceneManager::LoadScene(0);
}

// Runs late in the frame so that it uses the camera's pose after other components have moved it.
// For a level camera at height 1.6 the text sits 1.0 ahead at height 1.38.
void HeadLockedText::LateUpdate() {
    Camera* cam = Camera::main();
    if (!cam) return;
    Transform* c = cam->transform();
    transform()->setPositionAndRotation(c->position() + c->forward() * distance - c->up() * drop, c->rotation());
}

ExitOnXButton* PlaceExitOnXButton() {
    if (instanceAlive()) return ExitOnXButton::_instance;
    GameObject* go = GameObject::Create("ExitOnXButton");
    GameObject* textObj = GameObject::Create("ExitText", go->transform());
    auto* text = textObj->AddComponent<TextMesh>();
    text->fontSize = 10;
    text->characterSize = 0.05f;
    text->color = {1.0f, 0.95f, 0.8f, 1};
    textObj->AddComponent<HeadLockedText>();
    // A dark band behind the letters keeps them readable over any room.
    GameObject* band = GameObject::Create("Band", textObj->transform());
    // The text shares the camera's rotation, so a positive z puts the band just behind the
    // letters.
    band->transform()->setLocalPosition({0, 0, 0.01f});
    band->transform()->setLocalScale({0.95f, 0.1f, 1});
    band->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Quad));
    auto bandMat = std::make_shared<Material>("Unlit/Transparent");
    bandMat->setName("Exit Band");
    bandMat->setColor({0.04f, 0.04f, 0.07f, 0.75f});
    band->AddComponent<MeshRenderer>()->setSharedMaterial(bandMat);
    // The band is a child of the text object and is hidden and shown with it.
    textObj->SetActive(false);
    auto* exit = go->AddComponent<ExitOnXButton>();
    exit->exitText = text;
    return exit;
}

}  // namespace museum
