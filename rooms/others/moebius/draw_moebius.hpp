#pragma once
// The Moebius room's drawing: a Moebius strip laid out in lines of balls around a horizontal
// circle, twelve planets (one per pitch class) travelling along its edge, and a carrier that
// travels along it too and takes the visitor's tracking space with it while the visitor rides.
//
// A point of the strip is written (x, y): x the angle in degrees along the centre circle, y
// the signed distance across the strip. One turn brings a point to the other side, (x + 360, y)
// being (x, -y), so the strip closes after 720 degrees and a line at one distance y draws both
// lines at distance |y|. The balls are made once at start and never move; per frame only the
// planets, the carrier and the tracking space do. The angles of the planets and the carrier
// grow without being wrapped (only each frame's step is taken modulo 360, keeping its sign);
// they are kept in double precision and reduced modulo 720 before the trigonometry, so that
// they stay exact after any time.
#include <array>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/character_controller.hpp"

namespace museum {

class GammeManagerMoebius;

// The strip formula with the centre circle's radius `bigR`: α = x·π/180,
// (cos α (R + y cos α/2), y sin α/2, sin α (R + y cos α/2)).
engine::Vector3 MoebiusPoint(double x, double y, double bigR);

class DrawMoebius : public engine::Component {
public:
    static constexpr int kPlanets = 12;
    static constexpr int kEdgeBalls = 720, kMiddleBalls = 720, kCentreBalls = 360;
    static constexpr int kRungs = 60, kRungBalls = 10;
    static constexpr int kDebugLine = 8;
    static constexpr double kPlanetSpacing = 60;   // degrees between planet k and k + 1
    static constexpr double kEdgeY = 4, kMiddleY = 2, kCarrierY = 5;
    static constexpr double kRungStep = 12;        // degrees between two rungs

    float bigR = 20;
    double onAlpha = 0;   // degrees, the planets' angle
    float speed = -20;    // degrees per second of the planets
    engine::Ref<engine::GameObject> allPlanetObjects;   // parent of "C00" .. "C11"
    float planetScale = 0.2f;
    engine::Ref<engine::GameObject> refPBall, refQBall, refCBall, refVBall;   // templates of the four lines
    float ballScale = 0.5f;
    engine::Ref<GammeManagerMoebius> gammeManager;
    engine::Ref<engine::CharacterController> playerCC;   // off while riding
    engine::Ref<engine::GameObject> dummyPos;            // the carrier
    double alphaPlayer = 0;                              // degrees, the carrier's angle
    engine::Ref<engine::GameObject> playerTrackingSpace;
    engine::Ref<engine::GameObject> ovrRig;              // where the tracking space stays while walking
    float playerSpeed = 10;                              // degrees per second of the carrier
    std::array<engine::Vector3, kPlanets> planetXYZ{};
    std::array<glm::dvec2, kPlanets> planetPos{};        // strip coordinates of the planets

    // The strip formula at this strip's radius.
    engine::Vector3 xytoXYZ(double x, double y) const { return MoebiusPoint(x, y, bigR); }
    // Riding: the manager's mode; without a manager, walking.
    bool Riding();

    const std::array<engine::Ref<engine::GameObject>, kPlanets>& planets() const { return planetNotes; }
    const std::vector<engine::Ref<engine::GameObject>>& edgeBalls() const { return pBalls; }
    const std::vector<engine::Ref<engine::GameObject>>& middleBalls() const { return qBalls; }
    const std::vector<engine::Ref<engine::GameObject>>& centreBalls() const { return cBalls; }
    const std::vector<std::vector<engine::Ref<engine::GameObject>>>& rungs() const { return vBalls; }
    // The balls made, of the four lines together.
    int ballCount() const;

    void Start() override;
    void Update() override;
    // After the rig's own movement, so that a carried tracking space is where the carrier is
    // when the frame is drawn.
    int executionOrder() const override { return 100; }

private:
    void findPlanets();
    void buildLines();
    void placePlanets();
    void moveCarrier(float dt);
    engine::GameObject* ball(const engine::GameObject* original, double x, double y, engine::Transform* parent) const;

    std::array<engine::Ref<engine::GameObject>, kPlanets> planetNotes;
    std::vector<engine::Ref<engine::GameObject>> pBalls, qBalls, cBalls;
    std::vector<std::vector<engine::Ref<engine::GameObject>>> vBalls;
    bool warnedNoManager_ = false;
};

}  // namespace museum
