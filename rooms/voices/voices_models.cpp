#include "rooms/voices/voices_models.hpp"

#include <array>

#include "engine/audio/audio_source.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/voices/move_probe.hpp"
#include "rooms/voices/voices_pointer.hpp"

namespace museum::voices {

using namespace engine;

Color NoteColour(int pc) { return Color::HSVToRGB(static_cast<float>(((pc % 12) + 12) % 12) / 12.0f, 0.75f, 1.0f); }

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

std::shared_ptr<Mesh> SphereMesh(float diameter) {
    auto mesh = Mesh::CreatePrimitiveMesh(PrimitiveType::Sphere);
    std::vector<Vector3> v = mesh->vertices();
    for (Vector3& p : v) p *= diameter;
    mesh->setVertices(std::move(v));
    mesh->RecalculateBounds();
    return mesh;
}

GameObject* MakeNoteBalls(Transform* parent) {
    Tags::Add("PlanetNote");
    static const std::shared_ptr<Mesh> ball = SphereMesh(k_BallDiameter);
    GameObject* all = GameObject::Create("allPlanetObjects", parent);
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* b = GameObject::Create(std::string("V") + (pc < 10 ? "0" : "") + std::to_string(pc), all->transform());
        const float a = pc * 30.0f * Mathf::Deg2Rad;
        b->transform()->setLocalPosition({5 * std::cos(a), 5 * std::sin(a), 0});
        b->transform()->setLocalScale(Vector3(0.049f));
        b->setTag("PlanetNote");
        b->AddComponent<MeshFilter>()->setSharedMesh(ball);
        b->AddComponent<MeshRenderer>()->setSharedMaterial(NoteMaterial(pc));
        auto* trigger = b->AddComponent<SphereCollider>();
        trigger->setRadius(k_BallDiameter / 2);
        trigger->setIsTrigger(true);
        auto* source = b->AddComponent<AudioSource>();
        source->playOnAwake = false;
        source->volume = 0.5f;
        b->AddComponent<VoiceCollider>();
    }
    return all;
}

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
    p->transform()->setLocalScale(Vector3(20));
    return p;
}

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
    label->transform()->setLocalPosition({0, 0, -0.6f});
    label->transform()->setLocalScale({1 / 0.5f, 1 / 0.3f, 1});
    auto* text = label->AddComponent<TextMesh>();
    text->setText(caption);
    text->characterSize = 0.03f;
    text->fontSize = 40;
    return c;
}

}  // namespace museum::voices
