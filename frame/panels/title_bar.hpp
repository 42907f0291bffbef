#pragma once
// The title bar of floating panels (close, Fix / Follow, Face me, size steps, drag, and in
// flat mode attaching the panel to the bottom-left corner of the screen), and the
// tooltip balloon with its triggers.
#include <array>
#include <memory>
#include <string>

#include "engine/base/geometry.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace museum {

// The display mode as the panels see it. While no detector has settled the mode, only a
// running headset display counts, and no detector is made (the XR start-up must find the
// mode unsettled).
bool PanelsInVRMode();

// The saved layout of one interface rectangle.
struct RectState {
    engine::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, size{0, 0};
    engine::Vector3 anchored{0, 0, 0}, scale{1, 1, 1};
    engine::Quaternion rotation{1, 0, 0, 0};

    static RectState Of(const engine::ui::RectTransform* r);
    void ApplyTo(engine::ui::RectTransform* r) const;
};

class TitleBar : public engine::Component,
                 public engine::ui::IBeginDragHandler,
                 public engine::ui::IDragHandler {
public:
    enum class Mode { Fix = 0, Follow = 1 };

    engine::Ref<engine::ui::Button> btnClose, btnFix, btnFollow, btnFaceMe;
    engine::Ref<engine::ui::Button> btnSizeMinus, btnSizePlus;
    float followSmoothing = 4;
    engine::Color colActive{0.3f, 0.7f, 1, 1};
    engine::Color colInactive{0.5f, 0.5f, 0.5f, 1};
    bool startInFollowMode = false;
    engine::Ref<engine::ui::Button> btnAttach;
    std::shared_ptr<engine::Sprite> attachIcon, detachIcon;
    float planeDistance = 1;
    float bottomMargin = 10, leftMargin = 20;
    float attachedHeight = 0.45f;
    float minScale = 0.5f, maxScale = 1.6f, scaleStep = 0.1f;
    static constexpr const char* AttachContainerName = "AttachContainer";

    static constexpr std::array<float, 6> SizeSteps{0.3f, 0.5f, 0.8f, 1.0f, 1.2f, 1.5f};
    static constexpr int DefaultSizeIndex = 3;

    // The first title bar in the menu object or below it, when that bar is attached.
    static TitleBar* AttachedIn(engine::GameObject* menu);
    bool IsAttached() const;
    void Detach();

    void OnClose();
    void OnFix();
    void OnFollow();
    void OnFaceMe();
    void OnSizeMinus();
    void OnSizePlus();
    void OnAttachClicked();
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;

    Mode mode() const { return _mode; }
    bool faceMe() const { return _continuousFaceMe; }
    int sizeIndex() const { return _sizeIndex; }
    float attachScale() const { return _attachScale; }
    bool applied() const { return _applied; }
    engine::Transform* panel() const { return _panel.get(); }
    engine::ui::RectTransform* container() const;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

private:
    void enterFollowDefault();
    void tint();
    void applySize();
    void refreshSizeButtons();
    void syncAttach();
    void attach();
    void restore();
    void layoutAttached();

    engine::Ref<engine::Transform> _panel;
    bool _initialized = false;
    Mode _mode = Mode::Fix;
    bool _continuousFaceMe = true;
    engine::Plane _dragPlane;
    engine::Vector3 _dragOffset{0, 0, 0};
    engine::Vector3 _followLocalOffset{0, 0, 0};
    bool _pendingFollowDefault = false;
    int _sizeIndex = DefaultSizeIndex;
    engine::Vector3 _defaultScale{1, 1, 1};
    bool _applied = false;
    engine::Ref<engine::ui::Canvas> _canvas;
    engine::Ref<engine::ui::RectTransform> _container;
    RectState _canvasState, _containerState;
    engine::ui::RenderMode _savedRenderMode = engine::ui::RenderMode::WorldSpace;
    engine::Ref<engine::Camera> _savedCamera;
    float _savedPlaneDistance = 100;
    float _attachScale = 1;
    bool _bound = false;
};

// The scene's one tooltip balloon.
class TooltipDisplay : public engine::Component {
public:
    static inline TooltipDisplay* Instance = nullptr;
    engine::Ref<engine::GameObject> tooltipBalloon;
    engine::Ref<engine::ui::TextBase> tooltipText;
    float fontSize = 20;
    int textSortingOrderOffset = 1;

    static void Show(const std::string& message, engine::ui::RectTransform* source);
    static void Hide();

    // The sorting order the text is drawn at (its canvas's order plus the offset).
    int textSortingOrder() const { return _textSortingOrder; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::ui::RectTransform> _balloonRect;
    engine::Ref<engine::ui::Canvas> _canvas;
    int _textSortingOrder = 0;
};

class TooltipTrigger : public engine::Component,
                       public engine::ui::IPointerEnterHandler,
                       public engine::ui::IPointerExitHandler {
public:
    std::string message;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
};

}  // namespace museum
