#pragma once
// One node of the compass circle: a small sphere with its pitch class, a label that names it
// (with a coloured role line such as "(a)" or "(root)" above the name while it plays a part
// in what the visitor builds), and a size that grows while it is pointed at or chosen. All
// pointer input reaches it through OnRaycastEnter/Exit/Click, from the room's ray bridge or
// an edition's touch input; the engine's own mouse callbacks are not used.
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class CompassQuark : public engine::Component {
public:
    static constexpr float CircleRadius = 4;     // radius of the rhythm layout, in ring units
    static constexpr float HoverCooldown = 0.2f;  // seconds
    static constexpr const char* kLabelName = "PName";

    int pitchClass = 0;
    std::string noteName;   // the label when the room has no controller
    std::shared_ptr<engine::Material> defaultMaterial;
    float hoverScaleMultiplier = 1.8f;
    float selectedScaleMultiplier = 1.5f;
    float scaleLerpDuration = 0.2f;
    engine::Ref<engine::GameObject> labelRoot;     // the child "PName" when unset
    engine::Ref<engine::ui::TextBase> noteLabel;   // the rich text under labelRoot when unset
    engine::Color rolePrefixColor{1, 0.6f, 0, 1};

    bool IsSelected() const { return _selected; }
    bool IsHovered() const { return _hovered; }
    const std::string& Role() const { return _role; }
    bool IsRhythm() const { return _isRhythm; }
    int RhythmIndex() const { return _rhythmIndex; }
    engine::Vector3 StartScale() const { return _startScale; }

    void SetRole(const std::string& role);
    void ClearRole();
    void RefreshLabel();
    // The label's text for a name and role: the name alone, or the role's coloured line above it.
    static std::string LabelText(const std::string& name, const std::string& role, const engine::Color& prefixColor);
    void SetPitchMode();
    void SetRhythmMode(int beatIndex);
    void FaceCamera();
    void ApplyLabelSize(float size);

    void OnRaycastEnter();
    void OnRaycastExit();
    void OnRaycastClick();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::MeshRenderer> _renderer;
    engine::Vector3 _startScale{1, 1, 1};
    bool _hovered = false;
    bool _selected = false;
    std::string _role;
    float _lastHoverTime = -1;
    bool _isRhythm = false;
    int _rhythmIndex = 0;
};

}  // namespace museum
