#pragma once
// The flat map of the cube: six panels of nine images, child k of a panel coloured after
// facelet k of the matching face list, by the first letter of the facelet's name. Any other
// letter leaves the image as it was, as do images past the end of a short list.
#include <optional>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace museum {

class CubeMap : public engine::Component {
public:
    engine::Ref<engine::Transform> up, down, left, right, front, back;

    // The map colour of a facelet letter: "F" orange, "B" red, "U" yellow, "D" white,
    // "L" green, "R" blue; none for any other.
    static std::optional<engine::Color> LetterColour(char letter);

    // Colours the panels front, back, left, right, up, down from the lists of the same names.
    void Set();
};

}  // namespace museum
