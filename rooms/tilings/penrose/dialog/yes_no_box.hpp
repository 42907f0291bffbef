#pragma once
// The tiling room's yes/no box: a dark, shaded question panel with a red Yes and a blue No,
// made entirely in code. The preset buttons' overwrite dialog and the phone edition's quit
// dialog both draw with it. It works on a screen-space panel (phone, PC), where its size
// follows the screen's short side, and on a world-space panel (VR), where the caller gives
// the unit.
//
// The rectangles below are anchor fractions of the parent, from its lower-left corner.
#include <functional>
#include <string>

#include "engine/base/math.hpp"

namespace engine {
class Transform;
namespace ui {
class Button;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace museum::RizezOvorido {

class RizezOvoridoYesNoBox {
public:
    static constexpr float ReferenceShortSide = 1080;
    static inline const engine::Vector2 PanelSize{238, 140};
    static inline const engine::Vector2 QuestionMin{0.05f, 0.55f}, QuestionMax{0.95f, 0.95f};
    static inline const engine::Vector2 YesMin{0.07f, 0.10f}, YesMax{0.46f, 0.46f};
    static inline const engine::Vector2 NoMin{0.54f, 0.10f}, NoMax{0.93f, 0.46f};
    static inline const engine::Vector2 LabelMin{0.10f, 0.15f}, LabelMax{0.90f, 0.85f};
    static inline const engine::Color ShadeColor{0, 0, 0, 0.7f};
    static inline const engine::Color PanelColor{0.16f, 0.16f, 0.2f, 1};
    static inline const engine::Color YesColor{0.75f, 0.2f, 0.2f, 1};
    static inline const engine::Color NoColor{0.14f, 0.45f, 0.75f, 1};
    static constexpr float MinTextSize = 10;
    static constexpr float MaxTextSize = 64;

    struct Parts {
        engine::ui::RectTransform* panel = nullptr;
        engine::ui::Button* yes = nullptr;
        engine::ui::Button* no = nullptr;
        // Replaces the question's text; does nothing once the text object is gone.
        std::function<void(const std::string&)> setQuestion;
    };

    // The screen's short side in pixels over ReferenceShortSide.
    static float ScreenScale();

    static Parts Build(engine::Transform* parent, const std::string& question, float unit, bool worldSpace);
    // "Shade", stretched over the whole parent: a pointer target, so nothing under it is used.
    static engine::ui::RectTransform* MakeStretchedShade(engine::Transform* parent);
    static engine::ui::Button* MakeButton(const std::string& label, engine::ui::RectTransform* panel,
                                          const engine::Color& color, engine::Vector2 min, engine::Vector2 max,
                                          float unit, bool worldSpace);
    static std::function<void(const std::string&)> MakeText(const std::string& name, engine::Transform* parent,
                                                            const std::string& content, engine::Vector2 min,
                                                            engine::Vector2 max, float unit, bool worldSpace);
    static engine::ui::RectTransform* NewRect(const std::string& name, engine::Transform* parent);
    static void Stretch(engine::ui::RectTransform* rect, engine::Vector2 min, engine::Vector2 max);
};

}  // namespace museum::RizezOvorido
