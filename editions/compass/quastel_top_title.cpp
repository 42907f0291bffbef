/*
 * Shows either the two title lines or the logo by switching their objects on and off, and fills in
 * the texts once at start.
 */
#include "editions/compass/quastel_top_title.hpp"

#include "engine/core/game_object.hpp"

namespace museum {

using namespace engine;

namespace {
void Show(Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}
void Write(ui::TextBase* element, const std::string& text) {
    // An empty string keeps the text the element already has.
    if (element && !text.empty()) element->text = text;
}
}  // namespace

void QuastelTopTitle::Start() {
    ApplyMode();
    Write(primaryTitle.get(), primaryText);
    Write(subtitle.get(), subtitleText);
}

void QuastelTopTitle::SetLogoMode(bool enableLogo) {
    useLogo = enableLogo;
    ApplyMode();
}

void QuastelTopTitle::ApplyMode() {
    Show(logoImage.get(), useLogo);
    Show(primaryTitle.get(), !useLogo);
    Show(subtitle.get(), !useLogo);
}

}  // namespace museum
