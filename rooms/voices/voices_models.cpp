/*
 * Builds the room's objects in code: note balls, probe, controls, axes, tipis, the cube lattice, a
 * line template and the panel with its keyboard. Each Make function creates a small hierarchy and
 * returns its root or parts for the caller to place and switch on. Note colours come from one
 * function, so balls, tipis and key labels agree, and meshes and note materials are shared between
 * copies. Object names and tags matter, because the collision components recognise the probe by
 * them.
 */
#include "rooms/voices/voices_models.hpp"

#include <array>

#include "engine/audio/audio_source.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/raycasters.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/mode/gui_scale_manager.hpp"
#include "frame/panels/panel_kit.hpp"
#include "rooms/voices/move_probe.hpp"
#include "rooms/voices/voice_lattices.hpp"
#include "rooms/voices/voices_pointer.hpp"

namespace museum::voices {

using namespace engine;

// Spreads the twelve notes evenly round the hue circle: note 4 has hue 4/12, a green, and -1 wraps
// to 11.
Color NoteColour(int pc) { return Color::HSVToRGB(static_cast<float>(((pc % 12) + 12) % 12) / 12.0f, 0.75f, 1.0f); }

// The materials are made once and shared, so changing one recolours every object showing that
// note.
const std::shared_ptr<Material>& NoteMaterial(int pc) {
    static const std::array<std::shared_ptr<Material>, 12> materials = [] {
        std::array<std::shared_ptr<Material>, 12> m;
        for (int i = 0; i < 12; ++i) {
            m[i] = std::make_shared<Material>("Standard");
            m[i]->setName("VoicesNote" + std::to_string(i));
            m[i]->setColor(NoteColour(i));
        }
        return m;
    }();
    return materials[((pc % 12) + 12) % 12];
}

namespace {

// Works on a copy, because scaling the built-in primitive itself would resize every other user of
// it. The bounds are recomputed to fit the moved vertices.
std::shared_ptr<Mesh> Scaled(const Mesh& unit, float diameter) {
    auto mesh = std::make_shared<Mesh>(unit);
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) p *= diameter;
    mesh->setVertices(std::move(v));
    mesh->RecalculateBounds();
    return mesh;
}

}  // namespace

std::shared_ptr<Mesh> SphereMesh(float diameter) {
    // The built-in sphere with its simpler stand-ins for spheres that cover few pixels, which
    // most of the thousands of copies do.
    const std::shared_ptr<Mesh> unit = Mesh::GetPrimitive(PrimitiveType::Sphere);
    auto mesh = Scaled(*unit, diameter);
    std::vector<Mesh::Lod> lods;
    // The simpler meshes get the same diameter, so a ball keeps its size when they take over; the
    // pixel thresholds are carried over unchanged.
    for (const Mesh::Lod& l : unit->lods()) lods.push_back({Scaled(*l.mesh, diameter), l.belowPixels});
    mesh->setLods(std::move(lods));
    return mesh;
}

GameObject* MakeNoteBalls(Transform* parent) {
    Tags::Add("PlanetNote");
    static const std::shared_ptr<Mesh> ball = SphereMesh(k_BallDiameter);
    GameObject* all = GameObject::Create("allPlanetObjects", parent);
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* b = GameObject::Create(std::string("V") + (pc < 10 ? "0" : "") + std::to_string(pc), all->transform());
        // Notes stand 30 degrees apart on a circle of radius 5: note 0 at (5, 0, 0), note 3 at (0,
        // 5, 0).
        const float a = pc * 30.0f * Mathf::Deg2Rad;
        b->transform()->setLocalPosition({5 * std::cos(a), 5 * std::sin(a), 0});
        b->transform()->setLocalScale(Vector3(0.049f));
        b->setTag("PlanetNote");
        b->AddComponent<MeshFilter>()->setSharedMesh(ball);
        b->AddComponent<MeshRenderer>()->setSharedMaterial(NoteMaterial(pc));
        auto* trigger = b->AddComponent<SphereCollider>();
        // The radius is in the ball's local units and shrinks with its scale, so the trigger
        // matches the visible sphere.
        trigger->setRadius(k_BallDiameter / 2);
        trigger->setIsTrigger(true);
        // VoiceCollider looks up an AudioSource on its own object at start, so both must sit on
        // the ball. No clip is assigned here.
        auto* source = b->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->volume = 0.5f;
        b->AddComponent<VoiceCollider>();
    }
    return all;
}

// The name and the tag are both needed: VoiceCollider compares the name, VarnowCubeColl the tag.
GameObject* MakeProbe(Transform* parent) {
    Tags::Add("Probe");
    GameObject* p = GameObject::Create("Probe", parent);
    p->setTag("Probe");
    auto mat = std::make_shared<Material>("Unlit/Transparent");
    mat->setName("VoicesProbe");
    mat->setColor({1, 1, 1, 0.35f});
    p->AddComponent<MeshFilter>()->setSharedMesh(SphereMesh(0.05f));
    p->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    auto* trigger = p->AddComponent<SphereCollider>();
    trigger->setRadius(0.025f);
    trigger->setIsTrigger(true);
    // Scales mesh and trigger together: diameter 0.05 becomes 1, and radius 0.025 becomes 0.5.
    p->transform()->setLocalScale(Vector3(20));
    return p;
}

// The action string becomes the object's name, while the caption is just what the visitor reads.
GameObject* MakeSceneControl(const std::string& action, const std::string& caption, Transform* parent,
                             const Vector3& localPosition, const Color& colour) {
    GameObject* c = GameObject::Create(action, parent);
    c->transform()->setLocalPosition(localPosition);
    c->transform()->setLocalScale({0.5f, 0.3f, 0.1f});
    c->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Cube));
    auto mat = std::make_shared<Material>("Standard");
    mat->setName("VoicesControl " + action);
    mat->setColor(colour);
    c->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    c->AddComponent<BoxCollider>();
    c->AddComponent<DragMe>();
    GameObject* label = GameObject::Create("Label", c->transform());
    // In the box's own units its front face is at -0.5; with a depth of 0.1 the text floats 0.01
    // in front of it.
    label->transform()->setLocalPosition({0, 0, -0.6f});
    // Undoes the box's uneven scale, 0.5 * 2 = 1 and 0.3 * 3.33 = 1, so the letters are not
    // stretched.
    label->transform()->setLocalScale({1 / 0.5f, 1 / 0.3f, 1});
    auto* text = label->AddComponent<TextMesh>();
    text->setText(caption);
    text->characterSize = 0.03f;
    text->fontSize = 40;
    return c;
}

namespace {

// Colours with an alpha below 1 are passed with the transparent shader; the default is for solid
// ones.
std::shared_ptr<Material> Flat(const std::string& name, const Color& c, const char* shader = "Unlit/Color") {
    auto m = std::make_shared<Material>(shader);
    m->setName(name);
    m->setColor(c);
    return m;
}

// Adds no collider, so bars are purely visible unless the caller adds one, as the lattice cubes
// do.
GameObject* Bar(const std::string& name, Transform* parent, const Vector3& at, const Vector3& size,
                const std::shared_ptr<Material>& m) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->setLocalPosition(at);
    go->transform()->setLocalScale(size);
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Cube));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(m);
    return go;
}

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

// Each bar is 10 long and centred on the parent's origin, so it reaches 5 to either side.
Axes MakeAxes(Transform* parent) {
    Axes a;
    a.x = Bar("cubeX", parent, {0, 0, 0}, {10, 0.04f, 0.04f}, Flat("VoicesAxisX", {0.8f, 0.25f, 0.25f, 1}));
    a.y = Bar("cubeY", parent, {0, 0, 0}, {0.04f, 10, 0.04f}, Flat("VoicesAxisY", {0.25f, 0.75f, 0.3f, 1}));
    a.z = Bar("cubeZ", parent, {0, 0, 0}, {0.04f, 0.04f, 10}, Flat("VoicesAxisZ", {0.3f, 0.45f, 0.9f, 1}));
    return a;
}

GameObject* MakeTipi(const std::string& name, int faces, Transform* parent) {
    static const std::shared_ptr<Mesh> ball = SphereMesh(k_BallDiameter);
    // One name per face, so the faces argument must not exceed 4.
    static const char* const faceNames[] = {"TipiFaceA", "TipiFaceB", "TipiFaceC", "TipiFaceD"};
    GameObject* tipi = GameObject::Create(name, parent);
    // The forward axis points up: the tipi turns about its own upright axis.
    tipi->transform()->setLocalRotation(AngleAxis(-90, Vec3::right));
    tipi->transform()->setLocalPosition({0, -4, 0});
    tipi->AddComponent<RotateTipi>();
    const float height = 8, foot = 4, top = 0.6f;
    for (int f = 0; f < faces; ++f) {
        GameObject* face = GameObject::Create(faceNames[f], tipi->transform());
        // Spreads the faces evenly round the upright axis: three faces stand at 0, 120 and 240
        // degrees.
        face->transform()->setLocalRotation(AngleAxis(360.0f * f / faces, Vec3::forward));
        for (int pc = 0; pc < 12; ++pc) {
            GameObject* n = GameObject::Create("T" + Two(pc), face->transform());
            const float u = pc / 11.0f;
            // Notes climb and lean inward along the face: note 0 is at radius 4 and height 0, note
            // 11 at radius 0.6 and height 8.
            n->transform()->setLocalPosition({foot + (top - foot) * u, 0, height * u});
            n->transform()->setLocalScale(Vector3(0.049f));
            n->AddComponent<MeshFilter>()->setSharedMesh(ball);
            n->AddComponent<MeshRenderer>()->setSharedMaterial(NoteMaterial(pc));
        }
        auto* pole = GameObject::Create("Pole", face->transform())->AddComponent<LineRenderer>();
        // Local coordinates make the pole turn with the tipi; world coordinates would leave it
        // standing still.
        pole->useWorldSpace = false;
        pole->setPositionCount(2);
        pole->SetPosition(0, {foot + 0.3f, 0, -0.4f});
        pole->SetPosition(1, {top - 0.3f, 0, height + 0.8f});
        pole->setStartWidth(0.02f);
        pole->setEndWidth(0.01f);
        pole->setStartColor({0.75f, 0.65f, 0.5f, 1});
        pole->setEndColor({0.75f, 0.65f, 0.5f, 1});
    }
    // Starts hidden, so the caller has to activate it.
    tipi->SetActive(false);
    return tipi;
}

GameObject* MakeVarnowCubes(Transform* parent, float R) {
    GameObject* frame = GameObject::Create("varnowCubes", parent);
    auto edge = Flat("VoicesCubeEdge", {0.55f, 0.55f, 0.65f, 1});
    const float h = R / 2, w = 0.03f;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
            // The four sign pairs with one bar per axis give the twelve edges of a cube of side R,
            // centred on the frame.
            const float u = a ? h : -h, v = b ? h : -h;
            Bar("EdgeX", frame->transform(), {0, u, v}, {R, w, w}, edge);
            Bar("EdgeY", frame->transform(), {u, 0, v}, {w, R, w}, edge);
            Bar("EdgeZ", frame->transform(), {u, v, 0}, {w, w, R}, edge);
        }
    auto off = Flat("VoicesCubeOff", {0.6f, 0.7f, 1, 0.12f}, "Unlit/Transparent");
    auto on = Flat("VoicesCubeOn", {1, 0.9f, 0.3f, 0.55f}, "Unlit/Transparent");
    // Major, minor and augmented triads on every root.
    const int shapes[3][2] = {{4, 7}, {3, 7}, {4, 8}};
    for (int root = 0; root < 12; ++root)
        for (const auto& shape : shapes) {
                const int i = root, j = (root + shape[0]) % 12, k = (root + shape[1]) % 12;
                // The third axis runs backwards. With R = 12, the chord (0, 4, 7) lands at (-6,
                // -2, -1).
                const Vector3 p{R * i / 12 - R / 2, R * j / 12 - R / 2, R / 2 - R * k / 12};
                // A side of R / 14 is less than the R / 12 step between notes, which leaves gaps
                // between neighbouring cubes.
                GameObject* c = Bar("Cube_" + std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(k),
                                    frame->transform(), p, Vector3(R / 14), off);
                c->AddComponent<BoxCollider>()->setIsTrigger(true);
                auto* light = c->AddComponent<VarnowCubeColl>();
                // VarnowCubeColl shows matOff when it starts, so both materials are set as soon as
                // it is added.
                light->matOn = on;
                light->matOff = off;
            }
    frame->SetActive(false);
    return frame;
}

// Has room for two points but sets neither and stays inactive; its user must supply the ends and
// switch it on.
GameObject* MakeLineTemplate(Transform* parent) {
    GameObject* go = GameObject::Create("myLineRendererQ", parent);
    auto* line = go->AddComponent<LineRenderer>();
    line->setPositionCount(2);
    line->setStartWidth(0.025f);
    line->setEndWidth(0.025f);
    line->setStartColor({1, 0.95f, 0.7f, 1});
    line->setEndColor({1, 0.95f, 0.7f, 1});
    go->SetActive(false);
    return go;
}

// w and h are canvas units, so 600 units at 0.001 metres each make a panel 0.6 metres wide. The
// holder has no parent and keeps a scale of 1; only the canvas inside is shrunk.
GameObject* MakeRoomPanel(const std::string& name, float w, float h, float metresPerUnit) {
    GameObject* holder = GameObject::Create(name);
    GameObject* cv = ui::CreateUIObject("Canvas", holder->transform());
    cv->setTag(GUIScaleManager::k_FixedScaleTag);
    ui::RectTransform::Of(cv)->setSizeDelta({w, h});
    cv->transform()->setLocalScale(Vector3(metresPerUnit));
    cv->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    cv->AddComponent<ui::GraphicRaycaster>();
    // The background takes no raycasts, so it cannot catch a pointer meant for the controls.
    panelkit::AddImage(panelkit::Stretch("Background", cv->transform()), panelkit::kPanelColour)->raycastTarget = false;
    return holder;
}

// Lays out four rows of twelve keys on a 50-unit grid, each key 46 units wide so that a 4-unit gap
// remains. Names follow a fixed pattern, such as Row2/Key05/Label, by which a key can be found
// from the returned transform.
Transform* MakeKeyboard(Transform* canvas) {
    GameObject* kb = panelkit::Placed("Keyboard", canvas, 20, 20, 12 * 50, 4 * 50);
    // The piano pattern from C: positions 1, 3, 6, 8 and 10 are the dark keys.
    static const bool white[] = {true, false, true, false, true, true, false, true, false, true, false, true};
    for (int r = 0; r < 4; ++r) {
        GameObject* row = panelkit::Placed("Row" + std::to_string(r), kb->transform(), 0, r * 50.0f, 600, 48);
        for (int c = 0; c < 12; ++c) {
            GameObject* key = panelkit::Placed("Key" + Two(c), row->transform(), c * 50.0f, 0, 46, 46);
            panelkit::AddImage(key, white[c] ? Color(0.9f, 0.9f, 0.88f, 1) : Color(0.15f, 0.15f, 0.18f, 1))
                ->raycastTarget = false;
            // Labels start empty and carry the note's colour; their text is left to the caller.
            ui::Text* t = panelkit::AddText(panelkit::Stretch("Label", key->transform()), "", 30, TextAnchor::MiddleCenter);
            t->color = NoteColour(c);
        }
    }
    return kb->transform();
}

}  // namespace museum::voices
