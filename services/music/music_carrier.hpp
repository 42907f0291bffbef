#pragma once
// The hub's persistent music object: the background loop player with its audio source
// and the music director. Made by the hub each time it loads; the first one survives
// scene loads and later ones remove themselves.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/game_object.hpp"

namespace museum {

// The background loops of the hub's list, entry 0 left empty (loop number 0 is silence).
std::vector<std::shared_ptr<engine::AudioClip>> LoadBackLoopClips();

// The object "BackLoopManager" with an audio source, the loop player (given its clips)
// and the music director (given the shared music state), marked to survive scene loads.
engine::GameObject* CreateMusicCarrier(std::vector<std::shared_ptr<engine::AudioClip>> backLoops);

class ShepardTonePlayer;

// The twelve Shepard tones and twelve piano notes that a room's chord engine plays.
void LoadChordClips(ShepardTonePlayer& player);
// The room's chord engine into its group `name` of the main mixer, at `db`: its sources keep
// their volume, and the group brings the room's chords to the museum's loudness.
void RouteChordEngine(ShepardTonePlayer& player, const std::string& name, float db);

// A clock placed in the scene being built (rooms that keep time put one in their scene).
void PlaceMusicClock();

}  // namespace museum
