// Off-screen drawing at 1280x720 on Mesa's software rasteriser: a room of 3,000 small
// distinct meshes in 5 lit materials (still, then all of them moving every frame), and
// 5,000 clones of one sphere. "fps" counts whole frames of the loop (update, drawing,
// GPU finished).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_main.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderers.hpp"

using namespace engine;

namespace {

// One world is built on first use and shared by both benchmarks: it holds the loop, an unowned
// pointer to the off-screen renderer, and two groups of objects, the slabs and the spheres. Each
// benchmark shows one group, hides the other and hands the world to the frame loop, which steps,
// waits for the GPU and reports the counters. Since the groups stay in the same scene, a benchmark
// has to set both of them, whatever ran before it.
struct World {
    TestLoop loop;
    RenderSystem* render = nullptr;
    GameObject* tiles = nullptr;
    GameObject* spheres = nullptr;
    std::vector<Transform*> tileTransforms;
};

// A slab with a random outline: 8 corners, 12 triangles, its own mesh.
std::shared_ptr<Mesh> Slab(std::mt19937& rng) {
    // Used as half extents, these give slabs 0.48 to 0.8 wide and high, and 0.12 to 0.2 thick.
    std::uniform_real_distribution<float> d(0.6f, 1.0f);
    float w = 0.4f * d(rng), h = 0.4f * d(rng), t = 0.1f * d(rng);
    auto m = std::make_shared<Mesh>("Slab");
    // A corner's index holds its signs in bits: 1 for +x, 2 for +y, 4 for +z. Corner 5 (4 + 1) is
    // thus {w, -h, t}; the triangles below rely on this order.
    m->setVertices({{-w, -h, -t}, {w, -h, -t}, {-w, h, -t}, {w, h, -t}, {-w, -h, t}, {w, -h, t}, {-w, h, t}, {w, h, t}});
    m->setTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                     1, 3, 7, 1, 7, 5});
    m->RecalculateNormals();
    return m;
}

World& world() {
    // Built once and never deleted, so no destructor runs at exit and the renderer is added to the
    // engine a single time.
    static World* w = [] {
        auto* made = new World();
        auto rs = RenderSystem::CreateOffscreen(1280, 720);
        // The pointer has to be taken before the move below, which leaves rs empty; the engine
        // owns the renderer from then on.
        made->render = rs.get();
        Engine::instance().addSystem(std::move(rs));
        made->loop.start({{"Bench", [made](Scene&) {
            auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
            cam->gameObject()->setTag("MainCamera");
            cam->transform()->setPosition({0, 0, -40});
            auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
            sun->type = LightType::Directional;
            sun->transform()->setRotation(LookRotation({0.3f, -0.5f, 1}));
            std::vector<std::shared_ptr<Material>> mats;
            for (int i = 0; i < 5; ++i) {
                auto m = std::make_shared<Material>("Standard");
                m->setColor(Color::HSVToRGB(i / 5.0f, 0.7f, 0.9f));
                m->SetFloat("_Glossiness", 0.2f * i);  // five really different materials
                mats.push_back(m);
            }
            // The fixed seed gives the same slabs on every run of a build, so that runs compare.
            std::mt19937 rng(7);
            made->tiles = GameObject::Create("Tiles");
            for (int i = 0; i < 3000; ++i) {
                auto* go = GameObject::Create("Tile", made->tiles->transform());
                // Sixty columns by fifty rows, the row by integer division: tile 61 is column 1,
                // row 1, at (-28.5, -21.1).
                go->transform()->setPosition({(i % 60) - 29.5f, (i / 60) * 0.9f - 22.0f, 0});
                go->transform()->setEulerAngles({float(i % 7) * 10, float(i % 11) * 8, 0});
                go->AddComponent<MeshFilter>()->setSharedMesh(Slab(rng));
                // Five divides the sixty columns, so a column has one material throughout and each
                // material covers 600 tiles.
                go->AddComponent<MeshRenderer>()->setSharedMaterial(mats[i % 5]);
                made->tileTransforms.push_back(go->transform());
            }
            made->spheres = GameObject::Create("Spheres");
            auto sphereMat = std::make_shared<Material>("Standard");
            auto* proto = CreatePrimitive(PrimitiveType::Sphere);
            proto->GetComponent<MeshRenderer>()->setSharedMaterial(sphereMat);
            proto->transform()->SetParent(made->spheres->transform());
            // Starts at 1 because the prototype is itself the first of the 5,000.
            for (int i = 1; i < 5000; ++i) {
                auto* c = Instantiate(proto, made->spheres->transform());
                c->transform()->setPosition({(i % 100) * 0.6f - 30, (i / 100) * 0.6f - 15, 5});
                c->transform()->setLocalScale(Vector3(0.5f));
            }
            made->spheres->SetActive(false);
        }}});
        return made;
    }();
    return *w;
}

void RunFrames(benchmark::State& state, World& w, bool move) {
    long frames = 0;
    float t = 0;
    for (auto _ : state) {
        if (move) {
            // Each frame adds half a degree about x. The angles are computed afresh from t, so no
            // error builds up in the transforms.
            t += 0.01f;
            for (std::size_t i = 0; i < w.tileTransforms.size(); ++i)
                w.tileTransforms[i]->setLocalEulerAngles({t * 50 + i % 7 * 10.0f, float(i % 11) * 8, 0});
        }
        w.loop.step();
        // Without this wait an iteration could end with its drawing still pending, and the rate
        // would count unfinished frames.
        w.render->finishGpu();
        ++frames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    // Read after the loop, so these are the last frame's figures, not sums.
    state.counters["draw_calls"] = w.render->stats().drawCalls;
    state.counters["triangles"] = w.render->stats().triangles;
}

void BM_Render3000Meshes5Materials(benchmark::State& state) {
    World& w = world();
    w.tiles->SetActive(true);
    w.spheres->SetActive(false);
    RunFrames(state, w, state.range(0) != 0);
}
// Real time is used because the library's default CPU time covers the main thread alone and would
// miss drawing done on other threads.
BENCHMARK(BM_Render3000Meshes5Materials)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_Render5000ClonedSpheres(benchmark::State& state) {
    World& w = world();
    w.tiles->SetActive(false);
    w.spheres->SetActive(true);
    RunFrames(state, w, false);
}
BENCHMARK(BM_Render5000ClonedSpheres)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

ZELM_BENCHMARK_MAIN();
