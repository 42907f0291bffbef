#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/rigidbody.hpp"
#include "frame/doors/ball_kill_floor.hpp"
#include "frame/records/pi_ball_tag.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"

using namespace engine;
using namespace museum;

TEST(PiBalls, DespawnOnceByHeightOrLifetimeAndReportWhetherCaught) {
    TestLoop loop;
    GameManagerPI* pi = nullptr;
    loop.start({{"S", [&](Scene&) { pi = GameObject::Create("GameManagerPI")->AddComponent<GameManagerPI>(); }}});
    loop.step();
    // Without a lifetime a ball lives until it falls below -300 m.
    GameObject* plain = pi->SpawnBall('3', {0, 0, 0});
    plain->GetComponent<Rigidbody>()->setUseGravity(false);
    loop.runFor(3);
    ASSERT_EQ(pi->spawnedBalls.size(), 1u);
    plain->transform()->setPosition({0, -300.5f, 0});
    loop.step(2);
    EXPECT_TRUE(pi->spawnedBalls.empty());
    EXPECT_EQ(FindObjectsOfType<BallKillFloor>().size(), 0u);

    // The phone edition: digit balls live ballLifetime seconds and count as played or missed.
    pi->phoneEdition = true;
    pi->ballLifetime = 1;
    pi->waitingCount = 1;
    GameObject* caught = pi->SpawnBall('1', {0, 0, 0});
    GameObject* missed = pi->SpawnBall('4', {2, 0, 0});
    for (GameObject* b : {caught, missed}) b->GetComponent<Rigidbody>()->setUseGravity(false);
    caught->GetComponent<PiBallTag>()->captured = true;
    loop.runFor(1.2);
    EXPECT_EQ(pi->playedCount, 1);
    EXPECT_EQ(pi->missedCount, 1);
    EXPECT_EQ(pi->waitingCount, 0);
    EXPECT_TRUE(pi->spawnedBalls.empty());
    // A ball despawned by hand once more reports nothing new.
    GameObject* again = pi->SpawnBall('5', {0, 0, 0});
    auto* kill = again->GetComponent<BallKillFloor>();
    kill->Despawn();
    kill->Despawn();
    EXPECT_EQ(pi->missedCount, 2);
    EXPECT_EQ(pi->waitingCount, 0) << "never below 0";
}
