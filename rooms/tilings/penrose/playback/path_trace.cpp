/*
 * Draws either a trail that follows a moving head or a route line through given points, on a game
 * object and a material of its own. Create stores the settings and then builds the one renderer
 * that the kind asks for, so the later setters test which renderer exists and pass over the other.
 * Colour reaches the screen through the vertices or through the material, decided once when the
 * material is made. A trail ends by Detach, which lets it fade where it is, or by Dispose, which
 * removes it without a fade. Two static helpers supply a ball's colour and the point over a tile's
 * motif.
 */
#include "rooms/tilings/penrose/playback/path_trace.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace museum::RizezOvorido {

using engine::Color;
using engine::Vector3;

namespace {

constexpr float kMinWidth = 0.001f;
// The floor for a trail's time both at creation and in live changes, so zero or a negative setting
// still gives 0.05 seconds.
constexpr float kMinTrailSeconds = 0.05f;
constexpr float kMinLifetime = 0.1f;

// The four shader roles, in the order they are tried: the unlit particle shader, the sprite
// shader, the plain unlit transparent shader and the built-in unlit colour shader.
constexpr const char* kShaderRoles[] = {"Particles/Unlit", "Sprites/Default", "Unlit/Transparent", "Unlit/Color"};

float DistanceSq(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

}  // namespace

RizezOvoridoPathTrace* RizezOvoridoPathTrace::Create(engine::Transform* parent, const std::string& name, Kind kind,
                                                     const Color& color, float width, float trailSeconds,
                                                     std::shared_ptr<engine::Material> templateMaterial) {
    engine::GameObject* go = engine::GameObject::Create(name.empty() ? "PathTrace" : name);
    // With false the new object takes its place relative to the parent instead of keeping its
    // world position.
    if (parent) go->transform()->SetParent(parent, false);
    auto* trace = go->AddComponent<RizezOvoridoPathTrace>();
    trace->_kind = kind;
    trace->_color = Opaque(color);
    trace->_width = std::max(width, kMinWidth);
    trace->_trailSeconds = std::max(trailSeconds, kMinTrailSeconds);
    trace->_template = std::move(templateMaterial);
    // Build comes last because it reads the kind, colour, width, trail time and template stored
    // above.
    trace->Build();
    return trace;
}

void RizezOvoridoPathTrace::MakeMaterialInstance() {
    if (_template) {
        // A copy, since ApplyColors writes into the material and would otherwise recolour
        // everything else that shares the template.
        _materialInstance = std::make_shared<engine::Material>(*_template);
        _materialInstance->setName(_template->name() + " (path trace copy)");
    } else {
        const engine::Shader* shader = nullptr;
        // The first role found wins; if none is found the shader stays null, and the name test
        // below then works on an empty string.
        for (const char* role : kShaderRoles)
            if ((shader = engine::Shader::Find(role))) break;
        _materialInstance = std::make_shared<engine::Material>(shader);
        _materialInstance->setName("RizezOvoridoPathTrace (runtime)");
        engine::Material& m = *_materialInstance;
        auto setIfPresent = [&m](const char* property, float value) {
            if (m.HasProperty(property)) m.SetFloat(property, value);
        };
        // The candidate shaders need not share these properties, so each is set only where it
        // exists. Alpha blending is what lets the trail's falling alpha show as a fade.
        setIfPresent("_Surface", 1);
        setIfPresent("_Blend", 0);
        setIfPresent("_SrcBlend", static_cast<float>(engine::BlendMode::SrcAlpha));
        setIfPresent("_DstBlend", static_cast<float>(engine::BlendMode::OneMinusSrcAlpha));
        setIfPresent("_ZWrite", 0);
        m.EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
        m.setRenderQueue(engine::RenderQueue::Transparent);
    }
    const std::string& shaderName = _materialInstance->shader() ? _materialInstance->shader()->name() : std::string();
    const bool readsVertexColors =
        shaderName.find("Particles") != std::string::npos || shaderName.find("Sprites") != std::string::npos;
    // Any shader without "Particles" or "Sprites" in its name is taken to ignore vertex colours, a
    // template's shader included.
    _materialCarriesColor = !readsVertexColors;
}

void RizezOvoridoPathTrace::Build() {
    MakeMaterialInstance();
    engine::GameObject* go = gameObject();
    if (_kind == Kind::Trail) {
        auto* trail = go->AddComponent<engine::TrailRenderer>();
        trail->time = _trailSeconds;
        trail->minVertexDistance = 0.01f;
        // The object must outlive a trail that stands still; its end is left to Detach or Dispose.
        trail->autodestruct = false;
        trail->emitting = true;
        trail->alignment = engine::LineAlignment::View;
        trail->textureMode = engine::LineTextureMode::Stretch;
        trail->numCapVertices = 4;
        trail->numCornerVertices = 4;
        trail->shadowCastingMode = engine::ShadowCastingMode::Off;
        trail->receiveShadows = false;
        trail->setSharedMaterial(_materialInstance);
        trail->setStartWidth(_width);
        trail->setEndWidth(_width * 0.25f);
        // One above the route's 0, so that a trail is drawn over a route line.
        trail->sortingOrder = 1;
        _trail = trail;
    } else {
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->useWorldSpace = true;
        line->loop = false;
        // Nothing is drawn until SetRoutePoints delivers points.
        line->setPositionCount(0);
        line->alignment = engine::LineAlignment::View;
        line->textureMode = engine::LineTextureMode::Stretch;
        line->numCapVertices = 4;
        line->numCornerVertices = 4;
        line->shadowCastingMode = engine::ShadowCastingMode::Off;
        line->receiveShadows = false;
        line->setSharedMaterial(_materialInstance);
        line->widthMultiplier = _width;
        line->sortingOrder = 0;
        _line = line;
    }
    ApplyColors();
}

void RizezOvoridoPathTrace::ApplyColors() {
    // Exactly one side carries the colour and the other stays white. Where a shader multiplies the
    // two, a grey of 0.5 on both sides would come out as 0.25.
    const Color vertex = _materialCarriesColor ? Color::white() : _color;
    const Color material = _materialCarriesColor ? _color : Color::white();
    if (_materialInstance) {
        // "_BaseColor" and "_Color" are one slot of our materials.
        if (_materialInstance->HasProperty("_BaseColor") || _materialInstance->HasProperty("_Color"))
            _materialInstance->SetColor("_BaseColor", material);
    }
    if (_line) {
        _line->setStartColor(vertex);
        _line->setEndColor(vertex);
    }
    if (_trail) {
        // The colour is constant along the trail and only alpha falls: 1 at the head, 0.6 at 0.4
        // of the length, 0 at the tail. Halfway to the middle key, at 0.2, it is about 0.8.
        _trail->colorGradient.SetKeys({{vertex, 0}, {vertex, 1}}, {{1, 0}, {0.6f, 0.4f}, {0, 1}});
    }
}

void RizezOvoridoPathTrace::SetColor(const Color& color) {
    const Color c = Opaque(color);
    // The stored colour is left alone on a skipped change, so many tiny steps still add up until
    // they pass the threshold. A step of 0.004 in one channel gives 0.000016 and is applied.
    if (DistanceSq(c, _color) < 1e-10f) return;
    _color = c;
    ApplyColors();
}

void RizezOvoridoPathTrace::SetHeadPosition(const Vector3& position, bool teleport) {
    if (!_trail || _detached) return;
    if (teleport) {
        // Emission is off during the move and the old points are cleared before it resumes;
        // otherwise a streak would join the old place to the new one.
        _trail->emitting = false;
        transform()->setPosition(position);
        _trail->Clear();
        _trail->emitting = true;
        return;
    }
    transform()->setPosition(position);
}

void RizezOvoridoPathTrace::ApplyLive(float width, float trailSeconds) {
    _width = std::max(width, kMinWidth);
    if (_line) _line->widthMultiplier = _width;
    if (_trail) {
        const float length = std::max(trailSeconds, kMinTrailSeconds);
        // The tolerance is relative: at 2 seconds, differences up to 0.000002 are ignored. The
        // tiny floor keeps the product above zero for a time of 0.
        if (std::abs(length - _trail->time) > 1e-6f * std::max(std::abs(_trail->time), 1e-30f)) {
            _trail->time = length;
            _trailSeconds = length;
        }
        _trail->setStartWidth(_width);
        _trail->setEndWidth(_width * 0.25f);
    }
}

void RizezOvoridoPathTrace::SetRoutePoints(std::span<const Vector3> points, int count) {
    if (!_line || points.data() == nullptr) return;
    // The count may be smaller than the buffer, so a caller can reuse a large one. A count of 10
    // with 4 points draws 4, and 0 empties the line, whereas a null buffer leaves the old line
    // standing.
    const int n = std::clamp(count, 0, static_cast<int>(points.size()));
    if (_line->positionCount() != n) _line->setPositionCount(n);
    for (int i = 0; i < n; ++i) _line->SetPosition(i, points[static_cast<std::size_t>(i)]);
}

void RizezOvoridoPathTrace::Detach(engine::Transform* newParent, float lifetimeSeconds) {
    // A second call changes neither the parent nor the lifetime already running.
    if (_detached) return;
    _detached = true;
    if (_trail) _trail->emitting = false;
    // World position is kept, so the fading trail does not jump, and it no longer depends on the
    // old parent's life.
    transform()->SetParent(newParent, true);
    engine::Destroy(gameObject(), std::max(lifetimeSeconds, kMinLifetime));
}

void RizezOvoridoPathTrace::Dispose() { engine::Destroy(gameObject()); }

void RizezOvoridoPathTrace::OnDestroy() {
    // The renderers let go of the material before this object drops its own reference; the
    // template is not touched.
    if (_line) _line->setSharedMaterial(nullptr);
    if (_trail) _trail->setSharedMaterial(nullptr);
    _materialInstance.reset();
}

Color RizezOvoridoPathTrace::BallColor(const engine::GameObject* carrier) {
    if (!carrier) return Color::white();
    // A light takes precedence over the renderers' materials.
    if (const engine::Light* light = carrier->GetComponentInChildren<engine::Light>(true)) return Opaque(light->color);
    for (const engine::Renderer* r : carrier->GetComponentsInChildren<engine::Renderer>(true)) {
        const std::shared_ptr<engine::Material> m = r->sharedMaterial();
        if (!m) continue;
        if (m->HasProperty("_BaseColor")) return Opaque(m->GetColor("_BaseColor"));
        if (m->HasProperty("_Color")) return Opaque(m->GetColor("_Color"));
        // The first renderer that has a material decides: if it offers neither property, later
        // renderers are not asked and the result is white.
        break;
    }
    return Color::white();
}

Vector3 RizezOvoridoPathTrace::MotifPoint(const RizezOvoridoTilesController* tiles, const TilingFactor* factor,
                                          const std::string& elementId, float heightOffset, float heightFraction,
                                          const Vector3& fallback) {
    Vector3 centre;
    if (!tiles || !tiles->TryGetMotifCenter(elementId, centre)) return fallback;
    const Vector3 up = RizezOvoridoProjection::GetTowardUser(centre, factor);
    // The fraction is limited to 0 to 1 but the offset is not: an offset of 0.04 at 0.5 lifts the
    // point by 0.02, and a fraction of 1.5 counts as 1.
    return centre + up * (std::clamp(heightFraction, 0.0f, 1.0f) * heightOffset);
}

}  // namespace museum::RizezOvorido
