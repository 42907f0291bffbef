#pragma once
// The panel kit's pointing: its own event system, the base of its input modules (gaze
// timing, the pointer that drives them) and the pointer component on a hand or the head,
// with a laser object for the hands and a gaze object for the eye.
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/ui/event_system.hpp"

namespace engine::ui::kit {

// Which pointer drives a module.
enum class PointerSource { RightHand, LeftHand, Eye };
std::string EnumName(PointerSource s);

// The headset family the kit was set up for; kept for scenes, read by nobody here.
enum class HmdPlatform { Generic, OpenXR, Desktop };

// The kit's event system. `Ensure` puts one on an object, taking away an event system of
// another kind that is there.
class VREventSystem : public EventSystem {
public:
    static VREventSystem* Ensure(GameObject* go);
};

class VRPointer;

// The base of the kit's input modules: a pointer registers with it; gaze clicks wait
// `delayTimeInSeconds` + `gazeTimeInSeconds` on a target and report target changes.
class VRInputModuleBase : public PointerInputModule {
public:
    float gazeTimeInSeconds = 1.0f;
    float delayTimeInSeconds = 0.5f;
    // Raised with the new gaze target, or null when the gaze leaves or has clicked.
    Event<GameObject*> OnGazeChanged;
    PointerSource pointer = PointerSource::LeftHand;

    // The live modules (enabled, on active objects), first enabled first.
    static const std::vector<VRInputModuleBase*>& all();
    static VRInputModuleBase* current() { return all().empty() ? nullptr : all().front(); }

    // A pointer offers itself when it starts or is enabled, and leaves when it is disabled
    // or destroyed.
    virtual void SetController(VRPointer* p);
    virtual void RemoveController(VRPointer* p);
    VRPointer* controllerPointer() const { return controller_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    ~VRInputModuleBase() override;

protected:
    Ref<VRPointer> controller_;
};

// A pointer on a hand (a laser) or the head (a gaze dot). It shows the laser object for the
// hands and the gaze object for the eye, as the module it registered with asks, and
// stretches a line renderer on the laser object to the last hit.
class VRPointer : public Component {
public:
    Ref<GameObject> laserObject;
    Ref<GameObject> gazeObject;
    float maxLaserLength = 10.0f;

    // Sets how far the laser reaches (the module's hit distance; 0 or less: the full length).
    void SetLaserLength(float distance) { laserLength_ = distance; }
    float laserLength() const { return laserLength_ > 0 ? std::min(laserLength_, maxLaserLength) : maxLaserLength; }
    VRInputModuleBase* module() const { return module_.get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void offer();
    void withdraw();
    Ref<VRInputModuleBase> module_;
    float laserLength_ = 0;
    bool started_ = false;
};

}  // namespace engine::ui::kit
