#pragma once
// The long press that works in every room: holding X (Escape in flat mode) offers to
// recentre the view in the hub or reload a room, and held longer sends the visitor home.
// One instance lives for the whole run; a text near the eye says what a release would do.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/text_mesh.hpp"

namespace museum {

class ExitOnXButton : public engine::Component {
public:
    static constexpr float k_Thresh1 = 1.0f;   // recentre or reload on release
    static constexpr float k_Thresh2 = 3.0f;   // home while still held

    // Optional feedback text (can be null).
    engine::Ref<engine::TextMesh> exitText;

    static inline ExitOnXButton* _instance = nullptr;
    // A headset press has been held past the first threshold and has not fired yet.
    static bool IsLongHolding() { return s_isLongHolding; }

    float _holdStart = -1;
    bool _holding = false;
    bool _fired2 = false;

    // What the feedback says after `elapsed` seconds of holding, in the hub or in a room.
    static std::string FeedbackText(float elapsed, bool inHub);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void vrHandling();
    void flatHandling();
    void showFeedback(float elapsed);
    void hideFeedback();
    void firstAction();
    void secondAction();
    static inline bool s_isLongHolding = false;
};

// Keeps its object a little ahead of the main camera, facing it, wherever that camera is.
class HeadLockedText : public engine::Component {
public:
    float distance = 1.0f;
    float drop = 0.22f;   // below the line of sight

    int executionOrder() const override { return 30000; }
    void LateUpdate() override;
};

// The persistent "ExitOnXButton" with its feedback text "ExitText", hidden until a press;
// made by the first scene with a rig, and not again while it lives.
ExitOnXButton* PlaceExitOnXButton();

}  // namespace museum
