#pragma once
// Marks a tab of the tiling edition's menu with the help page (1-based) the help opens on
// when Help is tapped from that tab.
#include "engine/core/component.hpp"

namespace museum {

class HelpPageForTab : public engine::Component {
public:
    static constexpr bool kOnePerObject = true;

    int helpPage = 1;
    int HelpPage() const { return helpPage; }
};

}  // namespace museum
