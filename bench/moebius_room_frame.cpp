// A frame of the Moebius room ("8Moebius" as the museum builds it, with every system of the
// app, see room_world.hpp): the 2,400 balls standing, the twelve planets and the carrier
// moving, drawn off-screen at 1280x720, with the visitor at the arrival point (the whole strip
// in view, argument 0) or riding on the carrier and looking ahead along the strip, its nearest
// balls filling the view (argument 1):
// - simulation and draw submission: the loop's step with the drawing off, then the gathering
//   for the main camera as its pass does it;
// - whole off-screen frames, GPU finished ("fps").
#include <benchmark/benchmark.h>

#include "bench/bench_main.hpp"
#include "bench/room_frame.hpp"
#include "bench/room_world.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/camera.hpp"
#include "frame/rig/player_rig.hpp"
#include "rooms/others/moebius/moebius_scene.hpp"

using namespace engine;
using namespace museum;

namespace {

struct Parts {
    DrawMoebius* draw = nullptr;
};
using World = bench::Room<Parts>;

World& world() {
    return World::Once({{{8, "8Moebius", BuildMoebiusScene}}}, [](World& w) { w.draw = FindObjectOfType<DrawMoebius>(); });
}

// Turns the rig to look along the strip from the carrier, before the drawing places the
// tracking space, while riding.
class LookAhead : public Component {
public:
    Ref<DrawMoebius> draw;
    Ref<GameObject> rig;
    Quaternion home;
    int executionOrder() const override { return 50; }
    void Update() override {
        GammeManagerMoebius* m = draw ? draw->gammeManager.get() : nullptr;
        if (!m || !rig) return;
        const double a = draw->alphaPlayer;
        rig->transform()->setRotation(m->OnStrip() ? LookRotation(draw->xytoXYZ(a + 6, 4) - draw->xytoXYZ(a, 5), Vec3::up)
                                                   : home);
    }
};

void Ride(World& w, bool riding) {
    static Ref<LookAhead> look;
    if (!look) {
        look = GameObject::Create("LookAhead")->AddComponent<LookAhead>();
        look->draw = w.draw;
        look->rig = GameObject::Find(kRigName);
        look->home = look->rig->transform()->rotation();
    }
    GammeManagerMoebius* m = FindObjectOfType<GammeManagerMoebius>();
    if (m->OnStrip() != riding) m->ToggleStrip();
    w.loop.step(2);
}

void BM_MoebiusRoomFrameSimulationAndSubmission(benchmark::State& state) {
    World& w = world();
    Ride(w, state.range(0) != 0);
    roombench::SimulatedFrames(state, w.loop, w.camera);
    state.counters["balls"] = w.draw->ballCount();
}
BENCHMARK(BM_MoebiusRoomFrameSimulationAndSubmission)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MoebiusRoomOffscreen1280x720(benchmark::State& state) {
    World& w = world();
    Ride(w, state.range(0) != 0);
    roombench::OffscreenFrames(state, w.loop, w.render);
}
BENCHMARK(BM_MoebiusRoomOffscreen1280x720)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
