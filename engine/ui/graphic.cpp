/*
 * Enters enabled graphics in an index and answers questions by climbing the transform chain: which
 * canvas holds the graphic, whether raycast filters let a point through, and what colour it ends
 * up with. The cross-fades write only the tint, which drawnColor multiplies in when asked, so the
 * base colour stays untouched.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/transform.hpp"

namespace engine::ui {

void Graphic::OnEnable() { index_.enter(gameObject(), this); }
void Graphic::OnDisable() { index_.leave(this); }
// Leaves here too, so the index keeps no pointer to a graphic destroyed while still entered.
Graphic::~Graphic() { index_.leave(this); }

Canvas* Graphic::canvas() const {
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = ComponentIndex<Canvas>::First(t->gameObject())) return c;
    return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint, const Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    bool ignoreParentGroups = false;
    for (const Transform* t = transform(); t;) {
        bool goOn = true;
        for (auto& c : t->gameObject()->components()) {
            if (c->isDestroying()) continue;
            // An enabled canvas that overrides sorting ends the climb, but only after the rest of
            // its object's components were asked.
            if (auto* cv = dynamic_cast<const Canvas*>(c.get()); cv && cv->enabled() && cv->overrideSorting)
                goOn = false;
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(c.get());
            if (!filter || !c->enabled()) continue;
            bool valid = true;
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get())) {
                // A group that ignores its parents is still asked itself; groups met after it are
                // skipped, while other filters still count.
                if (!ignoreParentGroups && group->ignoreParentGroups) {
                    ignoreParentGroups = true;
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                } else if (!ignoreParentGroups) {
                    valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
                }
            } else {
                valid = filter->IsRaycastLocationValid(screenPoint, eventCamera);
            }
            if (!valid) return false;
        }
        t = goOn ? t->parent() : nullptr;
    }
    return true;
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    (void)duration;
    (void)ignoreTimeScale;
    // Transitions are immediate: the state a control is in is what shows.
    tint_ = useAlpha ? target : Color(target.r, target.g, target.b, tint_.a);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    (void)duration;
    (void)ignoreTimeScale;
    tint_.a = alpha;
}

Color Graphic::drawnColor() const {
    Color c = color * tint_;
    // With a colour alpha of 0.8, a tint alpha of 0.5 and a group alpha of 0.5, the result is 0.2.
    c.a *= CanvasGroup::EffectiveAlpha(transform());
    return c;
}

}  // namespace engine::ui
