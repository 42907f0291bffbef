#pragma once
// The tiling with path players on it: the generated tiling (tiling_fixture.hpp) over the
// stepped null audio output, a stand-in instruments controller that records what players ask
// of it, clips made in code, and the capture of what the mixer plays.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/playback/path_player.hpp"
#include "rooms/tilings/penrose/playback/path_trace.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"
#include "tiling_fixture.hpp"

namespace playbacktest {

using namespace museum::RizezOvorido;
using engine::GameObject;
using engine::Vector3;
using Ring = RizezOvoridoInstrument::Ring;

inline constexpr int kRate = 48000;
// A mixed sample at its clip's level, before the instruments' group.
inline float AtSetLevel(float heard) { return heard / museum::RizezOvorido::InstrumentsGroup()->effectiveGain(); }

// Records what the players ask; detached trails go under "DetachedTrails" as the real
// controller puts them.
class FakeHost : public engine::Component, public IPathPlayerHost {
public:
    std::vector<std::string> calls;
    std::vector<double> setAt;               // DSP time of each SetCurrentElement
    std::map<const GameObject*, int> voices;
    bool throwOnClear = false;
    engine::Transform* detached = nullptr;

    void SetCurrentElement(RizezOvoridoPathPlayer*, const TourKey& key, const std::string& id) override {
        calls.push_back("set " + key.ToString() + " " + id);
        setAt.push_back(engine::AudioSettings::dspTime());
    }
    void ClearCurrentElement(RizezOvoridoPathPlayer*, const TourKey& key) override {
        calls.push_back("clear " + key.ToString());
        if (throwOnClear) throw std::runtime_error("boom");
    }
    void ReleaseFollower(GameObject* follower) override {
        calls.push_back(std::string("release ") + (follower ? follower->name() : "none"));
        if (follower) follower->SetActive(false);
    }
    int VoiceOfFollower(const GameObject* follower) const override {
        auto it = voices.find(follower);
        return it == voices.end() ? 0 : it->second;
    }
    void AdoptDetachedTrail(RizezOvoridoPathTrace* trail, float lifetime) override {
        calls.push_back(engine::Format("adopt {0:0.00}", lifetime));
        if (!detached) detached = GameObject::Create("DetachedTrails")->transform();
        trail->Detach(detached, lifetime);
    }
    void OnChainAdvanced(RizezOvoridoPathPlayer*, const TourKey& from, const TourKey& to) override {
        calls.push_back("advanced " + from.ToString() + " " + to.ToString());
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
};

inline std::shared_ptr<engine::AudioClip> MakeClip(int frames, const std::function<float(int)>& f,
                                                   const std::string& name = "clip") {
    auto clip = engine::AudioClip::Create(name, frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) data[static_cast<std::size_t>(i)] = f(i);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}
inline std::shared_ptr<engine::AudioClip> Constant(float value, double seconds, const std::string& name = "clip") {
    return MakeClip(static_cast<int>(std::lround(seconds * kRate)), [value](int) { return value; }, name);
}

inline std::vector<std::string> TourElements(int star, Ring ring) {
    static const std::vector<RizezOvoridoTour> tours = LoadTours();
    for (const RizezOvoridoTour& t : tours)
        if (t.starIndex == star && t.ring == ring) return t.elementIds;
    return {};
}

struct AudioFirst {
    AudioFirst() { engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate); }
};

struct PlaybackRoom : AudioFirst, tilingtest::TilingRoom {
    FakeHost* host = nullptr;
    engine::AudioSystem* audio = nullptr;
    std::int64_t captureFrom = 0;

    PlaybackRoom() {
        audio = &engine::AudioSystem::Get();
        host = GameObject::Create("Host")->AddComponent<FakeHost>();
    }

    static double Dsp() { return engine::AudioSettings::dspTime(); }

    GameObject* Ball(const std::string& name, bool active = false) {
        GameObject* ball = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
        ball->setName(name);
        ball->SetActive(active);
        return ball;
    }

    // A player on its holder, set up as the controller does it. With `follower` the ball is
    // that follower; otherwise a carrier copy is made.
    RizezOvoridoPathPlayer* Play(std::shared_ptr<engine::AudioClip> clip, TourKey key, std::vector<std::string> path,
                                 std::optional<double> start = std::nullopt, GameObject* follower = nullptr,
                                 double silentSeconds = 0, float spatialBlend = 0) {
        GameObject* holder = GameObject::Create("Player_" + key.ToString());
        auto* player = holder->AddComponent<RizezOvoridoPathPlayer>();
        GameObject* carrier = follower ? follower : Ball("Carrier_" + key.ToString(), true);
        player->Initialize(std::move(clip), 1, spatialBlend, key, std::move(path), tiles, host, carrier, key.ring,
                           silentSeconds, follower);
        player->BeginPlayback(start);
        return player;
    }

    Vector3 Anchor(const std::string& id, float height = 0.25f) const {
        Vector3 c;
        EXPECT_TRUE(tiles->TryGetMotifCenter(id, c)) << id;
        return c + height * RizezOvoridoProjection::GetTowardUser(c, settings);
    }

    void StartCapture() {
        captureFrom = audio->dspFrames();
        audio->StartCapture();
    }
    // Left channel of the capture, frame by frame, from the capture's start.
    std::vector<float> TakeLeft() {
        std::vector<float> both = audio->TakeCapture(), left(both.size() / 2);
        for (std::size_t i = 0; i < left.size(); ++i) left[i] = both[2 * i];
        return left;
    }
    // Index in the capture of a DSP time's frame (the output runs the limiter's look-ahead
    // behind the clock).
    long At(double dsp) const {
        return static_cast<long>(std::llround(dsp * kRate) - captureFrom + audio->latencyFrames());
    }
};

}  // namespace playbacktest
