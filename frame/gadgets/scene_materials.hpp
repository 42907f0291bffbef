#pragma once
// The two plain materials the room builders make most: a lit "Standard" of a colour and
// gloss, and an unlit flat colour.
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/render/material.hpp"

namespace museum {

inline std::shared_ptr<engine::Material> LitMaterial(const std::string& name, const engine::Color& c, float gloss) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->setName(name);
    m->setColor(c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

inline std::shared_ptr<engine::Material> UnlitMaterial(const std::string& name, const engine::Color& c) {
    auto m = std::make_shared<engine::Material>("Unlit/Color");
    m->setName(name);
    m->setColor(c);
    return m;
}

}  // namespace museum
