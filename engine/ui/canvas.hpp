#pragma once
// Canvases: the roots of interface trees. A world-space canvas is an object in the scene
// like any other (its RectTransform gives its size, its Transform its pose); a screen
// overlay is laid over the whole screen, one unit a pixel times the scale factor; a
// screen-space camera canvas stands at `planeDistance` in front of its camera, filling its
// view. Canvas groups dim, disable and make ray-transparent whole branches.
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
std::string EnumName(RenderMode m);

// Extra vertex channels a canvas passes to its shaders (flags).
enum class AdditionalCanvasShaderChannels {
    None = 0, TexCoord1 = 1, TexCoord2 = 2, TexCoord3 = 4, Normal = 8, Tangent = 16
};
inline AdditionalCanvasShaderChannels operator|(AdditionalCanvasShaderChannels a, AdditionalCanvasShaderChannels b) {
    return static_cast<AdditionalCanvasShaderChannels>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool HasChannel(AdditionalCanvasShaderChannels set, AdditionalCanvasShaderChannels c) {
    return (static_cast<int>(set) & static_cast<int>(c)) != 0;
}
// "None", or the set channels joined with ", " ("TexCoord1, Normal").
std::string EnumName(AdditionalCanvasShaderChannels c);

// Sorting layers: named, in drawing order; "Default" (id 0) exists from the start.
namespace SortingLayer {
int NameToID(const std::string& name);          // 0 for an unknown name
std::string IDToName(int id);                   // "" for an unknown id
int GetLayerValueFromID(int id);                 // the layer's place in the drawing order
int Add(const std::string& name);                // appended after the others; its id
}  // namespace SortingLayer

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of a screen-space camera canvas, and the event camera of a world-space
    // one (the main camera when empty).
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    float scaleFactor = 1.0f;
    float referencePixelsPerUnit = 100.0f;
    int sortingLayerID = 0;
    int sortingOrder = 0;
    // A nested canvas sorts on its own instead of in its parent's order.
    bool overrideSorting = false;
    AdditionalCanvasShaderChannels additionalShaderChannels = AdditionalCanvasShaderChannels::None;

    std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
    void setSortingLayerName(const std::string& name) { sortingLayerID = SortingLayer::NameToID(name); }

    bool isRootCanvas() const;
    // The outermost canvas above (or this one).
    Canvas* rootCanvas() const;
    // The camera rays are cast through: none for an overlay, the canvas camera, or the main
    // camera for a world-space canvas without one.
    Camera* eventCamera() const;
    // The sorting order that counts for drawing and rays: this canvas's when it is a root or
    // overrides sorting, else its parent canvas's.
    int effectiveSortingOrder() const;
    int effectiveSortingLayerID() const;

    // Lays out every enabled canvas now, changed or not: screen placement of the
    // screen-space roots, then the layout of their trees.
    static void ForceUpdateCanvases();
    // Every enabled canvas on an active object.
    static const std::vector<Canvas*>& allCanvases();

    // Puts a screen-space root over the screen or in front of its camera.
    void UpdatePlacement();

    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;

private:
    IndexEntry<Canvas> index_;
};

// Beside a screen-space root canvas: its scale factor follows the screen, so that a layout
// made in the units of `referenceResolution` takes the same share of any screen. The factor is
// the screen's width over the reference width (`matchWidthOrHeight` 0), its height over the
// reference height (1), or between the two, geometrically.
class CanvasScaler : public Component {
public:
    static constexpr bool kOnePerObject = true;
    Vector2 referenceResolution{800, 600};
    float matchWidthOrHeight = 0;
    float ScaleFor(Vector2 screenPixels) const;
};

// A filter that decides whether a ray at a screen point may hit the objects below it.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class CanvasGroup : public Component, public ICanvasRaycastFilter {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Groups above this one have no say below it.
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(Vector2, const Camera*) const override { return blocksRaycasts; }

    // The product of the alphas of the enabled groups from `t` up (stopping after a group
    // that ignores its parents).
    static float EffectiveAlpha(const Transform* t);
    // Whether the groups from `t` up let controls be used.
    static bool GroupsAllowInteraction(const Transform* t);

    void OnEnable() override { index_.enter(gameObject(), this); }
    void OnDisable() override { index_.leave(this); }
    ~CanvasGroup() override { index_.leave(this); }

private:
    IndexEntry<CanvasGroup> index_;
};

// Masks: a point outside the mask's rectangle reaches nothing below it. Drawing clips to it.
class Mask : public Component, public ICanvasRaycastFilter {
public:
    bool showMaskGraphic = true;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    void OnEnable() override { index_.enter(gameObject(), this); }
    void OnDisable() override { index_.leave(this); }
    ~Mask() override { index_.leave(this); }

private:
    IndexEntry<Mask> index_;
};

class RectMask2D : public Component, public ICanvasRaycastFilter {
public:
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
    void OnEnable() override { index_.enter(gameObject(), this); }
    void OnDisable() override { index_.leave(this); }
    ~RectMask2D() override { index_.leave(this); }

private:
    IndexEntry<RectMask2D> index_;
};

// The interface's frame step: after the late step, screen placement of all canvases and
// the layout of those that changed; at a scene load, an event system with the standard input module for scenes
// that have none.
class UISystem : public System {
public:
    const char* systemName() const override { return "UI"; }
    int order() const override { return -100; }   // before drawing
    void onAfterLateUpdate() override;
    void onSceneLoaded() override;
};

// Adds the UI system to the engine unless it is there.
void Install();

}  // namespace engine::ui
