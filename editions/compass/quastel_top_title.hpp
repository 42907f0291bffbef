#pragma once
// The compass edition's title bar: two lines of text (the museum's name and the room's), or a
// logo in their place.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class QuastelTopTitle : public engine::Component {
public:
    engine::Ref<engine::ui::TextBase> primaryTitle;
    engine::Ref<engine::ui::TextBase> subtitle;
    std::string primaryText = "Kessamic Virtual Museum";
    std::string subtitleText = "Quorvin's Compass";
    engine::Ref<engine::ui::Image> logoImage;
    bool useLogo = false;

    void SetLogoMode(bool enableLogo);

    void Start() override;

private:
    void ApplyMode();
};

}  // namespace museum
