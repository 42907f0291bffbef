/*
 * Puts the whole room together in code: hall, circle, player rig, menu and guidance text.
 * PlaceCompassCircle creates the ring, the controller, the twelve quarks, the selectors, the step
 * word, the arrows and the audio, links them to one another, and returns the pointers in a
 * CompassRoom. BuildCompassScene calls it before it builds the menu panel and the guidance,
 * because both take their references from that struct. The light, the click mixer group and the
 * circle are functions of their own outside the local namespace, so they can be used without the
 * full scene.
 */
#include "rooms/compass/compass_scene.hpp"

#include <cmath>
#include <memory>
#include <string>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/mode/gui_scale_manager.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/rig/player_rig.hpp"
#include "frame/widgets/pitch_class_color.hpp"
#include "rooms/compass/christoffel_word_display.hpp"
#include "rooms/compass/compass_arrow_manager.hpp"
#include "rooms/compass/compass_audio.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_gui.hpp"
#include "rooms/compass/compass_gui_scene.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_raycast_bridge.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"
#include "services/music/music_carrier.hpp"

namespace museum {

using namespace engine;
using ui::CreateUIObject;
using ui::RectTransform;

namespace {

const Color kHallColour{0.015f, 0.02f, 0.045f, 1};

// Pads to two digits, so 7 gives "07" and 11 gives "11". Object names and the paths of the sound
// clips both depend on this form.
std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::shared_ptr<Material> Lit(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Standard");
    m->setName(name);
    m->setColor(c);
    return m;
}

// A missing clip gives a warning and a null pointer, not a stop. The caller stores the null as
// well, so the clips after it keep their index.
std::shared_ptr<AudioClip> Clip(const std::string& path) {
    auto clip = AudioClip::LoadResource(path);
    if (!clip) Debug::LogWarning("[Compass] Missing clip " + path + ".");
    return clip;
}

// The label of a quark: "PName" with a small world-space canvas whose rich text reads from
// the camera once the controller turns it. Its place is the one the controller computes
// for the upright circle, so nothing moves when the first offsets are applied.
void Label(Transform* quark, const Vector3& outward) {
    GameObject* root = GameObject::Create(CompassQuark::kLabelName, quark);
    // The offset is in the quark's local units, so the real distance is 4 times the quark's scale
    // and grows and shrinks with it.
    root->transform()->setLocalPosition(outward * 4.0f);
    GameObject* canvasGo = CreateUIObject("LabelCanvas", root->transform());
    // The tag is registered before it is assigned, and just once, since the tag list may already
    // hold it from an earlier quark.
    if (!Tags::Exists(GUIScaleManager::k_FixedScaleTag)) Tags::Add(GUIScaleManager::k_FixedScaleTag);
    canvasGo->setTag(GUIScaleManager::k_FixedScaleTag);
    RectTransform::Of(canvasGo)->setSizeDelta({400, 300});
    // At a scale of 0.01 the 400 by 300 canvas covers 4 by 3 of the quark's local units. Text is
    // laid out in the large numbers and shrunk afterwards.
    canvasGo->transform()->setLocalScale(Vector3(0.01f));
    canvasGo->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    GameObject* textGo = CreateUIObject("Text", canvasGo->transform());
    RectTransform* r = RectTransform::Of(textGo);
    // Anchors at opposite corners together with a zero size delta stretch the text over the whole
    // canvas, so resizing the canvas is enough to resize the text area.
    r->setAnchors({0, 0}, {1, 1});
    r->setSizeDelta({0, 0});
    auto* text = textGo->AddComponent<ui::RichText>();
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    text->enableWordWrapping = false;
    text->lineSpacing = 0.9f;
    text->raycastTarget = false;
}

// The circle's faint outline through the quarks, in the ring's plane.
void Outline(Transform* ring) {
    GameObject* go = GameObject::Create("CircleOutline", ring);
    auto* line = go->AddComponent<LineRenderer>();
    // Points are in the ring's own space, so the outline follows when the ring is moved, turned or
    // scaled.
    line->useWorldSpace = false;
    line->loop = true;
    line->alignment = LineAlignment::View;
    line->setStartWidth(0.03f);
    line->setEndWidth(0.03f);
    line->setStartColor({0.45f, 0.55f, 0.8f, 0.45f});
    line->setEndColor({0.45f, 0.55f, 0.8f, 0.45f});
    auto mat = std::make_shared<Material>("Sprites/Default");
    mat->setName("Compass Outline");
    line->setSharedMaterial(mat);
    constexpr int kPoints = 120;
    std::vector<Vector3> pts;
    for (int i = 0; i < kPoints; ++i) {
        // 120 points give steps of 3 degrees, so each quark, placed at a multiple of 30 degrees,
        // sits on a point of the line. The last point is at 357 degrees; the loop flag closes the
        // gap, so the first point is not repeated.
        const float a = Mathf::PI * 2 * static_cast<float>(i) / kPoints;
        pts.push_back({kCompassRadius * std::cos(a), kCompassRadius * std::sin(a), 0});
    }
    line->SetPositions(pts);
}

// The small balcony the visitor stands on, and the light of the hall.
void PlaceHall() {
    GameObject* floor = CreatePrimitive(PrimitiveType::Cube);
    floor->setName("Balcony");
    // The slab is 0.2 thick and centred at -0.1, so its top lies exactly at height 0, where the
    // visitor stands. The rim marks the front edge at z = 2, half the slab's depth.
    floor->transform()->setPosition({0, -0.1f, 0});
    floor->transform()->setLocalScale({4, 0.2f, 4});
    floor->GetComponent<MeshRenderer>()->setSharedMaterial(Lit("Compass Balcony", {0.16f, 0.17f, 0.22f, 1}));
    GameObject* rim = CreatePrimitive(PrimitiveType::Cube);
    rim->setName("BalconyRim");
    rim->transform()->setPosition({0, 0.02f, 2.0f});
    rim->transform()->setLocalScale({4, 0.04f, 0.08f});
    rim->GetComponent<MeshRenderer>()->setSharedMaterial(Lit("Compass Rim", {0.45f, 0.55f, 0.8f, 1}));
    PlaceCompassLight();
}

}  // namespace

void PlaceCompassLight() {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->setEulerAngles({35, -20, 0});
    auto* light = sun->AddComponent<Light>();
    light->type = LightType::Directional;
    light->intensity = 1.1f;
    // Ambient light is a global render setting, so it replaces whatever mode and colour were set
    // before.
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    RenderSettings::setAmbientLight({0.35f, 0.37f, 0.45f, 1});
}

const std::shared_ptr<AudioMixerGroup>& CompassClickGroup() {
    // The group is made on the first call and shared by later ones, so building the circle again
    // adds no second group. The level of -8.5 dB is about 0.38 of full amplitude.
    static const std::shared_ptr<AudioMixerGroup> group = [] {
        auto g = AudioMixer::Main()->AddGroup("CompassClicks");
        g->setVolumeDb(-8.5f);
        return g;
    }();
    return group;
}

// Order matters here: the controller comes first because the parts made later are assigned to its
// fields, and the selectors exist before the word display, the arrows and the audio that refer to
// them. The returned struct holds plain references to parts that live in the scene.
CompassRoom PlaceCompassCircle() {
    CompassRoom room;
    const int layer = LayerMask::Register(kCompassLayer);

    GameObject* vertical = GameObject::Create("CircleVerticalAnchor");
    vertical->transform()->setPosition(kCompassVerticalAt);
    GameObject* horizontal = GameObject::Create("CircleHorizontalAnchor");
    horizontal->transform()->setPosition(kCompassHorizontalAt);
    // Lying flat with pitch class 0 at the far side.
    horizontal->transform()->setRotation(AngleAxis(90, Vec3::right));
    room.verticalAnchor = vertical->transform();
    room.horizontalAnchor = horizontal->transform();

    GameObject* ringGo = GameObject::Create("QuarkRing");
    // The ring starts at the upright anchor's position, in line with the label offsets set below.
    // The flat anchor is just handed to the controller.
    ringGo->transform()->setPosition(kCompassVerticalAt);
    room.ring = ringGo->transform();
    Outline(room.ring);

    GameObject* controllerGo = GameObject::Create("CompassController");
    auto* controller = controllerGo->AddComponent<CompassController>();
    room.controller = controller;
    controller->quarkRing = room.ring;
    controller->circleVerticalAnchor = room.verticalAnchor;
    controller->circleHorizontalAnchor = room.horizontalAnchor;

    // Pitch class 0 on top, the others clockwise as the visitor faces the circle.
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* q = CreatePrimitive(PrimitiveType::Sphere);
        q->setName("Quark_" + Two(pc));
        q->transform()->SetParent(room.ring, false);
        // Angles run counterclockwise from the right, so subtracting turns the order clockwise:
        // pitch class 0 is at 90 degrees (top), 3 at 0 (right) and 6 at -90 (bottom).
        const float theta = (90.0f - 30.0f * static_cast<float>(pc)) * Mathf::Deg2Rad;
        const Vector3 outward{std::cos(theta), std::sin(theta), 0};
        q->transform()->setLocalPosition(outward * kCompassRadius);
        // This size must be set during placement, because the quark takes the scale it finds in
        // Start as its resting size.
        q->transform()->setLocalScale(Vector3(kQuarkSize));
        q->setLayer(layer);
        // A catch area a little larger than the ball, so that small balls are easy to reach.
        if (auto* col = q->GetComponent<SphereCollider>()) col->setRadius(0.75f);
        // The label is made before the component is added, because the quark's Awake looks for the
        // "PName" child and the text below it. In the other order the lookup could run before
        // there is anything to find.
        Label(q->transform(), outward);
        auto* quark = q->AddComponent<CompassQuark>();
        quark->pitchClass = pc;
        quark->noteName = CompassController::LABELS_ENGLISH[static_cast<std::size_t>(pc)];
        // Each quark gets a material of its own, so recolouring one leaves the other eleven alone.
        // Start applies it, so it has to be assigned before then.
        quark->defaultMaterial = Lit("Quark " + Two(pc), PitchClassColor(pc));
        // Quarks are appended in rising pitch class, so the position in the controller's list
        // equals the pitch class, as it does in the room's array.
        controller->quarks.emplace_back(quark);
        room.quarks[static_cast<std::size_t>(pc)] = quark;
    }

    // Both sources hang under the controller and stay silent until told to play. Sending them
    // through the click group puts their level under one volume setting.
    auto source = [&](const char* name) {
        auto* s = GameObject::Create(name, controllerGo->transform())->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->outputAudioMixerGroup = CompassClickGroup();
        return s;
    };
    controller->organSource = source("OrganSource");
    controller->harpSource = source("HarpSource");
    // Both lists are filled from 0 to 11, so a pitch class serves directly as the index.
    for (int pc = 0; pc < 12; ++pc) {
        controller->organClips.push_back(Clip("Audio/Organ/Organ_" + Two(pc)));
        controller->harpClips.push_back(Clip("Audio/Harp/Harp_" + Two(pc)));
    }

    room.gis = GameObject::Create("GISSelector")->AddComponent<GISSelector>();
    controller->gisSelector = room.gis;
    room.wf = GameObject::Create("WellFormedSelector")->AddComponent<WellFormedSelector>();
    controller->wfSelector = room.wf;

    // The step word above the circle, turned to the visitor each frame.
    GameObject* wordGo = GameObject::Create("ChristoffelWordDisplay");
    wordGo->transform()->setPosition(kCompassWordAt);
    GameObject* wordTextGo = GameObject::Create("WordText", wordGo->transform());
    auto* wordText = wordTextGo->AddComponent<TextMesh>();
    wordText->fontSize = 10;
    wordText->characterSize = 0.6f;
    wordText->anchor = TextAnchor::MiddleCenter;
    wordText->alignment = TextAlignment::Center;
    wordTextGo->transform()->setLocalScale(Vector3(0.5f));
    room.word = wordGo->AddComponent<ChristoffelWordDisplay>();
    room.word->wordText = wordText;
    room.word->wfSelector = room.wf;
    controller->christoffelDisplay = room.word;

    // The arrows: spawned under their pool, drawn with one line material.
    GameObject* pool = GameObject::Create("ArrowPool");
    room.arrowPool = pool->transform();
    room.arrows = GameObject::Create("CompassArrowManager")->AddComponent<CompassArrowManager>();
    room.arrows->gisSelector = room.gis;
    room.arrows->wfSelector = room.wf;
    room.arrows->arrowPool = room.arrowPool;
    auto line = std::make_shared<Material>("Sprites/Default");
    line->setName("Compass Arrow Line");
    // All arrows are given this one material, so a change to it shows on each of them.
    room.arrows->lineMaterial = line;
    controller->arrowManager = room.arrows;

    // The sequences and their follower, a treble clef that always faces the visitor.
    GameObject* templates = GameObject::Create("CompassTemplates");
    // The holder is switched off before the clef is put under it, so the template itself is
    // neither drawn nor updated in the scene. A copy has to be placed outside this holder to be
    // seen.
    templates->SetActive(false);
    GameObject* clef = GameObject::Create("Follower", templates->transform());
    auto* glyph = clef->AddComponent<TextMesh>();
    glyph->setText("\xF0\x9D\x84\x9E");   // U+1D11E, the treble clef
    glyph->fontSize = 10;
    glyph->characterSize = 1.6f;
    glyph->color = {1, 0.85f, 0.45f, 1};
    // With yawOnly off the clef also tilts up and down, so it faces the visitor from above or
    // below as well.
    clef->AddComponent<BillboardFaceCamera>()->yawOnly = false;
    room.audio = GameObject::Create("CompassAudio")->AddComponent<CompassAudio>();
    room.audio->followerPrefab = clef;
    room.audio->gisSelector = room.gis;
    room.audio->wfSelector = room.wf;
    controller->compassAudio = room.audio;
    return room;
}

// The circle is placed before the menu and the guidance because both are given pointers from the
// room struct.
void BuildCompassScene(Scene&) {
    PlaceMusicClock();
    PlaceHall();
    CompassRoom room = PlaceCompassCircle();

    PlayerRig rig = CreatePlayerRig();
    // Without a camera the rig gets no bridge, and then no pointer input reaches the quarks,
    // though the rest of the room is still built.
    if (rig.camera) {
        rig.camera->clearFlags = CameraClearFlags::SolidColor;
        rig.camera->backgroundColor = kHallColour;
        rig.camera->farClipPlane = 200;
        // The right hand's laser in a headset, the mouse through this camera on the desktop.
        auto* bridge = rig.camera->gameObject()->AddComponent<CompassRaycastBridge>();
        // Register gives a layer number, while the bridge wants a bit mask, hence the shift: layer
        // 8 would become 256. Using the same layer name as the quarks is what makes the ray find
        // them.
        bridge->compassLayer = 1 << LayerMask::Register(kCompassLayer);
    }
    // The visitor stays on the balcony.
    if (LocoPlanetAll_v3* loco = PlaceRoomLocomotion(rig.root)) {
        // The balcony reaches 2 units from its centre, so a limit of 1.8 keeps the visitor 0.2
        // short of the edge.
        loco->boundaryX = 1.8f;
        loco->boundaryZ = 1.8f;
        loco->variableRadius = false;
    }
    RoomMenu menu = BuildRoomMenu();
    // On the desktop the circle's left half stands where a menu of the usual size would be; a
    // smaller one ends left of it, and its smallest texts (18 units) still read 11 px at 720 px.
    SetAttachedMenuHeight(menu, kCompassAttachedMenuHeight);
    BuildCompassPanel(menu, room, room.audio);

    // What to click next, below the circle.
    GameObject* guidance = GameObject::Create("CompassHelperText");
    guidance->transform()->setPosition(kCompassGuidanceAt);
    auto* line = guidance->AddComponent<TextMesh>();
    line->fontSize = 10;
    line->characterSize = 0.4f;
    line->color = {0.75f, 0.82f, 1, 1};
    // The facing mode keeps its default here, unlike the clef, which sets it explicitly.
    guidance->AddComponent<BillboardFaceCamera>();
    auto* helper = guidance->AddComponent<CompassHelperText>();
    // The helper writes into this text mesh and takes its state from the selectors and the
    // controller, so all four references are set together here.
    helper->helperText = line;
    helper->gisSelector = room.gis;
    helper->wfSelector = room.wf;
    helper->controller = room.controller;
}

}  // namespace museum
