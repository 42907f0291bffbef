#pragma once
// The hat with its player over the stepped null audio output: the hat tiling as the room's
// builder makes it, the player on its root, four instrument sets of samples made in code (each
// sample a spike on its first frame over a quiet constant, so a capture shows every onset),
// a player that stands in for the Penrose recorded work's playing (switched on by tests), and the
// resource folders the paths resource is read from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "hat_fixture.hpp"
#include "rooms/tilings/hat/hat_player.hpp"

namespace hattest {

inline constexpr int kRate = 48000;

class StandInPlayer : public HatPlayer {
public:
    bool workPlaying = false;
    bool WorkPlaying() override { return workPlaying; }
};

// A sample of `seconds`: `spike` on its first frame, then `level`.
inline std::shared_ptr<engine::AudioClip> SpikeClip(const std::string& name, double seconds, float spike = 0.9f,
                                                    float level = 0.05f) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * kRate)));
    auto clip = engine::AudioClip::Create(name, frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames), level);
    data[0] = spike;
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

inline std::vector<HatClipSet> MadeSets(double seconds) {
    std::vector<HatClipSet> sets = HatFactor::DefaultShepardSets();
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (int pc = 0; pc < 12; ++pc)
            sets[s].clips[static_cast<std::size_t>(pc)] = SpikeClip(engine::Format("S{0}_{1:00}", s, pc), seconds);
    return sets;
}

struct AudioFirst {
    explicit AudioFirst(bool resetPaths) {
        engine::AudioSystem::Install(engine::AudioOutput::NullStepped, kRate);
        if (resetPaths) HatPlayer::ResetPathsForTests();
    }
};

struct PlayerScene : AudioFirst, HatScene {
    StandInPlayer* player = nullptr;
    engine::AudioSystem* audio = nullptr;

    struct Options {
        double sampleSeconds = 4;
        bool resetPaths = true;
        std::function<void(HatFactor&)> configureHat;
        const char* sceneName = "Tiling";
    };

    PlayerScene() : PlayerScene(Options{}) {}
    explicit PlayerScene(Options o)
        : AudioFirst(o.resetPaths),
          HatScene(HatScene::Options{true, o.sceneName, {}, [o](HatFactor& hat) {
                                         hat.shepardSets = MadeSets(o.sampleSeconds);
                                         hat.hatSpatialBlend = 0;
                                         hat.gameObject()->AddComponent<StandInPlayer>();
                                         if (o.configureHat) o.configureHat(hat);
                                     }}) {
        player = root->GetComponent<StandInPlayer>();
        audio = &engine::AudioSystem::Get();
    }

    static double Dsp() { return engine::AudioSettings::dspTime(); }

    // Clicks a piece as the bridge does, at a point (its own centre when not given).
    void Click(HatClickTarget* target, const engine::Vector3& point) { target->OnRaycastClick(point); }
    void ClickKite(HatKite* kite) { Click(kite->ClickTarget(), kite->WorldCentre(*hat)); }
    void ClickSide(HatSegment* side) {
        engine::Vector3 a, b, toward;
        side->WorldEnds(*hat, a, b, toward);
        Click(side->ClickTarget(), (a + b) * 0.5f);
    }
    // The first kite of the level whose element has this id.
    HatKite* KiteOf(int level, const std::string& id) const {
        for (const auto& k : hat->Kites())
            if (k->level == level)
                if (const ElementDef* e = player->ElementOfKite(k.get()); e && e->id == id) return k.get();
        return nullptr;
    }
};

}  // namespace hattest
