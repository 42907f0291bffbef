#pragma once
// A name lying on the hall's floor, turned about the vertical every frame so that it reads
// upright from wherever the visitor stands: its top points away from the camera.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"

namespace museum {

class FloorLabel : public engine::Component {
public:
    void LateUpdate() override;

private:
    engine::Ref<engine::Camera> cam_;
};

}  // namespace museum
