/*
 * Builds an orbifold room inside a TestLoop, so that tests can step it frame by frame. A test
 * fills RoomOptions; the Room constructor installs the audio output, starts a one-scene loop whose
 * builder is Build, and steps a few warm-up frames. Build creates the objects in a fixed order,
 * database first, and leaves plain pointers to them in the Room; parts switched off stay null. The
 * helpers read through those pointers without a check, so a test must switch on the parts it asks
 * about. SmallDataSet writes the text that RoomOptions takes as a data set.
 */
#pragma once
// A room for the navigator and renderer tests: the database (the real data set, or a small
// one given as text), the projector and both layouts, a clock and a chord engine with
// named constant clips, the renderer with coloured sphere templates and the navigator with
// a follower template.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/orbifold/chord_layout.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_autopilot.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_projector.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_templates.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace orbifold_test {

// Declared ahead because RoomOptions holds a callback that takes the room, while Room's
// constructor takes RoomOptions.
struct Room;

struct RoomOptions {
    std::string dataSet;       // JSON text; empty: the room's data set
    bool navigator = true;
    bool renderer = true;
    // When false, player stays null and VoiceClip must not be called.
    bool player = true;
    bool follower = true;
    bool autopilot = false;
    // Runs last in the builder, with the objects made so far.
    std::function<void(Room&)> extra;
};

// Mono clip at 48 kHz with the same value in each sample. The frame count is cut to a whole
// number: 30 s gives 1,440,000 frames.
inline std::shared_ptr<engine::AudioClip> ConstantClip(const std::string& name, float level, float seconds) {
    const int rate = 48000, frames = static_cast<int>(seconds * rate);
    auto clip = engine::AudioClip::Create(name, frames, 1, rate);
    std::vector<float> data(static_cast<std::size_t>(frames), level);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

struct Room {
    // The scene builder and the navigator's listener capture this, so a Room must stay where it
    // was constructed and not be copied or moved.
    engine::TestLoop loop{1.0f / 60};
    museum::OrbifoldDatabase* db = nullptr;
    museum::OrbifoldNavigator* nav = nullptr;
    museum::OrbifoldRenderer* renderer = nullptr;
    museum::ShepardTonePlayer* player = nullptr;
    museum::OrbifoldAutopilot* pilot = nullptr;
    museum::OrbifoldTemplates templates;
    // Counts from Build onward, so a change announced during the warm-up frames is included.
    int stateChanges = 0;

    explicit Room(RoomOptions o = {}, int warmFrames = 2) {
        engine::AudioSystem::Install(engine::AudioOutput::NullStepped);
        // The options are captured by value: the builder keeps its own copy and does not lean on
        // the constructor's parameter.
        loop.start({{"Room", [this, o](engine::Scene&) { Build(o); }}});
        loop.step(warmFrames);
    }

    void Build(const RoomOptions& o) {
        using engine::GameObject;
        db = GameObject::Create("OrbifoldDatabase")->AddComponent<museum::OrbifoldDatabase>();
        if (!o.dataSet.empty()) db->LoadFromText(o.dataSet);
        GameObject::Create("OrbifoldProjector")->AddComponent<museum::OrbifoldProjector>()->projectionFactor = 10;
        GameObject* layouts = GameObject::Create("ChordLayouts");
        auto* manager = layouts->AddComponent<museum::LayoutManager>();
        manager->cubeLayout = GameObject::Create("CubeLayout", layouts->transform())->AddComponent<museum::CubeLayout>();
        manager->ringLayout =
            GameObject::Create("RingRadialLayout", layouts->transform())->AddComponent<museum::RingRadialLayout>();
        manager->activeLayout = manager->cubeLayout;
        auto* clock = GameObject::Create("MusicClock")->AddComponent<museum::MusicClock>();
        if (o.player) {
            player = GameObject::Create("ShepardTonePlayer")->AddComponent<museum::ShepardTonePlayer>();
            // The clip's name carries the pitch class, "shep7" for class 7, so a test can read
            // from VoiceClip which class a voice plays. The octave is not in the name.
            for (int pc = 0; pc < 12; ++pc)
                player->pitchClassClips[pc] = ConstantClip("shep" + std::to_string(pc), 0.1f, 30.0f);
            player->musicClock = clock;
        }
        // Made before the renderer and the navigator, which take their prefabs from it.
        templates = museum::MakeOrbifoldTemplates();
        if (o.renderer) {
            renderer = GameObject::Create("OrbifoldRenderer")->AddComponent<museum::OrbifoldRenderer>();
            for (int pc = 0; pc < 12; ++pc) renderer->pitchClassPrefabs[pc] = templates.pitchClassSpheres[pc];
            renderer->pointMarkerPrefab = templates.pointMarker;
        }
        if (o.autopilot) {
            pilot = GameObject::Create("OrbifoldAutopilot")->AddComponent<museum::OrbifoldAutopilot>();
            // Needs the renderer made above; with o.renderer false this assigns null.
            pilot->orbifoldRenderer = renderer;
        }
        if (o.navigator) {
            nav = GameObject::Create("OrbifoldNavigator")->AddComponent<museum::OrbifoldNavigator>();
            if (o.follower) nav->followerPrefab = templates.follower;
            nav->OnStateChanged.add([this] { ++stateChanges; });
        }
        if (o.extra) o.extra(*this);
    }

    // Id of the state with these (sorted) notes, or -1.
    int Id(std::vector<int> notes) const {
        // Compares whole vectors, so order and octave matter: {0,4,7,12} does not match {0,0,4,7}.
        for (const museum::OrbifoldState& s : db->States())
            if (s.notes == notes) return s.id;
        return -1;
    }
    const museum::OrbifoldState* State(int id) const { return db->GetState(id); }
    engine::Vector3 LayoutPos(int id) const { return museum::LayoutManager::Instance->GetPosition(State(id)); }
    engine::Vector3 FollowerPos() const { return nav->Follower()->transform()->position(); }
    std::string VoiceClip(int v) const {
        // A voice without a source and a source without a clip both give the empty string.
        auto* s = player->VoiceSource(v);
        return s && s->clip ? s->clip->name() : "";
    }
    // Steps until the navigator stands still; the number of frames it took.
    int Settle(int maxFrames = 600) {
        // Gives 0 when the navigator already stands still. A result of maxFrames can mean that it
        // is still moving; the default of 600 frames is 10 s.
        int n = 0;
        while (nav->IsMoving && n < maxFrames) {
            loop.step();
            ++n;
        }
        return n;
    }
};

// A small data set: states with the given notes, ids in order, coordinates note - 5 (none
// for the states listed in `withoutCoords`).
inline std::string SmallDataSet(const std::vector<std::vector<int>>& states, std::vector<int> withoutCoords = {}) {
    // For example, the single state {0,4,7,12} becomes id 0, simple name "s0" and coordinates
    // -5,-1,2,7.
    std::string j = R"({"states":[)";
    for (std::size_t i = 0; i < states.size(); ++i) {
        const auto& n = states[i];
        std::string notes, coords;
        for (std::size_t k = 0; k < n.size(); ++k) {
            notes += (k ? "," : "") + std::to_string(n[k]);
            coords += (k ? "," : "") + std::to_string(n[k] - 5);
        }
        // withoutCoords holds positions in `states`, which are also the ids. A listed state keeps
        // its coordinate key, but with an empty array.
        bool none = std::find(withoutCoords.begin(), withoutCoords.end(), static_cast<int>(i)) != withoutCoords.end();
        j += (i ? "," : "") + std::string(R"({"id":)") + std::to_string(i) + R"(,"notes":[)" + notes +
             R"(],"full":"","simple":"s)" + std::to_string(i) + R"(","coord4D_centered":[)" + (none ? "" : coords) + "]}";
    }
    return j + "]}";
}

}  // namespace orbifold_test
