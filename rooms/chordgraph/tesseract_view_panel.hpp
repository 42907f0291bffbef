#pragma once
// Arranges the three tesseracts in the room and marks the active one: four necklace presets
// place them along the main diagonal of four-dimensional space (one in the centre, the other
// two on either side) or on top of each other, and the solo toggle shows only the navigator's
// tesseract, without displacement, following it from tesseract to tesseract. Whenever the
// active tesseract changes its chords flash, and a label names it.
#include <optional>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class TetraquarkRenderer;
class EdgeFaceRenderer;

class TesseractViewPanel : public engine::Component {
public:
    enum class CubePreset : std::int32_t { None = 0, T1 = 1, T2 = 2, T3 = 3 };

    static inline TesseractViewPanel* Instance = nullptr;

    engine::Ref<engine::ui::Button> btnNecklaceNo, btnNecklaceT1, btnNecklaceT2, btnNecklaceT3;
    engine::Ref<engine::ui::Toggle> tglSolo;
    engine::Color switchFlashColor{1, 1, 1, 1};
    float switchFlashDuration = 0.5f;
    engine::Ref<engine::ui::TextBase> currentTesseractText;

    void NecklaceNo() { SetNecklace(CubePreset::None); }
    void NecklaceT1() { SetNecklace(CubePreset::T1); }
    void NecklaceT2() { SetNecklace(CubePreset::T2); }
    void NecklaceT3() { SetNecklace(CubePreset::T3); }
    void SetNecklace(CubePreset preset);
    void ApplyCubePlacement(CubePreset preset);
    void OnSoloToggled(bool on);
    void SetSolo(bool on);
    // The navigator's current tesseract; none without a navigator.
    static std::optional<std::string> ActiveTesseract();
    void ApplySolo(const std::string& tesseract);
    void ShowAllAndReproject();
    void FlashActiveTesseract(const std::string& tesseract);
    void EnsureRenderers();

    bool IsSoloActive() const { return _isSoloActive; }

    TesseractViewPanel() = default;
    TesseractViewPanel(const TesseractViewPanel&) = delete;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<TetraquarkRenderer> _tetraRenderer;
    engine::Ref<EdgeFaceRenderer> _edgeRenderer;
    bool _isSoloActive = false;
    std::optional<std::string> _lastActiveTess;
    std::optional<std::string> _lastFlashTess;
};

}  // namespace museum
