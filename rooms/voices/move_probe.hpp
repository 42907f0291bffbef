#pragma once
// The Voices room's probe: it travels to the note, pair or triple that the voice keys choose,
// one scale step at a time, in moveTime seconds; the objects it touches react to it. A voice
// object sounds once when the probe comes to rest on it and stops when the probe leaves; a
// cube of the triple lattice lights while the probe is inside.
#include <memory>

#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/render/material.hpp"

namespace museum {

class MoveProbe : public engine::Component {
public:
    // After the renderer, before the record's keyboard poll.
    static constexpr int k_Order = 20;

    engine::Ref<engine::GameObject> probe;
    float speed = 2, acc = 1, accMin = 1, accMax = 15;
    bool moving = false;
    engine::Vector3 pos{0, 0, 0}, nextpos{0, 0, 0};
    engine::Quaternion rot{1, 0, 0, 0}, nextrot{1, 0, 0, 0};
    float moveTime = 0.5f;
    float onMoveTime = 0;

    int executionOrder() const override { return k_Order; }
    void Start() override;
    void Update() override;

private:
    void ReadKeys(engine::Transform* t);
    void TargetSingle(bool freeVoices);
    bool _noTarget = false;
};

class VoiceCollider : public engine::Component, public engine::PhysicsEvents {
public:
    engine::Ref<engine::AudioSource> myAudio;

    void Start() override;
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

class VarnowCubeColl : public engine::Component, public engine::PhysicsEvents {
public:
    std::shared_ptr<engine::Material> matOn, matOff;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

private:
    void Show(const std::shared_ptr<engine::Material>& m);
};

}  // namespace museum
