/*
 * Builds the objects that make and time the music, and loads their clips. LoadBackLoopClips
 * prepares the list that CreateMusicCarrier hands to the loop player on the persistent object.
 * LoadChordClips and RouteChordEngine equip a ShepardTonePlayer that the caller owns. A clip that
 * fails to load is logged and leaves its slot empty, so the others keep their numbers.
 */
#include "services/music/music_carrier.hpp"

#include <string>
#include <utility>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "services/music/back_loop_manager.hpp"
#include "services/music/music_clock.hpp"
#include "services/music/music_director.hpp"
#include "frame/records/music_state.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

namespace {
// The order is the loop numbering: the first path becomes loop 1, so inserting one in the middle
// renumbers those after it.
constexpr const char* k_BackLoopResources[] = {
    "Audio/Loops/Loop_01",
    "Audio/Loops/Loop_02",
    "Audio/Loops/Loop_03",
    "Audio/Loops/Loop_04",
};

// Pads to the two digits used in the clip names: 7 gives "07", 11 gives "11".
std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& path) {
    auto clip = engine::AudioClip::LoadResource(path);
    if (!clip) engine::Debug::LogWarning("[ShepardTonePlayer] Missing clip " + path + ".");
    return clip;
}
}  // namespace

std::vector<std::shared_ptr<engine::AudioClip>> LoadBackLoopClips() {
    // The leading null takes index 0, which moves the first path to index 1.
    std::vector<std::shared_ptr<engine::AudioClip>> clips{nullptr};
    for (const char* path : k_BackLoopResources) {
        auto clip = engine::AudioClip::LoadResource(path);
        if (!clip) engine::Debug::LogWarning(std::string("[BackLoopManager] Missing loop clip ") + path + ".");
        // Pushed even when null: if the second clip is missing, entry 2 stays empty and the third
        // is still loop 3.
        clips.push_back(std::move(clip));
    }
    return clips;
}

engine::GameObject* CreateMusicCarrier(std::vector<std::shared_ptr<engine::AudioClip>> backLoops) {
    auto* go = engine::GameObject::Create("BackLoopManager");
    // The loop player fetches this source with GetComponent in its Start, so both must sit on the
    // same object.
    auto* source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->spatialBlend = 0.0f;
    auto* director = go->AddComponent<MusicDirector>();
    director->_musicState = MusicState::Shared();
    auto* player = go->AddComponent<BackLoopManager>();
    // The list arrives after the component is made; the player counts it in Start and again at
    // each loop change, not in Awake.
    player->backLoops = std::move(backLoops);
    engine::DontDestroyOnLoad(go);
    return go;
}

void LoadChordClips(ShepardTonePlayer& player) {
    // pc is both the array index and the number in the file name, 00 to 11, so the two arrays must
    // have twelve slots each.
    for (int pc = 0; pc < 12; ++pc) {
        player.pitchClassClips[pc] = LoadClip("Audio/Shepard/Shepard_" + Two(pc));
        player.pianoClips[pc] = LoadClip("Audio/Piano/Piano_" + Two(pc));
    }
}

void RouteChordEngine(ShepardTonePlayer& player, const std::string& name, float db) {
    std::shared_ptr<engine::AudioMixerGroup> group = engine::AudioMixer::Main()->GroupNamed(name);
    // The level is set through the pointer before it is moved into the player, after which group
    // is empty.
    group->setVolumeDb(db);
    player.SetChordEngineGroup(std::move(group));
}

// Needs no search for an existing clock: MusicClock::Awake removes the new component if another is
// live.
void PlaceMusicClock() { engine::GameObject::Create("MusicClock")->AddComponent<MusicClock>(); }

}  // namespace museum
