// The hat tiling in the room as the museum builds it ("17RizezOvorido"): its root waits
// inactive beside the Penrose tiling; shown through the tiling selector (the Penrose root
// hidden, the hat's root active, the viewer placed), all five levels drawn off-screen on
// the vertical plane and inside the sphere.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "engine/ui/event_system.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"
#include "rooms/tilings/tilings_scene.hpp"
#include "support/measures.hpp"
#include "support/room_scenes.hpp"
#include "tiling_room.hpp"

using namespace museum::RizezOvorido;
namespace si = engine::ScriptedInput;
using engine::GameObject;
using engine::Vector3;

namespace {

struct Room {
    engine::TestLoop loop{1.0f / 60};
    engine::RenderSystem* render = nullptr;
    TilingFactor* settings = nullptr;
    HatFactor* hat = nullptr;
    engine::Camera* camera = nullptr;

    explicit Room(bool draw = false) {
        render = tilingtest::StartTilingRoom(loop, draw, 1280, 720);
        if (GameObject* root = GameObject::Find("PenroseTilesRoot")) settings = root->GetComponent<TilingFactor>();
        hat = engine::FindObjectOfType<HatFactor>(true);
        camera = engine::Camera::main();
    }

    // Through the tiling selector (the Penrose tiling hidden, the hat shown on the vertical
    // plane, as the panel puts it at the first switch), then in the given projection.
    void ShowHat(ProjectionMode mode) {
        RizezOvoridoTilingSelector* selector = RizezOvoridoTilingSelector::Instance();
        ASSERT_NE(selector, nullptr);
        selector->SelectHat();
        settings->projectionMode = mode;
        hat->Rebuild();
        RizezOvoridoObserverPlacement::PlaceObserverForMode(settings, mode);
    }
};

// Where a world point shows on the screen.
engine::Vector2 OnScreen(const engine::Camera* cam, const Vector3& p) {
    const Vector3 s = cam->WorldToScreenPoint(p);
    return {s.x, s.y};
}

Vector3 SideMid(const HatFactor& hat, const HatSegment* side) {
    Vector3 a, b, toward;
    side->WorldEnds(hat, a, b, toward);
    return (a + b) * 0.5f;
}

HatSegment* SideOf(const HatFactor& hat, int level, int order) {
    for (const auto& s : hat.Segments())
        if (s->level == level && s->order == order) return s.get();
    return nullptr;
}

// Pixels that differ between two pictures of one view.
int Changed(const engine::Bitmap& a, const engine::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const engine::Color32 p = a.at(x, y), q = b.at(x, y);
            n += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
        }
    return n;
}

// The pixels of a picture that pass a test of their colour.
template <class Keep>
int Pixels(const engine::Bitmap& b, Keep keep) {
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) n += keep(b.at(x, y));
    return n;
}

// Pixels of the first instrument's yellow.
int YellowPixels(const engine::Bitmap& b) {
    return Pixels(b, [](engine::Color32 c) { return c.r > 170 && c.g > 130 && c.b < 110 && c.r > c.b + 90; });
}

// Pixels of the hat's colours: its kites (dark blue, green, violet, brown, olive) and sides,
// told apart from the room's near-black sky.
int HatPixels(const engine::Bitmap& b) {
    return Pixels(b, [](engine::Color32 c) { return std::max({c.r, c.g, c.b}) > 40; });
}

// Near-white pixels: the labels' text.
int TextPixels(const engine::Bitmap& b) {
    return Pixels(b, [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; });
}

}  // namespace

TEST(HatRoom, TheSceneHoldsTheHatInactiveWithFiveLevelsOfPieces) {
    engine::LogCapture log;
    Room room;
    ASSERT_NE(room.hat, nullptr);
    GameObject* root = room.hat->gameObject();
    EXPECT_EQ(root->name(), "HatRoot");
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(HatFactor::Active(), nullptr);
    EXPECT_EQ(room.hat->builtDataVersion, 97);
    EXPECT_EQ(room.hat->tilingFactor.get(), room.settings);
    ASSERT_EQ(room.hat->shepardSets.size(), 4u);
    EXPECT_EQ(room.hat->shepardSets[1].name, "Piano");
    // Each instrument has its twelve samples, read when a note first needs one.
    for (const HatClipSet& set : room.hat->shepardSets) {
        EXPECT_EQ(set.clips.size(), 12u);
        EXPECT_TRUE(set.Complete()) << set.name;
        EXPECT_GE(set.clips[7]->length(), 3.0f);
    }
    EXPECT_EQ(room.hat->shepardSets[3].name, "Organ (TEMP)");
    EXPECT_TRUE(log.contains("[RizezOvoridoScene] Hat tiling built: 45 kites, 74 sides, 241 labels."));
    for (int level = 1; level <= 5; ++level) {
        engine::Transform* group = room.hat->levelGroups[static_cast<std::size_t>(level - 1)].get();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->gameObject()->name(), "Level" + std::to_string(level));
        EXPECT_EQ(group->GetComponentsInChildren<HatKite>(true).size(), HatGeometry::LevelKites(level).size());
        const std::vector<HatSegment*> sides = group->GetComponentsInChildren<HatSegment>(true);
        const std::vector<SegmentDef> defs = HatGeometry::LevelSegments(level);
        ASSERT_EQ(sides.size(), defs.size());
        for (std::size_t i = 0; i < defs.size(); ++i) {
            EXPECT_EQ(sides[i]->order, defs[i].order);
            EXPECT_EQ(sides[i]->noteLabel, defs[i].label);
        }
        int titles = 0, names = 0;
        for (HatLabel* l : group->GetComponentsInChildren<HatLabel>(true)) {
            EXPECT_EQ(l->level, level);
            titles += l->kind == HatLabel::Kind::LevelTitle;
            names += l->kind == HatLabel::Kind::HexagonName;
        }
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(names, static_cast<int>(HatGeometry::LevelElements(level).size()));
    }
    // Shown, it publishes itself and builds every piece.
    room.ShowHat(ProjectionMode::PlaneVertical);
    room.loop.step();
    EXPECT_EQ(HatFactor::Active(), room.hat);
    EXPECT_EQ(room.hat->Kites().size(), 45u);
    EXPECT_FALSE(log.contains("data version"));
}

TEST(HatRoom, OnTheHorizontalPlaneTheViewerLooksDownOnTheHatFromItsRaisedViewpoint) {
    Room room;
    room.ShowHat(ProjectionMode::Plane);
    room.loop.step(3);
    const Vector3 eye = room.camera->transform()->position();
    EXPECT_NEAR(eye.x, 0, 1e-3f);
    EXPECT_NEAR(eye.y, 8.66f, 1e-3f);
    EXPECT_NEAR(eye.z, -5, 1e-3f);
    EXPECT_NEAR(room.camera->transform()->eulerAngles().x, 60, 1e-2f);
    // The hat lies around the point it looks at.
    const Vector3 forward = room.camera->transform()->forward();
    const float t = -eye.y / forward.y;
    EXPECT_LT(engine::Magnitude(eye + forward * t), 1e-2f);
}

TEST(HatRoom, AllFiveLevelsAreDrawnWithTheirLabelsOnTheVerticalPlaneAndInsideTheSphere) {
    Room room(true);
    if (!room.render || room.render->isNull()) GTEST_SKIP() << "no off-screen OpenGL";
    // The menu closed, so that the pictures show the hat whole.
    si::KeyDown(engine::Key::F1);
    room.loop.step();
    si::KeyUp(engine::Key::F1);
    room.loop.step(2);
    // Inside the sphere the visitor flies down to its centre and looks up at the hat overhead,
    // with the levels drawn closer together: at the default spacing the fifth level would
    // stand where the sphere's viewpoint is. The kites there face down, away from the room's
    // light: the ambient light is raised for them, as the tiling selector's soft lighting for
    // the hat will.
    struct Mode {
        ProjectionMode mode;
        const char* name;
        float hatDepth;
        Vector3 fly;    // how far the visitor flies from the mode's viewpoint
        Vector3 look;   // the camera's Euler angles
        float ambient;
    };
    for (Mode m : {Mode{ProjectionMode::PlaneVertical, "vertical", 0.1f, {0, 0, 0}, {0, 0, 0}, 1},
                   Mode{ProjectionMode::PlaneVertical, "vertical-back", 0.1f, {0, 0, -10}, {0, 0, 0}, 1},
                   Mode{ProjectionMode::Sphere, "sphere", 0.05f, {0, -2.22f, 0}, {-90, 0, 0}, 2.5f}}) {
        room.settings->hatDepth = m.hatDepth;
        engine::RenderSettings::setAmbientIntensity(m.ambient);
        room.ShowHat(m.mode);
        room.hat->SelectAll();
        room.loop.step(30);   // the new spacing is taken up by the rebuild 0.3 s later
        room.camera->transform()->setEulerAngles(m.look);
        room.camera->transform()->setPosition(room.camera->transform()->position() + m.fly);
        room.loop.step();
        // The note names carry every sign of the tiling's notation.
        std::string shown;
        for (const auto& label : room.hat->Labels())
            if (label->TextComponent() && label->TextComponent()->gameObject()->activeInHierarchy())
                shown += label->DisplayText() + " ";
        for (const char* sign : {"♯", "♭", "¼", "¾", "↑", "↓", "Chapeau"})
            EXPECT_NE(shown.find(sign), std::string::npos) << m.name << " " << sign;
        const engine::Bitmap picture = room.render->captureScreen();
        if (std::getenv("ZELM_KEEP_RENDERS")) picture.WritePNG(std::string("rizezovorido-hat-") + m.name + ".png");
        EXPECT_GT(HatPixels(picture), picture.width * picture.height / 10) << m.name;
        EXPECT_GT(TextPixels(picture), 500) << m.name;
    }
}

TEST(HatRoom, TheHatsBridgeClicksTheFirstPieceAPressSweepsOntoAndAPanelDropsThePointer) {
    Room room;
    room.ShowHat(ProjectionMode::PlaneVertical);
    room.hat->SetLevel(1);
    room.loop.step(2);
    auto* bridge = room.camera->GetComponent<HatRaycastBridge>();
    ASSERT_NE(bridge, nullptr);
    std::vector<int> clicked;
    const engine::ListenerId id = HatClickTarget::Clicked.add([&](HatClickTarget* t, Vector3) {
        clicked.push_back(t->IsSegment() ? t->segment->order : -1 - t->kite->index);
    });
    tilingtest::SetMenuOpen(room.loop, false);
    std::vector<engine::Vector2> pieces;
    for (const auto& k : room.hat->Kites())
        if (k->level == 1) pieces.push_back(OnScreen(room.camera, k->WorldCentre(*room.hat)));
    ASSERT_EQ(pieces.size(), 6u);
    si::MouseMove(pieces[0]);
    room.loop.step();
    ASSERT_NE(bridge->Hovered(), nullptr);
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        si::MouseMove(pieces[i]);
        room.loop.step();
    }
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_TRUE(bridge->Held());
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_NE(clicked[0], clicked[1]);
    // Over the room's menu: nothing hovered, and the press is dropped.
    tilingtest::SetMenuOpen(room.loop, true);
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    si::MouseMove({engine::Screen::width() * 0.2f, engine::Screen::height() * 0.25f});
    room.loop.step();
    ASSERT_TRUE(es && es->IsPointerOverGameObject());
    EXPECT_EQ(bridge->Hovered(), nullptr);
    EXPECT_FALSE(bridge->Held());
    si::MouseUp(engine::MouseButton::Left);
    HatClickTarget::Clicked.remove(id);
}

TEST(HatRoom, ASideAndAKiteOfTheHatClickedWithTheMouseSoundLightAndWalk) {
    Room room(true);
    ASSERT_NE(room.hat, nullptr);
    // The menu closed, so that the mouse reaches the hat and the picture shows it whole.
    si::KeyDown(engine::Key::F1);
    room.loop.step();
    si::KeyUp(engine::Key::F1);
    room.loop.step(2);
    room.ShowHat(ProjectionMode::PlaneVertical);
    room.hat->SetLevel(5);
    room.loop.step(3);
    HatPlayer* player = HatPlayer::Instance();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject(), room.hat->gameObject());
    const bool drawn = room.render && !room.render->isNull();
    const engine::Bitmap before = drawn ? room.render->captureScreen() : engine::Bitmap{};

    // A side of level V: its note sounds.
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    audio.StartCapture();
    HatSegment* side = SideOf(*room.hat, 5, 4);
    ASSERT_NE(side, nullptr);
    si::MouseMove(OnScreen(room.camera, SideMid(*room.hat, side)));
    room.loop.step();
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    si::MouseUp(engine::MouseButton::Left);
    std::string row;
    ASSERT_TRUE(player->TryGetRow(1, row));
    EXPECT_EQ(row, "1  Harp  V  side 4  1/1");
    room.loop.step(10);
    EXPECT_GT(testsupport::PeakOf(audio.TakeCapture()), 0.01f);
    EXPECT_EQ(side->overrideMat, room.hat->InstrumentMaterial(0));

    // One of its kites: the hat's path, from the side nearest to the click, on the second voice.
    HatKite* kite = nullptr;
    for (const auto& k : room.hat->Kites())
        if (k->level == 5) kite = k.get();
    ASSERT_NE(kite, nullptr);
    si::MouseMove(OnScreen(room.camera, kite->WorldCentre(*room.hat)));
    room.loop.step();
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    si::MouseUp(engine::MouseButton::Left);
    ASSERT_TRUE(player->TryGetRow(2, row));
    EXPECT_EQ(row.rfind("2  Harp  V  HAT  1/13", 0), 0u) << row;
    const HatPlayer::Voice* v = player->VoiceAt(1);
    ASSERT_NE(v, nullptr);
    ASSERT_NE(v->ballT.get(), nullptr);
    // The Penrose tiling's followers are hidden with its root: the player's own ball walks.
    EXPECT_TRUE(v->ownsBall);
    EXPECT_TRUE(v->ball->activeInHierarchy());
    EXPECT_EQ(v->litKites.size(), 8u);
    for (const auto& k : v->litKites) EXPECT_EQ(k->overrideMat, room.hat->InstrumentShapeMaterial(0));
    // The ball walks the contour, each sounding side lit in turn.
    std::vector<Vector3> walk;
    std::vector<const HatSegment*> lit;
    for (int f = 0; f < 150; ++f) {
        room.loop.step();
        if (!v->active) break;
        walk.push_back(v->ballT->position());
        if (lit.empty() || lit.back() != v->litSeg.get()) lit.push_back(v->litSeg.get());
        EXPECT_EQ(v->litSeg->overrideMat, room.hat->InstrumentMaterial(0));
    }
    EXPECT_GE(lit.size(), 3u);
    for (std::size_t i = 0; i + 1 < lit.size(); ++i) EXPECT_NE(lit[i]->overrideMat, room.hat->InstrumentMaterial(0));
    EXPECT_GT(engine::Distance(walk.front(), walk.back()), 0.1f);
    if (drawn) {
        const engine::Bitmap after = room.render->captureScreen();
        if (std::getenv("ZELM_KEEP_RENDERS")) {
            before.WritePNG("rizezovorido-hat-before-click.png");
            after.WritePNG("rizezovorido-hat-playing.png");
        }
        EXPECT_GT(YellowPixels(after), YellowPixels(before) + 50);
        EXPECT_GT(Changed(before, after), after.width * after.height / 50);
    }
}

TEST(HatRoom, TheWorkDemoPlaysMovementOneOnTheTilingWithClicksIgnoredUntilItStops) {
    engine::LogCapture log;
    Room room(true);
    room.ShowHat(ProjectionMode::PlaneVertical);
    // The menu closed and the viewer a step back, so that the picture shows the whole hexagon.
    si::KeyDown(engine::Key::F1);
    room.loop.step();
    si::KeyUp(engine::Key::F1);
    room.loop.step(2);
    engine::Transform* eye = room.camera->transform();
    eye->setPosition(eye->position() - eye->forward() * 8.0f);
    HatWorkPlayer* demo = HatWorkPlayer::Instance();
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(demo->gameObject(), room.hat->gameObject());
    HatPlayer* player = HatPlayer::Instance();
    const bool drawn = room.render && !room.render->isNull();
    const engine::Bitmap before = drawn ? room.render->captureScreen() : engine::Bitmap{};
    demo->StartDemo(1);
    // The build's recording and single timing file, the recording streamed.
    ASSERT_TRUE(demo->SingleMode());
    EXPECT_TRUE(room.hat->hatMovementRecording->streamed());
    EXPECT_TRUE(log.contains("[HatWorkPlayer] Movement 1: single recording Chapeau_MontageComplet from 0 s (hatMovementClips ignored), chained through movement V to 638 s."));
    ASSERT_TRUE(room.loop.runUntil([&] { return !demo->IsArmed(); }, 60));
    EXPECT_FALSE(log.contains("dspTime did not reach"));
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    audio.StartCapture();

    HatSegment* side = SideOf(*room.hat, 1, 1);
    const float lift = 0.6f * room.hat->ballSize * room.hat->LengthScale();
    float lastTime = -1;
    int ballsOnSides = 0, moved = 0;
    std::array<Vector3, 4> lastBall{};
    engine::Bitmap picture;
    std::vector<engine::Color> litColours;
    for (int f = 0; f < 300; ++f) {
        room.loop.step();
        EXPECT_GE(demo->DisplayCurrentTime(), lastTime);
        lastTime = demo->DisplayCurrentTime();
        for (int v = 0; v < 4; ++v) {
            engine::Transform* ball = demo->Ball(v);
            if (!ball) continue;
            HatSegment* lit = demo->LitSide(v);
            ASSERT_NE(lit, nullptr);
            Vector3 a, b, toward;
            lit->WorldEnds(*room.hat, a, b, toward);
            const Vector3 ab = b - a, p = ball->position();
            const float u = std::clamp(engine::Dot(p - a, ab) / engine::Dot(ab, ab), 0.0f, 1.0f);
            ballsOnSides += engine::Magnitude(p - (a + ab * u)) <= lift + 0.02f;
            moved += engine::Magnitude(p - lastBall[static_cast<std::size_t>(v)]) > 1e-4f;
            lastBall[static_cast<std::size_t>(v)] = p;
            EXPECT_LT(engine::Magnitude(demo->SpatialSource(v)->transform()->position() - p), 1e-4f);
        }
        if (f == 150) {
            // A click on the tiling plays nothing while the demo plays.
            side->ClickTarget()->OnRaycastClick(SideMid(*room.hat, side));
            EXPECT_EQ(player->ActiveVoiceCount(), 0);
            if (drawn) picture = room.render->captureScreen();
            for (int v = 0; v < 4; ++v)
                if (demo->Ball(v)) litColours.push_back(room.hat->InstrumentColor(v));
        }
    }
    EXPECT_TRUE(demo->IsPlaying());
    EXPECT_GT(lastTime, 4.9f);
    // The recording is heard from the balls.
    EXPECT_GT(testsupport::PeakOf(audio.TakeCapture()), 0.01f);
    EXPECT_GT(ballsOnSides, 300);
    EXPECT_GT(moved, 250);
    if (!picture.empty()) {
        if (std::getenv("ZELM_KEEP_RENDERS")) picture.WritePNG("rizezovorido-hat-demo.png");
        // The lit sides and balls show in their voices' colours.
        ASSERT_FALSE(litColours.empty());
        for (const engine::Color& c : litColours) {
            const int r = static_cast<int>(c.r * 255), g = static_cast<int>(c.g * 255), b = static_cast<int>(c.b * 255);
            auto ofVoice = [&](engine::Color32 p) {
                return std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) < 90;
            };
            EXPECT_GT(Pixels(picture, ofVoice), Pixels(before, ofVoice) + 20);
        }
    }
    demo->StopDemo();
    EXPECT_TRUE(log.contains("[HatWorkPlayer] STOP — lights and balls cleared, Hat clicks live again."));
    side->ClickTarget()->OnRaycastClick(SideMid(*room.hat, side));
    EXPECT_EQ(player->ActiveVoiceCount(), 1);
}
