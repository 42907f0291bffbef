// The catching sphere: a caught ball flashes its node, sounds and is recorded, once.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "frame/records/pi_ball_tag.hpp"
#include "pi_fixture.hpp"
#include "rooms/others/pi/ostrel_sphere_trigger.hpp"
#include "services/music/shepard_tone_player.hpp"

using namespace engine;
using namespace museum;
using pitest::StageRoom;

namespace {

struct Sphere {
    OstrelSphereTrigger* trigger = nullptr;
    ShepardTonePlayer* piano = nullptr;
};

pitest::StageOptions WithSphere(Sphere& s) {
    pitest::StageOptions o;
    o.extra = [&s](GameManagerPI&, pitest::Stage&) {
        GameObject* sphere = GameObject::Create("CatchingSphere");
        sphere->AddComponent<SphereCollider>()->setIsTrigger(true);
        s.trigger = sphere->AddComponent<OstrelSphereTrigger>();
        for (int pc = 0; pc < 12; ++pc) {
            // A node with its renderer one level down, as the room builds them.
            GameObject* node = GameObject::Create("Node", sphere->transform());
            pitest::LabelledBall("NodeBall", node->transform(), Color(0.1f, 0.1f, 0.1f, 1), {});
            s.trigger->nodes[pc] = node->transform();
        }
        s.piano = GameObject::Create("ShepardTonePlayer")->AddComponent<ShepardTonePlayer>();
        for (int pc = 0; pc < 12; ++pc) {
            auto clip = AudioClip::Create("note" + std::to_string(pc), 4800, 1, 48000);
            std::vector<float> data(4800, 0.2f);
            clip->SetData(data.data(), data.size(), 0);
            s.piano->pianoClips[pc] = clip;
        }
    };
    return o;
}

// A ball as the rain drops it: a collider under a tagged object.
Collider* Ball(int pc, const Color& c, int run, bool tagged = true) {
    GameObject* ball = GameObject::Create("Ball");
    if (tagged) {
        auto* tag = ball->AddComponent<PiBallTag>();
        tag->pitchClass = pc;
        tag->color = c;
        tag->digitChar = std::to_string(pc);
        tag->run = run;
    }
    GameObject* shape = GameObject::Create("Shape", ball->transform());
    return shape->AddComponent<SphereCollider>();
}

// The loudest sample the mix has had since the last call (the notes are 0.1 s at one level).
float Loudest() {
    float m = 0;
    for (float v : AudioSystem::Get().TakeCapture()) m = std::max(m, std::fabs(v));
    AudioSystem::Get().StartCapture();
    return m;
}

Color NodeColour(const Sphere& s, int pc) { return s.trigger->_nodeRenderers[pc]->material()->color(); }

}  // namespace

TEST(PiSphere, ACaughtBallFlashesItsNodeSoundsAndIsRecordedOnceAndOnlyFlashesDuringAReplay) {
    Sphere s;
    StageRoom room("sphere", false, WithSphere(s));
    GameManagerPI& gm = *room.gm;
    EXPECT_EQ(s.trigger->gameManager.get(), &gm) << "found in the scene";
    const Color base = NodeColour(s, 4);
    Loudest();
    s.trigger->OnTriggerEnter(Ball(4, Color(1, 0, 0, 1), gm._run));
    room.loop.step(2);
    const float one = Loudest();
    EXPECT_GT(one, 0.05f) << "the piano sounds";
    room.loop.runFor(0.2);
    Collider* ball = Ball(4, Color(1, 0, 0, 1), gm._run);
    Loudest();
    s.trigger->OnTriggerEnter(ball);
    s.trigger->OnTriggerEnter(ball);   // again, or in a second sphere: nothing more
    room.loop.step(2);
    EXPECT_TRUE(ball->GetComponentInParent<PiBallTag>()->captured);
    EXPECT_NEAR(Loudest(), one, 1e-3f) << "one note, not two";
    EXPECT_EQ(gm._noteSequence, (std::vector<int>{4, 4}));
    EXPECT_EQ(gm._digitSequence, (std::vector<std::string>{"4", "4"}));
    // The flash fades from the ball's colour back to the node's own, exactly.
    const Color mid = NodeColour(s, 4);
    EXPECT_GT(mid.r, 0.5f);
    room.loop.runFor(0.2);
    EXPECT_LT(NodeColour(s, 4).r, mid.r);
    room.loop.runFor(0.3);
    EXPECT_EQ(NodeColour(s, 4), base);

    // A second ball while the node flashes restarts its flash in the new colour.
    s.trigger->OnTriggerEnter(Ball(4, Color(0, 1, 0, 1), gm._run));
    room.loop.runFor(0.3);
    s.trigger->OnTriggerEnter(Ball(4, Color(0, 0, 1, 1), gm._run));
    EXPECT_FLOAT_EQ(s.trigger->_flashT[4], s.trigger->flashDuration);
    EXPECT_EQ(s.trigger->_flashColor[4], Color(0, 0, 1, 1));

    // During a replay a ball flashes but neither sounds nor is recorded: the replay waits a
    // second (the longest gap) before its last note, and the ball comes in that silence.
    room.loop.runFor(2);
    gm.RegisterLiveNote(7, "5");
    const std::size_t recorded = gm._noteSequence.size();
    gm.StartReplay();
    ASSERT_TRUE(gm.IsReplaying());
    room.loop.runFor(0.5 + 0.3 + 0.3 + 0.2);
    ASSERT_TRUE(gm.IsReplaying());
    Loudest();
    s.trigger->OnTriggerEnter(Ball(9, Color(1, 1, 0, 1), gm._run));
    room.loop.step(3);
    EXPECT_EQ(Loudest(), 0);
    EXPECT_EQ(gm._noteSequence.size(), recorded);
    EXPECT_EQ(s.trigger->_flashColor[9], Color(1, 1, 0, 1));
    EXPECT_TRUE(gm.IsReplaying());
}

TEST(PiSphere, UntaggedWrongAndEarlierRunsBallsAreNotRecorded) {
    Sphere s;
    StageRoom room("sphere-others", false, WithSphere(s));
    GameManagerPI& gm = *room.gm;
    Loudest();
    s.trigger->OnTriggerEnter(Ball(3, Color(1, 1, 1, 1), gm._run, false));
    s.trigger->OnTriggerEnter(Ball(12, Color(1, 1, 1, 1), gm._run));
    s.trigger->OnTriggerEnter(Ball(-1, Color(1, 1, 1, 1), gm._run));
    s.trigger->OnTriggerEnter(nullptr);
    room.loop.step(2);
    EXPECT_TRUE(gm._noteSequence.empty());
    EXPECT_EQ(Loudest(), 0);
    // A ball of the run before a restart sounds and flashes but is not recorded.
    Collider* old = Ball(6, Color(1, 0, 1, 1), gm._run);
    gm.ToggleNoteNames();
    s.trigger->OnTriggerEnter(old);
    room.loop.step(2);
    EXPECT_TRUE(gm._noteSequence.empty());
    EXPECT_GT(Loudest(), 0.05f);
    EXPECT_EQ(s.trigger->_flashColor[6], Color(1, 0, 1, 1));
}
