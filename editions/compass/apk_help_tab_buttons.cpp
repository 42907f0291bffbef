#include "editions/compass/apk_help_tab_buttons.hpp"

#include <exception>

#include "editions/analytics/apk_session_analytics.hpp"
#include "editions/analytics/ombrix_session_analytics.hpp"
#include "editions/tiling/ombrix_bookend_sound.hpp"
#include "editions/tiling/ombrix_help_pages.hpp"
#include "editions/tiling/ombrix_quit_dialog.hpp"
#include "engine/base/format.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "frame/phone/phone_buttons.hpp"
#include "rooms/compass/christoffel_word_display.hpp"

namespace museum {

using namespace engine;

void Apk_HelpTabButtons::Start() {
    phone::BindClicks<Apk_HelpTabButtons>(this, {{&connectButton, &Apk_HelpTabButtons::OnConnect},
                                                 {&manualButton, &Apk_HelpTabButtons::OnManual},
                                                 {&zelmButton, &Apk_HelpTabButtons::OnZelm},
                                                 {&quitButton, &Apk_HelpTabButtons::OnQuit}});
}

void Apk_HelpTabButtons::OnConnect() { phone::OpenLink(connectUrl); }

void Apk_HelpTabButtons::OnManual() { phone::OpenLink(manualUrl); }

void Apk_HelpTabButtons::OnZelm() { phone::OpenLink(zelmUrl); }

// The tab's children are enabled after the tab itself, and a pagination that is not yet enabled
// turns no page: the return waits for the next frame.
void Apk_HelpTabButtons::OnEnable() {
    if (SceneManager::GetActiveScene().name() != SONIC_SCENE_NAME) return;
    if (OmbrixHelpPages::Handles(gameObject())) return;
    StartRoutine(ReturnToFirstPageNextFrame());
}

Routine Apk_HelpTabButtons::ReturnToFirstPageNextFrame() {
    co_await NextFrame{};
    ReturnToFirstPage();
}

void Apk_HelpTabButtons::ReturnToFirstPage() {
    ui::kit::Pagination* pages = gameObject()->GetComponentInChildren<ui::kit::Pagination>(true);
    if (pages && pages->target) pages->SetCurrentPage(0);
    else Debug::LogWarning("[Apk_HelpTabButtons] No Pagination found: the Help tab does not return to page 1.", this);
    for (ui::ScrollRect* scroll : gameObject()->GetComponentsInChildren<ui::ScrollRect>(true)) {
        scroll->StopMovement();
        if (ui::RectTransform* content = scroll->content.get()) {
            Vector2 at = content->anchoredPosition();
            at.y = 0;
            content->setAnchoredPosition(at);
        }
    }
}

// A second press starts a second animation: each one ends the application.
void Apk_HelpTabButtons::OnQuit() {
    const std::string scene = SceneManager::GetActiveScene().name();
    if (scene == MOBILE_SCENE_NAME) {
        StartRoutine(QuitAnimation());
    } else if (scene == SONIC_SCENE_NAME) {
        OmbrixQuitDialog::Show([self = Ref<Apk_HelpTabButtons>(this)] {
            if (Apk_HelpTabButtons* h = self.get()) h->StartRoutine(h->QuitAnimation());
        });
    }
}

Routine Apk_HelpTabButtons::QuitAnimation() {
    float soundLength = 0;
    try {
        if (OmbrixBookendSound* sound = OmbrixBookendSound::Instance()) soundLength = sound->PlayForQuit();
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("[Apk_HelpTabButtons] The quit sound failed: ") + e.what(), this);
        soundLength = 0;
    }
    const float noted = Time::realtimeSinceStartup();

    _quitSpinning = true;
    if (ChristoffelWordDisplay* word = christoffelDisplay.get()) word->SetOverride("Bye...");
    Debug::Log("[Apk_HelpTabButtons] Quit: \"Bye...\", the ring spins.", this);

    bool flushed = false;
    if (Apk_Analytics* compass = Apk_Analytics::Instance()) {
        flushed = true;
        co_await compass->FlushSessionRoutine();
    }
    if (Ombrix_SessionAnalytics* tiling = Ombrix_SessionAnalytics::Instance()) {
        flushed = true;
        co_await tiling->FlushSessionRoutine();
    }
    if (!flushed) co_await WaitForSeconds(NoAnalyticsWait);

    const float remaining = soundLength - (Time::realtimeSinceStartup() - noted);
    if (remaining > 0) co_await WaitForSecondsRealtime(remaining);
    Debug::Log(Format("[Apk_HelpTabButtons] Quitting, {0:F1}s after the press.", Time::realtimeSinceStartup() - noted),
               this);
    Application::Quit();
}

void Apk_HelpTabButtons::Update() {
    if (!_quitSpinning || !quarkRing) return;
    const Camera* cam = Camera::main();
    const Vector3 axis = cam ? cam->transform()->forward() : Vec3::forward;
    quarkRing->Rotate(axis * (quitSpinDegreesPerSecond * Time::deltaTime()), Space::World);
}

}  // namespace museum
