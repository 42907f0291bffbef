/*
 * Builds the planet drawing's room in an order that later steps rely on. BuildPlanetDrawScene
 * registers the tags, sets up the music clock and the room state, then places the visitor, the
 * drawing and the ground, and last the menu with its manager and panel. The drawing and the colour
 * component sit on one object and hold the same groups of notes, minor triads and major triads.
 * The stand position and the templates are shared with the Zazuze-4Z scene, so a change to the
 * stand there moves this room's visitor and platform too.
 */
#include "rooms/planets/planet_draw_scene.hpp"

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/planets/draw_planet4d.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/planet4d_objects.hpp"
#include "rooms/planets/planet4d_panel.hpp"
#include "rooms/planets/planet4d_scene.hpp"
#include "rooms/planets/set_txt_and_mat.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;

namespace {

// Makes a new material on each call, so recolouring one block leaves the other as it is.
std::shared_ptr<Material> Made(const char* shader, const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>(shader);
    m->setName(name);
    m->setColor(c);
    return m;
}

// The platform before the drawing and a floor below it; the ground is unlit, which a software
// rasteriser draws far faster.
void PlaceGround() {
    // A cube primitive is one unit wide, so size is the full extent and at is the middle. The
    // platform's middle lies 0.15 below the stand, half its thickness of 0.3, which puts its top
    // at y = -1.4, level with the visitor's feet. The floor's top is at -7.2 + 0.2 = -7.
    const struct {
        const char* name;
        Vector3 at, size;
        Color colour;
    } blocks[2] = {{"Platform", {kPlanet4DStand.x + 0.5f, kPlanet4DStand.y - 0.15f, 0}, {7, 0.3f, 7}, {0.24f, 0.2f, 0.28f, 1}},
                   {"Floor", {0, -7.2f, 0}, {48, 0.4f, 48}, {0.08f, 0.07f, 0.1f, 1}}};
    for (const auto& b : blocks) {
        GameObject* go = CreatePrimitive(PrimitiveType::Cube);
        go->setName(b.name);
        go->transform()->setPosition(b.at);
        go->transform()->setLocalScale(b.size);
        go->GetComponent<MeshRenderer>()->setSharedMaterial(Made("Unlit/Color", std::string("PlanetDraw ") + b.name, b.colour));
    }
    // The ground blocks are unlit, so this light matters only to objects with a lit shader.
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({35, -120, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
}

DrawPlanet4D* PlaceDrawing() {
    GameObject* go = GameObject::Create("DrawPlanet4D");
    auto* draw = go->AddComponent<DrawPlanet4D>();
    draw->allPlanetObjects = planets::MakeNotes(go->transform(), planets::NoteToneGroup("PlanetDrawNotes", 9.0f));
    draw->allMinor = planets::MakeChords(go->transform(), true);
    draw->allMajor = planets::MakeChords(go->transform(), false);
    // Indexed by the order of the children under the notes' object: child 0 is labelled C and
    // child 3 Eb. A note without a "Label" child is passed over.
    static const char* const names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    for (int i = 0; i < 12; ++i)
        if (Transform* label = draw->allPlanetObjects->transform()->GetChild(i)->Find("Label"))
            label->GetComponent<TextMesh>()->setText(names[i]);
    const planets::Planet4DTemplates t = planets::MakeTemplates();
    draw->myLineRenderer = t.planetLine;
    draw->myLineRendererP = t.pLine;
    draw->myLineRendererL = t.lLine;
    draw->myLineRendererR = t.rLine;
    // The order of the balls matters: 0 to 3 are P, L, R and J, as in the Zazuze-4Z scene.
    draw->refPBall = t.balls[0];
    draw->refLBall = t.balls[1];
    draw->refRBall = t.balls[2];
    draw->refJBall = t.balls[3];

    SetTxtandMat* colours = AddCycleColours(go, "PlanetDraw");
    colours->allPlanet = draw->allPlanetObjects;
    colours->allMinor = draw->allMinor;
    colours->allMajor = draw->allMajor;
    return draw;
}

// The visitor on the platform, walking with gravity; the hearing radius reaches the notes
// before them.
void PlaceVisitor() {
    PlayerRig rig = CreatePlayerRig(kPlanet4DStand, LookRotation({-1, 0, 0}));
    rig.camera->clearFlags = CameraClearFlags::SolidColor;
    rig.camera->backgroundColor = Vector4(0.02f, 0.012f, 0.035f, 1);
    rig.camera->farClipPlane = 300;
    LocoPlanetAll_v3* loco = PlaceRoomLocomotion(rig.root);
    loco->canFly = false;
    loco->initialRadius = 8;
    // A child of the rig's root, so it travels with the visitor.
    loco->dummyPlanet = GameObject::Create("dummyPlanet", rig.root->transform());
}

}  // namespace

void BuildPlanetDrawScene(Scene&) {
    for (const char* tag : {"PlanetNote", "MajorChord", "MinorChord"}) Tags::Add(tag);
    PlaceMusicClock();
    GameObject* record = GameObject::Create("DodovuPilotP4D");
    auto* tick = record->AddComponent<AudioSource>();
    tick->playOnAwake = false;
    tick->volume = 0.6f;
    auto* pilot = record->AddComponent<DodovuPilotP4D>();
    pilot->tickHigh = AudioClip::LoadResource("Audio/Clicks/TickAccent");
    pilot->tickLow = AudioClip::LoadResource("Audio/Clicks/Tick");
    // The visitor first: the notes' tones start as the scene wakes, heard by the visitor's ears.
    PlaceVisitor();
    PlaceDrawing();
    PlaceGround();
    RoomMenu menu = BuildRoomMenu();
    // After the drawing, so that each frame it sees the moving flag the drawing wrote.
    auto* manager = GameObject::Create("GameManagerP4D")->AddComponent<GameManagerP4D>();
    manager->theGUI = menu.tabs;
    // The panel takes the manager by reference, so the manager has to exist before the buttons are
    // built.
    BuildPlanetDrawPanel(menu, *manager);
    // A static member: it belongs to the class, not to the pilot made above, and stays set after
    // this function returns.
    DodovuPilotP4D::forceRedraw = true;
}

}  // namespace museum
