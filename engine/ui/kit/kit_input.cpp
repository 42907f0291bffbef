/*
 * Connects pointers on hands or head to the input module that uses them. Enabled modules stand in
 * a shared list whose front is the current one; pointers offer themselves to it, and a module
 * being enabled calls in pointers that have none, so either side may start first. In late update a
 * pointer shows its laser or gaze object as its module asks.
 */
#include "engine/ui/kit/kit_input.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/renderers.hpp"

namespace engine::ui::kit {

std::string EnumName(PointerSource s) {
    switch (s) {
        case PointerSource::RightHand: return "RightHand";
        case PointerSource::LeftHand: return "LeftHand";
        case PointerSource::Eye: return "Eye";
    }
    return "?";
}

VREventSystem* VREventSystem::Ensure(GameObject* go) {
    if (!go) return nullptr;
    for (auto* es : go->GetComponents<EventSystem>()) {
        // A component already being destroyed is passed over, so Ensure does not hand it out.
        if (es->isDestroying()) continue;
        if (auto* mine = dynamic_cast<VREventSystem*>(es)) return mine;
        DestroyImmediate(es);
    }
    return go->AddComponent<VREventSystem>();
}

namespace {
std::vector<VRInputModuleBase*>& modules() {
    // Never destroyed: objects still alive when the process exits unregister during static teardown.
    static auto* list = new std::vector<VRInputModuleBase*>();
    return *list;
}
}  // namespace

const std::vector<VRInputModuleBase*>& VRInputModuleBase::all() { return modules(); }

void VRInputModuleBase::SetController(VRPointer* p) { controller_ = p; }

void VRInputModuleBase::RemoveController(VRPointer* p) {
    // Only the registered pointer can clear the slot: if B has replaced A, A leaving later does
    // not disconnect B.
    if (controller_.get() == p) controller_ = nullptr;
}

void VRInputModuleBase::OnEnable() {
    PointerInputModule::OnEnable();
    auto& l = modules();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    // Pointers that started before this module offer themselves again.
    for (auto* p : FindObjectsOfType<VRPointer>())
        if (p->isActiveAndEnabled() && !p->module()) p->OnEnable();
}

void VRInputModuleBase::OnDisable() {
    PointerInputModule::OnDisable();
    // The next module in the list, if there is one, becomes current.
    std::erase(modules(), this);
}

VRInputModuleBase::~VRInputModuleBase() { std::erase(modules(), this); }

void VRPointer::offer() {
    VRInputModuleBase* m = VRInputModuleBase::current();
    if (!m) return;
    // Leaves the old module first, so that two modules do not both hold this pointer.
    if (module_.get() && module_.get() != m) module_->RemoveController(this);
    module_ = m;
    m->SetController(this);
}

void VRPointer::withdraw() {
    if (auto* m = module_.get()) m->RemoveController(this);
    module_ = nullptr;
}

void VRPointer::Start() {
    started_ = true;
    offer();
}

void VRPointer::OnEnable() {
    // Before Start, an offer is made only if a module is there; otherwise Start or the module's
    // own OnEnable makes it.
    if (started_ || VRInputModuleBase::current()) offer();
}

void VRPointer::OnDisable() { withdraw(); }
void VRPointer::OnDestroy() { withdraw(); }

void VRPointer::LateUpdate() {
    VRInputModuleBase* m = module_.get();
    // Without a module the pointer counts as a hand: laser shown, gaze object hidden.
    bool eye = m && m->pointer == PointerSource::Eye;
    if (auto* laser = laserObject.get()) {
        if (laser->activeSelf() == eye) laser->SetActive(!eye);
        if (!eye)
            if (auto* line = laser->GetComponent<LineRenderer>()) {
                Transform* t = transform();
                line->useWorldSpace = true;
                line->SetPositions({t->position(), t->position() + t->forward() * laserLength()});
            }
    }
    if (auto* gaze = gazeObject.get())
        if (gaze->activeSelf() != eye) gaze->SetActive(eye);
}

}  // namespace engine::ui::kit
