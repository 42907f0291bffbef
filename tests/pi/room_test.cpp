// The room "13Pi" as the museum builds it: its parts, and balls that really fall through the
// funnel, the throat and the sphere, down the ramp into the collector and out of the room.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "frame/records/pi_ball_tag.hpp"
#include "frame/rig/player_rig.hpp"
#include "pi_fixture.hpp"
#include "rooms/others/pi/pi_structure.hpp"

using namespace engine;
using namespace museum;

TEST(PiRoom, TheSceneHoldsTheNotesTemplatesAnchorsControlsAndTheVisitorOnTheMiddleGallery) {
    pitest::PiRoom room("scene");
    GameManagerPI& gm = *room.gm;
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "13Pi");
    EXPECT_FALSE(gm._isApkScene);
    for (int pc = 0; pc < 12; ++pc) {
        ASSERT_NE(gm.scaleNotes[pc].get(), nullptr) << pc;
        EXPECT_EQ(pitest::StageRoom::Label(gm.scaleNotes[pc].get()), GameManagerPI::noteLetters[pc]);
    }
    EXPECT_EQ(gm.statusTextMode->text(), "Base 7\nDiatonic");
    EXPECT_EQ(gm.modeColors.size(), 5u);
    const auto anchors = gm.SortedAnchors();
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(anchors[k], nullptr);
        EXPECT_NEAR(anchors[k]->position().y, piroom::kGalleryFloors[k], 0.1f);
    }
    EXPECT_EQ(gm.playerRoot->gameObject()->name(), kRigName);
    EXPECT_NEAR(gm.playerRoot->position().y, piroom::kGalleryFloors[1], 0.2f);
    EXPECT_EQ(gm.structureToHide.size(), 3u);
    EXPECT_NE(gm._oscGO.get(), nullptr);
    for (const auto* control : {gm.rainIncreaseButton.get(), gm.rainDecreaseButton.get(), gm.windIncreaseButton.get(),
                                gm.windDecreaseButton.get()})
        EXPECT_NE(control, nullptr);
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 100%   Wind 8");
    EXPECT_EQ(gm.drizzonSliderValueText->text, "100%");
    EXPECT_EQ(gm.drizzonValueBar->Value(), 100);
    // The recap's ring, built on its hidden panel, shows the mode's seven notes only.
    ASSERT_TRUE(gm.miniOstrel && gm.miniOstrel->IsBuilt());
    EXPECT_FALSE(gm.panelRecap->activeSelf());
    int shown = 0;
    for (int pc = 0; pc < 12; ++pc)
        if (GameObject* ball = gm.miniOstrel->GetColorBall(pc)) shown += ball->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 7);
    // The menu's buttons (on the Pi page, hidden until its tab is chosen) reach the manager.
    auto button = [](const std::string& name) -> ui::Button* {
        for (ui::Button* b : FindObjectsOfType<ui::Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    };
    ASSERT_NE(button("Restart"), nullptr);
    button("Restart")->onClick.Invoke();
    EXPECT_TRUE(gm._restartCo.running());
    button("Mode1")->onClick.Invoke();
    EXPECT_EQ(gm.piMode, 1);
    button("GoUp")->onClick.Invoke();
    EXPECT_NEAR(gm.playerRoot->position().y, piroom::kGalleryFloors[2], 0.1f);
    button("Song314")->onClick.Invoke();
    EXPECT_EQ(gm.maxDigits, 314);
}

TEST(PiRoom, ADigitBallFallsThroughTheFunnelAndTheSphereDownTheRampIntoTheCollectorAndOutOfTheRoom) {
    pitest::PiRoom room("fall");
    GameManagerPI& gm = *room.gm;
    gm.drizzonIntensity = 200;
    gm.spawnSpreadXZ = 16;
    // The first digit ball of the run.
    ASSERT_TRUE(room.loop.runUntil([&] { return gm.spawnedCount >= 1; }, 400));
    Ref<GameObject> ball = gm._spawnedBalls.back();
    Ref<PiBallTag> tag = ball->GetComponent<PiBallTag>();
    ASSERT_NE(tag.get(), nullptr);
    bool caught = false;
    bool throat = false, sphere = false, collector = false;
    float lowest = 1e9f;
    for (int frame = 0; frame < 60 * 60 && ball; ++frame) {
        room.loop.step();
        if (!ball) break;
        const Vector3 p = ball->transform()->position();
        const float r = std::hypot(p.x, p.z);
        if (p.y < piroom::kThroatTopY && p.y > piroom::kThroatBottomY) {
            EXPECT_LT(r, piroom::kThroatRadius) << "inside the throat";
            throat = true;
        }
        if (glm::length(p - Vector3(0, piroom::kSphereY, 0)) < piroom::kSphereRadius) sphere = true;
        if (tag && tag->captured && !caught) {
            caught = true;
            // Caught by the sphere (touching it): recorded with its digit, drawn on the recap's ring.
            EXPECT_LT(glm::length(p - Vector3(0, piroom::kSphereY, 0)), piroom::kSphereRadius + piroom::kBallDiameter);
            EXPECT_EQ(gm._digitSequence.at(0), tag->digitChar);
            EXPECT_EQ(gm._noteSequence.at(0), tag->pitchClass);
            EXPECT_TRUE(gm.miniOstrel->IsBuilt());
        }
        if (std::hypot(p.x - piroom::kCollectorX, p.z) < 5 && p.y < 2.5f && p.y > -0.5f) collector = true;
        lowest = std::min(lowest, p.y);
    }
    EXPECT_TRUE(throat);
    EXPECT_TRUE(sphere);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(collector);
    EXPECT_FALSE(ball) << "gone below the floor, lowest " << lowest;
    // Meanwhile the head counted the digits, and no ball was left lying outside the collector.
    EXPECT_GT(gm.spawnedCount, 50);
    EXPECT_GT(gm.RecordedNoteCount(), gm.spawnedCount / 2) << "most balls are caught";
    EXPECT_GT(gm.miniOstrel->PathSegmentCount(), 10);
    EXPECT_EQ(gm.statusText->text().rfind("Drizzon 200%\nDigit #0", 0), 0u) << gm.statusText->text();
    for (const auto& b : gm._spawnedBalls) {
        if (!b) continue;
        const Vector3 p = b->transform()->position();
        const bool resting = p.y > -0.5f && p.y < 2;
        if (resting) {
            EXPECT_LT(std::hypot(p.x - piroom::kCollectorX, p.z), 5.5f) << b->name();
        }
    }
    // The fast replay draws the same melody on the ring again, from its first note, while the
    // balls still falling only flash.
    const int recorded = gm.RecordedNoteCount();
    const int segments = gm.miniOstrel->PathSegmentCount();
    EXPECT_EQ(segments, recorded - 1);
    gm.StartReplayFast();
    EXPECT_EQ(gm.miniOstrel->PathSegmentCount(), 0);
    ASSERT_TRUE(room.loop.runUntil([&] { return !gm.IsReplaying(); }, 60 * 60));
    EXPECT_EQ(gm.RecordedNoteCount(), recorded);
    EXPECT_EQ(gm.miniOstrel->PathSegmentCount(), segments);
}
