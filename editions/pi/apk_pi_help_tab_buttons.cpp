/*
 * Connects four buttons to their actions when the component starts. Each handler hands over at
 * once: two to the link opener, one to Apk_PiQuit and one to Apk_PiShare.
 */
#include "editions/pi/apk_pi_help_tab_buttons.hpp"

#include "editions/pi/apk_pi_quit.hpp"
#include "editions/pi/apk_pi_share.hpp"
#include "engine/core/scene.hpp"
#include "engine/platform/share.hpp"
#include "frame/phone/phone_buttons.hpp"

namespace museum {

using namespace engine;

void Apk_PiHelpTabButtons::Start() {
    phone::BindClicks<Apk_PiHelpTabButtons>(this, {{&connectButton, &Apk_PiHelpTabButtons::OnConnect},
                                                   {&zelmButton, &Apk_PiHelpTabButtons::OnZelm},
                                                   {&quitButton, &Apk_PiHelpTabButtons::OnQuit},
                                                   {&shareButton, &Apk_PiHelpTabButtons::OnShare}});
}

void Apk_PiHelpTabButtons::OnConnect() { phone::OpenLink(connectUrl); }

void Apk_PiHelpTabButtons::OnZelm() { phone::OpenLink(zelmUrl); }

// Does nothing outside MOBILE_SCENE_NAME or when no Apk_PiQuit is alive. Pressing again during the
// goodbye is harmless, because BeginQuit ignores repeats.
void Apk_PiHelpTabButtons::OnQuit() {
    if (SceneManager::GetActiveScene().name() != MOBILE_SCENE_NAME) return;
    if (Apk_PiQuit* quit = Apk_PiQuit::Instance()) quit->BeginQuit();
}

void Apk_PiHelpTabButtons::OnShare() { Apk_PiShare::Share(Apk_PiShare::DefaultShareText); }

}  // namespace museum
