/*
 * Turns a tap on a text into a link id and opens it. Awake finds the text and its canvas,
 * OnPointerClick passes the tap's position and camera to LinkAt, and OpenLink decides by the id's
 * prefix.
 */
#include "editions/pi/apk_pi_help_link_opener.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/share.hpp"

namespace museum {

using namespace engine;

void Apk_PiHelpLinkOpener::Awake() {
    _text = GetComponent<ui::RichText>();
    _canvas = GetComponentInParent<ui::Canvas>();
    if (_text) _text->raycastTarget = true;
}

std::string Apk_PiHelpLinkOpener::LinkAt(Vector2 screenPoint, const Camera* pressCamera) const {
    if (!_text) return {};
    // An overlay canvas is drawn without a camera, so the lookup gets null there; a text with no
    // canvas is treated alike.
    const bool overlay = !_canvas || _canvas->renderMode == ui::RenderMode::ScreenSpaceOverlay;
    return ui::TextUtilities::LinkIdAt(*_text, screenPoint, overlay ? nullptr : pressCamera);
}

bool Apk_PiHelpLinkOpener::OpenLink(const std::string& id) {
    if (id.empty()) return false;
    if (id.starts_with("http://") || id.starts_with("https://") || id.starts_with("mailto:")) {
        Debug::Log("[Apk_PiHelpLinkOpener] opening " + id);
        return Url::Open(id);
    }
    Debug::LogWarning("[Apk_PiHelpLinkOpener] ignoring non-URL link id: " + id);
    return false;
}

void Apk_PiHelpLinkOpener::OnPointerClick(ui::PointerEventData& e) {
    OpenLink(LinkAt(e.position, e.pressEventCamera()));
}

}  // namespace museum
