// The room as the museum builds it ("17RizezOvorido"), pointed at with the mouse in flat
// mode, and shown in each projection mode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/files.hpp"
#include "engine/core/application.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "frame/records/music_state.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"
#include "frame/laser/laser_input_module.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/raycast_bridge.hpp"
#include "rooms/tilings/tilings_scene.hpp"
#include "support/room_scenes.hpp"
#include "tiling_room.hpp"
#include "support/temp_folder.hpp"
#include "tiling_fixture.hpp"

using namespace museum::RizezOvorido;
namespace si = engine::ScriptedInput;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// The room running in a loop with a fixed step of 1/60 s, so that counts of frames are also times:
// 30 steps are half a second. The pointers refer to objects of the scene and are not owned; they
// stay null when the scene lacks the object, which is why tests assert them before use.
struct Room {
    engine::TestLoop loop{1.0f / 60};
    engine::RenderSystem* render = nullptr;
    RizezOvoridoTilesController* tiles = nullptr;
    TilingFactor* settings = nullptr;
    RizezOvoridoRaycastBridge* bridge = nullptr;
    engine::Camera* camera = nullptr;

    // Drawing is off unless a test needs pictures. Such a test must also check the render system,
    // since a machine without off-screen OpenGL can't supply one.
    explicit Room(bool draw = false) {
        render = tilingtest::StartTilingRoom(loop, draw, 640, 360);
        if (GameObject* root = GameObject::Find("PenroseTilesRoot")) {
            tiles = root->GetComponent<RizezOvoridoTilesController>();
            settings = root->GetComponent<TilingFactor>();
        }
        camera = engine::Camera::main();
        // The bridge is looked up on the main camera, not on the tiles' root.
        if (camera) bridge = camera->GetComponent<RizezOvoridoRaycastBridge>();
    }

    // Where an element's click tile shows on the screen.
    Vector2 OnScreen(const std::string& id) const {
        // The id has to name one of the room's click tiles. The centroid is taken from the tile's
        // present shape, so a point found before a change of projection or of the camera no longer
        // fits afterwards.
        Vector3 c;
        tiles->GetClickableTile(id)->TryGetOuterCentroid(c);
        const Vector3 p = camera->WorldToScreenPoint(c);
        return {p.x, p.y};
    }
    // The margin keeps a point off the edges: at 640 × 360 and the default 10, x must lie between
    // 10 and 630 and y between 10 and 350.
    bool Visible(Vector2 p, float margin = 10) const {
        return p.x > margin && p.y > margin && p.x < engine::Screen::width() - margin &&
               p.y < engine::Screen::height() - margin;
    }
    // The first element of the list whose click tile is on the screen, clear of the menu.
    std::string ShownElement(std::initializer_list<const char*> ids, bool underMenu = false) const {
        // The order of the ids decides which one is returned. Visible is tested first, so the
        // pointer is moved only to points on the screen. An empty string means that none fits.
        for (const char* id : ids) {
            const Vector2 p = OnScreen(id);
            if (Visible(p) && OverMenu(p) == underMenu) return id;
        }
        return {};
    }
    // This is more than a query: it moves the scripted mouse to the point and runs one frame,
    // because the event system learns of a new pointer position only by an update. Tiles on the
    // way may therefore raise enter and exit events, and the mouse stays where it was put.
    bool OverMenu(Vector2 p) const {
        engine::ui::EventSystem* es = engine::ui::EventSystem::current();
        si::MouseMove(p);
        const_cast<engine::TestLoop&>(loop).step();
        return es && es->IsPointerOverGameObject();
    }
};

// Pixels of the tiles' violet or green (either dominant over the dark sky).
int TilePixels(const engine::Bitmap& b) {
    // Counts a pixel as violet when red and blue exceed 60 and green is below red, or as green
    // when green exceeds 60 and leads red by more than 20. So (120, 40, 130) and (40, 100, 50)
    // count, while a grey of (100, 100, 100) does not.
    int n = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            const engine::Color32 c = b.at(x, y);
            n += (c.r > 60 && c.b > 60 && c.g < c.r) || (c.g > 60 && c.g > c.r + 20);
        }
    return n;
}

}  // namespace

TEST(RizezOvoridoRoom, TheSceneHoldsTheTilingAFlyingRigWithTheBridgeAndTheMenu) {
    // The capture starts before the room is built, because the line about the built tiling is
    // written during construction.
    engine::LogCapture log;
    Room room;
    ASSERT_NE(room.tiles, nullptr);
    ASSERT_NE(room.settings, nullptr);
    EXPECT_EQ(room.tiles->AllTiles().size(), 3005u);
    EXPECT_TRUE(log.contains("[RizezOvoridoScene] Penrose tiling built: 3005 tiles (354 in the core), 150 click targets, "
                             "360 back faces; 21 tours."));
    ASSERT_NE(room.bridge, nullptr);
    auto* loco = engine::FindObjectOfType<museum::LocoPlanetAll_v3>();
    ASSERT_NE(loco, nullptr);
    EXPECT_TRUE(loco->canFly);
    EXPECT_NE(GameObject::Find("RoomMenu"), nullptr);
    EXPECT_NE(GameObject::Find("PenroseTilesRoot/ProjectionFillLight"), nullptr);
    // The recorded work: slot 1 plays the room's streamed recording with the default timing.
    auto* work = room.tiles->GetComponent<RizezOvoridoWorkPlayer>();
    ASSERT_NE(work, nullptr);
    // The work player has to drive the very instruments component that sits on the same root, so
    // the two are compared by address.
    EXPECT_EQ(work->instrumentsController.get(), room.tiles->GetComponent<RizezOvoridoInstrumentsController>());
    ASSERT_TRUE(work->workAudio);
    EXPECT_TRUE(work->workAudio->streamed());
    // Slots are counted from 0 in code, so slot 1 of the panel is index 0 here.
    EXPECT_TRUE(work->IsSlotActive(0));
    EXPECT_EQ(work->FirstActiveSlot(), 0);
    EXPECT_EQ(work->SelectedTitle(), "Ormeline");
    EXPECT_GT(work->PieceLength(), 150);
    // The observer stands at the vertical plane's viewpoint, and stays there.
    room.loop.step(5);
    // Five more frames give the flying rig the chance to move the observer; a drift of more than a
    // millimetre from the viewpoint fails.
    EXPECT_LT(engine::Distance(room.camera->transform()->position(), {0, 0, -10}), 1e-3f);
    EXPECT_FALSE(log.contains("did NOT stick"));
}

namespace {

// The room opened on these resource folders: whether it has a menu, and how many tiles.
std::size_t TilesOfTheRoomOn(const std::vector<std::string>& roots, bool& menu) {
    // The roots are set before the room is built, since the crop is loaded while it is being
    // built. The loop is local to this function, so the menu and the tiles have to be read here,
    // before it ends.
    engine::Resources::setRoots(roots);
    engine::TestLoop loop;
    roomtest::InstallRoom(17, "17RizezOvorido", museum::BuildRizezOvoridoScene);
    loop.start(17);
    loop.step(2);
    menu = GameObject::Find("RoomMenu") != nullptr;
    return engine::FindObjectsOfType<RizezOvoridoTile>(true).size();
}

}  // namespace

TEST(RizezOvoridoRoom, AMissingCropLeavesTheRoomWithItsMenuNoTilesAndOneError) {
    // Only the authored resources: the generated crop is out of reach.
    std::vector<std::string> roots = engine::Resources::roots();
    // Drops the resource folders whose path contains "generated", the ones that hold the crop. The
    // others stay, so the menu can still be built.
    roots.erase(std::remove_if(roots.begin(), roots.end(),
                               [](const std::string& r) { return r.find("generated") != std::string::npos; }),
                roots.end());
    engine::LogCapture log;
    bool menu = false;
    EXPECT_EQ(TilesOfTheRoomOn(roots, menu), 0u);
    EXPECT_TRUE(menu);
    EXPECT_EQ(log.count("[RizezOvoridoScene] The crop RizezOvorido/PenroseCropN7 is missing — the room has no tiles."), 1);
}

TEST(RizezOvoridoRoom, ACropThatIsNotJsonLeavesTheRoomWithoutTilesAndOneError) {
    TempFolder dir;
    // The broken text has the same relative path as the real crop, and its folder goes in front of
    // the other roots, so it is found first.
    WriteText(dir / "RizezOvorido/PenroseCropN7.json", "this is not a crop");
    std::vector<std::string> roots = engine::Resources::roots();
    roots.insert(roots.begin(), dir.path.string());
    engine::LogCapture log;
    bool menu = false;
    EXPECT_EQ(TilesOfTheRoomOn(roots, menu), 0u);
    EXPECT_TRUE(menu);
    EXPECT_EQ(log.count("[PenroseMeshBuilder] The crop file could not be read"), 1);
    // Exactly one error in all: the failed read must not be followed by a second message about
    // missing tiles.
    EXPECT_EQ(log.messages(engine::LogType::Error).size(), 1u);
}

TEST(RizezOvoridoRoom, ThePointerEntersLeavesAndClicksOncePerPressFromTileToTile) {
    Room room;
    ASSERT_NE(room.bridge, nullptr);
    std::vector<std::string> events;
    // All three handlers write to one list, so a single comparison checks which events came, on
    // which tile and in what order.
    for (RizezOvoridoClickTarget* t : engine::FindObjectsOfType<RizezOvoridoClickTarget>(true)) {
        t->Entered.add([&](RizezOvoridoClickTarget* c) { events.push_back("enter " + c->elementId); });
        t->Exited.add([&](RizezOvoridoClickTarget* c) { events.push_back("exit " + c->elementId); });
        t->Clicked.add([&](RizezOvoridoClickTarget* c) { events.push_back("click " + c->elementId); });
    }
    // The menu covers part of the tiling and would hold the pointer back from the tiles beneath
    // it.
    tilingtest::SetMenuOpen(room.loop, false);
    // The two tiles come from different rings of the centre, so clicking both starts two tours and
    // not one twice.
    const std::string a = room.ShownElement({"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10"});
    const std::string b = room.ShownElement({"C1", "C2", "C3", "C4", "C5"});
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    // A ghost tile: a collider without a target, which counts as nothing under the pointer.
    RizezOvoridoTile* ghost = nullptr;
    Vector2 empty;
    // Looks for a ghost whose centroid is on the screen and clear of the menu; ghosts without a
    // centroid are passed over.
    for (RizezOvoridoTile* t : room.tiles->AllTiles()) {
        Vector3 c;
        if (!t->isGhost || !t->TryGetOuterCentroid(c)) continue;
        const Vector3 p = room.camera->WorldToScreenPoint(c);
        empty = {p.x, p.y};
        if (room.Visible(empty) && !room.OverMenu(empty)) {
            ghost = t;
            break;
        }
    }
    ASSERT_NE(ghost, nullptr);
    // The searches above moved the pointer across the room and may have raised events, which must
    // not count below.
    events.clear();

    // Pressed over nothing, swept onto a tile: it clicks there, and not again until released.
    si::MouseMove(empty);
    // One frame with the pointer at rest on the ghost, so that the press that follows begins over
    // nothing.
    room.loop.step();
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(room.bridge->LastHit(), nullptr);
    si::MouseMove(room.OnScreen(a));
    room.loop.step();
    // The button went down frames ago, so the click comes from a held button reaching its first
    // target, and the enter precedes it in the same frame.
    EXPECT_EQ(events, (std::vector<std::string>{"enter " + a, "click " + a}));
    // Three more frames with the button held on the same tile. Should they add a click, the full
    // list compared after the next move would show it.
    room.loop.step(3);
    // Tile to tile in one frame: the old one's exit before the new one's enter, no click.
    si::MouseMove(room.OnScreen(b));
    room.loop.step();
    EXPECT_EQ(events, (std::vector<std::string>{"enter " + a, "click " + a, "exit " + a, "enter " + b}));
    // The release gets a frame of its own, so the bridge sees the button up before the next press.
    // That press then clicks the tile already under the pointer, without a second enter.
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();
    si::MouseDown(engine::MouseButton::Left);
    room.loop.step();
    EXPECT_EQ(events.back(), "click " + b);
    si::MouseUp(engine::MouseButton::Left);
    room.loop.step();
    // Both clicks reached the room's instruments: the two centre tours hold voices 1 and 2.
    auto* instruments = room.tiles->GetComponent<RizezOvoridoInstrumentsController>();
    ASSERT_NE(instruments, nullptr);
    // Star 0 is the centre, and voices are handed out in the order of the clicks: ring B first,
    // then ring C.
    EXPECT_EQ(instruments->VoiceOfTour(),
              (std::map<TourKey, int>{{TourKey{0, RizezOvoridoInstrument::Ring::B}, 1},
                                      {TourKey{0, RizezOvoridoInstrument::Ring::C}, 2}}));

    // Over the menu the tile under the pointer is left.
    tilingtest::SetMenuOpen(room.loop, true);
    const Vector2 menu{engine::Screen::width() * 0.2f, engine::Screen::height() * 0.25f};
    // OverMenu itself moves the pointer here and runs the frame, so the exit checked next has
    // already happened.
    ASSERT_TRUE(room.OverMenu(menu));
    EXPECT_EQ(events.back(), "exit " + b);
    EXPECT_EQ(room.bridge->LastHit(), nullptr);

    // A target on the ignore-raycast layer is passed through.
    RizezOvoridoClickTarget* target = room.tiles->GetClickableTile(a)->GetComponent<RizezOvoridoClickTarget>();
    target->gameObject()->setLayer(2);
    si::MouseMove(room.OnScreen(a));
    room.loop.step();
    // The ray may meet something else behind the tile, so the check asks only that the hit is not
    // this target.
    EXPECT_NE(room.bridge->LastHit(), target);
}

TEST(RizezOvoridoRoom, EachProjectionModeReshapesTheTilesAfterTheDebounceAndPlacesTheViewer) {
    Room room(true);
    if (!room.render || room.render->isNull()) GTEST_SKIP() << "no off-screen OpenGL";
    ASSERT_NE(room.tiles, nullptr);
    // The menu closed, so that the pictures show the tiling whole.
    si::KeyDown(engine::Key::F1);
    // Press and release fall in different frames so that the menu sees both.
    room.loop.step();
    si::KeyUp(engine::Key::F1);
    room.loop.step(3);
    engine::LogCapture log;
    // One click tile stands for the whole tiling: its first outer corner tells when the rebuild
    // has taken place.
    RizezOvoridoTile* tile = room.tiles->GetClickableTile("3B5");
    struct Mode { ProjectionMode mode; const char* name; Vector3 eye; };
    // The list starts with the mode the room is already in. A rebuild leaves its shape unchanged,
    // so the corner is compared only for the other three.
    for (Mode m : {Mode{ProjectionMode::PlaneVertical, "vertical", {0, 0, -10}}, Mode{ProjectionMode::Cylinder, "cylinder", {0, 0, -5}},
                   Mode{ProjectionMode::Sphere, "sphere", {0, -4, 0}}, Mode{ProjectionMode::Plane, "plane", {0, 1, 0}}}) {
        const Vector3 before = tile->GetBakedOuterCorner(0);
        room.settings->projectionMode = m.mode;
        room.settings->RequestTileRebuild();   // as the panel's projection buttons do
        // After 10 frames, about 0.17 s, the corner must still be the old one; after 20 more, 0.5
        // s in all, it must have moved. The delay before a rebuild has to stay between these two
        // times.
        room.loop.step(10);
        if (m.mode != ProjectionMode::PlaneVertical) EXPECT_EQ(tile->GetBakedOuterCorner(0), before) << m.name;
        room.loop.step(20);
        if (m.mode != ProjectionMode::PlaneVertical) EXPECT_NE(tile->GetBakedOuterCorner(0), before) << m.name;
        EXPECT_LT(engine::Distance(room.camera->transform()->position(), m.eye), 1e-3f) << m.name;
        // A picture of 640 × 360 has 230,400 pixels, so at least a quarter, 57,600, must show
        // tiles; on the floor, seen from a height of 1, an eighth is enough.
        const engine::Bitmap picture = room.render->captureScreen();
        if (std::getenv("ZELM_KEEP_RENDERS")) picture.WritePNG(std::string("rizezovorido-") + m.name + ".png");
        // The tiling fills most of the view in every mode.
        EXPECT_GT(TilePixels(picture), picture.width * picture.height / (m.mode == ProjectionMode::Plane ? 8 : 4))
            << m.name;
    }
    // Each new mode placed the camera on its target.
    int placements = 0;
    for (const std::string& line : log.messages()) {
        // The number begins seven characters on, the length of "(error ", and std::stod stops at
        // the first character that is not part of it. Placement lines without an error figure are
        // skipped.
        const auto at = line.find("(error ");
        if (line.rfind("[RizezOvoridoObserverPlacement]", 0) != 0 || at == std::string::npos) continue;
        EXPECT_LT(std::stod(line.substr(at + 7)), 1e-4) << line;
        ++placements;
    }
    // Three for four modes: the capture began after the room had placed its first view, and asking
    // for the current mode again places nothing.
    EXPECT_EQ(placements, 3);
    EXPECT_FALSE(log.contains("did NOT stick"));
}

TEST(RizezOvoridoRoom, TwoRandomChainsStartedWithPlusHopFromTourToTour) {
    // The seed is set before the room is built, so that the random choices are the same on every
    // run.
    engine::Application::setSeed(5);
    Room room;
    auto* instruments = room.tiles->GetComponent<RizezOvoridoInstrumentsController>();
    ASSERT_NE(instruments, nullptr);
    engine::LogCapture log;
    EXPECT_TRUE(instruments->AddRandomChain());
    EXPECT_TRUE(instruments->AddRandomChain());
    room.loop.step();
    // A chain counts as active while it is still pending: both were added before the same frame,
    // the first has started and the second waits.
    EXPECT_EQ(instruments->ActiveChainCount(), 2);
    EXPECT_TRUE(log.contains("[Random] Chain #1 started on "));
    EXPECT_TRUE(log.contains("[Random] Chain #2 PENDING on "));
    // Twelve seconds are 720 frames. The colon after the number in the searches below leaves out
    // the lines that report a start, a wait or a stop.
    room.loop.runFor(12.0);
    EXPECT_GE(log.count("[Random] Chain #1: "), 2);
    EXPECT_GE(log.count("[Random] Chain #2: "), 2);
    EXPECT_EQ(log.count("[Random] Chain #1 stopped"), 0);
    EXPECT_EQ(instruments->ActiveChainCount(), 2);
}

TEST(RizezOvoridoRoom, SlotOneOfTheRecordedWorkPlaysWithLitTilesRoutesAndCopiesOnTheBallsThenCleansUp) {
    Room room;
    auto* work = room.tiles->GetComponent<RizezOvoridoWorkPlayer>();
    auto* instruments = room.tiles->GetComponent<RizezOvoridoInstrumentsController>();
    ASSERT_TRUE(work && instruments);
    ASSERT_TRUE(work->musicState);
    EXPECT_EQ(work->spatialMode, SpatialMode::SpatialStereo);   // the desktop
    // The room's recording (153 s) in a shorter take of the same form, so that the piece's end
    // comes after 8 s: the slot keeps the room's timing file, whose later rows never come.
    ASSERT_TRUE(work->workAudio && work->demos[0].audio == nullptr);
    // Keeps the long recording alive while the field is replaced, and supplies the name, channels
    // and rate for the short clip.
    const std::shared_ptr<engine::AudioClip> recording = work->workAudio;
    // A length of 8 × frequency samples per channel lasts 8 s at any rate. The swap has to come
    // before PlayWork; slot 1 has no clip of its own, so it plays this one.
    work->workAudio = engine::AudioClip::Create(recording->name(), 8 * recording->frequency(), recording->channels(),
                                                recording->frequency());
    engine::LogCapture log;
    work->PlayWork();
    // PlayWork only asks for the start; the piece may stay pending for up to 60 frames, one
    // second, before the checks on a running piece hold.
    ASSERT_TRUE(room.loop.runUntil([&] { return !work->IsPending(); }, 60));
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] PLAY demo 1 'Ormeline'"));
    EXPECT_TRUE(work->musicState->isWavSongPlaying);
    ASSERT_TRUE(room.loop.runUntil([&] { return work->RunningPathCount > 0; }, 600));
    // Half a second more, so that the first path has lit a tile and its ball is on the way.
    room.loop.step(30);
    int lit = 0;
    for (RizezOvoridoTile* t : engine::FindObjectsOfType<RizezOvoridoTile>()) lit += t->State() == TileState::Lit;
    EXPECT_GT(lit, 0);
    EXPECT_TRUE(work->transform()->Find("WorkRoute_Current"));
    ASSERT_FALSE(instruments->WorkPlayers().empty());
    // The first work player's ball and spatial source 0 belong together, which is why the same
    // index is used for both.
    const engine::Transform* ball = instruments->WorkPlayers()[0]->CarrierTransform();
    ASSERT_TRUE(ball);
    // The copy is placed before the ball's own move of the frame: at most a frame behind.
    EXPECT_LT(engine::Distance(work->SpatialSource(0)->transform()->position(), ball->position()), 0.1f);

    EXPECT_DOUBLE_EQ(work->TotalTime(), 8.0);
    // 8 s × 60 + 120 gives 600 frames. Part of the piece has already been played by now, so the
    // real margin is more than two seconds.
    const int frames = static_cast<int>(work->TotalTime() * 60) + 120;
    // The end comes in two stages: the piece first holds, then stops playing within 130 frames, a
    // little over two seconds.
    ASSERT_TRUE(room.loop.runUntil([&] { return work->IsHolding(); }, frames));
    EXPECT_TRUE(log.contains("[RizezOvoridoWorkPlayer] END of piece at "));
    ASSERT_TRUE(room.loop.runUntil([&] { return !work->IsPlaying(); }, 130));
    room.loop.step();
    lit = 0;
    // Stricter than the count during play: any state other than Normal is counted here, not just
    // Lit, so a tile left half-way back would show.
    for (RizezOvoridoTile* t : engine::FindObjectsOfType<RizezOvoridoTile>()) lit += t->State() != TileState::Normal;
    EXPECT_EQ(lit, 0);
    EXPECT_FALSE(work->transform()->Find("WorkRoute_Current"));
    EXPECT_FALSE(work->musicState->isWavSongPlaying);
    // Visitors' clicks must work again once the piece is over.
    EXPECT_FALSE(instruments->interactionSuspended);
}
