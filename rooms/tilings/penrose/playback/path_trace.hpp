#pragma once
// A line drawn in the tiling: the fading trail behind a moving ball (kind `Trail`, made by
// the path player) or the fixed route of a path (kind `Route`, the recorded work's route
// display). A trail can be detached from its ball and left to fade where it is, so that a
// ball that jumps draws no line across the tiling. Each trace has its own material: a copy
// of the template when one is given, else a transparent unlit one named
// "RizezOvoridoPathTrace (runtime)"; it carries the colour unless its shader reads vertex
// colours, and goes with the trace.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

namespace engine {
class GameObject;
class LineRenderer;
class Material;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace museum::RizezOvorido {

class RizezOvoridoTilesController;
class TilingFactor;

class RizezOvoridoPathTrace : public engine::Component {
public:
    enum class Kind : std::int32_t { Route = 0, Trail = 1 };

    // A new object `name` ("PathTrace" when empty) under `parent`, kept at its local
    // placement, with the trace built: width at least 0.001, trail length at least 0.05 s.
    static RizezOvoridoPathTrace* Create(engine::Transform* parent, const std::string& name, Kind kind,
                                         const engine::Color& color, float width, float trailSeconds,
                                         std::shared_ptr<engine::Material> templateMaterial);

    // Nothing when the colour (taken with alpha 1) is within 1e-10 (squared) of the current one.
    void SetColor(const engine::Color& color);
    // Moves a trail's head (nothing for a route or a detached trail); with `teleport` no
    // segment joins the old place to the new one.
    void SetHeadPosition(const engine::Vector3& position, bool teleport);
    void ApplyLive(float width, float trailSeconds);
    // The first `count` points (clamped to 0 .. size) become a route's world positions.
    void SetRoutePoints(std::span<const engine::Vector3> points, int count);
    // Once: the trail stops emitting, moves under `newParent` keeping its world placement and
    // is destroyed after max(lifetimeSeconds, 0.1) s; its points fade meanwhile.
    void Detach(engine::Transform* newParent, float lifetimeSeconds);
    void Dispose();

    // The colour that stands for a ball: its first light's, else its first material's
    // "_BaseColor" or "_Color", else white; always opaque.
    static engine::Color BallColor(const engine::GameObject* carrier);
    // The element's motif centre raised toward the viewer by clamp01(heightFraction) ×
    // heightOffset; the fallback unchanged without tiles or without a centre.
    static engine::Vector3 MotifPoint(const RizezOvoridoTilesController* tiles, const TilingFactor* factor,
                                      const std::string& elementId, float heightOffset, float heightFraction,
                                      const engine::Vector3& fallback);
    static engine::Color Opaque(engine::Color c) {
        c.a = 1;
        return c;
    }

    Kind LineKind() const { return _kind; }
    const engine::Color& TraceColor() const { return _color; }
    bool IsDetached() const { return _detached; }
    float Width() const { return _width; }
    float TrailSeconds() const { return _trailSeconds; }
    engine::LineRenderer* Line() const { return _line; }
    engine::TrailRenderer* TrailRenderer() const { return _trail; }
    const std::shared_ptr<engine::Material>& MaterialInstance() const { return _materialInstance; }

    void OnDestroy() override;

private:
    void Build();
    void MakeMaterialInstance();
    void ApplyColors();

    engine::LineRenderer* _line = nullptr;
    engine::TrailRenderer* _trail = nullptr;
    std::shared_ptr<engine::Material> _materialInstance;
    bool _materialCarriesColor = false;
    Kind _kind = Kind::Route;
    engine::Color _color = engine::Color::white();
    float _width = 0.04f;
    float _trailSeconds = 2;
    std::shared_ptr<engine::Material> _template;
    bool _detached = false;
};

}  // namespace museum::RizezOvorido
