// The small scene gadgets: fades, note markers, the depth-first child search, the trailer
// ride's near plane and the billboard.
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/vodavi_voices.hpp"

using namespace engine;
using namespace museum;

// AlphaAt takes a squared distance q and four limits: near-out, near-in, far-in and far-out. Alpha
// climbs linearly from 10 to 60, stays 1 up to 200 and falls to 0 at 300. For q = 35 that gives
// (35 - 10) / (60 - 10) = 0.5; for q = 250 it gives (300 - 250) / (300 - 200) = 0.5. Both ends
// clamp, so 5 and 400 give 0 rather than a negative alpha.
TEST(Gadgets, FadeFollowsTheSquaredDistanceThresholds) {
    struct Case {
        float q, alpha;
    } cases[] = {{5, 0}, {10, 0}, {35, 0.5f}, {60, 1}, {100, 1}, {200, 1}, {250, 0.5f}, {300, 0}, {400, 0}};
    for (auto c : cases) EXPECT_FLOAT_EQ(MaterialBlendonDistance::AlphaAt(c.q, 10, 60, 200, 300), c.alpha) << c.q;

    // On an object: the label's alpha byte follows the distance to the player's root.
    TestLoop loop;
    MaterialBlendonDistance* fade = nullptr;
    TextMesh* label = nullptr;
    loop.start({{"S", [&](Scene&) {
                     Vodavi::root = GameObject::Create("XR Origin (XR Rig)")->transform();
                     GameObject* go = GameObject::Create("Chord");
                     // The root stays at the origin, so this offset gives a squared distance of
                     // 35, the same half-way point as in the table above.
                     go->transform()->setPosition({0, 0, std::sqrt(35.0f)});
                     fade = go->AddComponent<MaterialBlendonDistance>();
                     label = GameObject::Create("Label", go->transform())->AddComponent<TextMesh>();
                 }}});
    loop.step();
    EXPECT_NEAR(fade->alpha, 0.5f, 1e-4f);
    // Half of 255 is 127.5, and the colour byte drops the fraction, hence 127 / 255 and not
    // exactly 0.5. The label sits on a child, so the fade has to reach text below its own object.
    EXPECT_FLOAT_EQ(label->color.a, 127.0f / 255.0f);
    Vodavi::root = nullptr;   // without the root nothing changes
    // A distance of 100 squares to 10000, far from the 35 used before. An alpha still at 0.5
    // therefore shows that the update was skipped, not that it came to the same result.
    fade->transform()->setPosition({0, 0, 100});
    loop.step();
    EXPECT_NEAR(fade->alpha, 0.5f, 1e-4f);
}

// The tag chooses the rule and the digits in the name give the pitches, taken modulo 12. Major
// adds 4 and 7: 7 gives 11 and 14, which wraps to 2. Minor adds 3 and 7: 9 gives 12 and 16, so 0
// and 4. Plus adds 4 and 8. The M_ tags read two digits for each voice instead, so "010408" is 1,
// 4, 8. A single repeats its pitch in all three fields, and count tells how many voices really
// sound.
TEST(Gadgets, NoteMarkerReadsPitchesFromItsParentsTagAndName) {
    struct Case {
        const char* tag;
        const char* name;
        int root, third, fifth, count;
    } cases[] = {
        {"MajorChord", "Chord07", 7, 11, 2, 3},
        {"MinorChord", "C09", 9, 0, 4, 3},
        {"PlusChord", "Aug00", 0, 4, 8, 3},
        {"M_Single", "11", 11, 11, 11, 1},
        {"M_Diad_x", "0005", 0, 5, 0, 2},
        {"M_Triad", "010408", 1, 4, 8, 3},
        {"M_Triad", "0104", 1, 4, 0, 3},     // missing characters read as 0
        {"M_Triad", "01xx08", 1, 0, 8, 3},   // unreadable text reads as 0
        {"SomeOtherTag", "55", 0, 0, 0, 0},
        {"M_Dia", "0102", 0, 0, 0, 0},       // too short a tag matches no rule
    };
    for (auto c : cases) {
        auto v = MakeMySound::Read(c.tag, c.name);
        EXPECT_EQ((std::array{v.root, v.third, v.fifth, v.count}), (std::array{c.root, c.third, c.fifth, c.count}))
            << c.tag << " " << c.name;
    }
}

namespace {
struct Marker {
    MakeMySound* sound = nullptr;
    GameObject* ton = nullptr;
    GameObject* third = nullptr;
    GameObject* fifth = nullptr;
};

// Builds the hierarchy the marker expects: tag and name on the parent, the component on a child,
// and three voice objects below that. The tag is registered before it is assigned, and the voices
// get their audio sources before the marker component is added. The scale is set after
// AddComponent, so its clips can be looked up no earlier than that; the test steps the loop once
// before it checks them.
Marker MakeMarker(const std::string& tag, const std::string& name, SheppardScale* scale) {
    Tags::Add(tag);
    GameObject* parent = GameObject::Create(name);
    parent->setTag(tag);
    GameObject* go = GameObject::Create("Quark", parent->transform());
    Marker m;
    m.ton = GameObject::Create("Ton", go->transform());
    m.third = GameObject::Create("Third", go->transform());
    m.fifth = GameObject::Create("Fifth", go->transform());
    for (auto* c : {m.ton, m.third, m.fifth}) c->AddComponent<AudioSource>();
    m.sound = go->AddComponent<MakeMySound>();
    m.sound->sheppardScale = scale;
    return m;
}
}  // namespace

TEST(Gadgets, NoteMarkerSoundsItsClipsAndSkipsNumbersOutsideTheScale) {
    LogCapture cap;
    TestLoop loop;
    Marker single, wide;
    SheppardScale* scale = nullptr;
    loop.start({{"S", [&](Scene&) {
                     scale = GameObject::Create("Scale")->AddComponent<SheppardScale>();
                     // The index in the list is the pitch, so P0 to P11 cover 0 to 11. The "0415"
                     // marker asks for 4, which exists, and 15, which lies beyond the end.
                     for (int i = 0; i < 12; ++i)
                         scale->theScale.push_back(AudioClip::Create("P" + std::to_string(i), 100, 1, 44100));
                     single = MakeMarker("M_Single", "11", scale);
                     wide = MakeMarker("M_Diad", "0415", scale);
                 }}});
    loop.step();
    auto* ton = single.ton->GetComponent<AudioSource>();
    EXPECT_EQ(ton->clip->name(), "P11");
    EXPECT_EQ(ton->spatialBlend, 1.0f);
    EXPECT_EQ(ton->rolloffMode, AudioRolloffMode::Linear);
    // A single has a count of 1, so the objects of the two unused voices are switched off.
    EXPECT_FALSE(single.third->activeSelf());
    EXPECT_FALSE(single.fifth->activeSelf());

    // Pitch 15 has no clip: that voice stays silent with a warning; the root still sounds.
    EXPECT_EQ(wide.ton->GetComponent<AudioSource>()->clip->name(), "P4");
    // Pitch 15 is not wrapped to 3: numbers read directly from a name are looked up as they are.
    EXPECT_EQ(wide.third->GetComponent<AudioSource>()->clip, nullptr);
    EXPECT_FALSE(wide.third->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(wide.fifth->activeSelf());
    EXPECT_TRUE(cap.contains("[MakeMySound] No clip for pitch 15"));
}

TEST(Gadgets, FindChildRecursiveSearchesDepthFirst) {
    TestLoop loop;
    Transform *root = nullptr, *deep = nullptr;
    loop.start({{"S", [&](Scene&) {
                     root = GameObject::Create("Root")->transform();
                     Transform* a = GameObject::Create("A", root)->transform();
                     Transform* a1 = GameObject::Create("A1", a)->transform();
                     deep = GameObject::Create("Label", a1)->transform();
                     GameObject::Create("Label", root);   // a later direct child
                 }}});
    // Both objects are called "Label". The one under A/A1 wins over the direct child because the
    // branch of A is searched to its end before the next sibling is compared.
    EXPECT_EQ(TransformExtensions::FindChildRecursive(root, "Label"), deep);
    EXPECT_EQ(TransformExtensions::FindChildRecursive(root, "Root"), nullptr) << "the parent is never compared";
    // Names are compared with their case, and a null parent, as in the next check, gives null
    // instead of failing.
    EXPECT_EQ(TransformExtensions::FindChildRecursive(root, "label"), nullptr);
    EXPECT_EQ(TransformExtensions::FindChildRecursive(nullptr, "Label"), nullptr);
}

// NearAt needs no scene, so a plain local object is enough for the table. The samples fit a ramp
// from 2 at 5 s to 20 at 15 s, a hold until 20 s and a ramp back to 2 at 25 s. Half way up, at 10
// s, that is 2 + 18 / 2 = 11, and 22.5 s gives the same on the way down.
TEST(Gadgets, TrailerNearPlaneAndMissingPartsAndBillboard) {
    AnimateTrailer t;
    struct Case {
        float time, near;
    } cases[] = {{0, 2}, {4.9f, 2}, {10, 11}, {15, 20}, {20, 20}, {22.5f, 11}, {25, 2}, {40, 2}};
    for (auto c : cases) EXPECT_NEAR(t.NearAt(c.time), c.near, 1e-4f) << c.time;

    TestLoop loop;
    AnimateTrailer* ride = nullptr;
    GameObject* prop = nullptr;
    loop.start({{"S", [&](Scene&) {
                     ride = GameObject::Create("Trailer")->AddComponent<AnimateTrailer>();   // no player, no camera
                     GameObject* cam = GameObject::Create("Main Camera");
                     cam->setTag("MainCamera");
                     cam->AddComponent<Camera>();
                     // Ten units up but a mere 0.001 to the side: the horizontal direction is too
                     // short to turn by, so the prop has to keep its yaw of 30 degrees.
                     cam->transform()->setPosition({0.001f, 10, 0});
                     prop = GameObject::Create("Prop");
                     prop->transform()->setEulerAngles({0, 30, 0});
                     prop->AddComponent<BillboardFaceCamera>();
                 }}});
    loop.step(3);
    // Three frames have passed, yet a ride that lacks its parts does not advance its clock.
    EXPECT_EQ(ride->onTime, 0.0f);
    EXPECT_NEAR(prop->transform()->eulerAngles().y, 30.0f, 1e-3f) << "camera straight above: unchanged";
    prop->transform()->setPosition({0, 0, 5});
    loop.step();
    // The prop's forward axis points from the camera to the prop, along +z, and stays level
    // although the camera is ten units higher.
    EXPECT_NEAR(glm::dot(prop->transform()->forward(), Vector3{0, 0, 1}), 1.0f, 1e-3f);
}
