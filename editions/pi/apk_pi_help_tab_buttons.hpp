#pragma once
// The buttons of the pi edition's help tab: the registration page and the museum's site (each
// opened in the browser when its address is set), the share and the goodbye.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/selectable.hpp"

namespace museum {

class Apk_PiHelpTabButtons : public engine::Component {
public:
    static constexpr const char* MOBILE_SCENE_NAME = "PELVOPi";
    engine::Ref<engine::ui::Button> connectButton;
    engine::Ref<engine::ui::Button> zelmButton;
    engine::Ref<engine::ui::Button> quitButton;
    engine::Ref<engine::ui::Button> shareButton;
    // Ship empty: the edition has no web pages yet, and an empty address opens nothing.
    std::string connectUrl;
    std::string zelmUrl;

    void OnConnect();
    void OnZelm();
    void OnQuit();
    void OnShare();

    void Start() override;
};

}  // namespace museum
