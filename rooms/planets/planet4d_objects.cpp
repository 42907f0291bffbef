#include "rooms/planets/planet4d_objects.hpp"

#include <string>
#include <utility>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/impostor_sphere.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "rooms/planets/planet_names.hpp"

namespace museum::planets {

using namespace engine;

namespace {

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::shared_ptr<Material> Lit(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Standard");
    m->setName(name);
    m->setColor(c);
    return m;
}

// The balls are flat colours: a few pixels wide each, thousands of them, shading would cost a
// software rasteriser much and show little.
std::shared_ptr<Material> Flat(const std::string& name, const Color& c) {
    auto m = std::make_shared<Material>("Unlit/Color");
    m->setName(name);
    m->setColor(c);
    return m;
}

// A child "Body" drawing a primitive at a size, so that its parent's scale stays the
// renderer's to set.
GameObject* Body(Transform* parent, PrimitiveType kind, const Vector3& size, const std::shared_ptr<Material>& mat,
                 const Vector3& euler = {0, 0, 0}) {
    GameObject* body = GameObject::Create("Body", parent);
    body->transform()->setLocalScale(size);
    body->transform()->setLocalEulerAngles(euler);
    body->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(kind));
    body->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    return body;
}

// The balls of the families: thousands of them, most a few pixels wide, drawn then as sphere
// impostors; the sphere's own meshes up close.
GameObject* Ball(Transform* parent, const std::string& name, const Color& c, float diameter) {
    GameObject* b = GameObject::Create(name, parent);
    b->transform()->setLocalScale(Vector3(diameter));
    b->AddComponent<MeshFilter>()->setSharedMesh(ImpostorSphere());
    b->AddComponent<MeshRenderer>()->setSharedMaterial(Flat("P4D " + name, c));
    return b;
}

GameObject* Line(Transform* parent, const std::string& name, const Color& c, float width) {
    GameObject* go = GameObject::Create(name, parent);
    auto* line = go->AddComponent<LineRenderer>();
    line->useWorldSpace = false;
    line->widthMultiplier = width;
    line->setStartColor(c);
    line->setEndColor(c);
    line->setPositionCount(0);
    return go;
}

}  // namespace

TextMesh* AddPlanetName(Transform* planet, float radius, float em) {
    GameObject* label = GameObject::Create("Label", planet);
    auto* text = label->AddComponent<TextMesh>();
    text->fontSize = 10;
    text->characterSize = em / 10 / 0.1f;
    text->anchor = TextAnchor::LowerCenter;
    text->color = Color(1, 1, 1, 1);
    // The baseline a little above the top; only a descender dips behind the planet.
    label->transform()->setLocalPosition({0, radius + 0.04f * em - text->font()->descent(em), 0});
    label->AddComponent<TextFacesMe>();
    return text;
}

Color NoteColour(int pc) { return Color::HSVToRGB((((pc % 12) + 12) % 12) / 12.0f, 0.7f, 0.95f); }

GameObject* MakeNotes(Transform* parent, const std::shared_ptr<AudioMixerGroup>& group) {
    Tags::Add("PlanetNote");
    GameObject* all = GameObject::Create("allPlanetObjects", parent);
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* n = GameObject::Create("P" + Two(pc), all->transform());
        n->setTag("PlanetNote");
        // Sized by the renderer: 0.049 (twice that without chords) makes it 0.8 m across; the
        // name's 9 units make the farthest note's at least 11 pixels from the stand.
        AddPlanetName(n->transform(), 8, 9);
        Body(n->transform(), PrimitiveType::Sphere, Vector3(16), Lit("P4D Note " + Two(pc), NoteColour(pc)));
        auto* trigger = n->AddComponent<SphereCollider>();
        trigger->setRadius(8);
        trigger->setIsTrigger(true);
        // The note's soft tone, heard within the visitor's hearing radius.
        AddNoteTone(n, pc, group);
    }
    KeepNamesApart(all);
    return all;
}

std::shared_ptr<AudioMixerGroup> NoteToneGroup(const std::string& name, float db) {
    std::shared_ptr<AudioMixerGroup> g = AudioMixer::Main()->GroupNamed(name);
    g->setVolumeDb(db);
    return g;
}

AudioSource* AddNoteTone(GameObject* note, int pc, std::shared_ptr<AudioMixerGroup> group) {
    auto* tone = note->AddComponent<AudioSource>();
    tone->outputAudioMixerGroup = std::move(group);
    tone->clip = AudioClip::LoadResource("Audio/Shepard/Shepard_" + Two(pc));
    tone->loop = true;
    tone->playOnAwake = true;
    tone->volume = 0.6f;   // heard only near the visitor (the hearing radius), so not softer
    tone->spatialBlend = 1;
    tone->rolloffMode = AudioRolloffMode::Linear;
    tone->minDistance = 1;
    tone->maxDistance = 10;
    return tone;
}

GameObject* MakeChords(Transform* parent, bool minor) {
    const std::string tag = minor ? "MinorChord" : "MajorChord";
    Tags::Add(tag);
    GameObject* all = GameObject::Create(minor ? "allMinor" : "allMajor", parent);
    static const std::shared_ptr<Material> minorMat = Lit("P4D Minor Chord", {0.45f, 0.62f, 1.0f, 1});
    static const std::shared_ptr<Material> majorMat = Lit("P4D Major Chord", {1.0f, 0.72f, 0.28f, 1});
    for (int root = 0; root < 12; ++root) {
        GameObject* c = GameObject::Create("P" + Two(root), all->transform());
        c->setTag(tag);
        // Sized by the renderer: 0.121 makes the major cube 0.5 m on a side, the minor disc 0.7 m.
        if (minor) Body(c->transform(), PrimitiveType::Cylinder, {5.5f, 0.9f, 5.5f}, minorMat, {0, 0, 90});
        else Body(c->transform(), PrimitiveType::Cube, Vector3(4), majorMat, {45, 35, 0});
        auto* trigger = c->AddComponent<SphereCollider>();
        trigger->setRadius(2.5f);
        trigger->setIsTrigger(true);
    }
    return all;
}

Planet4DTemplates MakeTemplates() {
    Planet4DTemplates t;
    t.root = GameObject::Create("P4DTemplates");
    t.root->SetActive(false);
    Transform* r = t.root->transform();
    t.planetLine = Line(r, "PlanetLine", {0.85f, 0.85f, 0.95f, 0.9f}, 0.05f);
    t.pLine = Line(r, "PLine", {1.0f, 0.4f, 0.4f, 0.9f}, 0.03f);
    t.lLine = Line(r, "LLine", {0.4f, 1.0f, 0.5f, 0.9f}, 0.03f);
    t.rLine = Line(r, "RLine", {0.45f, 0.65f, 1.0f, 0.9f}, 0.03f);
    struct Spec {
        const char* name;
        Color colour;
    };
    const Spec balls[12] = {{"refPBall", {1.0f, 0.35f, 0.35f, 1}},  {"refLBall", {0.35f, 1.0f, 0.45f, 1}},
                            {"refRBall", {0.4f, 0.6f, 1.0f, 1}},    {"refJBall", {1.0f, 0.9f, 0.3f, 1}},
                            {"refQBall", {1.0f, 0.45f, 0.9f, 1}},   {"refZBall", {0.3f, 0.95f, 0.95f, 1}},
                            {"refT1Ball", {0.92f, 0.92f, 0.92f, 1}}, {"refT2aBall", {1.0f, 0.6f, 0.2f, 1}},
                            {"refT2bBall", {0.65f, 1.0f, 0.2f, 1}},  {"refT3Ball", {0.3f, 0.7f, 1.0f, 1}},
                            {"refT4Ball", {1.0f, 0.4f, 0.6f, 1}},    {"refT5Ball", {0.75f, 0.5f, 1.0f, 1}}};
    for (int i = 0; i < 12; ++i) t.balls[static_cast<std::size_t>(i)] = Ball(r, balls[i].name, balls[i].colour, 0.14f);

    // The user circle: a ring round the place that faces the visitor, upright across the view.
    t.userCircle = Line(r, "UserCircle", {1, 1, 1, 0.85f}, 0.04f);
    auto* ring = t.userCircle->GetComponent<LineRenderer>();
    ring->loop = true;
    constexpr int kPoints = 48;
    ring->setPositionCount(kPoints);
    for (int k = 0; k < kPoints; ++k) {
        const float a = 6.2831853f * k / kPoints;
        ring->SetPosition(k, {0, 0.75f * std::sin(a), 0.75f * std::cos(a)});
    }
    // The planet indicator: a small bright marker just above that place.
    t.planetIndicator = GameObject::Create("PlanetIndicator", r);
    Ball(t.planetIndicator->transform(), "Marker", {1, 1, 0.6f, 1}, 0.18f)->transform()->setLocalPosition({0, 1.0f, 0});
    Ball(t.planetIndicator->transform(), "Tip", {1, 1, 0.6f, 1}, 0.09f)->transform()->setLocalPosition({0, 0.8f, 0});

    t.hexatonic = {Flat("P4D North", {0.95f, 0.3f, 0.3f, 1}), Flat("P4D East", {0.3f, 0.9f, 0.35f, 1}),
                   Flat("P4D South", {0.35f, 0.5f, 1.0f, 1}), Flat("P4D West", {1.0f, 0.85f, 0.2f, 1})};
    return t;
}

}  // namespace museum::planets
