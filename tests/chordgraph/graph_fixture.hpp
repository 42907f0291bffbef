/*
 * Builds a scene from a set of switches, steps it for a few frames and leaves the finished
 * components within reach of the test. RoomOptions says which parts to make; Room's constructor
 * prepares the data path, audio and data file, hands Build to the test loop, and steps it so that
 * the parts have loaded before the test looks at them. NodeJson and DataSet write the JSON text
 * that goes in as RoomOptions::dataSet. Parts that need others are made after them, and a part
 * left out stays a null pointer.
 */
#pragma once
// A chord graph room for the component tests: the data set (the build's file, or a small one
// given as text and written to the test's own folder), the projector and the node renderer
// with the room's templates. Later parts add themselves through `extra`.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "rooms/chordgraph/chordgraph_templates.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/hypervosk_autopilot.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"
#include "rooms/chordgraph/tesseract_view_panel.hpp"
#include "engine/audio/audio_clip.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/shepard_tone_player.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"
#include "support/temp_folder.hpp"

namespace graphtest {

struct Room;

// Tests fill this with designated initialisers, which must follow the order of declaration, so
// moving a field can break calls that name several of them.
struct RoomOptions {
    std::string dataSet;    // JSON text; empty: the build's data set
    bool database = true;
    bool projector = true;
    bool renderer = true;
    bool lattice = false;
    bool navigator = false;
    bool follower = true;
    bool player = false;
    bool autopilot = false;
    bool viewPanel = false;
    std::function<void(Room&)> extra;  // runs last in the builder
};

struct Room {
    // Declared before loop and so destroyed after it: the folder outlives the loop whose scene
    // reads files from it.
    TempFolder dir;
    // Sixty steps make one second, which tests that time a glide count on.
    engine::TestLoop loop{1.0f / 60};
    museum::TetraquarkDatabase* db = nullptr;
    museum::TetraquarkProjector* projector = nullptr;
    museum::TetraquarkRenderer* renderer = nullptr;
    museum::EdgeFaceRenderer* lattice = nullptr;
    museum::HyperVoskNavigator* nav = nullptr;
    museum::HyperVoskAutopilot* pilot = nullptr;
    museum::ShepardTonePlayer* player = nullptr;
    museum::MusicClock* clock = nullptr;
    museum::TesseractViewPanel* panel = nullptr;
    int nodeChanges = 0;
    museum::ChordGraphTemplates templates;

    explicit Room(RoomOptions o = {}, int warmFrames = 4) {
        engine::Application::setPersistentDataPath(dir / "data");
        engine::AudioSystem::Install(engine::AudioOutput::NullStepped);
        if (!o.dataSet.empty()) WriteText(dir / "set.json", o.dataSet);
        // The builder holds its own copy of the options but a plain pointer to this room, so a
        // Room must stay where it was constructed.
        loop.start({{"3ChordGraph", [this, o](engine::Scene&) { Build(o); }}});
        loop.step(warmFrames);
    }

    void Build(const RoomOptions& o) {
        using engine::GameObject;
        if (o.database) {
            db = GameObject::Create("TetraquarkDatabase")->AddComponent<museum::TetraquarkDatabase>();
            if (!o.dataSet.empty()) db->datasetFileName = dir / "set.json";
        }
        if (o.projector) projector = GameObject::Create("TetraquarkProjector")->AddComponent<museum::TetraquarkProjector>();
        templates = museum::MakeChordGraphTemplates();
        if (o.renderer) {
            renderer = GameObject::Create("TetraquarkRenderer")->AddComponent<museum::TetraquarkRenderer>();
            for (int pc = 0; pc < 12; ++pc) renderer->pitchClassPrefabs[pc] = templates.pitchClassSpheres[pc];
            renderer->haloSource = templates.halo;
        }
        if (o.lattice) lattice = GameObject::Create("EdgeFaceRenderer")->AddComponent<museum::EdgeFaceRenderer>();
        if (o.player) {
            clock = GameObject::Create("MusicClock")->AddComponent<museum::MusicClock>();
            player = GameObject::Create("ShepardTonePlayer")->AddComponent<museum::ShepardTonePlayer>();
            // The clip's name carries the pitch class, so VoiceClip can tell what a voice plays: 3
            // gives shep3.
            for (int pc = 0; pc < 12; ++pc) player->pitchClassClips[pc] = ConstantClip("shep" + std::to_string(pc));
            player->musicClock = clock;
        }
        if (o.autopilot) pilot = GameObject::Create("HyperVoskAutopilot")->AddComponent<museum::HyperVoskAutopilot>();
        if (o.navigator) {
            nav = GameObject::Create("HyperVoskNavigator")->AddComponent<museum::HyperVoskNavigator>();
            nav->tetraquarkRenderer = renderer;
            nav->edgeFaceRenderer = lattice;
            if (o.follower) nav->followerTemplate = templates.follower;
            // Subscribed before the first frames are stepped, so the navigator's announcement at
            // start-up is counted too.
            nav->OnNodeChanged.add([this] { ++nodeChanges; });
        }
        if (o.viewPanel) panel = GameObject::Create("TesseractViewPanel")->AddComponent<museum::TesseractViewPanel>();
        if (o.extra) o.extra(*this);
    }

    const museum::TetraquarkNode* Node(const std::string& id) const { return db->GetNode(id); }
    // Steps until the navigator stands still; the frames it took.
    int Settle(int maxFrames = 600) {
        int n = 0;
        // The cap ends the wait if the glide never finishes, by default after ten seconds of room
        // time; a result equal to maxFrames may therefore mean the navigator still moves.
        while (nav->IsMoving && n < maxFrames) {
            loop.step();
            ++n;
        }
        return n;
    }
    std::string VoiceClip(int v) const {
        auto* s = player->VoiceSource(v);
        return s && s->clip ? s->clip->name() : "";
    }

    static std::shared_ptr<engine::AudioClip> ConstantClip(const std::string& name) {
        const int rate = 48000, frames = rate * 4;
        auto clip = engine::AudioClip::Create(name, frames, 1, rate);
        std::vector<float> data(static_cast<std::size_t>(frames), 0.1f);
        clip->SetData(data.data(), data.size(), 0);
        return clip;
    }
};

// One node of a small data set: memberships as (tesseract, x, y, z, w, neighbours JSON).
struct M {
    std::string tess;
    std::vector<float> coord;
    // Pasted into the JSON as it stands, so it must be a valid object; the default gives a corner
    // without neighbours.
    std::string neighbors = "{}";
};

// Text is joined without escaping, so ids should hold no quote or backslash. The other texts
// follow from the id: A gets "full A", "A" as simple and "name A".
inline std::string NodeJson(const std::string& id, std::vector<int> pcs, std::vector<M> ms, bool shared = false,
                            std::vector<std::string> targets = {}) {
    std::string j = R"({"id":")" + id + R"(","full":"full )" + id + R"(","simple":")" + id + R"(","chordName":"name )" +
                    id + R"(","pitchClasses":[)";
    for (std::size_t i = 0; i < pcs.size(); ++i) j += (i ? "," : "") + std::to_string(pcs[i]);
    j += R"(],"memberships":[)";
    for (std::size_t i = 0; i < ms.size(); ++i) {
        std::string c;
        for (std::size_t k = 0; k < ms[i].coord.size(); ++k) c += (k ? "," : "") + std::to_string(ms[i].coord[k]);
        // The std::string is needed because two character pointers cannot be added; the
        // parentheses in the targets loop below serve the same end.
        j += std::string(i ? "," : "") + R"({"tesseract":")" + ms[i].tess + R"(","coord4D":[)" + c +
             R"(],"neighbors":)" + ms[i].neighbors + "}";
    }
    j += R"(],"shared":)" + std::string(shared ? "true" : "false") + R"(,"switchTargets":[)";
    for (std::size_t i = 0; i < targets.size(); ++i) j += (i ? "," : "") + ("\"" + targets[i] + "\"");
    return j + "]}";
}

// An empty list still gives {"nodes":[]}, which is not empty text, so Room writes it to a file
// rather than falling back on the build's set.
inline std::string DataSet(const std::vector<std::string>& nodes) {
    std::string j = R"({"nodes":[)";
    for (std::size_t i = 0; i < nodes.size(); ++i) j += (i ? "," : "") + nodes[i];
    return j + "]}";
}

}  // namespace graphtest
