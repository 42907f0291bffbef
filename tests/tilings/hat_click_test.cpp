// Clicks on the hat: which of the stacked pieces a ray means, taps through TryClickAt, the
// bridge doing nothing in the phone edition's scene, the camera in use, and when an
// instrument's set of samples is whole.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "hat_fixture.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"

using namespace museum::RizezOvorido;
using engine::Vector3;
using hattest::HatScene;

namespace {

// A ray straight at the vertical plane through `p`, from the viewer's side or from behind.
engine::Ray At(const Vector3& p, bool fromBehind = false) {
    return fromBehind ? engine::Ray({p.x, p.y, 10}, {0, 0, -1}) : engine::Ray({p.x, p.y, -10}, {0, 0, 1});
}

// Solo is off because it would keep only the highest selected level. The spacing is cut loose from
// the depth setting so that the values the test writes to levelSpacing hold.
HatScene::Options TwoLevels() {
    HatScene::Options o;
    o.configureHat = [](HatFactor& hat) {
        hat.soloMode = false;
        hat.levelVisible = {true, true, false, false, false};
        hat.useDepthSliderForSpacing = false;
    };
    return o;
}

}  // namespace

TEST(HatRaycastBridge, StackedInOnePlaneTheTopLevelWinsElseTheNearestHitsLevel) {
    HatScene s(TwoLevels());
    const Vector3 centre = s.Kite(1, 0)->WorldCentre(*s.hat);
    struct Case {
        float spacing;
        bool fromBehind;
        int level;
    };
    // From behind, level I is the nearer one.
    for (Case c : {Case{0.01f, true, 2}, Case{0.0f, true, 2}, Case{0.01f, false, 2}, Case{0.02f, true, 1},
                   Case{0.02f, false, 2}}) {
        s.hat->levelSpacing = c.spacing;
        // Writing the field moves nothing, and no frame runs here, so the pieces are put at the
        // new spacing by hand before the ray is cast.
        s.hat->Rebuild();
        Vector3 point;
        HatClickTarget* t = HatRaycastBridge::Resolve(s.hat, At(centre, c.fromBehind), 80, ~(1 << 2), point);
        ASSERT_NE(t, nullptr) << c.spacing << " " << c.fromBehind;
        EXPECT_EQ(t->level, c.level) << c.spacing << " " << c.fromBehind;
        EXPECT_FALSE(t->IsSegment());
        EXPECT_NEAR(point.x, centre.x, 1e-3f);
    }
    // A level that cannot be clicked is not seen at all.
    s.hat->clicksSuspended = true;
    // Starts away from zero, so the check below proves that a miss writes the zero point.
    // RefreshClickable is not called after suspending, so the result does not wait for the
    // colliders to be switched off.
    Vector3 point{1, 1, 1};
    EXPECT_EQ(HatRaycastBridge::Resolve(s.hat, At(centre), 80, ~(1 << 2), point), nullptr);
    EXPECT_EQ(point, Vector3(0, 0, 0));
}

TEST(HatRaycastBridge, OnTheChosenLevelASideWinsOverItsKiteAndTheLowerOrderWinsATie) {
    HatScene s;
    const std::vector<SegmentDef> defs = HatGeometry::LevelSegments(1);
    const Pt c = HatGeometry::Centers[1];
    // A side's midpoint, just inside the hexagon: its kite lies under it.
    const SegmentDef& d = defs[2];
    // Two hundredths of the way from the side to the centre: with the centre at 0, a midpoint at 1
    // moves to 0.98. The point is then over the kite as well as the side, so there is a real
    // choice to make.
    const Pt mid{(d.a.x + d.b.x) / 2 * 0.98 + c.x * 0.02, (d.a.y + d.b.y) / 2 * 0.98 + c.y * 0.02};
    Vector3 point;
    HatClickTarget* t = HatRaycastBridge::Resolve(s.hat, At(s.hat->WorldPoint(mid.x, mid.y, 1, 0)), 80, ~(1 << 2), point);
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->IsSegment());
    EXPECT_EQ(t->segment->order, d.order);
    // At a corner two sides meet at the same depth: the lower order is returned, whichever
    // way round they come.
    int tested = 0;
    for (const SegmentDef& first : defs)
        for (const SegmentDef& second : defs) {
            // Keeps the ordered pairs where one side ends exactly where the next begins.
            if (!(first.b == second.a)) continue;
            const Pt p{first.b.x * 0.98 + c.x * 0.02, first.b.y * 0.98 + c.y * 0.02};
            t = HatRaycastBridge::Resolve(s.hat, At(s.hat->WorldPoint(p.x, p.y, 1, 0)), 80, ~(1 << 2), point);
            ASSERT_NE(t, nullptr);
            ASSERT_TRUE(t->IsSegment());
            // Going round a closed outline the order has to drop somewhere, so the lower order is
            // met on the second side as well as on the first.
            EXPECT_EQ(t->segment->order, std::min(first.order, second.order)) << first.order << " " << second.order;
            ++tested;
        }
    // Six sides have six joints; the count also keeps the loops from passing without having tested
    // one.
    EXPECT_EQ(tested, 6);
}

TEST(HatRaycastBridge, ATapClicksTheLitPieceItMeansAndNothingElse) {
    HatScene s;
    std::vector<std::pair<HatClickTarget*, Vector3>> clicks;
    // Clicked belongs to the class and outlives this scene, while the handler refers to the local
    // list, so it has to be removed before the test returns.
    const engine::ListenerId id =
        HatClickTarget::Clicked.add([&](HatClickTarget* t, Vector3 p) { clicks.emplace_back(t, p); });
    HatKite* kite = s.Kite(1, 0);
    const Vector3 centre = kite->WorldCentre(*s.hat);
    EXPECT_FALSE(HatRaycastBridge::TryClickAt(engine::Ray({100, 100, -10}, {0, 0, 1})));
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(HatRaycastBridge::TryClickAt(At(centre)));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, kite->ClickTarget());
    EXPECT_NEAR(clicks[0].second.x, centre.x, 1e-3f);
    // A dimmed level and a hidden hat take no tap.
    s.hat->SetLevel(2);
    s.loop.step();
    // From z = -10 this start moves to z = 10, behind the hat, with the ray still pointing away
    // from it: pieces at the back of a ray must not be hit.
    const Vector3 far = At(centre).origin + Vector3(0, 0, 20);
    EXPECT_TRUE(HatRaycastBridge::TryClickAt(At(centre)));
    EXPECT_EQ(clicks.back().first->level, 2);
    EXPECT_FALSE(HatRaycastBridge::TryClickAt(engine::Ray(far, {0, 0, 1})));
    s.root->SetActive(false);
    EXPECT_FALSE(HatRaycastBridge::TryClickAt(At(centre)));
    // The two refused taps raised no event.
    EXPECT_EQ(clicks.size(), 2u);
    HatClickTarget::Clicked.remove(id);
}

TEST(HatRaycastBridge, InThePhoneScenesNameTheBridgeRaisesNothingEachFrame) {
    // Set before the scene is made, so that the screen point worked out below and the ray cast
    // back through it refer to the same size.
    engine::Screen::setSize(640, 360);
    engine::InputDevices::Install();
    HatScene::Options o;
    // The scene's name is all that is changed here to put the bridge into its phone behaviour.
    o.sceneName = "OmbrixRizezOvorido";
    HatScene s(o);
    auto* bridge = s.camera->gameObject()->AddComponent<HatRaycastBridge>();
    int events = 0;
    const engine::ListenerId a = HatClickTarget::Entered.add([&](HatClickTarget*, Vector3) { ++events; });
    const engine::ListenerId b = HatClickTarget::Clicked.add([&](HatClickTarget*, Vector3) { ++events; });
    const Vector3 screen = s.camera->WorldToScreenPoint(s.Kite(1, 0)->WorldCentre(*s.hat));
    // The pointer rests on a kite with the button held for three frames, which would give both a
    // hover and a click if the bridge acted on its own.
    engine::ScriptedInput::MouseMove({screen.x, screen.y});
    engine::ScriptedInput::MouseDown(engine::MouseButton::Left);
    s.loop.step(3);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(bridge->Hovered(), nullptr);
    // A tap still clicks.
    EXPECT_TRUE(HatRaycastBridge::TryClickAt(s.camera->ScreenPointToRay({screen.x, screen.y})));
    // Both handlers add to the same counter, so one event means the click came without an Entered.
    EXPECT_EQ(events, 1);
    // The scripted button and the handlers live outside the scene, so they are put back for the
    // tests that follow.
    engine::ScriptedInput::MouseUp(engine::MouseButton::Left);
    HatClickTarget::Entered.remove(a);
    HatClickTarget::Clicked.remove(b);
}

TEST(HatRaycastBridge, TheCameraInUseIsTheMainOneElseTheDeepestScreenCamera) {
    HatScene s;
    EXPECT_EQ(HatRaycastBridge::UsedCamera(), s.camera);
    auto* low = engine::GameObject::Create("Low")->AddComponent<engine::Camera>();
    low->depth = 1;
    auto* high = engine::GameObject::Create("High")->AddComponent<engine::Camera>();
    high->depth = 2;
    // Ties with the camera before it at depth 2; the one created first is expected to win.
    auto* same = engine::GameObject::Create("Same")->AddComponent<engine::Camera>();
    same->depth = 2;
    s.camera->setEnabled(false);
    EXPECT_EQ(HatRaycastBridge::UsedCamera(), high);
    // One camera drops out through its object and the other through its own switch; either way it
    // no longer counts.
    high->gameObject()->SetActive(false);
    same->setEnabled(false);
    EXPECT_EQ(HatRaycastBridge::UsedCamera(), low);
    low->setEnabled(false);
    EXPECT_EQ(HatRaycastBridge::UsedCamera(), nullptr);
}

TEST(HatClipSet, ASetIsCompleteOnlyWithItsFirstTwelveSamplesAllPresent) {
    auto clip = engine::AudioClip::Create("c", 10, 1, 48000);
    HatClipSet set;
    EXPECT_EQ(set.clips.size(), 12u);
    EXPECT_FALSE(set.Complete());
    for (auto& c : set.clips) c = clip;
    EXPECT_TRUE(set.Complete());
    // A thirteenth, empty slot lies past the twelve that matter and does not spoil the set.
    set.clips.push_back(nullptr);
    EXPECT_TRUE(set.Complete());
    set.clips[11] = nullptr;
    EXPECT_FALSE(set.Complete());
    // This cuts off the empty slot, so the eleven left are all filled, and the set is still too
    // short.
    set.clips.resize(11);
    for (auto& c : set.clips) c = clip;
    EXPECT_FALSE(set.Complete());
}
