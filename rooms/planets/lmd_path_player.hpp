#pragma once
// Plays the path songs of the song data set (songs without music) in the Zazuze-4Z room: walks
// a song's chord events at their times, turning the torus drawing to each chord or note and
// sounding it with Shepard tones, forwards or backwards. It also sounds the single chords and
// notes of the room's random walks.
//
// A move to an event starts its travel time before the event's time, so the drawing arrives
// on time; the sound comes at the event's time plus the song's sync offset. Waits are on game
// time, checked once a frame. Triads sound as overlapping one-shots on the three sources (root,
// third, fifth), so a new chord overlaps the tail of the last.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/planets/lmd_songs.hpp"

namespace museum {

class LmdPathPlayer : public engine::Component {
public:
    // Root, third and fifth; each gets volume 0.33 when the component is created.
    std::vector<engine::Ref<engine::AudioSource>> shepardSources;
    // By pitch class, C first; chords need all twelve.
    std::vector<std::shared_ptr<engine::AudioClip>> shepardClips;
    bool IsPlaying = false;

    // Ends any walk, then walks the song (its events as they are when called).
    void PlayPath(const LmdSongData* song, bool reverse);
    void StopPath();
    void PlayWalkChord(int root, bool minor);
    void PlayWalkNote(int pitchClass);
    // Silences every source; a walk goes on.
    void StopWalkTones();

    void Awake() override;

private:
    struct Step {
        LmdChordEvent event;
        float time = 0;
    };
    engine::Routine walk(std::vector<Step> steps, float travel, float sync, std::string folder);
    void moveTo(const LmdChordEvent& e, bool snap);
    void sound(const LmdChordEvent& e);
    engine::RoutineHandle walk_;
};

}  // namespace museum
