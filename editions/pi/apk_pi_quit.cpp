/*
 * Holds back the application's end until a short farewell has played. BeginQuit starts
 * QuitSequence once; the handler registered in OnEnable refuses to quit until that sequence sets
 * _allowQuit.
 */
#include "editions/pi/apk_pi_quit.hpp"

#include <algorithm>

#include "editions/pi/pi_session_flush.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics.hpp"

namespace museum {

using namespace engine;

void Apk_PiQuit::Awake() {
    if (instance_ && instance_ != this) {
        Destroy(this);
        return;
    }
    instance_ = this;
}

void Apk_PiQuit::OnEnable() {
    // A duplicate rejected in Awake must not register a handler.
    if (instance_ != this) return;
    // Each enabling makes a new gate. Handlers from earlier enablings find their weak pointer
    // expired and answer true, so they never block the quit.
    gate_ = std::make_shared<Gate>(Gate{this});
    Application::addWantsToQuit([weak = std::weak_ptr<Gate>(gate_)] {
        auto gate = weak.lock();
        if (!gate || !gate->owner) return true;
        Apk_PiQuit* self = gate->owner;
        if (self->_allowQuit) return true;
        if (Application::quitOrigin() == Application::QuitOrigin::Window) self->BeginQuit();
        return false;
    });
}

void Apk_PiQuit::OnDisable() {
    if (gate_) gate_->owner = nullptr;
    gate_.reset();
}

void Apk_PiQuit::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

void Apk_PiQuit::BeginQuit() {
    // The latch also keeps the gravity from being scaled twice: at 0.2, -9.81 becomes -1.962, and
    // a second pass would make it about -0.39.
    if (_quitting || SceneManager::GetActiveScene().name() != MOBILE_SCENE) return;
    _quitting = true;
    StartRoutine(QuitSequence());
}

Routine Apk_PiQuit::QuitSequence() {
    // Runs as a routine of its own and is not awaited, so a slow flush cannot delay the end.
    if (IPiSessionFlush* flush = IPiSessionFlush::Current) StartRoutine(flush->FlushSessionRoutine());
    for (auto& go : structureToDisable)
        if (go) go->SetActive(false);
    for (auto& body : ballsToRelease)
        if (body) {
            body->setIsKinematic(false);
            body->setUseGravity(true);
            body->WakeUp();
        }
    Physics::setGravity(Physics::gravity() * gravityFraction);
    co_await WaitForSecondsRealtime(std::max(0.1f, hardQuitCapSeconds));
    // Must come before Quit, or the handler would refuse this request as well.
    _allowQuit = true;
    Application::Quit();
}

}  // namespace museum
