#pragma once
// The step word of the well-formed scale: the scale's steps from the root upward and back,
// each step size written as a letter (a for the first size met, b for the next new one...).
// A word of at most two letters (a well-formed scale, or a single step size) is shown large
// and glows once as it appears; a longer one is small. The display follows the selector's
// events, turns to the camera each frame, and can show a short text of its own instead
// (an override) until that ends.
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/render/text_mesh.hpp"

namespace museum {

class WellFormedSelector;

class ChristoffelWordDisplay : public engine::Component {
public:
    engine::Ref<engine::TextMesh> wordText;
    engine::Ref<WellFormedSelector> wfSelector;   // the scene's first when unset
    float smallScale = 0.5f, largeScale = 1.2f;
    float scaleSpeed = 4;
    engine::Color normalColor{1, 1, 1, 1};
    engine::Color glowColor{1, 0.92156863f, 0.015686275f, 1};
    float glowDuration = 0.6f;

    // The step word of a scale given root first, in a circle of `modulus` steps.
    static std::string StepWord(const std::vector<int>& scale, int modulus);
    std::string ComputeWord() const;
    void Refresh();
    void Clear();
    void SetOverride(const std::string& text);
    void ClearOverride();
    void TriggerGlow() { _glowRemaining = glowDuration; }
    bool OverrideActive() const { return _override; }
    bool Highlighted() const { return _highlighted; }
    float TargetScale() const { return _targetScale; }
    float GlowRemaining() const { return _glowRemaining; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _targetScale = 0.5f;
    bool _highlighted = false;
    float _glowRemaining = 0;
    bool _override = false;
    engine::Ref<WellFormedSelector> _subscribed;
    engine::ListenerId _refreshId = 0, _clearId = 0;
};

}  // namespace museum
