#pragma once
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace museum {

class BackLoopManager : public engine::Component {
public:
    static inline engine::Ref<BackLoopManager> s_instance;
    static BackLoopManager* Instance() { return s_instance.get(); }
    bool IsPlaying() const { return false; }
    float LoopTime() const { return 0; }
};

}  // namespace museum
