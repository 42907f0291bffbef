#include "rooms/others/pi/game_manager_pi.hpp"

#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "frame/doors/ball_kill_floor.hpp"
#include "frame/records/pi_ball_tag.hpp"

namespace museum {

using namespace engine;

GameObject* GameManagerPI::SpawnBall(char digit, const Vector3& position, bool digitBall) {
    GameObject* ball = CreatePrimitive(PrimitiveType::Sphere);
    ball->setName(std::string("Pi Ball ") + digit);
    ball->transform()->setPosition(position);
    ball->transform()->setLocalScale({0.3f, 0.3f, 0.3f});
    ball->AddComponent<Rigidbody>();
    auto* tag = ball->AddComponent<PiBallTag>();
    tag->digitChar = digit;
    tag->pitchClass = (digit >= '0' && digit <= '9') ? digit - '0' : 0;
    tag->color = Color::HSVToRGB(static_cast<float>(tag->pitchClass) / 12.0f, 0.7f, 0.9f);
    if (auto* r = ball->GetComponent<MeshRenderer>()) r->material()->setColor(tag->color);
    spawnedBalls.emplace_back(ball);

    auto* kill = ball->AddComponent<BallKillFloor>();
    kill->track = &spawnedBalls;
    if (phoneEdition) {
        kill->maxLifetime = ballLifetime;
        if (digitBall) {
            kill->piTag = tag;
            kill->onDespawn = [self = Ref<GameManagerPI>(this)](bool played) {
                if (self) self->OnDigitBallDespawned(played);
            };
        }
    }
    return ball;
}

void GameManagerPI::OnDigitBallDespawned(bool wasPlayed) {
    if (wasPlayed) ++playedCount;
    else {
        ++missedCount;
        if (waitingCount > 0) --waitingCount;
    }
    RefreshStatus();
}

void GameManagerPI::RefreshStatus() {
    if (statusText)
        statusText->setText("Played " + std::to_string(playedCount) + "  Missed " + std::to_string(missedCount) +
                            "  Waiting " + std::to_string(waitingCount));
}

}  // namespace museum
