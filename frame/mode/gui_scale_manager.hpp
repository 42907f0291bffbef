#pragma once
// The scale of every world-space panel for the mode in force: given to each canvas of the
// loaded scenes when a scene loads. Exists from before the first scene; survives loads.
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"

namespace museum {

class GUIScaleManager : public engine::Component {
public:
    static inline GUIScaleManager* Instance = nullptr;
    // "GUI Scale Settings": canvas scale when running in VR, and when running on PC.
    engine::Vector3 vrGuiScale{0.03f, 0.03f, 0.03f};
    engine::Vector3 pcGuiScale{0.02f, 0.02f, 0.02f};
    // Canvases on objects with this tag keep their own scale.
    static constexpr const char* k_FixedScaleTag = "FixedScaleGui";

    engine::Vector3 CurrentScale() const;
    void ApplyToAllCanvases();
    // Run once before the first scene: makes "GUIScaleManager (auto)" when there is none.
    static void Bootstrap();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::ListenerId sceneListener_ = 0;
};

}  // namespace museum
