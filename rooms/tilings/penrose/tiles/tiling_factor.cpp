/*
 * Turns the stored tiling settings into the values the rest of the room uses: signed relief, voice
 * limits and colours, tile material colours and ring carriers. Colours are pushed to the materials
 * on enable and again after a hue reset, from the stored base colours. Update drives the timed
 * work: it places the observer until the recorded mode matches the current one, checks that pose
 * once in a later frame, and runs a postponed tile rebuild when its deadline passes.
 */
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

#include <bit>
#include <cmath>
#include <limits>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"

namespace museum::RizezOvorido {

std::string EnumName(ProjectionMode mode) {
    switch (mode) {
        case ProjectionMode::Plane: return "Plane";
        case ProjectionMode::Cylinder: return "Cylinder";
        case ProjectionMode::Sphere: return "Sphere";
        case ProjectionMode::PlaneVertical: return "PlaneVertical";
    }
    // A value outside the enumeration comes out as its number instead of an empty name.
    return std::to_string(static_cast<int>(mode));
}

std::string EnumName(RandomSyncMode mode) {
    switch (mode) {
        case RandomSyncMode::Step: return "Step";
        case RandomSyncMode::TourStart: return "TourStart";
    }
    return std::to_string(static_cast<int>(mode));
}

// Flat display wins over inversion: with reliefP 0.5 and invertRelief set the result is -0.5, but
// 0 in 2D mode.
float TilingFactor::EffectiveP() const {
    if (displayMode2D) return 0;
    return invertRelief ? -reliefP : reliefP;
}

// At least one voice stays available, even when the setting is zero or negative.
int TilingFactor::EffectiveMaxVoices() const { return engine::Mathf::Clamp(maxVoices, 1, InteractiveVoicesCap); }

float TilingFactor::VoiceHue(int voice) const {
    switch (voice) {
        case 1: return voiceHue1;
        case 2: return voiceHue2;
        case 3: return voiceHue3;
        case 4: return voiceHue4;
        case 5: return voiceHue5;
        case 6: return voiceHue6;
        default: return 0;
    }
}

namespace {
// The hue wraps around the colour circle, so 1.25 becomes 0.25 and -0.25 becomes 0.75, while
// saturation and value are clamped.
engine::Color VoiceColor(float hue, float saturation, float value) {
    const float h = hue - std::floor(hue);
    return engine::Color::HSVToRGB(h, engine::Mathf::Clamp01(saturation), engine::Mathf::Clamp01(value));
}
// Voices count from 1. Without this test an unknown voice would take VoiceHue's fallback of 0,
// which is red, instead of white.
bool IsVoice(int voice) { return voice >= 1 && voice <= TilingFactor::VoiceColorCount; }
}  // namespace

engine::Color TilingFactor::VoiceLightColor(int voice) const {
    return IsVoice(voice) ? VoiceColor(VoiceHue(voice), lightSaturation, lightValue) : engine::Color::white();
}

engine::Color TilingFactor::VoiceTextColor(int voice) const {
    return IsVoice(voice) ? VoiceColor(VoiceHue(voice), textSaturation, textValue) : engine::Color::white();
}

// Folds the palette settings into one number, so a caller can compare keys instead of ten floats.
// The exact float bits go in, so even a tiny change counts; unsigned arithmetic lets the product
// wrap without undefined behaviour.
int TilingFactor::VoicePaletteKey() const {
    std::uint32_t key = voiceColorsEnabled ? 17u : 3u;
    key = key * 31u + (tintFollowerBalls ? 1u : 0u);
    for (float v : {voiceHue1, voiceHue2, voiceHue3, voiceHue4, voiceHue5, voiceHue6, lightSaturation, lightValue,
                    textSaturation, textValue})
        key = key * 31u + std::bit_cast<std::uint32_t>(v);
    return std::bit_cast<int>(key);
}

// Returns a reference into the settings, so writes through it change them; rings other than C and
// D share carrier B.
RingCarrier& TilingFactor::CarrierFor(RizezOvoridoInstrument::Ring ring) {
    using Ring = RizezOvoridoInstrument::Ring;
    if (ring == Ring::D) return carrierD;
    if (ring == Ring::C) return carrierC;
    return carrierB;
}

void TilingFactor::ResetCarrierDefaults() {
    carrierB.heightOffset = carrierC.heightOffset = carrierD.heightOffset = DefaultHeightOffset;
}

// Each request moves the deadline back, so a burst of changes ends in one rebuild after the last.
// Unscaled time keeps it running while the game's time is paused.
void TilingFactor::RequestTileRebuild() {
    pendingProjectionRebuildAt = engine::Time::unscaledTime() + ProjectionRebuildDebounceSeconds;
}

// Recording the mode stops Update from placing the observer again. The rotation is discarded
// because the later drift check compares positions.
void TilingFactor::MarkObserverPlaced(ProjectionMode mode, bool verify) {
    lastPlacedMode = mode;
    engine::Quaternion rotation;
    RizezOvoridoObserverPlacement::TryComputeDefaultPose(mode, placementTarget, rotation);
    verifyPlacementNextFrame = verify;
}

// A hue of 0.9 shifted by 72 degrees gives 1.1 and wraps to 0.1. Alpha is put back at the end
// because HSV does not carry it.
engine::Color TilingFactor::ShiftHue(const engine::Color& baseColor, float degrees) {
    if (std::fabs(degrees) <= std::numeric_limits<float>::epsilon()) return baseColor;
    float h, s, v;
    engine::Color::RGBToHSV(baseColor, h, s, v);
    h += degrees / 360.0f;
    h = engine::Mathf::Clamp01(h - std::floor(h));
    return engine::Color::HSVToRGB(h, s, v).withAlpha(baseColor.a);
}

engine::Color TilingFactor::Lighten(const engine::Color& c, float amount) {
    if (amount <= 0) return c;
    amount = std::min(amount, 1.0f);
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

void TilingFactor::Apply(const MaterialSlot& mat, const engine::Color& color) {
    if (mat) mat->SetColor("_BaseColor", color);
}

void TilingFactor::ApplyMaterialColors() {
    struct State { MaterialSlot* violet; MaterialSlot* green; engine::Color* violetColor; engine::Color* greenColor; };
    const State states[] = {
        {&normalViolet, &normalGreen, &normalVioletColor, &normalGreenColor},
        {&litViolet, &litGreen, &litVioletColor, &litGreenColor},
        {&selectedViolet, &selectedGreen, &selectedVioletColor, &selectedGreenColor},
        {&backViolet, &backGreen, &backVioletColor, &backGreenColor},
        {&flashViolet, &flashGreen, &flashVioletColor, &flashGreenColor},
        {&pendingViolet, &pendingGreen, &pendingVioletColor, &pendingGreenColor},
        {&ghostViolet, &ghostGreen, &ghostVioletColor, &ghostGreenColor},
    };
    // Starting from the stored colours, not the materials' present ones, keeps repeated calls from
    // adding up the shift.
    for (const State& s : states) {
        // The row is recognised by the address of its slot, so the normal pair alone is lightened,
        // after its hue shift.
        const bool normal = s.violet == &normalViolet;
        engine::Color violet = ShiftHue(*s.violetColor, hueShiftViolet);
        engine::Color green = ShiftHue(*s.greenColor, hueShiftGreen);
        if (normal) {
            violet = Lighten(violet, normalLighten);
            green = Lighten(green, normalLighten);
        }
        Apply(*s.violet, violet);
        Apply(*s.green, green);
    }
}

void TilingFactor::ResetHueViolet() {
    hueShiftViolet = 0;
    ApplyMaterialColors();
}

void TilingFactor::ResetHueGreen() {
    hueShiftGreen = 0;
    ApplyMaterialColors();
}

void TilingFactor::OnEnable() { ApplyMaterialColors(); }

void TilingFactor::Update() {
    if (!lastPlacedMode || projectionMode != *lastPlacedMode) {
        // On success the placement records the mode; a failure is tried again next frame.
        RizezOvoridoObserverPlacement::PlaceObserverForMode(this, projectionMode);
    } else if (verifyPlacementNextFrame) {
        // Cleared before the check, so one placement is verified once, whether or not a camera is
        // found.
        verifyPlacementNextFrame = false;
        engine::Camera* cam = RizezOvoridoObserverPlacement::FindUserCamera(RizezOvoridoObserverPlacement::FindRig());
        if (cam) {
            const engine::Vector3 now = cam->transform()->position();
            const float drift = engine::Distance(now, placementTarget);
            if (drift > MaxPlacementDrift)
                engine::Debug::LogWarning(engine::Format(
                    "[TilingFactor] Observer placement for {0} did NOT stick: camera is now {1}, target was {2} (drift {3:G4}). Another script moved the rig — check BaseVRLocomotion.HandleRespawn (rig Y < respawnY) / HandleBoundaries (|x|,|z| > boundary), or a held movement key.",
                    *lastPlacedMode, now, placementTarget, drift));
        }
    }
    if (pendingProjectionRebuildAt >= 0 && engine::Time::unscaledTime() >= pendingProjectionRebuildAt) {
        // Back to -1, meaning nothing is pending, before the call, so a request made during the
        // rebuild is kept.
        pendingProjectionRebuildAt = -1;
        if (auto* target = GetComponent<IProjectionRebuildTarget>()) target->RebuildForProjectionChange();
    }
}

}  // namespace museum::RizezOvorido
