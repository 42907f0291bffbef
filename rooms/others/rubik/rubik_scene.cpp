#include "rooms/others/rubik/rubik_scene.hpp"

#include <cmath>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/gadgets/room_lights.hpp"
#include "frame/gadgets/scene_materials.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/panels/room_menu.hpp"
#include "frame/records/song_records.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/others/rubik/rubik_panel.hpp"
#include "rooms/others/rubik/rubik_pieces.hpp"

namespace museum {

using namespace engine;
using engine::cube::CubeOffset;
using engine::cube::Face;

namespace {

constexpr float kBodySize = 0.97f;                       // a piece's black body
constexpr float kStickerSize = 0.86f, kStickerThickness = 0.02f;
constexpr float kAnchorDistance = 3;                     // ray anchors from the cube's middle
constexpr float kMarkerDistance = 2, kMarkerRadius = 0.15f;   // face markers, outside the cube
constexpr Color kRubikBackground{0.05f, 0.06f, 0.09f, 1};
constexpr float kRigEyeHeight = 1.36144f;                // the rig's camera above its feet

std::shared_ptr<Mesh> scaledCube(const Vector3& size, const char* name) {
    auto mesh = Mesh::CreatePrimitiveMesh(PrimitiveType::Cube);
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) p *= size;
    mesh->setVertices(std::move(v));
    mesh->RecalculateBounds();
    mesh->setName(name);
    return mesh;
}

struct CubeLook {
    std::shared_ptr<Mesh> body = scaledCube(Vector3(kBodySize), "Rubik Piece");
    std::shared_ptr<Mesh> sticker = scaledCube({kStickerSize, kStickerSize, kStickerThickness}, "Rubik Sticker");
    // The black plastic needs no light: unlit, it costs far less to draw in software.
    std::shared_ptr<Material> plastic = UnlitMaterial("Rubik Plastic", {0.03f, 0.03f, 0.035f, 1});
    std::array<std::shared_ptr<Material>, 6> stickers;   // by Face
    CubeLook() {
        for (int f = 0; f < engine::cube::kFaceCount; ++f) {
            const char letter = engine::cube::kFaceLetters[static_cast<std::size_t>(f)];
            stickers[static_cast<std::size_t>(f)] =
                LitMaterial(std::string("Rubik Sticker ") + letter, *CubeMap::LetterColour(letter), 0.35f);
        }
    }
};

// Dark writing on the light stickers, light writing on the blue and red ones.
Color textColour(Face f) {
    return f == Face::R || f == Face::B ? Color(0.95f, 0.95f, 0.95f, 1) : Color(0.05f, 0.05f, 0.06f, 1);
}

void drawn(GameObject* go, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& m) {
    go->AddComponent<MeshFilter>()->setSharedMesh(mesh);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(m);
}

// The facelet of solver index `index` on its piece, facing out, its x and y the net's right and
// up as seen from outside; its four texts stand just in front of it.
GameObject* makeFacelet(int index, Transform* piece, const CubeLook& look) {
    const Face face = engine::cube::faceletPlace(index).face;
    const Vector3 out = rubik::FaceOutward(face);
    GameObject* f = GameObject::Create(rubik::FaceletName(index), piece);
    f->setLayer(kFaceletLayer);
    f->transform()->setLocalPosition(out * (kBodySize * 0.5f + kStickerThickness * 0.5f));
    f->transform()->setLocalRotation(LookRotation(-out, rubik::FaceNetUp(face)));
    drawn(f, look.sticker, look.stickers[static_cast<std::size_t>(face)]);
    f->AddComponent<BoxCollider>()->setSize({kStickerSize, kStickerSize, kStickerThickness});
    for (std::size_t k = 0; k < kRubikTextTags.size(); ++k) {
        GameObject* t = GameObject::Create("Text" + rubik::FaceWord(face) + kRubikTextSuffixes[k], f->transform());
        t->setTag(kRubikTextTags[k]);
        t->transform()->setLocalPosition({0, 0, -(kStickerThickness * 0.5f + 0.004f)});
        auto* text = t->AddComponent<TextMesh>();
        text->fontSize = 10;
        text->characterSize = 0.32f;
        text->color = textColour(face);
    }
    return f;
}

GameObject* anchor(const char* name, Transform* parent, Face face) {
    GameObject* a = GameObject::Create(name, parent);
    a->transform()->setLocalPosition(rubik::FaceOutward(face) * kAnchorDistance);
    return a;
}

}  // namespace

RubikCubeParts BuildRubikCube() {
    for (const char* tag : kRubikTextTags) Tags::Add(tag);
    if (LayerMask::LayerToName(kFaceletLayer).empty()) LayerMask::SetLayerName(kFaceletLayer, "RubikFacelets");

    RubikCubeParts parts;
    const CubeLook look;
    parts.target = GameObject::Create(kRubikTargetName);
    parts.cube = GameObject::Create(kRubikCubeName);
    Transform* cube = parts.cube->transform();

    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z) {
                const CubeOffset at{x, y, z};
                const std::string name = rubik::PieceName(at);
                GameObject* piece = GameObject::Create(name, cube);
                piece->transform()->setLocalPosition(rubik::PiecePosition(at));
                drawn(GameObject::Create("Body", piece->transform()), look.body, look.plastic);
                parts.pieces[name] = piece;
                const int outer = (x != 0) + (y != 0) + (z != 0);
                if (outer == 1) piece->AddComponent<PivotRotation>();
            }
    for (int i = 0; i < engine::cube::kFaceletCount; ++i) {
        const CubeOffset at = engine::cube::faceletPlace(i).piece;
        parts.facelets[static_cast<std::size_t>(i)] =
            makeFacelet(i, parts.pieces[rubik::PieceName(at)]->transform(), look);
    }
    parts.core = parts.pieces["Core"];
    parts.turner = parts.cube->AddComponent<RotateBigCube>();
    parts.turner->target = parts.target;

    parts.manager = GameObject::Create("Rubik");
    parts.state = parts.manager->AddComponent<CubeState>();
    parts.reader = parts.manager->AddComponent<ReadCube>();
    parts.map = parts.manager->AddComponent<CubeMap>();
    parts.picker = parts.manager->AddComponent<SelectFace>();
    parts.automate = parts.manager->AddComponent<Automate>();

    Transform* core = parts.core->transform();
    parts.reader->tUp = anchor("RayAnchorUp", core, Face::U)->transform();
    parts.reader->tDown = anchor("RayAnchorDown", core, Face::D)->transform();
    parts.reader->tLeft = anchor("RayAnchorLeft", core, Face::L)->transform();
    parts.reader->tRight = anchor("RayAnchorRight", core, Face::R)->transform();
    parts.reader->tFront = anchor("RayAnchorFront", core, Face::F)->transform();
    parts.reader->tBack = anchor("RayAnchorBack", core, Face::B)->transform();
    GameObject* empty = GameObject::Create("EmptyGO", parts.manager->transform());
    empty->SetActive(false);
    parts.reader->emptyGO = empty;

    // The face markers turn with the cube; only the top one reaches the sphere over it.
    Tags::Add(kRubikRayTag);
    for (Face face : {Face::U, Face::D, Face::L, Face::R, Face::F, Face::B}) {
        GameObject* marker = GameObject::Create(rubik::FaceWord(face), core);
        marker->transform()->setLocalPosition(rubik::FaceOutward(face) * kMarkerDistance);
        GameObject* ray = GameObject::Create(kRubikRayTag, marker->transform());
        ray->setTag(kRubikRayTag);
        ray->setLayer(LayerMask::IgnoreRaycast);
        ray->AddComponent<SphereCollider>()->setRadius(kMarkerRadius);
    }
    GameObject* sphere = GameObject::Create("RubikSphere");
    sphere->setLayer(LayerMask::IgnoreRaycast);
    sphere->transform()->setPosition(kRubikSphereCentre);
    auto* trigger = sphere->AddComponent<SphereCollider>();
    trigger->setRadius(kRubikSphereRadius);
    trigger->setIsTrigger(true);
    sphere->AddComponent<RubikSphereCollider>();
    // A kinematic body makes the sphere a mover, so that the marker already touching it when
    // the room loads is reported too: after a reset the top face is named afresh.
    auto* body = sphere->AddComponent<Rigidbody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);

    parts.texts = parts.manager->AddComponent<CreateRubikTexts>();
    parts.texts->theCube = parts.cube;
    parts.solver = parts.manager->AddComponent<SolveTwoPhase>();
    return parts;
}

namespace {

// The visitor's stand before the cube's front and a pedestal under the cube, in a dark
// space: no floor or sky to shade over the whole picture, so the room draws fast in software.
void room(const Vector3& feet) {
    auto standMat = LitMaterial("Rubik Stand", {0.32f, 0.30f, 0.28f, 1}, 0.2f);
    auto box = [](const char* name, const Vector3& centre, const Vector3& size, const std::shared_ptr<Material>& m) {
        GameObject* go = CreatePrimitive(PrimitiveType::Cube);
        go->setName(name);
        go->transform()->setPosition(centre);
        go->transform()->setLocalScale(size);
        go->GetComponent<MeshRenderer>()->setSharedMaterial(m);
        return go;
    };
    // Small enough to stay below the view.
    box("Stand", {feet.x, feet.y - 0.25f, feet.z}, {0.8f, 0.5f, 0.8f}, standMat);
    box("Pedestal", {0, -3.4f, 0}, {1.0f, 2.4f, 1.0f}, standMat);

    PlaceRoomLights({{0.50f, 0.52f, 0.58f, 1}, {0.42f, 0.42f, 0.44f, 1}, {0.25f, 0.25f, 0.27f, 1}, {40, 60, 0}, 0.85f,
                     {-20, -120, 0}, 0.35f});
}

std::shared_ptr<AudioClip> clip(const std::string& path) {
    auto c = AudioClip::LoadResource(path);
    if (!c) Debug::LogWarning("[GameManagerRubik] Missing clip " + path + ".");
    return c;
}

// Twelve looping tones, one per pitch class, silent until their note is on top; and the
// source of the interface sounds.
void placeSounds(GameManagerRubik& manager) {
    GameObject* tones = GameObject::Create("FaceTones");
    // The tones' volumes follow the room's rule (at most half, shared by the facelets): their
    // group lifts them all alike near the museum's loudness.
    static const std::shared_ptr<AudioMixerGroup> group = [] {
        auto g = AudioMixer::Main()->AddGroup("RubikFaceTones");
        g->setVolumeDb(3.0f);
        return g;
    }();
    for (int k = 0; k < 12; ++k) {
        std::string nn = k < 10 ? "0" : "";
        nn += std::to_string(k);
        auto* source = GameObject::Create("FaceUpAs " + nn, tones->transform())->AddComponent<AudioSource>();
        source->clip = clip("Audio/Shepard/Shepard_" + nn);
        source->loop = true;
        source->playOnAwake = true;   // plays whenever the manager enables it
        source->volume = 0;
        source->outputAudioMixerGroup = group;
        source->setEnabled(false);
        manager.FaceUpAs.emplace_back(source);
    }
    auto* gui = GameObject::Create("GuiSounds")->AddComponent<AudioSource>();
    gui->playOnAwake = false;
    manager.asGui = gui;
    manager.acSClick = clip("Audio/Clicks/Click");
    manager.acError = clip("Audio/Clicks/Error");
    manager.acFill = clip("Audio/Clicks/Fill");
}

}  // namespace

void BuildRubikScene(Scene&) {
    RubikCubeParts parts = BuildRubikCube();

    // The visitor stands before the front face, a little to its right and above it, so that
    // the front, the top and the right side show; the view is aimed left of the cube, which
    // then stands clear of the menu attached on the left of the screen.
    const Vector3 feet = kRubikStandFeet;
    room(feet);
    const Vector3 eye = feet + Vector3(0, kRigEyeHeight, 0);
    const Vector3 look = glm::normalize(kRubikViewTarget - eye);
    PlayerRig rig = CreatePlayerRig(feet, LookRotation(glm::normalize(Vector3(look.x, 0, look.z))));
    auto* loco = rig.root->AddComponent<LocoPlanetAllMini_v2>();
    loco->fixedPosition = true;
    loco->freeCursor = true;
    loco->respawnPosition = feet;
    if (rig.camera) {
        rig.camera->clearFlags = CameraClearFlags::SolidColor;
        rig.camera->backgroundColor = kRubikBackground;
        const float pitch = -Mathf::Rad2Deg * std::asin(look.y);
        rig.camera->transform()->setLocalEulerAngles({pitch, 0, 0});
        loco->mousePitchAngle = pitch;
    }
    RoomMenu menu = BuildRoomMenu();

    auto* manager = GameObject::Create("GameManagerRubik")->AddComponent<GameManagerRubik>();
    manager->cubeTarget = parts.target;
    placeSounds(*manager);
    BuildRubikPanel(menu, {parts.map, manager, parts.automate, parts.solver});
}

}  // namespace museum
