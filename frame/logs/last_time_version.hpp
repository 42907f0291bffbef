#pragma once
// Shows a version string in the first text element of its object or its children. It acts
// only when its values are validated while the scene is authored (a builder calls
// OnValidate after setting the field); at run time it does nothing.
#include <string>

#include "engine/core/component.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class LastTimeVersion : public engine::Component {
public:
    std::string versionString;

    void OnValidate() {
        if (auto* text = GetComponentInChildren<engine::TextMesh>(true)) text->setText(versionString);
        else if (auto* ui = GetComponentInChildren<engine::ui::TextBase>(true)) ui->text = versionString;
    }
};

}  // namespace museum
