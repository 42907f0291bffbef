#pragma once
// The Voices room's pointer bridges: a control of the panel (MouseClicker) or an object of the
// scene (DragMe) sends its own object's name to the room's click and drag dispatchers, so
// that a control is named by the action it performs. The colours of a panel control show the
// pointer: green over it, red while dragged, grey otherwise.
#include "engine/base/geometry.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"

namespace museum {

class MouseClicker : public engine::Component,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler,
                     public engine::ui::IDragHandler,
                     public engine::ui::IPointerClickHandler {
public:
    static inline const engine::Color k_Over{0, 1, 0, 225.0f / 255};
    static inline const engine::Color k_Rest{200.0f / 255, 200.0f / 255, 200.0f / 255, 225.0f / 255};
    static inline const engine::Color k_Dragged{1, 0, 0, 225.0f / 255};

    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;

private:
    void Tint(const engine::Color& c);
};

// A scene object that the mouse presses and drags: a press within doubleClickMax seconds of
// an arming press sends the click; a drag moves the object in the plane through it that faces
// the camera.
class DragMe : public engine::Component, public engine::MouseEvents, public engine::PhysicsEvents {
public:
    engine::Plane daggingPlane;
    engine::Vector3 offset{0, 0, 0};
    engine::Ref<engine::Camera> mainCamera;
    float doubleClickMax = 0.2f;
    float clickTime = 0;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // The ray from the camera through the mouse (the screen origin without a mouse).
    engine::Ray MouseRay() const;
    // Where a ray meets the drag plane (t = 0 for a ray along the plane).
    engine::Vector3 PlanePoint(const engine::Ray& ray) const;
};

// Receives the pointer-up events of the room's panel and does nothing with them.
class GameMannegerVoices : public engine::Component, public engine::ui::IPointerUpHandler {
public:
    void OnPointerUp(engine::ui::PointerEventData&) override {}
};

}  // namespace museum
