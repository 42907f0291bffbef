// The cube-dance room as a visitor meets it: through the hub's door with the background loop
// playing, Play on the room's tab, the whole music video with the follower riding from chord
// to chord as the screen names them, the lift to the sky, and the end; and a favourite of the
// room chosen in the hub's Explore tab.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "hub_fixture.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "rooms/voices/cube_dance_scene.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"
#include "services/favorites/favorites.hpp"
#include "services/music/back_loop_manager.hpp"
#include "support/cube_dance_video.hpp"

using namespace engine;
using namespace museum;

namespace {

class CubeDanceVisit : public hubtest::HubFixture {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
    }
    static Transform* Node(const TimelineEntry& e) {
        const std::string key = HamilMarnetController::GetNodeKey(e);
        GameObject* group = GameObject::Find(key.substr(0, key.find('/')));
        return group ? group->transform()->Find(key.substr(key.find('/') + 1)) : nullptr;
    }
};

}  // namespace

TEST_F(CubeDanceVisit, PlaySilencesTheLoopLiftsTheVisitorOnceAndTheFollowerKeepsStepWithTheScreenToTheEnd) {
    LogCapture log;
    startMuseum();
    loop.step(3);
    ZELMSettings::Instance->SetBackLoopEnabled(true);
    Vodavi::backLoopNr = 1;
    ASSERT_NO_FATAL_FAILURE(WalkThroughDoor(5));
    loop.step(10);
    ASSERT_TRUE(BackLoopManager::Instance());
    EXPECT_TRUE(BackLoopManager::Instance()->IsPlaying()) << "the loop plays in the room";
    auto* c = FindObjectOfType<HamilMarnetController>();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->NodeCount(), 28);
    ASSERT_EQ(c->Timeline().size(), 29u);

    Click("Cube Dance");
    Click("btnPlay");
    EXPECT_TRUE(log.contains("[HamilMarnetController] Play"));
    EXPECT_FALSE(BackLoopManager::Instance()->IsPlaying()) << "the loop falls silent";
    EXPECT_TRUE(MusicState::Shared()->isVideoDrivingAnimation);
    EXPECT_EQ(log.count("[TonTruneSkyTeleporter] Teleported to sky observation position."), 1);
    Transform* rig = GameObject::Find("XR Origin (XR Rig)")->transform();
    EXPECT_NEAR(rig->position().y, kCubeDanceSkyPoint.y, 0.1f) << "lifted to the sky";

    // Every frame at rest between two glides, the follower stands on the chord the screen shows.
    std::set<int> checked;
    int frames = 0, mismatches = 0;
    while (!log.contains("[HamilMarnetController] Stop") && frames < 60 * 70) {
        loop.step();
        ++frames;
        const int shown = cubedancetest::EntryShown(c->renderTexture->written());
        if (shown < 0 || c->Gliding() || !c->followerRoot->activeSelf()) continue;
        ASSERT_LT(shown, 29);
        Transform* node = Node(c->Timeline()[shown]);
        ASSERT_TRUE(node);
        if (Distance(c->followerRoot->transform()->position(), node->position()) > 1e-3f) ++mismatches;
        checked.insert(shown);
        EXPECT_NEAR(rig->position().y, kCubeDanceSkyPoint.y, 0.1f) << "floating while the video plays";
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(checked.size(), 29u) << "every chord of the walk, home to C";
    EXPECT_NEAR(frames / 60.0, 59, 1.0) << "the whole video";
    EXPECT_EQ(log.count("[TonTruneSkyTeleporter] Teleported to sky observation position."), 1);

    // At its end both switches are off and the loop comes back.
    loop.step(2);
    auto* follower = GameObject::FindIncludingInactive("tglFollower")->GetComponent<MyToggle>();
    auto* strip = GameObject::FindIncludingInactive("tglOnStrip")->GetComponent<MyToggle>();
    EXPECT_FALSE(follower->IsOn);
    EXPECT_FALSE(strip->IsOn);
    EXPECT_FALSE(c->followerRoot->activeSelf());
    EXPECT_FALSE(MusicState::Shared()->isVideoDrivingAnimation);
    EXPECT_TRUE(BackLoopManager::Instance()->IsPlaying());
}

TEST_F(CubeDanceVisit, AFavouriteChosenInTheHubSetsBothSwitchesSilentlyAndPlaysOneFrameAfterTheRoomStarts) {
    LogCapture log;
    startMuseum();
    loop.step(3);
    Click("Explore");
    loop.step(2);   // the tab's cards are made when it first shows
    auto* explore = FindObjectOfType<ExploreTabController>();
    ASSERT_TRUE(explore);
    GameObject* card = nullptr;
    for (const auto& go : explore->cards())
        for (ui::TextBase* t : go->GetComponentsInChildren<ui::TextBase>(true))
            if (t->text == "Cube Dance Ride") card = go.get();
    ASSERT_TRUE(card) << explore->cards().size() << " cards";
    Click(card, 1);
    ASSERT_TRUE(loop.runUntil([] { return SceneManager::GetActiveScene().buildIndex() == 5; }, 5));

    // The room is built; its components start in the next frame.
    auto* follower = GameObject::FindIncludingInactive("tglFollower")->GetComponent<MyToggle>();
    auto* strip = GameObject::FindIncludingInactive("tglOnStrip")->GetComponent<MyToggle>();
    int notified = 0;
    follower->onValueChanged.AddListener([&](bool) { ++notified; });
    strip->onValueChanged.AddListener([&](bool) { ++notified; });
    loop.step();
    EXPECT_TRUE(follower->IsOn);
    EXPECT_TRUE(strip->IsOn);
    EXPECT_FALSE(log.contains("[HamilMarnetController] Play"));
    loop.step();
    EXPECT_TRUE(log.contains("[HamilMarnetController] Play")) << "one frame after the room starts";
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(FavoriteManager::Instance()->CurrentFavorite, nullptr);

    // Riding: the follower hides and the visitor travels over it.
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("[HamilMarnetController] Move -> MinorsTrune/P00"); }, 200));
    loop.step(40);
    auto* c = FindObjectOfType<HamilMarnetController>();
    EXPECT_TRUE(HamilMarnetController::OnPath());
    EXPECT_FALSE(c->followerRoot->activeSelf());
    const Vector3 rig = GameObject::Find("XR Origin (XR Rig)")->transform()->position();
    const Vector3 f = c->followerRoot->transform()->position();
    EXPECT_NEAR(rig.x, f.x, 1e-3f);
    EXPECT_NEAR(rig.z, f.z, 1e-3f);
    EXPECT_NEAR(rig.y, kCubeDanceSkyPoint.y, 0.1f);
}
