/*
 * Answers where a chord stands by asking the active layout, or by blending two layouts while a
 * switch is running. SwitchTo records both ends of the glide and starts a coroutine that advances
 * the eased parameter once per frame; GetPosition reads that parameter, so callers need no
 * knowledge of the switch. activeLayout stays the old layout until the coroutine ends. One relay
 * subscription follows activeLayout and turns its parameter changes into OnLayoutChanged.
 */
#include "rooms/orbifold/layout_manager.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

namespace museum {

void LayoutManager::Awake() {
    // A second manager destroys itself and leaves Instance alone; the Instance checks in Start and
    // OnDestroy keep it from subscribing or clearing the first one's registration.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void LayoutManager::Start() {
    if (Instance == this) RelayActive();
}

void LayoutManager::OnDestroy() {
    DropRelay();
    if (Instance == this) Instance = nullptr;
}

LayoutManager* LayoutManager::GetOrCreate() {
    if (Instance) return Instance;
    engine::GameObject* go = engine::GameObject::Create("LayoutManager (auto)");
    auto* manager = go->AddComponent<LayoutManager>();
    auto* cube = go->AddComponent<CubeLayout>();
    auto* ring = go->AddComponent<RingRadialLayout>();
    manager->cubeLayout = cube;
    manager->ringLayout = ring;
    manager->activeLayout = cube;
    // The layout slots are filled after AddComponent, so the relay is hooked up here. A later
    // Start finds the same layout already relayed and does nothing.
    manager->RelayActive();
    return manager;
}

bool LayoutManager::IsRing() const { return dynamic_cast<const RingRadialLayout*>(activeLayout.get()) != nullptr; }

engine::Vector3 LayoutManager::GetPosition(const OrbifoldState* state) const {
    if (_isTransitioning) {
        const ChordLayout* from = _transitionFromLayout.get();
        const ChordLayout* to = _transitionToLayout.get();
        if (from && to) {
            engine::Vector3 a = from->GetPosition(state);
            engine::Vector3 b = to->GetPosition(state);
            // Straight-line blend: with a.x = 0, b.x = 8 and an eased parameter of 0.25, x is 2.
            return a + (b - a) * std::clamp(_transitionEasedT, 0.0f, 1.0f);
        }
    }
    const ChordLayout* active = activeLayout.get();
    return active ? active->GetPosition(state) : engine::Vector3(0, 0, 0);
}

std::string LayoutManager::LayoutNameOf(const ChordLayout* cl) {
    if (dynamic_cast<const RingRadialLayout*>(cl)) return "RingRadial";
    if (dynamic_cast<const CubeLayout*>(cl)) return "Cube";
    return "(none)";
}

std::string LayoutManager::LayoutTypeName(LayoutType t) {
    switch (t) {
        case LayoutType::Cube: return "Cube";
        case LayoutType::RingRadial: return "RingRadial";
    }
    return std::to_string(static_cast<int>(t));
}

void LayoutManager::SwitchTo(LayoutType type) {
    const std::string name = LayoutTypeName(type);
    if (_isTransitioning) {
        engine::Debug::Log("[LayoutManager] SwitchTo(" + name + ") ignored — transition already in progress.");
        return;
    }
    ChordLayout* target = type == LayoutType::RingRadial ? ringLayout.get() : cubeLayout.get();
    if (!target) {
        engine::Debug::LogWarning("[LayoutManager] Cannot switch to " + name + " — layout slot unwired.");
        return;
    }
    if (target == activeLayout.get()) return;

    engine::Debug::Log(engine::Format("[LayoutManager] Transition {0}→{1} started, duration={2}s, ease={3}.",
                                      LayoutNameOf(activeLayout.get()), name, transitionDuration, useEaseInOut));
    _transitionFromLayout = activeLayout;
    _transitionToLayout = target;
    // The parameter is reset before the flag goes up, so the first blended position equals the old
    // layout's.
    _transitionEasedT = 0;
    _isTransitioning = true;
    StartRoutine(TransitionRoutine(activeLayout, target));
}

// The references are taken by value because the coroutine outlives the SwitchTo call that started
// it.
engine::Routine LayoutManager::TransitionRoutine(engine::Ref<ChordLayout> from, engine::Ref<ChordLayout> to) {
    float elapsed = 0;
    while (elapsed < transitionDuration) {
        elapsed += engine::Time::deltaTime();
        // The clamp makes the last step exactly 1 even when a frame overshoots, so the blend ends
        // on the target. With 1.75 s and elapsed 0.4375, a is 0.25 and the eased t is 0.0625 * 2.5
        // = 0.15625.
        float a = transitionDuration > 0 ? std::clamp(elapsed / transitionDuration, 0.0f, 1.0f) : 1.0f;
        float t = useEaseInOut ? a * a * (3 - 2 * a) : a;
        _transitionEasedT = t;
        OnLayoutTransitioning.invoke(from.get(), to.get(), t);
        co_await engine::NextFrame();
    }
    // Listeners of OnLayoutChanged must find the switch finished, so the flag, activeLayout and
    // relay are settled before the event is raised.
    _isTransitioning = false;
    _transitionFromLayout = nullptr;
    _transitionToLayout = nullptr;
    DropRelay();
    activeLayout = to;
    RelayActive();
    OnLayoutChanged.invoke();
    engine::Debug::Log("[LayoutManager] Transition complete.");
}

void LayoutManager::RelayActive() {
    ChordLayout* active = activeLayout.get();
    // Makes repeated calls harmless: a layout already relayed is not subscribed twice, which would
    // raise OnLayoutChanged twice per change.
    if (_relayed.get() == active) return;
    DropRelay();
    if (!active) return;
    active->OnLayoutParamChanged.add(this, &LayoutManager::FireChanged);
    _relayed = active;
}

void LayoutManager::DropRelay() {
    if (ChordLayout* old = _relayed.get()) old->OnLayoutParamChanged.remove(this, &LayoutManager::FireChanged);
    _relayed = nullptr;
}

}  // namespace museum
