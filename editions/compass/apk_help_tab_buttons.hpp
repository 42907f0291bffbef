#pragma once
// The help tab's buttons of the compass edition, also used by the tiling edition's help tab:
// the registration page, the online manual and the museum's site (each opened by the platform
// when the edition ships its address; they ship empty, and an empty one opens nothing), and
// the quit. In the compass edition the quit plays its animation at once: the ring of quarks
// spins about the line of sight, the step word says "Bye...", the session records are flushed
// (or 1.5 s pass without them) and the application ends once the closing sound, if any, has
// played out. In the tiling edition the quit goes through that edition's dialog, and opening
// the tab returns its pages to the first and its scroll views to the top.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/transform.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/compass/christoffel_word_display.hpp"

namespace museum {

class Apk_HelpTabButtons : public engine::Component {
public:
    static constexpr const char* MOBILE_SCENE_NAME = "QuastelCompass";
    static constexpr const char* SONIC_SCENE_NAME = "OmbrixRizezOvorido";
    static constexpr float NoAnalyticsWait = 1.5f;   // seconds of scaled time

    engine::Ref<engine::ui::Button> connectButton;
    engine::Ref<engine::ui::Button> manualButton;
    engine::Ref<engine::ui::Button> zelmButton;
    engine::Ref<engine::ui::Button> quitButton;
    std::string connectUrl;
    std::string manualUrl;
    std::string zelmUrl;
    engine::Ref<engine::Transform> quarkRing;
    engine::Ref<ChristoffelWordDisplay> christoffelDisplay;
    float quitSpinDegreesPerSecond = 90;

    void OnConnect();
    void OnManual();
    void OnZelm();
    void OnQuit();

    bool quitSpinning() const { return _quitSpinning; }

    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine QuitAnimation();
    engine::Routine ReturnToFirstPageNextFrame();
    void ReturnToFirstPage();

    bool _quitSpinning = false;
};

}  // namespace museum
