/*
 * Checks the tiling's settings object at two levels. The first tests read values that a bare
 * TilingFactor computes from its fields, with no scene and no frames. The later ones put it in a
 * Room and step the loop at 60 frames a second, because the delayed rebuild and the placing of the
 * observer happen as frames pass. There a test writes a field or makes a request, steps, and then
 * reads the counter, the camera or the captured log.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

using namespace museum::RizezOvorido;
using engine::Color;
using engine::GameObject;

namespace {

// Compares bit patterns, so a difference in the last bit fails, and so does -0 against 0. It
// serves where a colour must come through untouched rather than merely close.
bool Bitwise(const Color& a, const Color& b) {
    return std::bit_cast<std::array<std::uint32_t, 4>>(a) == std::bit_cast<std::array<std::uint32_t, 4>>(b);
}

void ExpectNear(const Color& a, const Color& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

// Counts the debounced rebuilds and when they came.
class RebuildCounter : public engine::Component, public IProjectionRebuildTarget {
public:
    // The unscaled time of each rebuild, in order; its size is the number of rebuilds.
    std::vector<float> at;
    void RebuildForProjectionChange() override { at.push_back(engine::Time::unscaledTime()); }
};

// A room with the settings on one object and a plain camera (no rig).
struct Room {
    engine::TestLoop loop{1.0f / 60};
    // The scene callback fills these pointers during start; counter and camera stay null when the
    // constructor's flags leave them out.
    TilingFactor* factor = nullptr;
    RebuildCounter* counter = nullptr;
    engine::Camera* camera = nullptr;

    explicit Room(bool withCamera = true, bool withTarget = true) {
        loop.start({{"Tiling", [&](engine::Scene&) {
                         GameObject* root = GameObject::Create("PenroseTilesRoot");
                         factor = root->AddComponent<TilingFactor>();
                         if (withTarget) counter = root->AddComponent<RebuildCounter>();
                         if (withCamera) {
                             GameObject* cam = GameObject::Create("Main Camera");
                             cam->setTag("MainCamera");
                             camera = cam->AddComponent<engine::Camera>();
                         }
                     }}});
    }
};

}  // namespace

// The limits are applied on reading: 0 and -3 give 1, 7 gives 4, and values from 1 to 4 pass
// through.
TEST(TilingSettings, TheVoiceCapIsOneToFourAndTheReliefFollowsTheDisplayMode) {
    TilingFactor f;
    for (auto [stored, cap] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{1, 1}, std::pair{2, 2}, std::pair{4, 4},
                               std::pair{7, 4}}) {
        f.maxVoices = stored;
        EXPECT_EQ(f.EffectiveMaxVoices(), cap) << stored;
    }
    f.reliefP = 0.2f;
    EXPECT_FLOAT_EQ(f.EffectiveP(), 0.2f);
    f.invertRelief = true;
    EXPECT_FLOAT_EQ(f.EffectiveP(), -0.2f);
    // The inversion is still on here, so the zero shows that the flat mode wins over both the size
    // and the sign of the relief.
    f.displayMode2D = true;
    EXPECT_FLOAT_EQ(f.EffectiveP(), 0);
}

TEST(TilingSettings, VoiceColoursComeFromTheirHuesWrappedAndWhiteOutsideTheSixVoices) {
    TilingFactor f;
    // Voices are numbered from 1 to 6; 0, 7 and -1 must give white instead of reading past the
    // hues.
    for (int voice : {0, 7, -1}) {
        EXPECT_EQ(f.VoiceLightColor(voice), Color::white()) << voice;
        EXPECT_EQ(f.VoiceTextColor(voice), Color::white()) << voice;
    }
    // Voice 2 is red by default. The light's weaker channels are value * (1 - saturation) = 1 * (1
    // - 0.8) = 0.2; the text colour is fully saturated at value 0.5, so its weaker channels are 0.
    ExpectNear(f.VoiceLightColor(2), Color(1, 0.2f, 0.2f, 1));
    ExpectNear(f.VoiceTextColor(2), Color(0.5f, 0, 0, 1));
    EXPECT_EQ(f.VoiceHue(8), 0);
    TilingFactor wrapped;
    // Hues wrap by whole turns: 1.25 becomes 0.25 and -0.25 becomes 0.75, so voice 1 must match
    // voice 3 and voice 2 must match voice 4.
    wrapped.voiceHue1 = 1.25f;
    wrapped.voiceHue2 = -0.25f;
    wrapped.voiceHue3 = 0.25f;
    wrapped.voiceHue4 = 0.75f;
    ExpectNear(wrapped.VoiceLightColor(1), wrapped.VoiceLightColor(3));
    ExpectNear(wrapped.VoiceLightColor(2), wrapped.VoiceLightColor(4));
    // Saturation and value are held to 0..1 when read.
    wrapped.lightSaturation = 3;
    // A value of -1 is held to 0, which is black at whatever hue and saturation; alpha stays 1.
    wrapped.lightValue = -1;
    EXPECT_EQ(wrapped.VoiceLightColor(1), Color(0, 0, 0, 1));

    // The palette key moves with every input of the colours.
    TilingFactor g;
    // A second default object must give the same key, so the key depends on the settings' values
    // and not on the object.
    const int key = g.VoicePaletteKey();
    EXPECT_EQ(TilingFactor{}.VoicePaletteKey(), key);
    for (const std::function<void(TilingFactor&)>& change :
         std::initializer_list<std::function<void(TilingFactor&)>>{
             [](TilingFactor& t) { t.voiceColorsEnabled = false; }, [](TilingFactor& t) { t.tintFollowerBalls = true; },
             [](TilingFactor& t) { t.voiceHue6 = 0.5f; }, [](TilingFactor& t) { t.textValue = 0.4f; }}) {
        // Each change goes to a fresh default object, so a different key can come from that one
        // field alone.
        TilingFactor changed;
        change(changed);
        EXPECT_NE(changed.VoicePaletteKey(), key);
    }
}

TEST(TilingSettings, HueShiftsAndTheNormalLightenRecolourOnlyTheirMaterials) {
    TilingFactor f;
    const Color base = f.litVioletColor;
    // A shift of 0 must skip the trip through hue and back, which could disturb the last bits; a
    // full turn need only come close.
    EXPECT_TRUE(Bitwise(TilingFactor::ShiftHue(base, 0), base));
    ExpectNear(TilingFactor::ShiftHue(base, 360), base);
    ExpectNear(TilingFactor::ShiftHue(base, -360), base);
    EXPECT_EQ(TilingFactor::ShiftHue(base, 120).a, base.a);
    EXPECT_EQ(TilingFactor::Lighten(base, 0), base);
    EXPECT_EQ(TilingFactor::Lighten(base, -1), base);
    // Each channel moves halfway to 1: 0.2 + 0.8 * 0.5 = 0.6, 0.4 gives 0.7 and 0.6 gives 0.8.
    // Alpha is kept.
    ExpectNear(TilingFactor::Lighten(Color(0.2f, 0.4f, 0.6f, 0.3f), 0.5f), Color(0.6f, 0.7f, 0.8f, 0.3f));
    EXPECT_EQ(TilingFactor::Lighten(Color(0.2f, 0.4f, 0.6f, 0.3f), 3), Color(1, 1, 1, 0.3f));

    auto material = [] { return std::make_shared<engine::Material>("Standard"); };
    f.normalViolet = material();
    f.normalGreen = material();
    f.litViolet = material();
    f.ghostGreen = material();
    f.normalVioletColor = Color(0.5f, 0.1f, 0.6f, 0.8f);
    // A full lighten makes both normal materials white with their own alpha, while the lit and
    // ghost ones keep their stored colours.
    f.normalLighten = 1;
    f.ApplyMaterialColors();   // the empty slots are passed over
    EXPECT_EQ(f.normalViolet->GetColor("_BaseColor"), Color(1, 1, 1, 0.8f));
    EXPECT_EQ(f.normalGreen->GetColor("_BaseColor"), Color(1, 1, 1, 1));
    EXPECT_TRUE(Bitwise(f.litViolet->GetColor("_BaseColor"), f.litVioletColor));
    EXPECT_TRUE(Bitwise(f.ghostGreen->GetColor("_BaseColor"), f.ghostGreenColor));

    // The violet comes back bit for bit from white, so colours are computed from the stored fields
    // and not from what the material last held. Repeated calls therefore do not add up.
    f.normalLighten = 0;
    f.hueShiftGreen = 180;
    f.ApplyMaterialColors();
    EXPECT_TRUE(Bitwise(f.normalViolet->GetColor("_BaseColor"), f.normalVioletColor));
    ExpectNear(f.ghostGreen->GetColor("_BaseColor"), TilingFactor::ShiftHue(f.ghostGreenColor, 180));
    // The reset recolours the materials itself; no ApplyMaterialColors call follows it.
    f.ResetHueGreen();
    EXPECT_EQ(f.hueShiftGreen, 0);
    EXPECT_TRUE(Bitwise(f.ghostGreen->GetColor("_BaseColor"), f.ghostGreenColor));
}

TEST(TilingSettings, RingAUsesRingBsCarrier) {
    using Ring = RizezOvoridoInstrument::Ring;
    TilingFactor f;
    // Addresses are compared: ring A shares ring B's very object, so a change to carrierB reaches
    // both rings.
    EXPECT_EQ(&f.CarrierFor(Ring::A), &f.carrierB);
    EXPECT_EQ(&f.CarrierFor(Ring::B), &f.carrierB);
    EXPECT_EQ(&f.CarrierFor(Ring::C), &f.carrierC);
    EXPECT_EQ(&f.CarrierFor(Ring::D), &f.carrierD);
    f.carrierC.heightOffset = 2;
    f.carrierD.heightOffset = 3;
    f.ResetCarrierDefaults();
    EXPECT_EQ(f.carrierC.heightOffset, 0.25f);
    EXPECT_EQ(f.carrierD.heightOffset, 0.25f);
}

TEST(TilingSettings, TenRequestsATenthApartGiveOneRebuildThreeTenthsAfterTheLast) {
    Room room;
    float last = 0;
    for (int i = 0; i < 10; ++i) {
        room.factor->RequestTileRebuild();
        last = engine::Time::unscaledTime();
        // Six frames are 0.1 s, shorter than the 0.3 s wait, so each new request pushes the
        // rebuild back. After the last one just 0.1 s has passed and nothing may have been rebuilt
        // yet.
        room.loop.step(6);
    }
    EXPECT_TRUE(room.counter->at.empty());
    room.loop.step(30);
    ASSERT_EQ(room.counter->at.size(), 1u);
    // The rebuild falls on the first frame at or after the deadline, so it may be up to one frame
    // late; the next check bars an early one. The extra 1e-4 covers float rounding.
    EXPECT_NEAR(room.counter->at[0], last + 0.3f, 1.0f / 60 + 1e-4f);
    EXPECT_GE(room.counter->at[0], last + 0.3f - 1e-4f);
    // -1 means that no rebuild is pending.
    EXPECT_EQ(room.factor->pendingProjectionRebuildAt, -1);
}

// With no rebuild target on the root, the request must still be cleared once its time comes, or it
// would stay pending.
TEST(TilingSettings, WithoutATilesControllerTheRebuildOnlyClearsTheRequest) {
    Room room(true, false);
    room.factor->RequestTileRebuild();
    room.loop.step(30);
    EXPECT_EQ(room.factor->pendingProjectionRebuildAt, -1);
}

TEST(TilingSettings, AModeChangePlacesTheObserverNextFrameAndChecksOneFrameLater) {
    Room room;
    engine::LogCapture log;
    room.loop.step();   // the first frame places the observer for the default mode
    ASSERT_EQ(room.factor->lastPlacedMode, ProjectionMode::PlaneVertical);
    EXPECT_TRUE(log.contains("[RizezOvoridoObserverPlacement] PlaneVertical: camera target=(0.00, 0.00, -10.00)"));
    // The camera has not moved since it was placed, so the check passes and clears its flag.
    room.loop.step();
    EXPECT_FALSE(room.factor->verifyPlacementNextFrame);

    // The plain field write is enough: the next frame finds that the mode differs from
    // lastPlacedMode.
    room.factor->projectionMode = ProjectionMode::Cylinder;
    room.loop.step();
    EXPECT_EQ(room.factor->lastPlacedMode, ProjectionMode::Cylinder);
    EXPECT_EQ(room.camera->transform()->position(), engine::Vector3(0, 0, -5));
    EXPECT_TRUE(room.factor->verifyPlacementNextFrame);
    // Something moves the camera before the check.
    room.camera->transform()->setPosition({0, -20, -5});
    // The drift is the distance from (0, -20, -5) to the target (0, 0, -5), which is 20. The check
    // warns and leaves the camera where it is.
    room.loop.step();
    EXPECT_FALSE(room.factor->verifyPlacementNextFrame);
    EXPECT_EQ(log.count("[TilingFactor] Observer placement for Cylinder did NOT stick: camera is now (0.00, -20.00, -5.00), "
                        "target was (0.00, 0.00, -5.00) (drift 20)."),
              1);
    room.loop.step(3);
    EXPECT_EQ(log.count("did NOT stick"), 1);

    // A preset's own viewpoint is recorded without a check.
    room.factor->projectionMode = ProjectionMode::Sphere;
    // Recording the mode as placed keeps the next frame from seeing a change, which would move the
    // camera to the sphere's target. False leaves out the later check.
    room.factor->MarkObserverPlaced(ProjectionMode::Sphere, false);
    EXPECT_EQ(room.factor->placementTarget, engine::Vector3(0, -4, 0));
    room.loop.step(3);
    EXPECT_EQ(room.camera->transform()->position(), engine::Vector3(0, -20, -5));
    EXPECT_EQ(log.count("did NOT stick"), 1);
    EXPECT_EQ(log.count("[RizezOvoridoObserverPlacement] Sphere"), 0);
}

// A failed placement leaves lastPlacedMode empty, so the mode still counts as new in the next
// frame: three frames, three messages.
TEST(TilingSettings, WithoutACameraThePlacementIsTriedAgainEveryFrame) {
    Room room(false);
    engine::LogCapture log;
    room.loop.step(3);
    EXPECT_FALSE(room.factor->lastPlacedMode.has_value());
    EXPECT_EQ(log.count("[RizezOvoridoObserverPlacement] PlaneVertical: no user camera found (no XR Origin camera and no "
                        "Camera.main) — observer NOT placed. Target was (0.00, 0.00, -10.00)."),
              3);
}
