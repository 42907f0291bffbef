// The Voices room's probe, its colliders and the pointer bridges, in a small scene: the record,
// a model root with the probe, and voice objects where a test wants them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "rooms/voices/move_probe.hpp"
#include "rooms/voices/voices_models.hpp"
#include "rooms/voices/voices_pointer.hpp"

using namespace engine;
using namespace museum;
using V = VodaviVoices;

namespace {

// Drives MoveProbe, VoiceCollider and the pointer bridges in a scene that has a record, a model
// root and a probe but no renderer. SetUp therefore writes the note positions into the record by
// hand, and the tests compare the probe's local position with them. Input goes in as click names
// or direct calls to the pointer handlers, and results are read from the record's static fields,
// the log, image colours and audio sources. As those fields outlive a test, SetUp resets them
// before it starts the loop.
std::shared_ptr<AudioClip> Tone(const std::string& name) {
    auto clip = AudioClip::Create(name, 48000 * 3, 1, 48000);
    std::vector<float> data(48000 * 3, 0.1f);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

class VoicesProbe : public ::testing::Test {
protected:
    void SetUp() override {
        V::ResetForTests();
        AudioSystem::Install(AudioOutput::NullStepped);
        loop.start({{"Voices", [this](Scene&) {
                         GameObject::Create("Record")->AddComponent<V>();
                         root = GameObject::Create("ModelRoot")->transform();
                         probe = voices::MakeProbe(root);
                         probe->transform()->setLocalScale(Vector3(20));
                         mover = GameObject::Create("MoveProbe")->AddComponent<MoveProbe>();
                         // Handed over while the scene is being built, so the mover has its probe
                         // before the test steps the first frame.
                         mover->probe = probe;
                     }}});
        loop.step(2);
        // The renderer's layout, as the probe finds it in the record.
        for (int pc = 0; pc < 12; ++pc) V::singlePos[pc] = {pc * 2.0f, 0, 0};
        // Pair (i, j) lies at (2i, 2j), so a probe on (6, 7) is expected at x 12 and y 14.
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) V::doublePos[i][j] = {i * 2.0f, j * 2.0f, 0};
    }
    // Steps until the probe rests; the frames it took.
    int Settle(int max = 120) {
        // Steps at least once, since a click just sent may not have raised a moving flag yet. The
        // count stops at max, so a result of 120 does not show that the probe came to rest.
        int n = 0;
        do {
            loop.step();
            ++n;
        } while ((mover->moving || V::moving) && n < max);
        return n;
    }
    Vector3 At() const { return probe->transform()->localPosition(); }

    TestLoop loop{1.0f / 60};
    Transform* root = nullptr;
    GameObject* probe = nullptr;
    MoveProbe* mover = nullptr;
};

}  // namespace

TEST_F(VoicesProbe, AmongFreeVoicesItFindsTheFirstVoiceOnlyWhenTheMeanIsThere) {
    V::nDim = 0;
    V::nVoices = 2;
    // Only the first nVoices entries count: the mean of 3 and 3 is voice 1's own note, which lies
    // at x = 3 * 2 = 6.
    V::quadChordi = {3, 3, 0, 0};
    V::KeyClicked("O");   // sorting two equal voices changes nothing
    Settle();
    EXPECT_TRUE(probe->activeSelf());
    EXPECT_NEAR(At().x, 6, 1e-4f);

    // The mean of 2 and 4 is 3, which is not voice 1's note 2, so the probe is hidden.
    V::quadChordi = {2, 4, 0, 0};
    V::KeyClicked("O");
    loop.step(2);
    EXPECT_FALSE(probe->activeSelf());

    V::nVoices = 3;
    // The 9 belongs to a fourth voice and stays out of the mean: (2 + 0 + 4) / 3 = 2, at x 4.
    V::quadChordi = {2, 0, 4, 9};
    V::KeyClicked("R");
    V::KeyClicked("D");   // one step up and one down: every voice back where it was
    Settle();
    EXPECT_TRUE(probe->activeSelf());
    EXPECT_NEAR(At().x, 4, 1e-4f) << "the mean 2 of 2, 0, 4 is voice 1";
}

TEST_F(VoicesProbe, XSendsThePairProbeToTheOriginPairAndTheNextStepStartsFromThePairKept) {
    V::nDim = 2;
    V::onDoublei = 4;
    V::onDoublej = 7;
    V::KeyClicked("T");
    Settle();
    EXPECT_NEAR(At().x, 10, 1e-4f);
    V::KeyClicked("X");
    const int frames = Settle();
    // Half a second is 30 frames at 60 a second; the bound of 20 leaves some room and still rules
    // out a jump.
    EXPECT_GT(frames, 20) << "half a second of travel";
    EXPECT_NEAR(glm::length(At()), 0, 1e-4f);
    // X moves the probe but leaves the pair in the record, so the next T goes from (5, 7) to (6,
    // 7) and not on from the origin.
    EXPECT_EQ(V::onDoublei, 5);
    EXPECT_EQ(V::onDoublej, 7);
    V::KeyClicked("T");
    Settle();
    EXPECT_EQ(V::onDoublei, 6);
    EXPECT_NEAR(At().x, 12, 1e-4f);
    EXPECT_NEAR(At().y, 14, 1e-4f);
}

TEST_F(VoicesProbe, AScaleChangesMovingFlagFallsInTheNextFrameUnlessAMoveRuns) {
    V::nDim = 1;
    // setScale raises the moving flag with no move behind it, so the flag has to fall by itself in
    // the next frame.
    V::setScale(1);
    EXPECT_TRUE(V::moving);
    loop.step();
    EXPECT_FALSE(V::moving);

    V::KeyClicked("T");
    loop.step(2);
    EXPECT_TRUE(V::moving) << "a move is under way";
    Settle();
    EXPECT_FALSE(V::moving);
}

TEST_F(VoicesProbe, VoiceObjectsPassedStaySilentAndOneReachedAtRestSoundsOnceUntilTheProbeLeaves) {
    std::vector<AudioSource*> sources;
    for (int pc = 1; pc <= 2; ++pc) {
        GameObject* v = GameObject::Create("Voice" + std::to_string(pc), root);
        v->transform()->setLocalPosition(V::singlePos[pc]);
        auto* c = v->AddComponent<SphereCollider>();
        c->setRadius(0.3f);
        c->setIsTrigger(true);
        auto* s = v->AddComponent<AudioSource>();
        // Keeps the sources from starting by themselves, so any sound heard comes from the probe
        // reaching a voice.
        s->playOnAwake = false;
        s->clip = Tone("tone" + std::to_string(pc));
        v->AddComponent<VoiceCollider>();
        sources.push_back(s);
    }
    V::nDim = 1;
    V::scaleMode = 4;   // whole tones: one step from note 0 passes note 1 on the way to note 2
    V::KeyClicked("T");
    bool passedSounded = false;
    // Forty frames outlast the half second of travel. The passed voice is read in each of them,
    // because a note struck on the way could have fallen silent again by the end.
    for (int f = 0; f < 40; ++f) {
        loop.step();
        passedSounded |= sources[0]->isPlaying();
    }
    loop.step(3);
    EXPECT_EQ(V::onSingle, 2);
    EXPECT_FALSE(passedSounded);
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_TRUE(sources[1]->isPlaying()) << "reached at rest";
    // A second strike would set the time back towards 0. The clip lasts 3 s, so it cannot run out
    // during the ten frames.
    const float t = sources[1]->time();
    loop.step(10);
    EXPECT_GT(sources[1]->time(), t) << "struck once, not again while the probe stays";

    V::KeyClicked("F");
    Settle();
    loop.step(3);
    EXPECT_FALSE(sources[1]->isPlaying()) << "the probe left";
}

TEST_F(VoicesProbe, ADoubleClickWindowOpensOnOnePressAndEveryPressInsideItClicks) {
    auto* drag = GameObject::Create("ScP")->AddComponent<DragMe>();
    loop.step(2);
    LogCapture log;
    drag->OnMouseDown();
    EXPECT_EQ(log.count("FVoices Clicked ScP"), 0) << "the first press only arms the window";
    // Three frames are 0.05 s, so the second and third presses come 0.05 s and 0.1 s after the
    // first.
    loop.step(3);
    drag->OnMouseDown();
    EXPECT_EQ(log.count("FVoices Clicked ScP"), 1);
    loop.step(3);
    drag->OnMouseDown();
    EXPECT_EQ(log.count("FVoices Clicked ScP"), 2) << "still within the same 0.2 s";
    // Fifteen frames add 0.25 s, so the next press is outside the window whether it is counted
    // from the first press or the last.
    loop.step(15);
    drag->OnMouseDown();
    EXPECT_EQ(log.count("FVoices Clicked ScP"), 2) << "the window has closed; this press arms it again";
}

TEST_F(VoicesProbe, DragEventsOnASizeControlEachSendOneDragAndTurnItRed) {
    GameObject* go = ui::CreateUIObject("PlaS+", nullptr);
    auto* image = go->AddComponent<ui::Image>();
    auto* clicker = go->AddComponent<MouseClicker>();
    ui::PointerEventData e(nullptr);
    LogCapture log;
    clicker->OnPointerEnter(e);
    EXPECT_EQ(image->color, MouseClicker::k_Over);
    for (int i = 0; i < 3; ++i) clicker->OnDrag(e);
    EXPECT_EQ(log.count("FVoices Drag PlaS+"), 3);
    // No frame runs in this test after the drags, so the flag is still up as the last drag left
    // it.
    EXPECT_TRUE(V::keyPlaSP);
    EXPECT_EQ(image->color, MouseClicker::k_Dragged);
    clicker->OnPointerClick(e);
    EXPECT_EQ(log.count("FVoices Clicked PlaS+"), 1);
    // A click brings back the rest colour, not the hover colour, although no pointer exit was
    // sent.
    EXPECT_EQ(image->color, MouseClicker::k_Rest);
}
