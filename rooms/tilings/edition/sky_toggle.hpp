#pragma once
// The tiling phone edition's sky button: it switches between a slowly turning photo sky and
// the sky of the shown model (the black sky for the Penrose tiling; for the hat the tiling
// selector's hat sky, or the black one without it). It starts on the photo
// sky; a change of model while the model's sky shows switches to the new model's sky at
// once. It works only in the phone edition's scene and disables itself elsewhere.
#include <cstdint>
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {
class Material;
namespace ui {
class Button;
}
}  // namespace engine

namespace museum::RizezOvorido {

class OmbrixSkyToggle : public engine::Component {
public:
    static constexpr const char* EditionSceneName = "OmbrixRizezOvorido";
    enum class Model : std::int32_t { Penrose = 0, Hat = 1 };

    std::shared_ptr<engine::Material> pyreneSky;   // the photo sky shown at start
    std::shared_ptr<engine::Material> blackSky;
    engine::Ref<engine::ui::Button> toggleButton;
    float rotationSpeed = 0.4f;                     // degrees of "_Rotation" per second

    // 0 Penrose, 1 hat: the sky of that model is shown whenever the model's sky is.
    void ApplyForModel(int tiling);
    bool ShowingBlack() const { return _showingBlack; }
    void Show(bool black);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Material> ModelSky() const;
    void Refresh();
    void Toggle();

    bool _showingBlack = false;
    Model _model = Model::Penrose;
    std::uint64_t _listener = 0;
    bool _listening = false;
};

}  // namespace museum::RizezOvorido
