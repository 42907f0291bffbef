#pragma once
// The pi edition's goodbye: the funnel, ramp and collector switch off, the balls they held fall
// under a lowered gravity, the session recorder starts its flush, and the application ends a
// fixed real time later whatever the flush is doing. Until then every request to quit is
// refused; a close of the window starts the goodbye instead, so the window still closes about
// a second later. The lowered gravity is not restored: the application ends.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics/rigidbody.hpp"

namespace museum {

class Apk_PiQuit : public engine::Component {
public:
    static constexpr const char* MOBILE_SCENE = "PELVOPi";
    static Apk_PiQuit* Instance() { return instance_; }

    std::vector<engine::Ref<engine::GameObject>> structureToDisable;
    std::vector<engine::Ref<engine::Rigidbody>> ballsToRelease;
    float gravityFraction = 0.2f;
    float hardQuitCapSeconds = 1;
    bool _quitting = false;
    bool _allowQuit = false;

    void BeginQuit();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine QuitSequence();
    // The quit handler asks this while the component is enabled; the engine keeps handlers
    // for the whole run, so a dropped or disabled component answers through an empty state.
    struct Gate {
        Apk_PiQuit* owner = nullptr;
    };
    std::shared_ptr<Gate> gate_;
    static inline Apk_PiQuit* instance_ = nullptr;
};

}  // namespace museum
