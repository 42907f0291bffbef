#pragma once
// Links in the pi edition's help texts: a tap on a <link="…"> of the rich text opens it when it
// is a web or mail address ("http://", "https://", "mailto:"); any other id is logged and left.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class Apk_PiHelpLinkOpener : public engine::Component, public engine::ui::IPointerClickHandler {
public:
    engine::Ref<engine::ui::RichText> _text;
    engine::Ref<engine::ui::Canvas> _canvas;

    // The link id under the screen point ("" for none), as a tap there would find it.
    std::string LinkAt(engine::Vector2 screenPoint, const engine::Camera* pressCamera) const;
    // Opens the id when it is an address; logs either way. False when nothing was opened.
    static bool OpenLink(const std::string& id);

    void Awake() override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
};

}  // namespace museum
