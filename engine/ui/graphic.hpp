#pragma once
// Graphics: the visible parts of an interface (images, raw images, texts). Hit-testing
// reads only their rectangles, raycast-target flags and the filters above them; drawing
// reads the same fields and never decides what a ray hits.
#include <memory>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
class Camera;
class Sprite;
class Texture;
}  // namespace engine

namespace engine::ui {

class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether rays at this graphic can hit it.
    bool raycastTarget = true;

    RectTransform* rectTransform() const { return RectTransform::Of(this); }
    // The nearest enabled canvas above (or on) the object.
    Canvas* canvas() const;

    // Whether a ray at the screen point may hit the graphic, as far as the filters from its
    // object up (canvas groups, masks) allow. Its rectangle is tested apart.
    virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

    // The tint laid over `color` by control transitions (a button's pressed colour), and
    // the alpha laid over it (a toggle's check mark); what is drawn is the product.
    Color tintColor() const { return tint_; }
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    // colour × tint × the alphas of the canvas groups above.
    Color drawnColor() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Graphic() override;

private:
    Color tint_ = Color::white();
    IndexEntry<Graphic> index_;
};

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;
};

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine::ui
