#pragma once
// One arrow on the compass circle: a straight two-point line from a source quark to a target
// quark (locked, with its head and the signed interval as its label), or to the pointer
// while the visitor is still choosing (floating: no head, hidden until the first pointer
// position arrives, and always hidden in the compass edition's scene). It sets itself up as
// it is added: its line, its material, a capsule head and a text label.
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"

namespace museum {

class CompassQuark;

class CompassArrow : public engine::Component {
public:
    enum class ArrowType { Direct = 0, Composition = 1, Generator = 2 };

    ArrowType arrowType = ArrowType::Direct;
    float arcHeight = 0.5f;     // carried, not read: the drawing is straight
    float startWidth = 0.24f, endWidth = 0.24f;
    int bezierPoints = 20;      // carried, not read
    std::shared_ptr<engine::Material> defaultLineMaterial;
    engine::Ref<engine::Transform> arrowHead;
    engine::Ref<engine::TextMesh> intervalLabel;
    float intervalLabelSize = 6;
    bool isFloating = false;

    CompassQuark* sourceLocked() const { return _source.get(); }
    CompassQuark* targetLocked() const { return _target.get(); }
    engine::LineRenderer* line() const { return _lr.get(); }
    engine::Vector3 floatingTarget() const { return _floatingTarget; }
    bool floatingTargetReady() const { return _floatingTargetReady; }
    bool floatingPreviewSuppressed() const { return _suppressFloatingPreview; }
    float intervalLabelScaleMultiplier() const { return _intervalLabelScaleMultiplier; }
    // Set directly, without the clamp of SetIntervalLabelScale (the edition's long scales).
    void setIntervalLabelScaleMultiplier(float f) { _intervalLabelScaleMultiplier = f; }

    void Lock(CompassQuark* source, CompassQuark* target);
    void BeginFloating(CompassQuark* source, const engine::Vector3& circleCenter);
    void SetFloatingTarget(const engine::Vector3& world);
    void Redraw() { UpdateCurve(); }
    void UpdateCurve();
    void UpdateLabel();
    void SetLabelText(const std::string& text);
    void SetColor(const engine::Color& c);
    void SetAlpha(float alpha);
    void SetIntervalLabelScale(float factor) { _intervalLabelScaleMultiplier = factor < 0 ? 0 : factor; }
    static std::string FormatInterval(int fromPc, int toPc);

    void Awake() override;
    void LateUpdate() override;

private:
    void EnsureHead();
    void EnsureLabel();

    engine::Ref<CompassQuark> _source, _target;
    engine::Ref<engine::LineRenderer> _lr;
    engine::Vector3 _floatingTarget{0, 0, 0};
    engine::Vector3 _circleCenter{0, 0, 0};
    bool _floatingTargetReady = false;
    bool _suppressFloatingPreview = false;
    float _intervalLabelScaleMultiplier = 1;
};

const char* EnumName(CompassArrow::ArrowType t);

}  // namespace museum
