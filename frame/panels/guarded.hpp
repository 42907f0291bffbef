#pragma once
// A listener for a panel control that may outlive the component wiring it (a control can be
// destroyed after its panel, or the panel first): the wrapped call runs only while that
// component exists.
#include <utility>

#include "engine/core/object.hpp"

namespace museum {

template <class Owner, class F>
auto Guarded(Owner* owner, F f) {
    return [self = engine::Ref<Owner>(owner), f = std::move(f)](auto&&... args) {
        if (self) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace museum
