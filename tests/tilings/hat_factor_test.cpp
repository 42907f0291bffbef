// The hat's controller: which levels are shown, lit, stacked and clickable; where the flat
// geometry lands on each surface; the debounced rebuild; colours and their hue shift; the
// demo's recording and movement windows; and the hat's raised plane viewpoint.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "hat_fixture.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "support/temp_folder.hpp"

using namespace museum::RizezOvorido;
using engine::Vector3;
using hattest::ExpectNear;
using hattest::HatScene;

namespace {

// The depth of a kite's face toward the viewer on the vertical plane (its outer corner 0).
float FaceZ(const HatKite* kite) { return kite->Mesh()->vertices()[20].z; }

// Entry k - 1 tells whether the group of level k is active. A group can be active without its
// level being selected, as the dimmed levels in solo are.
std::vector<bool> Shown(const HatScene& s) {
    std::vector<bool> out;
    for (int k = 1; k <= 5; ++k) out.push_back(s.Group(k)->activeSelf());
    return out;
}

}  // namespace

TEST(HatFactor, ANewControllerShowsLevelIOnlyInSolo) {
    HatScene s;
    EXPECT_EQ(HatFactor::Active(), s.hat);
    EXPECT_TRUE(s.hat->soloMode);
    EXPECT_EQ(s.hat->currentLevel, 1);
    EXPECT_FALSE(s.hat->allLevels);
    EXPECT_EQ(s.hat->LevelMask(), 1);
    EXPECT_EQ(Shown(s), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_TRUE(s.hat->ClickableLevel(1));
    EXPECT_FALSE(s.hat->ClickableLevel(2));
    // The counts take in the pieces of hidden levels too: they are built from the start and only
    // their groups are switched off.
    EXPECT_EQ(s.hat->Kites().size(), 45u);
    EXPECT_EQ(s.hat->Segments().size(), 74u);
    EXPECT_EQ(s.hat->builtDataVersion, 97);
    // Active() gives the hat only while it is active in the scene, so callers must expect null.
    s.root->SetActive(false);
    EXPECT_EQ(HatFactor::Active(), nullptr);
}

TEST(HatFactor, InSoloTheHighestSelectedLevelIsLitWithTheLowerOnesDimmedBehindIt) {
    HatScene s;
    s.hat->levelVisible = {true, false, true, false, false};
    // levelVisible is a plain field, so a direct write has to be followed by this call, which
    // brings the selection, the current level and the shown groups into line.
    s.hat->SelectionChanged();
    EXPECT_EQ(s.hat->levelVisible, (std::vector<bool>{false, false, true, false, false}));
    EXPECT_EQ(s.hat->currentLevel, 3);
    // Level II was never selected but is shown all the same: in solo the levels below the lit one
    // stand behind it dimmed.
    EXPECT_EQ(Shown(s), (std::vector<bool>{true, true, true, false, false}));
    const float spacing = s.hat->levelSpacing;
    EXPECT_FLOAT_EQ(spacing, 1);   // the tiling settings' hat depth 0.1 times 10
    EXPECT_FLOAT_EQ(s.hat->LevelOffset(1), -2 * 0.15f * spacing);
    EXPECT_FLOAT_EQ(s.hat->LevelOffset(2), -1 * 0.15f * spacing);
    EXPECT_FLOAT_EQ(s.hat->LevelOffset(3), 0);
    // On the vertical plane "toward the viewer" is -z: the dimmed levels stand behind.
    EXPECT_NEAR(FaceZ(s.Kite(1, 0)), 0.3f, 1e-5f);
    EXPECT_NEAR(FaceZ(s.Kite(2, 0)), 0.15f, 1e-5f);
    EXPECT_NEAR(FaceZ(s.Kite(3, 0)), 0, 1e-5f);
    EXPECT_FALSE(s.hat->LevelLit(2));
    EXPECT_TRUE(s.hat->LevelLit(3));
    // The material lists start at 0, so level 2 uses entry 1 and level 3 entry 2.
    EXPECT_EQ(s.Kite(2, 0)->GetComponent<engine::MeshRenderer>()->sharedMaterial(), s.hat->levelFillDim[1]);
    EXPECT_EQ(s.Kite(3, 0)->GetComponent<engine::MeshRenderer>()->sharedMaterial(), s.hat->levelFill[2]);
}

TEST(HatFactor, SelectAllStacksTheLevelsOneSpacingApartTowardTheViewer) {
    HatScene s;
    int changes = 0;
    s.hat->LevelChanged.add([&] { ++changes; });
    s.hat->SelectAll();
    // Five levels change state, yet listeners hear of it once.
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(s.hat->soloMode);
    EXPECT_TRUE(s.hat->allLevels);
    EXPECT_EQ(s.hat->LevelMask(), 31);
    EXPECT_EQ(Shown(s), (std::vector<bool>(5, true)));
    // With solo off the levels are stacked a full spacing apart, counted from level I: (5 - 1) × 1
    // = 4, which toward the viewer is z = -4.
    EXPECT_FLOAT_EQ(s.hat->LevelOffset(5), 4);
    EXPECT_NEAR(FaceZ(s.Kite(5, 0)), -4, 1e-5f);
    for (int k = 1; k <= 5; ++k) EXPECT_TRUE(s.hat->ClickableLevel(k));
    // Solo on again keeps only the highest.
    s.hat->SetSolo(true);
    EXPECT_EQ(s.hat->currentLevel, 5);
    // Only bit 4 is left, for level V; the four levels below stay shown, but dimmed.
    EXPECT_EQ(s.hat->LevelMask(), 16);
    EXPECT_EQ(Shown(s), (std::vector<bool>(5, true)));
    s.hat->SetAllLevels(false);
    EXPECT_TRUE(s.hat->soloMode);
}

TEST(HatFactor, LevelOperationsKeepOneLevelSelectedAndHoldTheirRange) {
    HatScene s;
    // Solo has to be off first, as in solo a toggle replaces the selection instead of adding to
    // it.
    s.hat->SetSolo(false);
    s.hat->ToggleLevel(1);   // the only one: it stays
    EXPECT_EQ(s.hat->LevelMask(), 1);
    s.hat->ToggleLevel(3);
    EXPECT_EQ(s.hat->LevelMask(), 5);
    // With several levels selected the current one is the highest of them.
    EXPECT_EQ(s.hat->currentLevel, 3);
    // The same call that was refused above works now, because level III stays selected.
    s.hat->ToggleLevel(1);
    EXPECT_EQ(s.hat->LevelMask(), 4);
    int changes = 0;
    s.hat->LevelChanged.add([&] { ++changes; });
    // A level outside 1 to 5 is ignored, and without an event.
    s.hat->ToggleLevel(0);
    s.hat->ToggleLevel(6);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(s.hat->LevelMask(), 4);
    // SetLevel, unlike ToggleLevel, pulls its argument into range, so 9 becomes 5 and 0 becomes 1.
    // It also turns solo back on.
    s.hat->SetLevel(9);
    EXPECT_TRUE(s.hat->soloMode);
    EXPECT_EQ(s.hat->currentLevel, 5);
    s.hat->SetLevel(0);
    EXPECT_EQ(s.hat->currentLevel, 1);
    s.hat->ToggleLevel(4);   // in solo: only that one
    EXPECT_EQ(s.hat->LevelMask(), 8);
    s.hat->levelVisible = {false, true};   // of another length: fitted, then normalised
    s.hat->NormalizeLevels();
    EXPECT_EQ(s.hat->levelVisible, (std::vector<bool>{false, true, false, false, false}));
    // An empty selection is not allowed to stand: normalising falls back to level I.
    s.hat->levelVisible.assign(5, false);
    s.hat->NormalizeLevels();
    EXPECT_EQ(s.hat->currentLevel, 1);
    EXPECT_TRUE(s.hat->IsLevelSelected(1));
    EXPECT_FALSE(s.hat->IsLevelSelected(0));
}

TEST(HatFactor, SuspendedClicksLeaveNoLevelClickableAndTheirCollidersOff) {
    HatScene s;
    s.hat->SelectAll();
    // ClickableLevel reads the flag at once, while the colliders keep their state until
    // RefreshClickable passes it on to the pieces.
    s.hat->clicksSuspended = true;
    for (int k = 1; k <= 5; ++k) EXPECT_FALSE(s.hat->ClickableLevel(k));
    s.hat->RefreshClickable();
    for (const auto& k : s.hat->Kites()) EXPECT_FALSE(k->GetComponent<engine::MeshCollider>()->enabled());
    for (const auto& side : s.hat->Segments()) EXPECT_FALSE(side->ClickBox()->enabled());
    s.hat->clicksSuspended = false;
    s.hat->RefreshClickable();
    EXPECT_TRUE(s.Kite(4, 2)->GetComponent<engine::MeshCollider>()->enabled());
    // A second, separate switch: a level is clickable only when clicks are enabled and also not
    // suspended.
    s.hat->clicksEnabled = false;
    EXPECT_FALSE(s.hat->ClickableLevel(4));
}

TEST(HatFactor, AKiteOfALevelThatIsNotClickableKeepsItsColliderOffAndItsMeshStale) {
    HatScene s;
    HatKite* kite = s.Kite(2, 0);
    auto* collider = kite->GetComponent<engine::MeshCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->enabled());
    // The collider is given no mesh until its level first becomes clickable.
    EXPECT_EQ(collider->sharedMesh(), nullptr);
    s.hat->SetLevel(2);
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(collider->sharedMesh(), kite->Mesh());
    // Kept to compare with later: the same count after the reshape shows that the collider still
    // holds the old shape.
    const std::size_t triangles = collider->geometry().triangles.size();
    EXPECT_EQ(triangles, 60u);
    // Back to level I: off again; a reshape (the sphere's grid) is not given to it.
    s.hat->SetLevel(1);
    s.settings->projectionMode = ProjectionMode::Sphere;
    // The kite's own mesh is reshaped here, but its collider is off and is left with the 60
    // triangles of the flat shape.
    s.hat->Rebuild();
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(collider->geometry().triangles.size(), triangles);
    // Switching the collider on hands it the current mesh, so a stale shape is never hit: the
    // count goes from 60 to 432.
    kite->SetClickable(true);
    EXPECT_TRUE(collider->enabled());
    EXPECT_EQ(collider->geometry().triangles.size(), 12u * 36);
}

TEST(HatFactor, ASettingThatShapesThePiecesRebuildsOnce0point3SecondsAfterTheLastChange) {
    HatScene s;
    int rebuilds = 0;
    s.hat->Rebuilt.add([&] { ++rebuilds; });
    // Frames in which no setting changes must not start a rebuild.
    s.loop.step(3);
    EXPECT_EQ(rebuilds, 0);
    s.hat->dimOffset = 0.3f;
    s.loop.step();
    // Zero or more while a rebuild is waiting, negative when there is none.
    EXPECT_GE(s.hat->PendingRebuildAt(), 0);
    s.loop.step(10);
    s.hat->dimOffset = 0.35f;   // pushes it back
    // By the end of this step 26 frames have passed since the first change but only 15 since the
    // second. No rebuild yet means the wait runs from the latest change; six more frames complete
    // it.
    s.loop.step(15);
    EXPECT_EQ(rebuilds, 0);
    s.loop.step(6);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_LT(s.hat->PendingRebuildAt(), 0);
    // The notation and the label size stay out of it: the labels follow them at once.
    HatLabel* note = s.Label(1, HatLabel::Kind::NoteName, 3);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->DisplayText(), "B♭");
    // B♭ and La♯ name the same pitch, so only the spelling changes.
    s.hat->SetNotation(NoteNotation::Latin);
    s.hat->labelSize = 0.4f;
    s.loop.step();
    EXPECT_EQ(note->DisplayText(), "La♯");
    ASSERT_NE(note->TextComponent(), nullptr);
    EXPECT_EQ(note->TextComponent()->text(), "La♯");
    EXPECT_FLOAT_EQ(note->TextComponent()->fontSize, 4);
    // Longer than the whole wait above, so a rebuild set off by the notation or the label size
    // would have shown by now.
    s.loop.step(30);
    EXPECT_EQ(rebuilds, 1);
    // The hat depth of the tiling settings drives the spacing.
    s.settings->hatDepth = 0.2f;
    s.loop.step();
    // Ten times the depth: 0.2 gives a spacing of 2, as 0.1 gave 1.
    EXPECT_FLOAT_EQ(s.hat->levelSpacing, 2);
    // The reset goes to the tiling settings, from which the spacing is taken, and not just to the
    // hat's own field.
    s.hat->ResetSpacing();
    EXPECT_FLOAT_EQ(s.settings->hatDepth, 0.1f);
}

TEST(HatFactor, TheFlatGeometryLandsOnEachSurfaceWithTheHatsOwnSizes) {
    HatScene s;
    Vector3 toward;
    // Vertical plane: flat 1 × 5 × 0.4 × 1 (size) × 1 (plane factor).
    ExpectNear(s.hat->ProjectFlat(1, 1, toward), {2, 2, 0});
    ExpectNear(toward, {0, 0, -1});
    EXPECT_FLOAT_EQ(s.hat->LengthScale(), 0.4f);
    // Handedness mirrors x only. The flag stays on below, where the horizontal plane shows it has
    // no effect there.
    s.settings->planeVerticalFlipHandedness = true;
    ExpectNear(s.hat->ProjectFlat(1, 1, toward), {-2, 2, 0});
    s.settings->projectionMode = ProjectionMode::Plane;
    s.settings->planeScale = 2;
    // 1 × 5 × 0.4 × 2 = 4. On the horizontal plane the flat y becomes z, and the viewer is above.
    ExpectNear(s.hat->ProjectFlat(1, 1, toward), {4, 0, 4});
    ExpectNear(toward, {0, 1, 0});
    EXPECT_FALSE(s.hat->IsCurvedProjection());
    s.settings->projectionMode = ProjectionMode::Sphere;
    EXPECT_TRUE(s.hat->IsCurvedProjection());
    // A curved surface takes the size of 0.4 down to 0.32. The plane scale of 2 is still set but
    // does not enter the length scale here.
    EXPECT_FLOAT_EQ(s.hat->SizeFactor(), 0.32f);
    EXPECT_FLOAT_EQ(s.hat->LengthScale(), 0.32f);
    Vector3 sphereToward;
    const Vector3 onSphere = s.hat->ProjectFlat(2, 0, sphereToward);
    Vector3 rawToward;
    // The hat applies its own size first, 2 × 5 × 0.32 = 3.2, and leaves the rest to the
    // projection the tiles use, so both must agree on the point and on the direction toward the
    // viewer.
    ExpectNear(onSphere, RizezOvoridoProjection::ProjectSphereRaw(2 * 5 * 0.32f, 0, 0, 0, *s.settings, rawToward));
    ExpectNear(sphereToward, rawToward);
    EXPECT_FLOAT_EQ(s.hat->CoveringFit(), 1);
    s.hat->hatFlatScale = 10;
    // Doubling the flat scale halves the fit: 10 × 0.5 gives the same 5 as before.
    EXPECT_FLOAT_EQ(s.hat->CoveringFit(), 0.5f);
    ExpectNear(s.hat->WorldPoint(0, 0, 1, 0.5f), Vector3(0, -0.5f, 0));
}

TEST(HatFactor, WithoutSettingsTheHatLiesFlatAndMirrorsItsX) {
    HatScene s({.withSettings = false});
    s.hat->hatMirrorX = true;
    Vector3 toward;
    // Without settings the flat scale of 5 is applied alone, so 1 becomes 5 and the mirror makes
    // it -5. The size of 0.4 is still reported by SizeFactor but does not enter the length scale,
    // which stays 1.
    ExpectNear(s.hat->ProjectFlat(1, 0, toward), {-5, 0, 0});
    ExpectNear(toward, {0, 1, 0});
    EXPECT_FLOAT_EQ(s.hat->LengthScale(), 1);
    EXPECT_FLOAT_EQ(s.hat->SizeFactor(), 0.4f);
    s.loop.step(3);   // no watching of settings, no failure
    EXPECT_LT(s.hat->PendingRebuildAt(), 0);
}

TEST(HatFactor, MaterialsFollowTheirLevelAndFallBackToTheOlderSharedOnes) {
    HatScene s;
    EXPECT_EQ(s.hat->MaterialFor(ColorRole::HexFill, true, 2), s.hat->levelFill[1]);
    // Level 9 is pulled down to 5, the last entry of the list.
    EXPECT_EQ(s.hat->MaterialFor(ColorRole::KiteEdge, false, 9), s.hat->levelContourDim[4]);
    auto older = std::make_shared<engine::Material>("Standard");
    // The older shared material steps in only where the level's own entry is empty, so both have
    // to be set up: this one filled, entry 3 cleared.
    s.hat->kiteEdgeDim = older;
    s.hat->levelContourDim[3] = nullptr;
    EXPECT_EQ(s.hat->MaterialFor(ColorRole::KiteEdge, false, 4), older);
    // The same entry is empty, but for this role no older material has been set, so the answer is
    // null and callers have to allow for it.
    EXPECT_EQ(s.hat->MaterialFor(ColorRole::HatContour, false, 4), nullptr);
    // There are four instruments, 0 to 3. Past them the material is null, while the colour further
    // down falls back to white.
    EXPECT_EQ(s.hat->InstrumentMaterial(4), nullptr);
    s.hat->instrumentShapeMaterials[2] = nullptr;
    EXPECT_EQ(s.hat->InstrumentShapeMaterial(2), s.hat->instrumentMaterials[2]);
    EXPECT_EQ(s.hat->InstrumentColor(7), engine::Color::white());
    EXPECT_EQ(engine::ToHtmlRGB(s.hat->InstrumentColor(0)), "F2C94C");
    EXPECT_EQ(engine::ToHtmlRGB(s.hat->levelContourColors[4]), "F02020");
    const engine::Color c{0.5f, 0.2f, 1, 0.5f};
    const engine::Color dim = HatFactor::DimOf(c), shape = HatFactor::ShapeOf(c);
    // Dimming takes the red from 0.5 to 0.255 and leaves the alpha alone, so a see-through colour
    // stays as see-through as it was.
    EXPECT_FLOAT_EQ(dim.r, 0.255f);
    EXPECT_FLOAT_EQ(dim.a, 0.5f);
    EXPECT_FLOAT_EQ(shape.b, 0.55f);
}

TEST(HatFactor, AHueShiftBackToZeroWithTheColourFieldsOffRestoresTheFirstSeenColours) {
    HatScene s;
    // Held by the test so that the colour can still be read after the hat has been switched off.
    const std::shared_ptr<engine::Material> fill = s.hat->levelFill[0];
    auto older = std::make_shared<engine::Material>("Standard");
    older->SetColor("_BaseColor", {1, 0, 0, 1});
    // Put in after the hat was built, so its colour is first seen by the next rebuild, and that is
    // the colour to be restored later.
    s.hat->hexOutline = older;
    const engine::Color before = fill->GetColor("_BaseColor");
    s.hat->globalHueShift = 120;
    s.hat->Rebuild();
    EXPECT_NE(fill->GetColor("_BaseColor"), before);
    const engine::Color shiftedOlder = older->GetColor("_BaseColor");
    EXPECT_NEAR(shiftedOlder.g, 1, 1e-4f);   // red turned a third of the way round: green
    s.hat->globalHueShift = 0;
    // With the fields on, the rebuild would write their colours; with them off the colours
    // remembered from the first sight come back, exactly and without the rounding of a shift in
    // reverse.
    s.hat->fieldsDriveMaterialColors = false;
    s.hat->Rebuild();
    EXPECT_EQ(fill->GetColor("_BaseColor"), before);
    EXPECT_EQ(older->GetColor("_BaseColor"), engine::Color(1, 0, 0, 1));
    // Fields on: the field's colour is written, and a disable puts the first-seen one back.
    s.hat->fieldsDriveMaterialColors = true;
    s.hat->levelFillColors[0] = {0, 0, 1, 1};
    s.hat->Rebuild();
    EXPECT_EQ(fill->GetColor("_BaseColor"), engine::Color(0, 0, 1, 1));
    // The materials are shared objects that outlive the hat's use of them, so disabling it has to
    // undo what it wrote.
    s.root->SetActive(false);
    EXPECT_EQ(fill->GetColor("_BaseColor"), before);
}

TEST(HatFactor, ArraysOfAnotherLengthAreFittedToTheDefaults) {
    HatScene s;
    // Entries already there are kept and only the missing ones are filled in, so white stays first
    // and the defaults start at the second.
    s.hat->levelFillColors = {{1, 1, 1, 1}};
    s.hat->instrumentColors.clear();
    s.hat->shepardSets.resize(2);
    s.hat->hatMovementStart = {5};
    s.hat->levelFill.resize(2);
    s.hat->EnsureArrays();
    ASSERT_EQ(s.hat->levelFillColors.size(), 5u);
    EXPECT_EQ(s.hat->levelFillColors[0], engine::Color(1, 1, 1, 1));
    EXPECT_EQ(engine::ToHtmlRGB(s.hat->levelFillColors[1]), "0B6B57");
    EXPECT_EQ(s.hat->instrumentColors.size(), 4u);
    ASSERT_EQ(s.hat->shepardSets.size(), 4u);
    EXPECT_EQ(s.hat->shepardSets[3].name, "Organ (TEMP)");
    // The single 5 survives in front of the default starts of movements 2 to 5.
    EXPECT_EQ(s.hat->hatMovementStart, (std::vector<float>{5, 137, 253, 399, 518}));
    // Only the length is checked here: a list that is too short would make lookups by level run
    // past its end.
    EXPECT_EQ(s.hat->levelFill.size(), 5u);
}

TEST(HatFactor, MovementWindowsFallBackToTheDefaultsWhenTheyAreNoInterval) {
    HatScene s;
    EXPECT_FLOAT_EQ(s.hat->MovementStart(2), 137);
    EXPECT_FLOAT_EQ(s.hat->MovementEnd(2), 250);
    // Movements count from 1 and the lists from 0, so this is movement 2. A start of 300 after an
    // end of 200 is no interval, and both bounds go back to the defaults together: keeping one
    // could pair it with a value that does not fit.
    s.hat->hatMovementStart[1] = 300;
    s.hat->hatMovementEnd[1] = 200;
    EXPECT_FLOAT_EQ(s.hat->MovementStart(2), 137);
    EXPECT_FLOAT_EQ(s.hat->MovementEnd(2), 250);
    s.hat->hatMovementStart[1] = 140;
    s.hat->hatMovementEnd[1] = 260;
    EXPECT_FLOAT_EQ(s.hat->MovementStart(2), 140);
    EXPECT_FLOAT_EQ(s.hat->MovementEnd(2), 260);
    // A negative start reads as 0, and so does a movement number outside 1 to 5.
    s.hat->hatMovementStart[0] = -1;
    EXPECT_FLOAT_EQ(s.hat->MovementStart(1), 0);
    EXPECT_FLOAT_EQ(s.hat->MovementStart(6), 0);
    EXPECT_FLOAT_EQ(s.hat->MovementEnd(0), 0);
}

TEST(HatFactor, OnThePhoneTheRecordingIsNotLoadedWhenThatIsTurnedOff) {
    HatScene phone({.sceneName = HatFactor::PhoneSceneName,
                    .configureHat = [](HatFactor& h) { h.autoLoadMontageOnPhone = false; }});
    // No value means that nothing was tried, as opposed to a text that tells what was loaded or
    // missing.
    EXPECT_EQ(phone.hat->EnsureMontageLoaded(), std::nullopt);
    EXPECT_EQ(phone.hat->hatTimingAll, nullptr);
    EXPECT_EQ(phone.hat->hatMovementRecording, nullptr);
}

TEST(HatFactor, TheRecordingAndTimingLoadFromTheResourcesWhenMissing) {
    HatScene s;
    // Playing from one recording needs the files loaded below, so it is off until then.
    EXPECT_FALSE(s.hat->SingleRecordingMode());
    // The build makes the timing file and the recording; the long recording is streamed, and
    // nothing of it is decoded until it plays.
    EXPECT_EQ(s.hat->EnsureMontageLoaded(),
              "auto-loaded from Resources: recording Chapeau_MontageComplet timing Chapeau_timing");
    ASSERT_NE(s.hat->hatTimingAll, nullptr);
    EXPECT_EQ(s.hat->hatTimingAll->name, "Chapeau_timing");
    ASSERT_NE(s.hat->hatMovementRecording, nullptr);
    EXPECT_TRUE(s.hat->hatMovementRecording->streamed());
    EXPECT_EQ(s.hat->hatMovementRecording->loadState(), engine::AudioDataLoadState::Unloaded);
    // The length is known although no audio has been decoded yet.
    EXPECT_GE(s.hat->hatMovementRecording->length(), 638.0f);
    EXPECT_TRUE(s.hat->SingleRecordingMode());
    // Nothing is missing any more, so a second call does nothing and can be repeated freely.
    EXPECT_EQ(s.hat->EnsureMontageLoaded(), std::nullopt);
    // Only the missing half is fetched again; the recording already there is kept and not named in
    // the message.
    s.hat->hatTimingAll = nullptr;
    EXPECT_EQ(s.hat->EnsureMontageLoaded(), "auto-loaded from Resources: timing Chapeau_timing");
    s.hat->hatTimingAll = nullptr;
    // The general switch wins even though the timing is missing at this point.
    s.hat->autoLoadMontageComplet = false;
    EXPECT_EQ(s.hat->EnsureMontageLoaded(), std::nullopt);
    // Where the resources have neither, both are named missing.
    TempFolder empty;
    engine::Resources::setRoots({empty.path.string()});
    s.hat->autoLoadMontageComplet = true;
    // The timing is still null from the step before, so clearing the recording leaves both to be
    // looked for in the empty folder.
    s.hat->hatMovementRecording = nullptr;
    EXPECT_EQ(s.hat->EnsureMontageLoaded(),
              "auto-load failed (Resources/RizezOvorido/Hat/Chapeau_MontageComplet.mp3: MISSING, "
              "Resources/RizezOvorido/Hat/Chapeau_timing.csv: MISSING) — old per-movement demo used");
    // The roots are shared by the whole program; left on the temporary folder, they would hide the
    // resources from the tests that follow.
    engine::Resources::resetRoots();
}

TEST(HatFactor, PiecesOfAnotherDataVersionAreReportedAndUsed) {
    // Has to exist before the scene, because the message is logged while the hat is being set up.
    engine::LogCapture log;
    HatScene s({.configureHat = [](HatFactor& h) { h.builtDataVersion = 96; }});
    EXPECT_TRUE(log.contains(
        "[HatFactor] The Hat objects were built with data version 96, this code is version 97: run ZELM/RizezOvorido/Hat: Build Hat (Level III notes, Level IV sides and the labels changed in Phase 63)."));
    // The mismatch is only reported: the pieces still get their meshes.
    EXPECT_NE(s.Kite(1, 0)->Mesh(), nullptr);
}

TEST(HatClipSet, IsCompleteOnlyWithAllTwelveSamples) {
    HatClipSet set;
    EXPECT_EQ(set.clips.size(), 12u);
    EXPECT_FALSE(set.Complete());
    // Each slot gets a clip of its own, and from here on emptying one slot or dropping one is
    // enough to make the set incomplete.
    for (auto& clip : set.clips) clip = engine::AudioClip::Create("note", 48, 1, 48000);
    EXPECT_TRUE(set.Complete());
    set.clips[11] = nullptr;
    EXPECT_FALSE(set.Complete());
    set.clips.resize(11);
    EXPECT_FALSE(set.Complete());
    const std::vector<HatClipSet> sets = HatFactor::DefaultShepardSets();
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].name, "Harp");
    EXPECT_EQ(sets[2].name, "Brevan");
    // The default sets come with names only; their samples have to be supplied.
    EXPECT_FALSE(sets[1].Complete());
}

TEST(HatFactor, TheHatsRaisedPlaneViewpointPlacesTheCameraWhileTheHatIsShown) {
    HatScene s;
    s.settings->projectionMode = ProjectionMode::Plane;
    ASSERT_TRUE(RizezOvoridoObserverPlacement::PlaceObserverForMode(s.settings, ProjectionMode::Plane));
    // 8.66 / tan 60° is 5, so the camera stands 8.66 up and 5 back, 10 units from the origin.
    // Tilted 60 degrees down, it looks straight at the origin.
    ExpectNear(s.camera->transform()->position(), {0, 8.66f, -8.66f / std::tan(60 * engine::Mathf::Deg2Rad)});
    EXPECT_NEAR(s.camera->transform()->eulerAngles().x, 60, 1e-3f);
    // With the hat hidden, the same call with the same settings uses the ordinary place for the
    // plane, one unit above the origin.
    s.root->SetActive(false);
    ASSERT_TRUE(RizezOvoridoObserverPlacement::PlaceObserverForMode(s.settings, ProjectionMode::Plane));
    ExpectNear(s.camera->transform()->position(), {0, 1, 0});
}
