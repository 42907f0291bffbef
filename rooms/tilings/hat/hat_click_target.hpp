#pragma once
// What a click on the hat reaches: one kite or one side of a level, on the piece's object (a
// kite) or on its "Click" child (a side), found through the collider there. The pieces make
// and fill it when they are first rebuilt; it carries exactly one of the two.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace museum::RizezOvorido {

class HatKite;
class HatSegment;

class HatClickTarget : public engine::Component {
public:
    engine::Ref<HatKite> kite;
    engine::Ref<HatSegment> segment;
    int level = 0;   // 1..5

    bool IsSegment() const { return segment.get() != nullptr; }
};

}  // namespace museum::RizezOvorido
