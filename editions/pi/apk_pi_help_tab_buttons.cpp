#include "editions/pi/apk_pi_help_tab_buttons.hpp"

#include "editions/pi/apk_pi_quit.hpp"
#include "editions/pi/apk_pi_share.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/share.hpp"

namespace museum {

using namespace engine;

void Apk_PiHelpTabButtons::Start() {
    const std::pair<Ref<ui::Button>*, void (Apk_PiHelpTabButtons::*)()> kBindings[] = {
        {&connectButton, &Apk_PiHelpTabButtons::OnConnect},
        {&zelmButton, &Apk_PiHelpTabButtons::OnZelm},
        {&quitButton, &Apk_PiHelpTabButtons::OnQuit},
        {&shareButton, &Apk_PiHelpTabButtons::OnShare}};
    for (auto& [button, fn] : kBindings)
        if (ui::Button* b = button->get())
            b->onClick.AddListener([self = Ref<Apk_PiHelpTabButtons>(this), fn = fn] {
                if (Apk_PiHelpTabButtons* h = self.get()) (h->*fn)();
            });
}

void Apk_PiHelpTabButtons::OnConnect() {
    if (!connectUrl.empty()) Url::Open(connectUrl);
}

void Apk_PiHelpTabButtons::OnZelm() {
    if (!zelmUrl.empty()) Url::Open(zelmUrl);
}

void Apk_PiHelpTabButtons::OnQuit() {
    if (SceneManager::GetActiveScene().name() != MOBILE_SCENE_NAME) return;
    if (Apk_PiQuit* quit = Apk_PiQuit::Instance()) quit->BeginQuit();
}

void Apk_PiHelpTabButtons::OnShare() { Apk_PiShare::Share(Apk_PiShare::DefaultShareText); }

}  // namespace museum
