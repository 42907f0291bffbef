/*
 * Assembles the room in code: floor, gallery, chord nodes, edges, follower, screen, video player,
 * visitor's rig and menu tab. The Place functions create objects and return those that need wiring
 * later; BuildCubeDanceScene runs them and then hands the pointers to the controller, the sky
 * teleporter and the favourite applicator. Positions, names and colours of the chords come from
 * the cubedance functions, so the drawn graph follows the same rule as the walk. The locomotion,
 * the controller and the teleporter are given the same shared MusicState, through which they can
 * agree on whether music plays.
 */
#include "rooms/voices/cube_dance_scene.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_player.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/music_state.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/voices/cube_dance.hpp"
#include "rooms/voices/favorite_applicator.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"
#include "rooms/voices/ton_trune_sky_teleporter.hpp"
#include "rooms/voices/voices_models.hpp"
#include "services/manual/manual_audio_controller.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;
namespace cd = cubedance;

namespace {

constexpr const char* kVideoClip = "CubeDance/HamilMarnet";

std::shared_ptr<Material> Lit(const std::string& name, const Color& c, float glow) {
    auto m = std::make_shared<Material>("Standard");
    m->setName(name);
    m->setColor(c);
    m->SetFloat("_Glossiness", 0.6f);
    // The Standard shader takes _EmissionColor into account only with this keyword on, so without
    // it the glow set below would not show.
    m->EnableKeyword("_EMISSION");
    m->SetColor("_EmissionColor", c * glow);
    return m;
}

Color ColourOf(cd::TriadType t) {
    const auto c = cd::KindColour(t);
    return {c[0], c[1], c[2], 1};
}

Vector3 NodePlace(int index) {
    const auto p = cd::LayoutPoint(index);
    // The layout is a flat map with x east and y north; north becomes world z, and the height is
    // the same for the whole graph.
    return {p[0], kCubeDanceNodeHeight, p[1]};
}

// The room is drawn cheaply, since a software renderer must keep up with the video: a plain dark
// background for the sky and an unlit floor (a level floor under one sun is one colour anyway).
void PlaceFloorAndLight() {
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    RenderSettings::setAmbientLight({0.3f, 0.3f, 0.35f, 1});

    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->setName("Floor");
    // The slab is 0.2 thick and centred at -0.1, so its upper side lies at height 0, where the
    // gallery stands and the ramp ends.
    floor->transform()->setPosition({0, -0.1f, 0});
    floor->transform()->setLocalScale({36, 0.2f, 36});
    auto floorMat = std::make_shared<Material>("Unlit/Color");
    floorMat->setName("CubeDance Floor");
    floorMat->setColor({0.11f, 0.11f, 0.14f, 1});
    floor->GetComponent<MeshRenderer>()->setSharedMaterial(floorMat);

    // The gallery over the south end, and its ramp down to the floor on the east.
    auto galleryMat = std::make_shared<Material>("Standard");
    galleryMat->setName("CubeDance Gallery");
    galleryMat->setColor({0.2f, 0.19f, 0.22f, 1});
    GameObject* gallery = CreatePrimitive(PrimitiveType::Cube);
    gallery->setName("Gallery");
    // Centred at half its height, the block stands on the floor with its top at 3.2. It spans z
    // from -17.5 to -12.5, so the start point at z = -14 lies on it.
    gallery->transform()->setPosition({0, kCubeDanceGalleryTop / 2, -15});
    gallery->transform()->setLocalScale({8, kCubeDanceGalleryTop, 5});
    gallery->GetComponent<MeshRenderer>()->setSharedMaterial(galleryMat);
    constexpr float slope = 30;
    // Run and length follow from the height and the slope: 3.2 / tan 30 is about 5.54 along the
    // floor and 3.2 / sin 30 is 6.4 along the ramp. A change to the gallery's height therefore
    // carries the ramp with it.
    const float run = kCubeDanceGalleryTop / std::tan(slope * Mathf::Deg2Rad);
    GameObject* ramp = CreatePrimitive(PrimitiveType::Cube);
    ramp->setName("Ramp");
    // The gallery's east side is at x = 4, so the ramp's middle lies half a run beyond it. The
    // drop of 0.1 takes up most of the slab's half thickness, which brings its upper side nearly
    // level with the gallery's edge.
    ramp->transform()->setPosition({4 + run / 2, kCubeDanceGalleryTop / 2 - 0.1f, -15});
    // The negative turn about z lowers the east end, the one away from the gallery.
    ramp->transform()->setRotation(Euler(0, 0, -slope));
    // The extra 0.2 of length lets both ends run slightly into the gallery and the floor, so no
    // gap shows at the joints.
    ramp->transform()->setLocalScale({kCubeDanceGalleryTop / std::sin(slope * Mathf::Deg2Rad) + 0.2f, 0.2f, 2.5f});
    ramp->GetComponent<MeshRenderer>()->setSharedMaterial(galleryMat);

    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({55, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 0.9f;
}

// The three groups of chord nodes, each child "P00" on a ball in its kind's colour with its
// name above it, turned to the visitor coming from the south and to the view from the sky.
void PlaceNodes() {
    // Being function statics, the two meshes are built on the first call, shared by the nodes and
    // kept for later builds of the room.
    static const std::shared_ptr<Mesh> triadBall = voices::SphereMesh(0.45f);
    static const std::shared_ptr<Mesh> augBall = voices::SphereMesh(0.65f);
    const std::pair<const char*, cd::TriadType> groups[] = {{HamilMarnetController::k_Majors, cd::TriadType::Major},
                                                             {HamilMarnetController::k_Minors, cd::TriadType::Minor},
                                                             {HamilMarnetController::k_Augmented, cd::TriadType::Augmented}};
    for (const auto& [groupName, type] : groups) {
        GameObject* group = GameObject::Create(groupName);
        // One material serves a whole group, so changing it through one node's shared material
        // would recolour the other nodes of that kind.
        auto mat = Lit(std::string("CubeDance ") + cd::TypeTag(type), ColourOf(type), 0.35f);
        const int count = type == cd::TriadType::Augmented ? 4 : 12;
        for (int n = 0; n < count; ++n) {
            const cd::Triad t{type, n};
            // Group and child names come from HamilMarnetController itself, so this code and the
            // controller cannot drift apart in their spelling.
            GameObject* node = GameObject::Create(HamilMarnetController::NodeName(n), group->transform());
            // The number n counts within the group, while the layout wants the index over the
            // whole graph: minor 3 becomes 15 and augmented 3 becomes 27.
            node->transform()->setPosition(NodePlace(cd::IndexOf(t)));
            node->AddComponent<MeshFilter>()->setSharedMesh(type == cd::TriadType::Augmented ? augBall : triadBall);
            node->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
            GameObject* label = GameObject::Create("Label", node->transform());
            label->transform()->setLocalPosition({0, type == cd::TriadType::Augmented ? 0.6f : 0.5f, 0});
            label->transform()->setRotation(Euler(30, 0, 0));
            auto* text = label->AddComponent<TextMesh>();
            text->setText(cd::Name(t));
            text->fontSize = 10;
            text->characterSize = type == cd::TriadType::Augmented ? 0.42f : 0.34f;
            // Half way to white keeps the kind's hue but lifts the name off its ball: the majors'
            // (1, 0.55, 0.25) becomes (1, 0.775, 0.625).
            text->color = Color::Lerp(ColourOf(type), Color::white(), 0.5f);
        }
    }
}

// The 48 edges, thin square bars: from each augmented triad to its six, and the P and L moves
// between the rings.
void PlaceEdges() {
    GameObject* root = GameObject::Create("CubeDanceEdges");
    auto spokes = Lit("CubeDance Spokes", {0.55f, 0.5f, 0.7f, 1}, 0.2f);
    auto moves = Lit("CubeDance Moves", {0.45f, 0.55f, 0.65f, 1}, 0.2f);
    const std::shared_ptr<Mesh> bar = Mesh::GetPrimitive(PrimitiveType::Cube);
    for (const auto& [a, b] : cd::Edges()) {
        // The cube primitive has sides of 1, so a bar centred between the nodes, with its y axis
        // turned along d and stretched to the length of d, reaches exactly from centre to centre.
        const Vector3 pa = NodePlace(a), pb = NodePlace(b), d = pb - pa;
        // Edges puts the lower index first, so names read major, minor, augmented from left to
        // right: "C-Cm", "C-C+".
        GameObject* edge = GameObject::Create(cd::Name(cd::NodeAt(a)) + "-" + cd::Name(cd::NodeAt(b)), root->transform());
        edge->transform()->setPosition((pa + pb) * 0.5f);
        edge->transform()->setRotation(FromToRotation(Vec3::up, d));
        edge->transform()->setLocalScale({0.05f, Magnitude(d), 0.05f});
        edge->AddComponent<MeshFilter>()->setSharedMesh(bar);
        // No two augmented triads are joined, so a spoke has exactly one augmented end. An edge
        // without one joins a major to a minor.
        const bool spoke = cd::NodeAt(a).type == cd::TriadType::Augmented || cd::NodeAt(b).type == cd::TriadType::Augmented;
        edge->AddComponent<MeshRenderer>()->setSharedMaterial(spoke ? spokes : moves);
    }
}

// The follower: a pale shell round a bright core, waiting at the ring's centre.
GameObject* PlaceFollower() {
    // The root carries no mesh of its own. Moving or hiding it takes shell and core along, and it
    // is the object that the controller receives.
    GameObject* f = GameObject::Create("HamilFollower");
    f->transform()->setPosition({0, kCubeDanceNodeHeight, 0});
    auto shell = std::make_shared<Material>("Unlit/Transparent");
    shell->setName("HamilFollowerShell");
    shell->setColor({1, 0.95f, 0.7f, 0.45f});
    GameObject* ball = GameObject::Create("Shell", f->transform());
    ball->AddComponent<MeshFilter>()->setSharedMesh(voices::SphereMesh(1.0f));
    ball->AddComponent<MeshRenderer>()->setSharedMaterial(shell);
    auto core = std::make_shared<Material>("Unlit/Color");
    core->setName("HamilFollowerCore");
    core->setColor({1, 1, 0.9f, 1});
    GameObject* heart = GameObject::Create("Core", f->transform());
    heart->AddComponent<MeshFilter>()->setSharedMesh(voices::SphereMesh(0.2f));
    heart->AddComponent<MeshRenderer>()->setSharedMaterial(core);
    return f;
}

// The TV beyond the ring, facing the visitor; hidden until the video plays.
MeshRenderer* PlaceScreen() {
    GameObject* screen = CreatePrimitive(PrimitiveType::Quad);
    screen->setName("TVScreen");
    screen->transform()->setPosition(kCubeDanceScreenPosition);
    // The width is a float, so 8 * 9 / 16 gives 4.5 without integer division. That is 16:9, the
    // shape of the 640 by 360 texture made for the video.
    screen->transform()->setLocalScale({kCubeDanceScreenWidth, kCubeDanceScreenWidth * 9 / 16, 1});
    auto mat = std::make_shared<Material>("Video/Screen");
    mat->setName("CubeDance Screen");
    auto* r = screen->GetComponent<MeshRenderer>();
    r->setSharedMaterial(mat);
    return r;
}

// Carries the tab's two switches to BuildCubeDanceScene, which gives the same pair to the
// controller and to the favourite applicator.
struct Controls {
    MyToggle* follower = nullptr;
    MyToggle* onStrip = nullptr;
};

// The room's tab: the two switches, the three buttons and what they do.
Controls PlaceTab(RoomMenu& menu) {
    GameObject* page = AddMenuTab(menu, "Cube Dance", "CubeDanceTab");
    Transform* p = page->transform();
    panelkit::Label("Heading", p, 24, 12, 700, 36, "The cube dance on video", 26);
    Controls c;
    c.follower = panelkit::MakeSwitch("tglFollower", p, 24, 70, "Follower");
    panelkit::Label("FollowerNote", p, 360, 68, 600, 40, "a marker glides to each chord as the video names it", 18);
    c.onStrip = panelkit::MakeSwitch("tglOnStrip", p, 24, 120, "Ride along");
    panelkit::Label("OnStripNote", p, 360, 118, 600, 40, "you travel over the ring with the marker, which hides", 18);
    // The buttons are handed to the GUI component on the page itself; the switches are returned
    // instead, because their users do not exist yet at this point.
    auto* gui = page->AddComponent<HamilMarnetGUI>();
    gui->btnPlay = panelkit::MakeButton("btnPlay", p, 24, 190, 180, 54, "Play", 24);
    gui->btnPause = panelkit::MakeButton("btnPause", p, 220, 190, 180, 54, "Pause", 24);
    gui->btnStop = panelkit::MakeButton("btnStop", p, 416, 190, 180, 54, "Stop", 24);
    panelkit::Label("About", p, 24, 270, 900, 300,
                    "Play starts the music video on the screen beyond the ring and lifts you above it. The video walks "
                    "through all 28 triads of the cube dance, moving one voice by one semitone every two seconds; "
                    "the marker glides to each chord as the screen names it. Pause holds the video, Stop ends it and "
                    "switches both off.",
                    20, TextAnchor::UpperLeft);
    return c;
}

}  // namespace

// The scene parameter stays unnamed because objects are made through GameObject::Create and
// CreatePrimitive, which take no scene. Parts that others point to are built first and the wiring
// follows.
void BuildCubeDanceScene(Scene&) {
    PlaceMusicClock();
    PlaceFloorAndLight();
    PlaceNodes();
    PlaceEdges();
    GameObject* follower = PlaceFollower();
    MeshRenderer* screen = PlaceScreen();

    auto texture = std::make_shared<RenderTexture>(640, 360, 0);
    texture->setName("HamilMarnetTexture");
    GameObject* playerObject = GameObject::Create("HamilVideoPlayer");
    auto* video = playerObject->AddComponent<VideoPlayer>();
    // Nothing plays when the room opens, and the clip ends after one pass. The controller gets
    // both the player and the texture below.
    video->playOnAwake = false;
    video->isLooping = false;
    video->setClip(VideoClip::LoadResource(kVideoClip));

    // The visitor walks the floor, and flies while the video holds them in the sky.
    PlayerRig rig = CreatePlayerRig(kCubeDanceStart);
    rig.camera->clearFlags = CameraClearFlags::SolidColor;
    rig.camera->backgroundColor = {0.03f, 0.035f, 0.07f, 1};
    auto* loco = rig.root->AddComponent<LocoPlanetAll_v3>();
    // Respawning returns the visitor to the gallery top where the rig was created; the two uses of
    // kCubeDanceStart must stay equal for that.
    loco->respawnPosition = kCubeDanceStart;
    loco->flyOnlyWhenSongPlaying = true;
    loco->_musicState = MusicState::Shared();
    // Looking down at the ring's middle from the gallery.
    const Vector3 look = kCubeDanceStartTarget - rig.camera->transform()->position();
    // The pitch is positive downwards, hence -look.y. A camera 4.8 up at z = -14 would have look =
    // (0, -4.8, 14.5) and a pitch of about 18 degrees. The target lies straight ahead at x = 0, so
    // no turn to the side is needed.
    loco->mousePitchAngle = Mathf::Rad2Deg * std::atan2(-look.y, std::hypot(look.x, look.z));
    // The camera gets the same angle that the locomotion stores, so the two agree from the start.
    rig.camera->transform()->setLocalEulerAngles({loco->mousePitchAngle, 0, 0});
    RoomMenu menu = BuildRoomMenu();
    const Controls controls = PlaceTab(menu);

    GameObject* controllerObject = GameObject::Create("HamilMarnetController");
    auto* controller = controllerObject->AddComponent<HamilMarnetController>();
    controller->videoPlayer = video;
    controller->renderTexture = texture;
    controller->tvScreen = screen;
    controller->followerRoot = follower;
    controller->playerRig = rig.root->transform();
    controller->tglFollower = controls.follower;
    controller->tglOnStrip = controls.onStrip;
    controller->musicState = MusicState::Shared();
    // The narration is optional: without a canvas or a manual in the menu, the controller's field
    // keeps its default. Passing true includes inactive children, so a closed panel does not hide
    // it.
    if (menu.canvasObject)
        if (auto* narration = menu.canvasObject->GetComponentInChildren<ZelM::Manual::ManualAudioController>(true))
            controller->narration = narration;

    GameObject* sky = GameObject::Create("SkyObservationPoint");
    // An empty object serves as the viewpoint, with both its position and its direction set. The
    // teleporter receives its transform, not the constants.
    sky->transform()->setPosition(kCubeDanceSkyPoint);
    sky->transform()->LookAt(kCubeDanceSkyTarget);
    auto* teleporter = GameObject::Create("TonTruneSkyTeleporter")->AddComponent<TonTruneSkyTeleporter>();
    teleporter->musicState = MusicState::Shared();
    teleporter->skyPos = sky->transform();
    // Despite its name, this field takes the transform of the rig's root, not the locomotion
    // component.
    teleporter->loco = rig.root->transform();

    auto* favourite = GameObject::Create("FavoriteApplicator_TonTrune")->AddComponent<FavoriteApplicator_TonTrune>();
    favourite->hamilMarnet = controller;
    favourite->followerToggle = controls.follower;
    favourite->onStripToggle = controls.onStrip;
}

}  // namespace museum
