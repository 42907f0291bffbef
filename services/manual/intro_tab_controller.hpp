#pragma once
// The intro tab of a room's panel: the manual's title and one section at a time behind
// the ENJOY, UNDERSTAND and DEEPEN buttons, with a highlight on the active button.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "services/manual/manual_audio_controller.hpp"
#include "services/manual/manual_font_size_controller.hpp"
#include "services/manual/manual_reader.hpp"

namespace ZelM::Manual {

class IntroTabController : public engine::Component {
public:
    static constexpr const char* FallbackPrefix = "<i>(Section not available)</i>";

    engine::Ref<ManualReader> manualReader;
    int sceneNumberOverride = -1;
    engine::Ref<engine::ui::TextBase> contentField;      // rich text inside a scroll view
    engine::Ref<engine::ui::Button> enjoyButton;
    engine::Ref<engine::ui::Button> understandButton;
    engine::Ref<engine::ui::Button> deepenButton;
    engine::Ref<engine::ui::TextBase> titleField;        // optional
    engine::Ref<engine::ui::Image> highlightOverlay;     // optional
    engine::Ref<ManualFontSizeController> fontSizeController;  // kept for the scene, not used
    engine::Ref<ManualAudioController> audioController;        // kept for the scene, not used

    void ShowSection(const std::string& section);
    void SetTitle();
    void MoveHighlight(const std::string& activeSection);
    void WireButtons();
    void RebuildContentLayout();
    static bool TryParseLeadingSceneNumber(const std::string& sceneName, int& number);

    int SceneNumber() const { return _sceneNumber; }

    void Start() override;

private:
    // The converted Markdown; the text itself, with an error logged, when it cannot be converted.
    std::string Convert(const std::string& markdown, const std::string& what);
    int _sceneNumber = -1;
};

}  // namespace ZelM::Manual
