/*
 * Sends the name of a clicked or dragged object to VodaviVoices, so the object's name selects the
 * action. Panel controls do this from UI events and tint their own image along the way. Scene
 * objects run a double-click countdown in Update, while OnMouseDown fixes the drag plane and grab
 * offset that OnMouseDrag reuses, so a press has to come before a drag.
 */
#include "rooms/voices/voices_pointer.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/ui/graphic.hpp"
#include "frame/records/vodavi_voices.hpp"

namespace museum {

using namespace engine;

void MouseClicker::Tint(const Color& c) {
    if (auto* image = GetComponent<ui::Image>()) image->color = c;
}

void MouseClicker::OnPointerEnter(ui::PointerEventData&) { Tint(k_Over); }

void MouseClicker::OnPointerExit(ui::PointerEventData&) { Tint(k_Rest); }

void MouseClicker::OnDrag(ui::PointerEventData&) {
    Debug::Log("Mouse Drag " + gameObject()->name(), this);
    VodaviVoices::KeyDrag(gameObject()->name());
    Tint(k_Dragged);
}

void MouseClicker::OnPointerClick(ui::PointerEventData&) {
    Debug::Log("Mouse Click " + gameObject()->name(), this);
    VodaviVoices::KeyClicked(gameObject()->name());
    Tint(k_Rest);
}

void DragMe::Start() { mainCamera = Camera::main(); }

void DragMe::Update() {
    clickTime -= Time::deltaTime();
    // Below zero means that no window is open. With the default 0.2 s, a second press 0.15 s after
    // the first finds about 0.05 left and sends the click.
    if (clickTime < 0) clickTime = -1;
}

Ray DragMe::MouseRay() const {
    const Mouse* mouse = Mouse::current();
    const Vector2 at = mouse ? mouse->position() : Vector2(0, 0);
    Camera* cam = mainCamera.get();
    if (!cam) return Ray(Vector3(0, 0, 0), Vector3(0, 0, 1));
    return cam->ScreenPointToRay(at);
}

Vector3 DragMe::PlanePoint(const Ray& ray) const {
    const float along = glm::dot(ray.direction, daggingPlane.normal);
    const float t = std::abs(along) < 1e-6f
                        ? 0.0f
                        : -(glm::dot(ray.origin, daggingPlane.normal) + daggingPlane.distance) / along;
    return ray.origin + ray.direction * t;
}

void DragMe::OnMouseDown() {
    if (clickTime < 0) clickTime = doubleClickMax;
    else VodaviVoices::KeyClicked(gameObject()->name());
    Vector3 normal = mainCamera ? mainCamera->transform()->forward() : Vector3(0, 0, 1);
    const float len = glm::length(normal);
    normal = len > 1e-5f ? normal / len : Vector3(0, 0, 0);
    // The plane equation dot(normal, p) + distance = 0 holds at the object's position. With normal
    // (0, 0, 1), the object at z = 0 and a ray from z = -6 straight ahead, PlanePoint gets t = 6.
    daggingPlane = Plane(normal, -glm::dot(normal, transform()->position()));
    // Keeping the gap between object and hit point stops the object's centre from jumping to the
    // pointer when the drag starts.
    offset = transform()->position() - PlanePoint(MouseRay());
}

void DragMe::OnMouseDrag() { transform()->setPosition(PlanePoint(MouseRay()) + offset); }

void DragMe::OnTriggerEnter(Collider* other) {
    Debug::Log("*** Drag Me" + gameObject()->name() + " Trig Enter" + (other ? other->gameObject()->name() : ""), this);
}

void DragMe::OnCollisionEnter(const Collision& collision) {
    GameObject* go = collision.gameObject();
    Debug::Log("Drag Me" + gameObject()->name() + " Coll Enter " + (go ? go->name() : ""), this);
}

}  // namespace museum
