// A frame of the tiling edition's touch input and orbit camera with two fingers down, pinching
// and turning on a 1280x720 screen over the tiling's controller, with a menu panel on screen so
// that every touch's interface test casts through a canvas: the input settled, the touch
// input's step, the camera's gesture step and its smoothing step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_main.hpp"
#include "editions/tiling/ombrix_touch_input.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

using namespace engine;
using museum::OmbrixTouchInput;
using museum::RizezOvorido::OmbrixOrbitCamera;
using museum::RizezOvorido::TilingFactor;
namespace SI = engine::ScriptedInput;

namespace {

struct World {
    TestLoop loop{1.0f / 60};
    OmbrixOrbitCamera* orbit = nullptr;
    OmbrixTouchInput* touch = nullptr;

    World() {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        loop.start({{OmbrixTouchInput::SceneName, [this](Scene&) {
                         GameObject::Create("PenroseTilesRoot")->AddComponent<TilingFactor>();
                         GameObject* cam = GameObject::Create("Main Camera");
                         cam->setTag("MainCamera");
                         cam->AddComponent<Camera>();
                         orbit = cam->AddComponent<OmbrixOrbitCamera>();
                         touch = GameObject::Create("TouchInput")->AddComponent<OmbrixTouchInput>();
                         GameObject* es = GameObject::Create("EventSystem");
                         es->AddComponent<ui::EventSystem>();
                         es->AddComponent<ui::StandaloneInputModule>();
                         GameObject* canvas = ui::CreateUIObject("Canvas");
                         canvas->AddComponent<ui::Canvas>();
                         canvas->AddComponent<ui::GraphicRaycaster>();
                         GameObject* panel = ui::CreateUIObject("Menu", canvas->transform());
                         ui::RectTransform::Of(panel)->setAnchors({0, 0}, {0.25f, 1});
                         panel->AddComponent<ui::Image>();
                     }}});
        loop.step();
        SI::TouchDown(1, {500, 360});
        SI::TouchDown(2, {780, 360});
        loop.step(2);
    }
};

void BM_TwoFingerFrameOfTouchInputAndOrbitCamera(benchmark::State& state) {
    static World w;
    int frame = 0;
    for (auto _ : state) {
        // The fingers spread and close by 40 px and their pair drifts sideways.
        const float spread = 140 + 40 * std::sin(0.1f * static_cast<float>(frame));
        const float mid = 640 + 20 * std::cos(0.07f * static_cast<float>(frame));
        ++frame;
        SI::TouchMove(1, {mid - spread, 360});
        SI::TouchMove(2, {mid + spread, 360});
        InputDevices::Settle();
        w.touch->Update();
        w.orbit->Update();
        w.orbit->LateUpdate();
        benchmark::DoNotOptimize(w.orbit->transform()->position());
    }
    state.counters["distance"] = w.orbit->Target().distance;
}
BENCHMARK(BM_TwoFingerFrameOfTouchInputAndOrbitCamera)->Unit(benchmark::kMicrosecond);

}  // namespace

ZELM_BENCHMARK_MAIN();
